#pragma once

// The colours of the base-map tiles the tile tests serve, and how they tell what the view's middle tile
// shows: a served colour, or which of the placeholders.
#include <QImage>
#include <algorithm>

#include "MainViewFixture.h"
#include "fe/geo/TileTextImage.h"

// The tiles of zoom 6 and 7 around the start.
inline const QRgb kZoom6 = qRgb(200, 180, 120);
inline const QRgb kZoom7 = qRgb(40, 160, 90);

// A tile of one colour.
inline QImage SolidTile(QRgb colour)
{
    QImage solid(256, 256, QImage::Format_RGB32);
    solid.fill(colour);
    return solid;
}

// How surely the view's middle tile shows the placeholder: the least share it shows of the pixels that tell
// it from another placeholder. Placeholders share their ground, so a plain comparison would take any of them
// for this one.
inline double MiddleTileShowsPlaceholder(CTavrelView& shown, fe::geo::TilePlaceholder which)
{
    const fe::geo::TileTextImage& placeholders = shown.MapServer().Server().Placeholders();
    double least = 1.0;
    for (int k = 0; k < fe::geo::kPlaceholderCount; ++k)
        if (k != int(which))
            least = std::min(least, MiddleTileShows(shown, placeholders.Get(which),
                                                    &placeholders.Get(fe::geo::TilePlaceholder(k))));
    return least;
}
