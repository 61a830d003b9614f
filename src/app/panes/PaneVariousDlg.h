#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/controls/PendingRefresh.h"
#include "app/defs/CommandRules.h"
#include "app/doc/ProjectChange.h"
#include "app/panes/MapThumbnailMaker.h"
#include "fe/geo/TileArrivals.h"

class CTavrelDoc;

namespace app {

class CExpButton;
class CSpread7U;
class PaneHost;

// The lower left pane, "メインビュー": chooses what the main view shows, one of the three web base maps
// of the site overview or one location map from the list of the project's maps (number, name,
// thumbnail). Its buttons copy, delete and reorder maps.
class CPaneVariousDlg : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kThumbWidth = 64;
    static constexpr int kThumbHeight = 44;
    static constexpr int kArrivalCheckMs = 250;

    // The pane shows `document`'s maps. What it asks of the frame goes to `host`: its messages, its
    // commands and committing the ledger's grid.
    CPaneVariousDlg(CTavrelDoc& document, PaneHost& host, QWidget* parent = nullptr);

    // The keys held with a click (the application's, replaced by tests).
    std::function<Qt::KeyboardModifiers()> modifiers;

    // One row per location map, thumbnails made again.
    void FillList();
    // Fills the list once on the next turn of the event loop, however often it is asked in this one;
    // anything that reads or sets the rows or the selection in between gets them filled first.
    void RequestFill()
    {
        ++m_fillRequests;
        m_fill.Request();
    }
    void SettleFill() { m_fill.Settle(); }
    // Follows a change of the document: another current map (or base map) is the row (button) chosen; a
    // change of the maps that names none, or whose maps are not the rows shown, fills the list again; one
    // that names maps shown makes their rows again (name and thumbnail), and so does a change of what is
    // placed on them, on the next turn of the event loop.
    void FollowChange(const ProjectNotice& notice);
    // How many times the list was filled: the tests count them to see that one action fills once.
    int FillCount() const { return m_fillCount; }
    // How many times a fill was asked for, however many of them one fill settled.
    int FillRequests() const { return m_fillRequests; }
    // How many thumbnails a fill or a change's notice had made again: the tests count them as they count
    // the fills.
    int ThumbnailCount() const { return m_thumbnailCount; }
    // The row of the project's current map, the one chosen, coloured; with none, the document's base map's
    // button checked. A row clicked and a base-map button pressed change the document, and the pane
    // follows its notice (FollowChange), as every other change of the current map.
    int SelectedMap() const { return m_selected; }
    // Enabled states from the state the frame gathered, each control by its command's rule: only the
    // base-map buttons while the site-map dialog is visible, none while busy.
    void UpdateButtons(const UiState& state);

    // The list's grid, filled first when a fill waits.
    CSpread7U* Grid()
    {
        SettleFill();
        return m_grid;
    }
    CExpButton* KindButton(int kind) const { return m_kinds[size_t(kind)]; }
    CExpButton* CopyButton() const { return m_copy; }
    CExpButton* DeleteButton() const { return m_delete; }
    CExpButton* UpButton() const { return m_up; }
    CExpButton* DownButton() const { return m_down; }
    CExpButton* HelpButton() const { return m_help; }
    // The cached thumbnail of a map, made now when it is not there yet (a web map's from the tiles of its
    // box), the list filled first when a fill waits; null when the picture or the tiles cannot be read. The
    // list shows the thumbnails as they are made on a thread of their own (MapThumbnailMaker). A web map's
    // thumbnail that lacked tiles is made and shown again when tiles arrive in the cache.
    QImage Thumbnail(int index);
    // Whether thumbnails are still being made in the background.
    bool MakingThumbnails() const { return m_maker->Busy(); }

private:
    // No rows, no thumbnails made or on their way: another project comes.
    void ClearRows();
    // The project's current map becomes the selected row: at once, or by the fill that waits.
    void FollowCurrentMap();
    // A change of the maps or of what is placed on them: a fill, or the rows of the maps named made again.
    void FollowMaps(const ProjectNotice& notice);
    void ChooseRow(int row);
    void ShowSelectedRow();
    void CheckKindButtons(int kind);
    void ColorRows();
    // Shows the thumbnails made, and has those not made yet made in the background.
    void ShowThumbnails();
    // Has the thumbnail of a row made again in the background; it shows when it is made.
    void RemakeThumbnail(int row);
    // A thumbnail made in the background: kept and shown unless its map changed since it was asked for.
    void TakeThumbnail(MapThumbnailMaker::Made made);
    // Keeps the thumbnail of the row, shows it and watches for the tiles it lacked.
    void KeepThumbnail(int row, const QImage& thumbnail, const QString& comingInto);
    // The rows of the maps a change named, made again: their names and their thumbnails.
    void RemakeStaleRows();
    bool RowsShowTheMaps() const;
    // Makes again the thumbnails whose tiles were on their way, when tiles have arrived since.
    void RemakeWhenTilesArrived();
    void MoveMap(int step);
    // The command's rule in the frame's state now, read again at a click: a control the turn's states
    // have not greyed yet refuses.
    bool Allowed(int command) const;

    PaneHost& m_paneHost;
    CTavrelDoc& m_document;
    CSpread7U* m_grid = nullptr;
    std::array<CExpButton*, 3> m_kinds{};
    CExpButton* m_copy = nullptr;
    CExpButton* m_delete = nullptr;
    CExpButton* m_up = nullptr;
    CExpButton* m_down = nullptr;
    CExpButton* m_help = nullptr;
    std::vector<QImage> m_thumbs;
    // Per row: the generation of the thumbnail asked for last (0: none asked for).
    std::vector<std::uint64_t> m_thumbGenerations;
    std::uint64_t m_lastGeneration = 0;
    std::vector<int> m_rowMapIds;  // the id of the map of each row, as the last fill made them
    std::vector<int> m_staleMapIds;  // the maps whose rows a change named, made again on the next turn
    PendingRefresh m_rowRefresh{PendingRefresh::Stage::List, [this] { RemakeStaleRows(); }};
    // Per thumbnail: tiles it lacked were on their way when it was made.
    std::vector<char> m_tilesComing;
    fe::geo::TileArrivals m_arrivals;
    QTimer m_arrivalCheck;
    int m_selected = -1;      // the row of the project's current map, as the pane last followed it
    bool m_choosing = false;  // a row chosen by the user's click or key is being made the current map
    int m_fillCount = 0;
    int m_fillRequests = 0;
    int m_thumbnailCount = 0;
    PendingRefresh m_fill{PendingRefresh::Stage::List, [this] { FillList(); }};
    // Goes first at the pane's end, finishing the thumbnail under way.
    std::unique_ptr<MapThumbnailMaker> m_maker;
};

}  // namespace app
