#pragma once

#include <QHash>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/controls/PendingRefresh.h"
#include "app/defs/CommandRules.h"
#include "app/doc/ProjectChange.h"
#include "app/panes/PhotoRows.h"
#include "app/thumbs/ThumbPictures.h"
#include "app/view/ViewContextMenu.h"
#include "app/view/ViewDisplay.h"
#include "fe/geo/MapHelmart.h"

class QLabel;
class QMenu;
class QTimer;
class CTavrelDoc;
class LocationMap;
struct PhotoList;

namespace app {

class CExpButton;
class CPaneOverlapDlg;
class CPhotoGridViewerDlg;
class CSpread7U;
class PaneHost;

// The photo pane's buttons (their control ids).
enum PhotoPaneButton : int
{
    kButtonDelete = 8159,
    kButtonHelp = 8210,
    kButtonExcelList = 8213,
    kButtonListSelect = 8214,
    kButtonWriteExif = 8226,
};

// The photo list on the right: one grid row per photo of the project, in the project's order, with its
// numbers, whether it is placed on the current location map, a thumbnail, position and direction, shot
// date and time, plane coordinates on a registered map and the file names. Its selected rows show the
// project's selection, which a click on a row changes through the document; a click on a sortable header
// reorders the project's photos.
class CPanePhotoDlg : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kThumbWidth = 65;
    static constexpr int kThumbHeight = 48;

    // The pane lists `document`'s photos; what it asks of the frame goes to `host`.
    CPanePhotoDlg(CTavrelDoc& document, PaneHost& host, QWidget* parent = nullptr);
    // The least size the frame gives the pane; the pane may ask for more width to show its columns.
    void SetLeastSize(const QSize& size)
    {
        m_leastWidth = size.width();
        setMinimumHeight(size.height());
        FitListWidth();
    }
    // The keys held with a click (the application's, replaced by tests).
    std::function<Qt::KeyboardModifiers()> modifiers;
    // The run of the thumbnail wall (modal unless a test runs it).
    std::function<int(CPhotoGridViewerDlg&)> runPhotoWall;

    // Rebuilds every row from the project.
    void FillList();
    // Widens the columns to their headers and to the longest texts they show, and makes the pane as
    // wide as the list of its visible columns as far as the frame allows (PaneHost::PhotoPaneWidthLimit);
    // beyond that the list scrolls sideways. The frame calls it again when its window is resized.
    void FitListWidth();
    // The bottom edge of the row of buttons above the list, in the pane's coordinates.
    int ButtonRowBottom() const;
    // Rebuilds the rows once on the next turn of the event loop, however often it is asked in this one;
    // the selection keeps only rows of photos that are still there meanwhile, and the grid read
    // through Grid() in between is rebuilt first.
    void RequestFill();
    // Runs a fill that waits, and writes at once the rows that a long list's fill left for later.
    void SettleFill();
    // How many times the rows were rebuilt: the tests count them to see that one action fills once.
    int FillCount() const { return m_fillCount; }
    // How many times a fill was asked for, however many of them one fill settled.
    int FillRequests() const { return m_fillRequests; }
    // Rewrites the text and check cells of the rows; the selection is kept where it still fits.
    void UpdatePhotoRows(const std::vector<int>& rows);
    // Rewrites the rows of the photos with these ids, their thumbnails too: a change named them. Rows
    // that are no longer the project's (a photo gone) are all filled again instead.
    void UpdateRowsOfPhotos(const std::vector<int>& photoIds);
    // Follows a change of the document: the list shows the photos, what is placed on the maps and the
    // numbers of the current map, so a change of any of these rewrites the rows of the photos it names
    // when it touched nothing but photos, their placing and the selection, and fills the list again
    // otherwise (no photo named, or maps or the current map changed).
    void FollowChange(const ProjectNotice& notice);
    // The rows shown selected become those of the project's selected photos: at once, or by the fill
    // that waits.
    void FollowSelection();
    // No rows, no selection, no sort.
    void ClearList();
    // Columns shown for the view mode (0 site overview, 1 picture, 2 picture in a plane zone, 3 web
    // location map) and the number kind of the view's labels (0 project number, 1 map number).
    void ApplyViewMode(DisplayMode viewMode, int numberKind = locmap::kNumberByListPlace);
    // The columns follow what the view shows (CTavrelView::DisplayChanged): its mode, the overview's while
    // the site location map dialog shows, and the number kind of its labels; rebuilt only when either
    // changed.
    void FollowDisplay(const ViewDisplay& shown);

    // The rows shown selected (photo index + 1), in the order the photos were selected, or sorted: the
    // project's selection, which the pane follows from the document's notices.
    std::vector<int> GetSelectedRows(bool sorted = false) const;
    // The photos of the rows become the program's selection (CTavrelDoc::SelectPhotos, in this order);
    // the rows follow the change's notice (shown by the pending fill, if any).
    void SetSelectedPhotos(const std::vector<int>& rows);

    // The list's grid, its rows rebuilt first when a fill waits.
    CSpread7U* Grid()
    {
        SettleFill();
        return m_grid;
    }
    int SortColumn() const { return m_sortColumn; }
    DisplayMode ViewMode() const { return m_viewMode; }

