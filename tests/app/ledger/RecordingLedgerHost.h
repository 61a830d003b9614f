#pragma once

#include <algorithm>
#include <vector>

#include "app/ledger/LedgerHost.h"
#include "model/LocationMap.h"

// The window around a photo ledger in the tests of the dialog alone: the view mode the test sets, counts
// of what the ledger asked, the first comment category chosen, and the sort along a drawn line as a line
// from right to left orders the marks (falling x). Nothing else is there: no view, no photo pane, no
// renumbering dialog.
struct RecordingLedgerHost final : app::LedgerHost
{
    DisplayMode ViewMode() const override { return viewMode; }
    void CurrentRowChanged() override { ++rowChanges; }
    void CloseRequested() override { ++closes; }
    void SortLineChanged() override {}
    void TakenOffMap(int photoId) override { takenOff.push_back(photoId); }
    void ExportList(int, QWidget*) override {}
    void ClearOverlapStrip() override {}
    int ChooseCommentCategory(QWidget*, const QString&, int) override { return 1; }
    app::CSetNumberingIdDlg* MakeNumberingDialog(app::CReportLocPhotoDlg&, int) override { return nullptr; }
    app::CSetNumberingIdDlg* RebindNumberingDialog(app::CReportLocPhotoDlg&, app::CSetNumberingIdDlg&, int) override
    {
        return nullptr;
    }
    LocationMap::LineSortOutcome SortAlongLine(LocationMap& map, const PhotoList&) override
    {
        ++lineSorts;
        std::stable_sort(map.photos.entries.begin(), map.photos.entries.end(),
                         [](const PlacedPhoto& a, const PlacedPhoto& b) { return a.x > b.x; });
        return {map.photos.Count(), 0};
    }
    void EditContactWidth(QWidget*, int) override {}
    void ShowStatusText(const QString& text) override { statusText = text; }

    DisplayMode viewMode = DisplayMode::PictureMap;
    int rowChanges = 0;
    std::vector<int> takenOff;
    int closes = 0;
    int lineSorts = 0;
    QString statusText;
};
