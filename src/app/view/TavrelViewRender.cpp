// The main view's render pass: everything of the current mode drawn into the back buffer in one go.
#include <QDeadlineTimer>
#include <QPainter>
#include <QTimer>
#include <limits>
#include <utility>

#include "app/doc/TavrelDoc.h"
#include "app/view/TavrelView.h"
#include "view/MarkTemplate.h"

namespace {

const QString kWebMapTitle = QStringLiteral("位置図 [ 座標系:緯度経度 ]");
const QString kSiteMapTitle = QStringLiteral("現場位置図 [ 座標系:緯度経度 ]");

}  // namespace

// Draws at once and asks for a repaint, unlike RequestRender, which leaves the pass to m_render.
void CTavrelView::RenderAndUpdate()
{
    RenderView();
    update();
}

// Labels a pass left out stay waiting, and the label timer builds them in slices between events.
void CTavrelView::RenderView()
{
    RenderPass();
    if ((m_gsi.LabelsWaiting() || m_picture.LabelsWaiting()) && !m_labelTimer->isActive())
        m_labelTimer->start();
}

// Any pending pass is drawn first; then labels-only passes run until no label is missing, so the
// caller gets a complete image.
const fe::img::Image& CTavrelView::BackBuffer()
{
    m_render.Settle();
    while (m_gsi.LabelsMissing() || m_picture.LabelsMissing()) {
        m_gsi.MakeMissingLabels();
        m_picture.MakeMissingLabels();
        m_labelsOnlyPass = true;
        RenderView();
    }
    return m_buffer;
}

// Each tick spends at most kLabelSliceMs, on the tile drawer first and on the picture drawer only
// if time is left. Once the last missing label is made, a redraw is asked for; the labels-only
// flag is set after RequestRender, since RequestRender clears it.
void CTavrelView::MakeLabelsSlice()
{
    // A pass drawn again with the labels it left out comes first.
    if (RenderPending())
        return;
    const bool missing = m_gsi.LabelsMissing() || m_picture.LabelsMissing();
    const QDeadlineTimer slice(kLabelSliceMs);
    m_gsi.MakeWaitingLabels(std::numeric_limits<int>::max(), slice);
    if (!slice.hasExpired())
        m_picture.MakeWaitingLabels(std::numeric_limits<int>::max(), slice);
    if (missing && !m_gsi.LabelsMissing() && !m_picture.LabelsMissing()) {
        RequestRender();
        m_labelsOnlyPass = true;
    }
    if (!m_gsi.LabelsWaiting() && !m_picture.LabelsWaiting())
        m_labelTimer->stop();
}

void CTavrelView::RequestRender()
{
    // A full pass is asked for, so the earlier labels-only request no longer applies.
    m_labelsOnlyPass = false;
    m_render.Request();
}

bool CTavrelView::ShowsOverviewPhotos() const
{
    return m_display.ShowsOverviewPhotos();
}

bool CTavrelView::SortLineMode() const
{
    return m_display.dialogs.sortLine;
}

void CTavrelView::ApplyCurrentMarkTemplate()
{
    const MarkStyle* style = m_markSettings.Current();
    if (!style)
        return;
    locmap::ApplyScreenMarkTemplate(m_gsi, *style);
    locmap::ApplyScreenMarkTemplate(m_picture, *style);
}

// Done comes first, so a request made while drawing asks for another pass. The labels-only flag is
// read and cleared in one step, windows 9 px or smaller are skipped, the buffer is made again on a
// change of size, and only full passes count in m_renderCount.
void CTavrelView::RenderPass()
{
    m_render.Done();
    const bool labelsOnly = std::exchange(m_labelsOnlyPass, false);
    if (ClientWidth() <= 9 || ClientHeight() <= 9)
        return;
    if (m_buffer.Width() != ClientWidth() || m_buffer.Height() != ClientHeight()) {
        if (!m_buffer.Create(ClientWidth(), ClientHeight()))
            return;
    }
    if (m_buffer.IsNull() || !IsDisplayMode(m_display.mode))
        return;
    if (!labelsOnly)
        ++m_renderCount;
    if (m_display.mode == DisplayMode::PictureMap || m_display.mode == DisplayMode::PlaneMap) {
        if (const LocationMap* map = ShownMap())
            RenderPictureMap(*map);
        return;
    }
    const LocationMap* map = m_display.mode == DisplayMode::TileMap ? ShownMap() : nullptr;
    const LocationMap* siteMap = m_display.mode == DisplayMode::TileMap && !map ? ShownSiteMap() : nullptr;
    // A tile mode with neither a map nor a site map shows only the background.
    if (m_display.mode == DisplayMode::TileMap && !map && !siteMap) {
        m_buffer.Fill(kBackground);
        return;
    }
    m_map.DrawTilesToImage(m_buffer);
    // One painter serves the tile modes; the overview gives it back before the overlay, and
    // TileMap gives it back after drawing, while picture maps take their own inside
    // RenderPictureMap.
    QPainter* dc = m_buffer.GetDC();
    if (m_display.mode == DisplayMode::Overview) {
        // A pass that cannot begin ends here, without the overlay and the stored extent.
        const bool drawn = RenderOverview(dc);
        m_buffer.ReleaseDC();
        if (!drawn)
            return;
    } else if (map)
        RenderWebLocationMap(dc, *map);
    else
        RenderSiteMap(dc, *siteMap);
    if (m_display.mode == DisplayMode::TileMap)
        m_buffer.ReleaseDC();
    // The overlay is drawn onto the buffer itself, after the painter has been given back.
    m_map.DrawOverlay(m_buffer);
    if (m_display.mode == DisplayMode::Overview)
        StoreOverviewExtent();
}