    // The buttons' enabled states from the state the frame gathered for its commands (their rules, the ones
    // the menus read); the whole pane is off while the site-map dialog shows.
    void UpdateControls(const UiState& state);
    CExpButton* Button(int id) const;
    // Every row becomes selected.
    void SelectAll();
    // 一覧選択: the thumbnail wall on the selection; its deletions and its selection are taken over.
    void ListSelect();
    // "?": the help pictures.
    // The right-button menu of the view mode (none for a value that is no DisplayMode) and what its items do.
    std::unique_ptr<QMenu> BuildContextMenu();
    void RunMenuCommand(int command);
    // Opens that menu at the point (screen coordinates): a right click on the list or beside it.
    void ShowContextMenu(const QPoint& global);

    // The strip of overlapping marks: shown for two or more ids, the first chosen; taking ids off hides it
    // when fewer than two are left.
    void SetOverlapPhotos(const std::vector<int>& ids);
    void RemoveFromOverlap(const std::vector<int>& ids);
    CPaneOverlapDlg* OverlapStrip() const { return m_overlap; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    const LocationMap* CurrentMap() const;
    // What the rows written show of the current map: where each photo stands on it, by photo id, and on a
    // registered picture in a plane zone the fit to plane coordinates; worked out once for all the rows.
    struct RowsMap
    {
        const LocationMap* map = nullptr;
        QHash<std::int32_t, int> placed;
        std::optional<fe::geo::MapHelmart> plane;
    };
    RowsMap CurrentRowsMap() const;
    void WriteRow(int row, const RowsMap& map);
    // Writes the rows from `first` to `last` and gives them their colours: white, the thumbnail column grey,
    // missing shot times and positions lighter, and the numbers of the selected rows yellow.
    void WriteRows(int first, int last, const RowsMap& map);
    // A fill: the rows' count, the rows in view and the list's first slice of rows now; the rows after it
    // are written a slice at each turn of the event loop (FillSlice), so that a list of thousands of
    // photos never holds the window for the time of the whole list.
    void StartFill();
    // The rows in view, written now.
    void WriteRowsInView(const RowsMap& map);
    // The list scrolled or resized: the rows that came into view show their photos and thumbnails.
    void FollowScroll();
    void FillSlice();
    // Writes the rows the fill left for later (and runs a fill that waits).
    void FinishFill();
    // Colours again only the numbers of the rows that were selected or let go since they were coloured.
    void ColorSelection();
    // Paints the numbers of the rows, in runs of rows that follow each other.
    void PaintNumbers(const std::vector<int>& rows, const QColor& colour);
    void PutActiveCellOnSelection();
    // The rows in view show their thumbnails: those held at once, the others once a worker has read them
    // (ShowArrivedThumbnails); the rows gone out of view let theirs go.
    void LoadVisibleThumbnails();
    void ShowArrivedThumbnails(const std::vector<std::int32_t>& photoIds);
    // Forgets the thumbnails held, as the folder they came from or their files changed.
    void ForgetThumbnails();
    void SelectionChangedByUser();
    void OnLeaveCell(int newCol, int newRow);
    void OnClick(int col, int row);
    void OnKeyDown(int* keyCode, int shift);
    void OnCheckClicked(int col, int row, int state);
    void SortByColumn(int column);
    void ResetHeaders();
    void BuildButtons();
    void LayOut();
    void PlaceMouseHint();
    void HideOverlapStrip();

    PaneHost& m_paneHost;
    CTavrelDoc& m_document;
    CSpread7U* m_grid = nullptr;
    CPaneOverlapDlg* m_overlap = nullptr;
    std::vector<CExpButton*> m_buttons;
    QLabel* m_mouseHint = nullptr;
    MenuIcons m_menuIcons;
    int m_numberKind = locmap::kNumberByListPlace;
    PhotoRowSelection m_selection;
    std::vector<int> m_colouredRows;  // the rows whose numbers are coloured as selected, ascending
    bool m_activeMoved = false;
    bool m_ascending = true;
    int m_sortColumn = -1;
    DisplayMode m_viewMode = DisplayMode::Overview;
    int m_firstThumb = 0;
    int m_lastThumb = 0;
    ThumbPictures m_thumbs;
    QString m_thumbFolder;  // the folder m_thumbs reads from
    int m_leastWidth = 0;
    int m_fillCount = 0;
    int m_fillRequests = 0;
    bool m_activeFromSelection = false;  // the pending fill puts the active cell on the selection
    int m_fillNext = 0;            // the first row a fill has still to write; 0 when every row is written
    QTimer* m_fillRest = nullptr;  // writes the next slice of rows
    // A list this long is written in the turn its fill begins; a longer one a slice at each later turn, each
    // slice short enough that the window answers between them on a busy machine.
    static constexpr int kRowsAtOnce = 400;
    // A slice of a long fill writes rows kRowsPerStep at a time for about kFillSliceMs.
    static constexpr int kRowsPerStep = 10;
    static constexpr int kFillSliceMs = 8;
    PendingRefresh m_fill{PendingRefresh::Stage::List, [this] { StartFill(); }};
};

}  // namespace app
