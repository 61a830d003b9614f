#pragma once

#include <QMetaObject>

class CTavrelDoc;

namespace app {

// Notes whether the document's project was replaced as a whole (another project opened, a new or an empty
// one) while the watch lives: code after a nested loop (a question, a dialog) that would apply what it got
// to the project it started on, by index, applies nothing to another project.
class ProjectSwitchWatch
{
public:
    explicit ProjectSwitchWatch(const CTavrelDoc& document);
    ~ProjectSwitchWatch();
    ProjectSwitchWatch(const ProjectSwitchWatch&) = delete;
    ProjectSwitchWatch& operator=(const ProjectSwitchWatch&) = delete;

    bool Switched() const { return m_switched; }

private:
    QMetaObject::Connection m_connection;
    bool m_switched = false;
};

}  // namespace app
