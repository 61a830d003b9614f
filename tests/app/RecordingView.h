#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

#include "app/doc/TavrelDoc.h"
#include "app/frame/FrameView.h"

// A frame's view port for tests of the commands and panes without the main view: the document's site
// overview, a picture centre the test sets, and the overviews it was asked to show.
struct RecordingView final : app::FrameView
{
    explicit RecordingView(const CTavrelDoc& document) : overview(app::MakeOverviewOnlyView(&document)) {}

    void Restart() override {}
    void FitToPhotos(int) override {}
    void FitCurrentMap() override {}
    fe::geo::GeoPoint MapCentre() const override { return overview->MapCentre(); }
    Point2 CentreOnPicture() const override { return pictureCentre; }
    int TileZoom() const override { return overview->TileZoom(); }
    SiteOverview Overview() const override { return overview->Overview(); }
    QSize Size() const override { return QSize(800, 600); }
    void ShowOverview(const fe::geo::GeoPoint& centre, int zoom) override { overviews.emplace_back(centre, zoom); }
    const MarkStyle* CurrentMarkStyle() const override { return nullptr; }

    std::unique_ptr<app::FrameView> overview;
    Point2 pictureCentre;
    std::vector<std::pair<fe::geo::GeoPoint, int>> overviews;
};
