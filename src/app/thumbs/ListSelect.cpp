/*
 * Runs the photo grid viewer for one map and turns its answer into a ListSelectOutcome. It deletes
 * the photos marked in the viewer from the project, and returns the selected ids that still exist
 * after the deletion. `run` lets the caller run the dialog in its own way, and exec is used when
 * none is given.
 */
#include "app/thumbs/ListSelect.h"

#include "app/AppTitle.h"
#include "app/Prompts.h"
#include "app/doc/ProjectSwitchWatch.h"
#include "app/doc/TavrelDoc.h"
#include "app/photos/PhotoDeletion.h"
#include "app/thumbs/PhotoGridViewerDlg.h"
#include "model/ProjectResult.h"

namespace app {

ListSelectOutcome RunListSelect(CTavrelDoc& doc, int mapIndex, const std::vector<std::int32_t>& selectedIds,
                                QWidget* parent, PhotoSetExporter& exporter,
                                const std::function<int(CPhotoGridViewerDlg&)>& run)
{
    ListSelectOutcome outcome;
    CPhotoGridViewerDlg dialog(doc, mapIndex, selectedIds, exporter, parent);
    // The marks and ticks are of the project the wall was opened on: nothing of them goes into another.
    const ProjectSwitchWatch watch(doc);
    const int result = run ? run(dialog) : dialog.exec();
    // A cancelled dialog or a switched project returns the default outcome, with nothing deleted.
    if (result != QDialog::Accepted || watch.Switched())
        return outcome;
    outcome.accepted = true;
    const std::vector<std::int32_t> marked = dialog.MarkedIds();
    if (!marked.empty())
        outcome.deleted = int(DeletePhotosFromProject(doc, marked).size());
    const PhotoList& photos = doc.GetProject().photos;
    // Ids deleted just now, or gone otherwise, are dropped from the selection.
    for (std::int32_t id : dialog.SelectedIds())
        if (photos.IndexOfId(id) >= 0)
            outcome.selectedIds.push_back(id);
    return outcome;
}

}  // namespace app
