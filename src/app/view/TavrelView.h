#pragma once

#include <QCursor>
#include <QIcon>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/controls/PendingRefresh.h"
#include "app/doc/ProjectChange.h"
#include "app/doc/TavrelDoc.h"
#include "app/view/ViewDisplay.h"
#include "app/view/ViewHost.h"
#include "fe/Unset.h"
#include "fe/geo/MapServer.h"
#include "fe/geo/TileCacheClear.h"
#include "fe/img/Image.h"
#include "fe/ui/Mouse.h"
#include "model/LocationMap.h"
#include "model/MapRecords.h"
#include "model/MarkSettingSet.h"
#include "model/OutputFrame.h"
#include "model/PhotoRecord.h"
#include "view/ViewGeometry.h"
#include "view/ViewGsi.h"
#include "view/ViewMap.h"

class AppSettings;
class LocationMap;
class QMenu;
class QTimer;

// The one view of the program. It shows the document's project in one of the four modes of
// DisplayMode: the site overview on web tiles, a location map over its picture, a location map over its
// picture in a plane zone, a web location map or the site location map over tiles. Everything is drawn into a
// back buffer in one render pass, and painting only copies that buffer. It owns the map server, whose missing
// tiles go to the tile service's on-screen queue, a 120 ms timer that redraws when a tile arrived, the two
// drawers, the mark templates and the picture of the current picture map. The window around it is reached
// through the host.
class CTavrelView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTimerMs = 120;
    static constexpr double kStartLongitude = 136.7885745;
    static constexpr double kStartLatitude = 37.62205645;
    static constexpr int kStartZoom = 6;
    static constexpr std::uint32_t kBackground = 0x888888;

    // The document and the host (the window around the view: the main frame's, or a test's) must outlive
    // the view. The settings are the document's (its appSettings).
    CTavrelView(CTavrelDoc& document, app::ViewHost& host, QWidget* parent = nullptr);
    ~CTavrelView() override;

    // Reads MarkSetting.bin from the writable folder; an unreadable file gives the factory templates,
    // template 0 and the defaults written back.
    void LoadMarkSettings();
    bool SaveMarkSettings() const;

    // Starts, or after a project was opened or reset restarts, the view: the overview (DisplayMode::Overview)
    // at the start centre and zoom 6 on the first tile site, the timer, and a download worker unless one
    // runs.
    void InitViewAfterCreate();
    // Rebuilds the back buffer for the current mode; the caller asks for the repaint. A render also
    // settles a render that was asked for and is still waiting.
    void RenderView();
    void RenderAndUpdate();
    // Marks the picture stale: it is rendered once, on the next turn of the event loop, however many
    // times it was asked for in this one (a render in between settles it). The document's notices and
    // the frame's commands ask this way; the view's own keys, wheel, drags and size render at once.
    void RequestRender();
    bool RenderPending() const { return m_render.Pending(); }
    // One tick of the tile timer: over tiles (Overview, TileMap) takes the new-tile flag and redraws when it
    // was set. Returns whether it redrew.
    bool OnTileTimer();

    // Reopens the tile server on the settings' current site of the shown kind, so an edited site list or
    // cache folder takes effect, and starts the tile service's worker.
    bool RestartTileRequests();
    void SetMapKind(int kind, const fe::geo::TileSite& site);
    // Empties the disk tile cache through the tile service (never through a link, never a folder that is
    // not the cache's own), empties the memory cache, forgets the failed tiles and restarts the requests. A
    // missing folder is only made; a refused clear deletes nothing and leaves the memory cache. The result
    // says how it ended, with the message to show for a refusal or failure.
    fe::geo::TileCacheClearResult ClearTileCache();

    // The site overview as the view shows it now (the one last shown while a map shows), and the same kept
    // in the document, which the view's restarts and a frame without the view read.
    SiteOverview Overview() const;
    void StoreOverviewExtent();
    void ApplyCurrentMarkTemplate();

    // Selecting and fitting maps.
    bool SelectLocationMap(int index);
    bool SelectSiteMap(int index);
    void FitCurrentMap();
    // The overview around the photos with positions from index `first` of the photo list to its end, at
    // the deepest zoom that shows them all; left where it is when none of them has a position.
    void FitToPhotos(int first = 0);
    // The overview at a centre and a tile zoom (a track just read); nothing outside the overview.
    void ShowOverviewAt(const fe::geo::GeoPoint& centre, int zoom);
    QSize ClientSize() const { return m_client; }
    bool GetVisibleLatLongBox(Rect2& box, int& kind, int& zoom, double aspect) const;
    fe::geo::GeoPoint PixelToLatLong(int zoom, double x, double y) const;
    Point2 LatLongToPixel(const fe::geo::GeoPoint& point, int zoom) const;
    // The client point of the photo's mark as the current mode draws it (its shot position on the
    // overview, its place on the current map); none when the photo has no mark there.
    std::optional<QPoint> MarkClientPoint(int photoId) const;

    // Context menus: the menu for a click at the client point, or null when the point lies outside the
    // view; the latitude/longitude of the point is kept for the browser command. Show opens it at the
    // cursor, wherever the request came from (right button or keyboard).
    std::unique_ptr<QMenu> BuildContextMenu(QPoint client);
    void ShowViewContextMenu();
    void RunMenuCommand(int command);
    const fe::geo::GeoPoint& ClickedPoint() const { return m_clickedPoint; }
    int ClickedZoom() const { return m_clickedZoom; }
    // The linear-sort line of the current map (map units over a picture, latitude/longitude over tiles).
    void OnUndoLinePoint();
    void OnClearLine();
    void OnRunLineSort();

    // State.
    DisplayMode ViewMode() const { return m_display.mode; }
    // The current location map, looked up by id in the project each time (the list may change); null on
    // the overview, for a site map and when the map is gone.
    const LocationMap* CurrentMap() const;
    int CurrentMapIndex() const;
    // The client centre in the shown picture map's pixels; (0, 0) when no picture map is shown.
    Point2 ClientCentreOnPicture() const;
    const LocationMap* CurrentSiteMap() const;
    bool SortLineMode() const;
    int Zoom() const { return m_map.Zoom(); }
    fe::geo::MapServer& MapServer() { return m_map; }
    // The back buffer as the screen shows it once it has drawn everything: a render still waiting runs
    // first, and so do the labels its pass left out for later and the pass drawn again with them.
    const fe::img::Image& BackBuffer();
    AppSettings& Settings() { return m_document.appSettings; }
    MarkSettingSet& MarkSettings() { return m_markSettings; }
    // The drawers over web tiles and over a background picture, as the view set them up for its last render.
    const locmap::ViewGsi& WebDrawer() const { return m_gsi; }
    const locmap::ViewMap& PictureDrawer() const { return m_picture; }
    // How many renders a change asked for ran: the tests count them to see that one action renders once. A
    // pass drawn again only to put in the labels an earlier pass had no time for is not counted: how many
    // of those there are depends on how fast the machine is at the moment.
    int RenderCount() const { return m_renderCount; }
    // The timer that draws the tiles arrived meanwhile; a test counting one action's renders holds it.
    QTimer& TileTimer() { return *m_timer; }
    int DragKind() const { return m_edit.kind; }
    int HoverKind() const { return m_hoverKind; }
    // The disk tile cache folder in use.
    QString TileCacheFolder() const;

    // What the view shows (ViewDisplay), changed only through these methods and the choice of map above,
    // each of which asks for its own render and says the change; the drawers follow it.
    const ViewDisplay& Display() const { return m_display; }
    // The site overview on the document's base map (CTavrelDoc::BaseMapKind), leaving any map shown.
    void ShowBaseMapOverview();
    void SetDisplaySwitch(ViewDisplay::Switch which, bool on);
    void ToggleDisplaySwitch(ViewDisplay::Switch which) { SetDisplaySwitch(which, !m_display.Shows(which)); }
    void SetNumberKind(int kind);
    // What the modeless dialogs make the view draw, each set by the dialog's owner whenever it may have
    // changed (ViewDisplay::Dialogs): the site-map dialog shown, its photo switch and active row; the
    // ledger's sort line; the track dialog shown.
    void SetSiteMapDialog(bool shown, bool photos, int activeRow);
    void SetSortLine(bool shown);
    void SetTrackDialog(bool shown);

