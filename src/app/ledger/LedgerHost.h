#pragma once

#include "model/LocationMap.h"
#include "view/DisplayMode.h"

class QString;
class QWidget;
struct PhotoList;

namespace app {

class CReportLocPhotoDlg;
class CSetNumberingIdDlg;

// What the photo ledger needs of the window around it, given to the dialog by reference when it is built:
// the frame's ledger commands answer every call (CLedgerCommands); a test gives its own.
class LedgerHost
{
public:
    virtual ~LedgerHost() = default;

    // What the main view shows (DisplayMode::TileMap: a web location map on tiles).
    virtual DisplayMode ViewMode() const = 0;
    // The current row changed: its photo becomes the photo selection.
    virtual void CurrentRowChanged() = 0;
    // "閉じる": the frame saves and deletes the dialog.
    virtual void CloseRequested() = 0;
    // The mouse-sort switch turned or the numbering dialog opened or closed, which no notice of the
    // document tells: the view draws the sort line only while the switch is on and no numbering dialog shows.
    virtual void SortLineChanged() = 0;
    // "位置図から写真を外す" took this photo off the ledger's map: the photo pane's overlap strip lists it no more.
    virtual void TakenOffMap(int photoId) = 0;
    // " Excel出力": the ledger list workbook of the map; `caller` is disabled while it is written.
    virtual void ExportList(int mapIndex, QWidget* caller) = 0;
    // The photo pane's overlap strip empties.
    virtual void ClearOverlapStrip() = 0;
    // "コメント分類": the comment category picker over the templates file the ledger has just read, shown
    // modally with the chosen category; answers the category chosen, or -1 when cancelled.
    virtual int ChooseCommentCategory(QWidget* parent, const QString& templatePath, int current) = 0;
    // "付番": makes the renumbering dialog for the ledger (modeless, a child of it). On every fill while
    // it is shown, the dialog stores its edits into the map it numbers and shows the numbering of the
    // ledger's map; answers the dialog that numbers that map from now on (a new one when the map changed,
    // the old one then going).
    virtual CSetNumberingIdDlg* MakeNumberingDialog(CReportLocPhotoDlg& ledger, int mapIndex) = 0;
    virtual CSetNumberingIdDlg* RebindNumberingDialog(CReportLocPhotoDlg& ledger, CSetNumberingIdDlg& numbering,
                                                      int mapIndex) = 0;
    // "実行" and the view's sort command: the map's entries ordered along the line drawn on it (within
    // the change the ledger runs), answering which moved; "設定": the contact width of that sort, for the
    // map of that index.
    virtual LocationMap::LineSortOutcome SortAlongLine(LocationMap& map, const PhotoList& photos) = 0;
    virtual void EditContactWidth(QWidget* parent, int mapIndex) = 0;
    // What a sort moved, said in the main window's status bar.
    virtual void ShowStatusText(const QString& text) = 0;
};

}  // namespace app