// keepClear starts again with the zoom gauge alone on every pass, so boxes from earlier passes
// never build up.
bool CTavrelView::BeginWebPass(QPainter* dc)
{
    if (!dc || !m_gsi.BeginAtZoom(dc, m_map.Zoom()))
        return false;
    m_gsi.viewport.Set(m_map.Zoom(), m_map.Center(), ClientWidth(), ClientHeight());
    // The zoom gauge is drawn over the pass: the north arrow and map names keep clear of it.
    m_gsi.zoomGauge = m_map.ZoomGaugeBox(ClientWidth());
    m_gsi.keepClear = {m_gsi.zoomGauge};
    return true;
}

void CTavrelView::KeepFurnitureClear(const LocationMap& map, const QString& title)
{
    // Map names keep clear of the title box and of the north arrow as well.
    if (!title.isEmpty())
        m_gsi.keepClear.push_back(m_gsi.TitleBoxRect(title));
    if (map.overlay.showNorthArrow)
        m_gsi.keepClear.push_back(
            locmap::DrawLoc::NorthSymbolBox(m_gsi.style.northRadius, m_gsi.ScreenNorthArrowCentre(map)));
}

// False only when the drawer cannot begin; RenderPass then skips the overlay and the stored
// extent.
bool CTavrelView::RenderOverview(QPainter* dc)
{
    const Project& project = m_document.GetProject();
    // The overview draws plain marks, numbered as the frame's number kind says.
    m_gsi.style.Reset();
    m_gsi.style.numberKind = std::uint8_t(m_display.numberKind);
    m_gsi.UseOverviewPalette();
    m_gsi.SetupResources();
    if (!BeginWebPass(dc))
        return false;
    const Rect2 box = m_map.VisibleBounds(ClientWidth(), ClientHeight());
    const QString title = locmap::OverviewTitle(m_map.Server().Site().title, m_document.overviewKind);
    if (!title.isEmpty())
        m_gsi.keepClear.push_back(m_gsi.TitleBoxRect(title));
    m_gsi.DrawTracks(project.tracks, box);
    m_gsi.DrawOverview(ShownPhotos(), project.maps, m_map.Zoom(), ShowsOverviewPhotos(),
                       m_display.Shows(ViewDisplay::kOverviewFrames));
    if (!title.isEmpty())
        m_gsi.DrawTitleBox(title);
    m_gsi.End();
    return true;
}

// Drawing order sets what lies on top: grey marks, tracks, photos, output frame, sort line, north
// arrow and scale bar, with the title box last.
void CTavrelView::RenderWebLocationMap(QPainter* dc, const LocationMap& map)
{
    const Project& project = m_document.GetProject();
    const int zoom = m_map.Zoom();
    m_gsi.UseMapPalette();
    ApplyCurrentMarkTemplate();
    m_gsi.SetupResources();
    if (!BeginWebPass(dc))
        return;
    // The title, and the room kept clear for it, appear only while the document's overview kind is
    // a web kind.
    const QString title = LocationMap::IsWebKind(m_document.overviewKind) ? kWebMapTitle : QString();
    KeepFurnitureClear(map, title);
    if (m_display.Shows(ViewDisplay::kGreyMarks))
        m_gsi.DrawShotPositions(ShownPhotos());
    const Rect2 box = m_map.VisibleBounds(ClientWidth(), ClientHeight());
    m_gsi.DrawTracks(project.tracks, box);
    if (m_display.Shows(ViewDisplay::kMapPhotos))
        m_gsi.DrawMapPhotos(map, ShownPhotos());
    if (m_display.Shows(ViewDisplay::kMapFrames))
        m_gsi.DrawOutputFrame(map, Rect2(0, 0, ClientWidth(), ClientHeight()), zoom);
    if (SortLineMode() && !map.runtime.sortLineGeo.empty())
        m_gsi.DrawSortLine(map);
    m_gsi.DrawScreenNorthArrow(map);
    m_gsi.DrawScreenScaleBar(map, zoom, box.x0, box.x1);
    if (!title.isEmpty())
        m_gsi.DrawTitleBox(title);
    m_gsi.End();
}