signals:
    // What the view shows changed (another current map, a map gone, the overview, a site map, a switch, the
    // number kind, a dialog's part): what is shown beside the view (the frame's status bar and command
    // states, the photo pane's columns, the track dialog) follows `shown`.
    void DisplayChanged(const ViewDisplay& shown);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void OnProjectChanged(const ProjectNotice& notice);
    // Shows what the document makes current: its current map (afresh when it is the one shown), else the
    // overview on its base map. The site-map dialog keeps the site map it shows.
    void FollowCurrentMap();
    // Says DisplayChanged when what the view shows differs from what it said last.
    void AnnounceDisplay();
    // Every switch but the tracks' on: another map than the one left shows everything again.
    void ShowEveryLayer();
    // The dialogs' part of the display set to `dialogs`: drawn again and said when it changed.
    void SetDialogs(const ViewDisplay::Dialogs& dialogs);
    bool OpenTileServer(const fe::geo::TileSite& site);
    void StartWorker();
    locmap::WebViewGeometry Geometry(int zoom) const;
    void RaiseTileFlag() { m_map.Server().RaiseNewTileFlag(); }
    void SetMode(DisplayMode mode);
    void ClearCurrentMaps();
    // Fits the picture map's transform to the window so that its frame and name show whole.
    bool FitPictureMap(const LocationMap& map);
    // The drawers' track switches and number kinds from the display state.
    void ApplyDisplayToDrawers();
    int ClientWidth() const { return m_client.width(); }
    int ClientHeight() const { return m_client.height(); }

    // The render pass by mode.
    // The back buffer drawn for the current mode (RenderView, which then has the waiting labels made).
    void RenderPass();
    bool RenderOverview(QPainter* dc);
    void RenderWebLocationMap(QPainter* dc, const LocationMap& map);
    void RenderSiteMap(QPainter* dc, const LocationMap& siteMap);
    void RenderPictureMap(const LocationMap& map);
    bool BeginWebPass(QPainter* dc);
    void KeepFurnitureClear(const LocationMap& map, const QString& title);
    bool ShowsOverviewPhotos() const;

    // Left-button editing (the drag kinds of locmap::DragKind). A drag works on the view's own draft of
    // the records it changes: the moves edit the draft, the render pass draws it in place of the records,
    // and the release writes it into the project as one change of the document. Nothing is announced, and
    // no list or dialog wakes, before the release.
    struct MarkAt
    {
        int photoId;
        Point2 client;
    };
    struct EditState
    {
        int kind = 0;
        int photoId = -1;  // the photo whose mark is held
        Point2 offset;     // from the pointer to the held mark, client pixels
        Point2 markPoint;  // the held mark's client point, for direction drags
        // The draft, copied from the project when the drag first changes it: the current location map or
        // the shown site map, and the photo list with the held photo's position or direction changed.
        std::optional<LocationMap> map;
        bool siteMap = false;
        std::optional<PhotoList> photos;
    };
    // What the render pass and the hit tests read: the drag's draft while a drag holds one, else the
    // project's records.
    const PhotoList& ShownPhotos() const;
    const LocationMap* ShownMap() const;
    const LocationMap* ShownSiteMap() const;
    // The drag's draft of the current location map, or else of the shown site map (copied on first use);
    // null when neither is shown.
    LocationMap* DraftMap();
    PhotoRecord* DraftPhoto(int photoId);
    double MarkRadius() const;
    double DirectionReach() const;
    int SingleSelectedPhoto() const;
    std::vector<MarkAt> MarksNear(QPoint pointer, double radius) const;
    void KeepMark(const MarkAt& mark, QPoint pointer);
    bool KeepPreferred(const std::vector<MarkAt>& candidates, int selected, QPoint pointer);
    double KeptDirection() const;
    int HitMarkKinds(QPoint pointer, bool hover);
    int HitFrameKinds(QPoint pointer, bool shift, bool hover);
    bool HitTestOnButtonDown(QPoint pointer, Qt::KeyboardModifiers modifiers);
    // A click on the mark of `photoId` (−1: on none) makes the document's selection: the photo alone, or
    // with `add` the photo after those selected before.
    void SelectPhotoOfMark(int photoId, bool add);
    // The one hit sequence of web and picture maps (every mode but the overview): the selected photo's mark,
    // its label and direction handle; the overlap strip; the frame or the site map's box; a mark to select; a
    // label to grab or select; nothing, which clears the selection. The helpers below answer in the shown
    // map's units, picture pixels or client pixels over tiles.
    bool HitTestOnMap(QPoint pointer, bool shift, bool marksLive, const std::function<void(int)>& select);
    bool ShowsPictureMap() const;
    bool MapMarksLive(bool marksLive) const;
    std::vector<MarkAt> MapMarksNear(QPoint pointer, double radius) const;
    int HitMapMarkKinds(QPoint pointer, bool hover);
    int HitMapFrame(QPoint pointer, bool shift, bool hover);
    // One step of a drag on its draft: a move of the pointer from `previous`, and the release where the
    // drag's kind takes the release point. Web and picture maps share the edit of the map (StepMapDraft),
    // each giving the step in its own units.
    struct MapStep
    {
        Point2 at;              // the pointer in the frame's units (client pixels over tiles, picture pixels)
        Point2 moved;           // the pointer's move since the last step, in the frame's units
        Point2 entryAt;         // where a held mark goes, in the entries' units
        Point2 pixels;          // the pointer in client pixels, for directions
        double rotation = 0.0;  // degrees the shown map is turned by
        Point2 labelMoved;      // the pointer's move for a label's offset
    };
    void UpdateDrag(QPoint pointer, QPoint previous, bool shift);
    MapStep MapStepOf(QPoint pointer, QPoint previous) const;
    void StepMapDraft(LocationMap& map, const MapStep& step, bool shift);
    void StepSiteMapDraft(QPoint pointer, QPoint previous);
    // What releasing a drag of the kind changed: a mark moves its photo, a label its entry, a frame its
    // map; a click that held nothing changed nothing.
    static ProjectChanges DragChangeKinds(int kind);
    // Whether the release point is the drag's last step: the overview's marks, a frame's handles and its
    // rotation take it; a mark on a map and a moved frame stay where the last move left them.
    bool ReleaseIsAStep(int kind) const;
    // The release: the last step, the frame settled, then the draft written into the project as one change
    // naming the photo and the maps it touched. Whether the drag changed anything.
    bool CommitDrag(QPoint pointer, bool shift);
    void SettleDraftFrame(const Rect2& boxBeforeRelease);
    void WriteDraft(Project& project, int mapIndex) const;
    std::vector<int> MapsTouchedBy(int kind) const;
    void CommitCalloutAnchor(QPoint pointer);
    void FinishLeftDrag(QPoint pointer, Qt::KeyboardModifiers modifiers);
    void UpdateHover(QPoint pointer, Qt::KeyboardModifiers modifiers);
    void AppendSortLinePoint(QPoint pointer);
    void ExchangeCrossedEdges(const Rect2& box);
    OutputFrame PrepareWebFrame(const LocationMap& map) const;
    void StoreWebFrameBox(LocationMap& map) const;
    Rect2 SiteBoxOnScreen(const LocationMap& siteMap) const;
    // Runs an edit on the drag's draft of the current location map, or else of the shown site map.
    void EditDraftMap(const std::function<void(LocationMap&)>& edit);
    // The same on picture maps, in map units.
    Point2 MapPointOf(QPoint pointer) const;
    double MapUnits(double pixels) const;
    // The degrees the shown picture map is turned by on screen (its fitted transform's angle).
    double PictureTurnDegrees() const;
    std::vector<MarkAt> PictureMarksNear(QPoint pointer, double pixels) const;
    int HitPictureMarkKinds(QPoint pointer);
    int HitPictureFrame(QPoint pointer, bool shift, bool hover);
    // A click on a number label (labelled marks only) of the drawer's last pass grabs it when its photo is
    // the only one selected, else selects its photo; a click on nothing clears the selection.
    void SelectOrGrabLabel(QPoint pointer, const locmap::DrawLoc& drawer,
                           const std::function<void(int)>& select);
    // A click near a point of the track that has a current point, while the track dialog is shown and the
    // drawer shows tracks, makes it the dialog's current point; the point's index, −1 when none.
    int HitTrackPoint(QPoint pointer);
    static QCursor CursorOfKind(int kind);
    static QCursor LineModeCursor();

    void ZoomByWheel(int delta, QPoint pointer);
    void ShowPointerCoordinates(QPoint pointer);
    // Changes the current map's sort line (never saved) and shows it.
    void EditSortLine(const std::function<void(LocationMap&)>& edit);

    CTavrelDoc& m_document;
    app::ViewHost& m_host;
    MarkSettingSet m_markSettings;

    // What the view shows: its mode, its map and its switches.
    ViewDisplay m_display;
    ViewDisplay m_announced;  // what DisplayChanged said last
    bool m_startPending = true;
    QSize m_client;
    fe::img::Image m_buffer;
    fe::ui::Mouse m_mouse;
    fe::geo::MapServer m_map;
    locmap::ViewGsi m_gsi;
    locmap::ViewMap m_picture;
    // The fitted transform of the current picture map; the view's own, so panning and zooming never
    // touch the project and the drawer's pointer never points into the map list.
    LocationMapTransform m_transform;
    fe::img::Image m_background;
    QTimer* m_timer = nullptr;
    // Makes the labels the drawers keep waiting, in slices of kLabelSliceMs at idle turns of the event
    // loop: first those a pass had no time for (it took at most kLabelPassMs making labels), drawn again
    // once they are made, then those another selection would draw.
    QTimer* m_labelTimer = nullptr;
    static constexpr int kLabelPassMs = 8;
    static constexpr int kLabelSliceMs = 8;
    void MakeLabelsSlice();
    std::array<QIcon, 7> m_menuIcons;
    int m_renderCount = 0;
    bool m_labelsOnlyPass = false;  // the pass asked for draws again only to put in labels left out
    app::PendingRefresh m_render{app::PendingRefresh::Stage::Picture, [this] { RenderAndUpdate(); }};
    int m_wheelRest = 0;  // wheel angle not yet making a whole notch
    EditState m_edit;
    int m_hoverKind = 0;
    fe::geo::GeoPoint m_clickedPoint{kUnset, kUnset};
    int m_clickedZoom = 0;
};
