#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/defs/CommandRules.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/FrameView.h"
#include "app/frame/MainFrame.h"

// A frame's view port for tests of the commands and panes without the main view: the document's site
// overview, a picture centre the test sets, and the overviews it was asked to show; the command state the
// test gives it stands for what a view and its dialogs would show.
struct RecordingView final : app::FrameView
{
    explicit RecordingView(const CTavrelDoc& document) : overview(app::MakeOverviewOnlyView(document)) {}

    void FitToPhotos(int) override {}
    void FitCurrentMap() override {}
    fe::geo::GeoPoint MapCentre() const override { return overview->MapCentre(); }
    Point2 CentreOnPicture() const override { return pictureCentre; }
    int TileZoom() const override { return overview->TileZoom(); }
    SiteOverview Overview() const override { return overview->Overview(); }
    QSize Size() const override { return QSize(800, 600); }
    void ShowOverview(const fe::geo::GeoPoint& centre, int zoom) override { overviews.emplace_back(centre, zoom); }
    const MarkStyle* CurrentMarkStyle() const override { return nullptr; }
    std::optional<QPoint> MarkOnScreen(int) const override { return std::nullopt; }
    void ToggleDisplaySwitch(ViewDisplay::Switch) override {}
    void SetNumberKind(int) override {}
    void SetSiteMapDialog(bool, bool, int) override {}
    void SetSortLine(bool) override {}
    void SetTrackDialog(bool) override {}
    void EditMarkTemplates(QWidget*) override {}
    fe::geo::GeoPoint ClickedPoint() const override { return overview->MapCentre(); }
    int ClickedZoom() const override { return overview->TileZoom(); }
    fe::geo::TileCacheClearResult ClearTileCache() override { return {}; }
    void RestartTileRequests() override {}
    void RequestRender() override {}
    bool ShowsLocationMap() const override { return false; }
    bool VisibleLatLongBox(Rect2&, int&, int&, double) const override { return false; }
    bool ShowSiteMap(int) override { return false; }
    void ShowBaseMapOverview() override {}
    void AddViewState(app::UiState& state) const override
    {
        if (viewState)
            viewState(state);
    }

    std::unique_ptr<app::FrameView> overview;
    Point2 pictureCentre;
    std::vector<std::pair<fe::geo::GeoPoint, int>> overviews;
    std::function<void(app::UiState&)> viewState;
};

// Puts a RecordingView in the frame as its view port (the frame owns it) and returns it.
inline RecordingView& RecordViewOf(CMainFrame& frame, const CTavrelDoc& document)
{
    auto port = std::make_unique<RecordingView>(document);
    RecordingView& recording = *port;
    frame.SetViewPort(std::move(port));
    return recording;
}
