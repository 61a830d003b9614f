/*
 * Listens to the document's ProjectChanged signal for the watch's lifetime and raises a flag once
 * a notice replaces the whole project.
 */
#include "app/doc/ProjectSwitchWatch.h"

#include "app/doc/TavrelDoc.h"

namespace app {

ProjectSwitchWatch::ProjectSwitchWatch(const CTavrelDoc& document)
    : m_connection(QObject::connect(&document, &CTavrelDoc::ProjectChanged, [this](const ProjectNotice& notice) {
          // Only a notice equal to kWholeProject counts; a change of some kinds leaves the flag
          // down.
          if (notice.kinds == kWholeProject)
              m_switched = true;
      }))
{
}

ProjectSwitchWatch::~ProjectSwitchWatch()
{
    // Disconnecting keeps the lambda, which holds this, from running after the watch is gone.
    QObject::disconnect(m_connection);
}

}  // namespace app
