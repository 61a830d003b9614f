/*
 * Removes the given photos from the project inside a single document change and returns their ids.
 * Their files are queued for background removal only when the change reports Ok.
 */
#include "app/photos/PhotoDeletion.h"

#include <QSet>

#include "app/doc/TavrelDoc.h"
#include "fe/BackgroundRemoval.h"
#include "model/PhotoRemoval.h"

namespace app {

std::vector<std::int32_t> DeletePhotosFromProject(CTavrelDoc& document, const std::vector<std::int32_t>& photoIds,
                                                  ProjectChanges kinds, const std::function<void(Project&)>& alsoEdit)
{
    std::vector<std::int32_t> deleted;
    std::vector<QString> files;
    const ProjectChangeOutcome outcome = document.Change(kinds | ProjectChange::Photos, [&](Project& project) {
        // Unknown ids and repeats are skipped, so each id is deleted once. If nothing matches, the
        // edit returns false.
        QSet<std::int32_t> seen;
        for (std::int32_t id : photoIds) {
            if (project.photos.IndexOfId(id) >= 0 && !seen.contains(id)) {
                seen.insert(id);
                deleted.push_back(id);
            }
        }
        files = TakeOutPhotos(project, deleted);
        if (alsoEdit)
            alsoEdit(project);
        return !deleted.empty();
    });
    if (outcome.refused)
        return {};
    // Only a project saved without them lets their files go.
    if (outcome.Ok())
        fe::RemoveFilesLater(files);
    return deleted;
}

}  // namespace app
