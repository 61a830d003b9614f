#pragma once

#include <QSize>
#include <utility>
#include <vector>

#include "app/track/IchimillLocusDlg.h"

// The window around a track dialog in the tests of the dialog alone: the current map's zone and the view
// mode the test sets, an 800 × 600 view, and what the dialog asked of the view and the frame.
struct RecordingTrackHost final : app::TrackDialogHost
{
    int CurrentMapZone() const override { return zone; }
    DisplayMode ViewMode() const override { return viewMode; }
    QSize ViewSize() const override { return QSize(800, 600); }
    void ShowOverview(const fe::geo::GeoPoint& centre, int zoom) override { shown.emplace_back(centre, zoom); }
    void PlacePhotos() override { ++placings; }
    void Closed() override { ++closed; }

    int zone = 0;  // a web map is current
    DisplayMode viewMode = DisplayMode::Overview;
    int placings = 0;
    int closed = 0;
    std::vector<std::pair<fe::geo::GeoPoint, int>> shown;
};