void CTavrelView::RenderSiteMap(QPainter* dc, const LocationMap& siteMap)
{
    const Project& project = m_document.GetProject();
    const int zoom = m_map.Zoom();
    m_gsi.UseMapPalette();
    ApplyCurrentMarkTemplate();
    m_gsi.SetupResources();
    m_gsi.UseOverviewPalette();
    m_gsi.SetupResources();
    if (!BeginWebPass(dc))
        return;
    const Rect2 box = m_map.VisibleBounds(ClientWidth(), ClientHeight());
    const QString title = LocationMap::IsWebKind(m_document.overviewKind) ? kSiteMapTitle : QString();
    KeepFurnitureClear(siteMap, title);
    // The highlighted row is passed both to the area drawing and to the callouts, so the two mark
    // the same map.
    const int highlighted = m_display.HighlightedSiteMapRow();
    m_gsi.DrawSiteMapAreas(ShownPhotos(), project.maps, highlighted, zoom, ShowsOverviewPhotos(),
                           m_display.Shows(ViewDisplay::kOverviewFrames));
    m_gsi.DrawTracks(project.tracks, box);
    m_gsi.DrawSiteMapCallouts(project.maps, highlighted);
    m_gsi.DrawSiteMapBox(siteMap, Rect2(0, 0, ClientWidth(), ClientHeight()), zoom);
    m_gsi.DrawScreenNorthArrow(siteMap);
    m_gsi.DrawScreenScaleBar(siteMap, zoom, box.x0, box.x1);
    if (!title.isEmpty())
        m_gsi.DrawTitleBox(title);
    m_gsi.End();
}

// A picture map takes its own painter from the buffer after filling it; if the painter or the
// drawer cannot begin, the painter is given back and nothing more is drawn.
void CTavrelView::RenderPictureMap(const LocationMap& map)
{
    const Project& project = m_document.GetProject();
    m_buffer.Fill(kBackground);
    QPainter* dc = m_buffer.GetDC();
    m_picture.UseMapPalette();
    ApplyCurrentMarkTemplate();
    m_picture.SetupResources();
    if (!dc || !m_picture.Begin(dc)) {
        m_buffer.ReleaseDC();
        return;
    }
    m_picture.clientWidth = ClientWidth();
    m_picture.clientHeight = ClientHeight();
    // A plane map's title carries its zone number through arg; a plain picture map's title has no
    // number.
    const QString title = m_display.mode == DisplayMode::PictureMap
                              ? QStringLiteral("位置図 [ 座標系:なし ]")
                              : QStringLiteral("位置図 [ 座標系:平面直角座標系 %1 ]").arg(map.zone);
    // Map names keep clear of the title box and of the north arrow.
    m_picture.keepClear = {m_picture.TitleBoxRect(title)};
    if (map.overlay.showNorthArrow)
        m_picture.keepClear.push_back(locmap::DrawLoc::NorthSymbolBox(m_picture.style.northRadius,
                                                                      m_picture.ScreenNorthArrowCentre(map)));
    m_picture.DrawBackground(map, m_background.Picture());
    // Tracks and grey marks are drawn only on plane maps, where the zone places them on the
    // picture.
    if (m_display.mode == DisplayMode::PlaneMap) {
        m_picture.DrawTracks(project.tracks, ClientWidth(), ClientHeight(), map.zone);
        if (m_display.Shows(ViewDisplay::kGreyMarks))
            m_picture.DrawShotPositions(ShownPhotos(), map);
    }
    if (m_display.Shows(ViewDisplay::kMapPhotos))
        m_picture.DrawMapPhotos(map, ShownPhotos());
    if (m_display.Shows(ViewDisplay::kMapFrames))
        m_picture.DrawOutputFrame(map);
    if (SortLineMode())
        m_picture.DrawSortLine(map);
    m_picture.DrawScreenNorthArrow(map);
    m_picture.DrawScreenScaleBar(map);
    m_picture.DrawTitleBox(title);
    m_picture.End();
    m_buffer.ReleaseDC();
}
