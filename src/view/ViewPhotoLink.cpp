/*
 * Sets up the photo drawer's pens and draws a photo through the picture-to-target mapping. Reset
 * replaces the resource with a new one, SetupResources adds the pens, and Begin realises them at
 * the drawer's DPI, so SetupResources must come between Reset and Begin for the pens to be ready.
 */
#include "view/ViewPhotoLink.h"

#include <QPainter>
#include <cstdlib>

#include "fe/Failure.h"
#include "fe/Point2.h"
#include "fe/Rect2.h"
#include "fe/geo/GeoPoint.h"
#include "fe/img/Rotate.h"

namespace locmap {

ViewPhotoLink::ViewPhotoLink()
{
    Reset();
}

void ViewPhotoLink::Reset()
{
    DrawDip::Reset();
    mapping.Reset();
    res = fe::gdi::Resource();
}

void ViewPhotoLink::SetupResources()
{
    res.m_colors.emplace_back(0xFFFFFFFF, 1);
    res.m_colors.emplace_back(204, 1);
    res.m_colors.emplace_back(204, 2);
}

bool ViewPhotoLink::Begin(QPainter* dc)
{
    if (!DrawDip::Begin(dc))
        return false;
    res.Realize(m_dpi);
    return true;
}

void ViewPhotoLink::DrawImage(const QImage& picture)
{
    if (m_dc == nullptr || picture.isNull())
        return;
    const int x0 = fe::geo::TruncToInt(mapping.X().Map(0));
    const int y0 = fe::geo::TruncToInt(mapping.Y().Map(0));
    const int x1 = fe::geo::TruncToInt(mapping.X().Map(picture.width()));
    const int y1 = fe::geo::TruncToInt(mapping.Y().Map(picture.height()));
    m_dc->save();
    m_dc->setRenderHint(QPainter::SmoothPixmapTransform, smooth != 0);
    // The top-left corner is the mapping of (0, 0) even when an axis is reversed: x0 = 100 and x1
    // = 20 give a rectangle starting at x 100 with width 80.
    m_dc->drawImage(QRect(x0, y0, std::abs(x1 - x0), std::abs(y1 - y0)), picture);
    m_dc->restore();
}

QImage ViewPhotoLink::TurnedPhoto(const QImage& photo, int rotation)
{
    if (rotation == 0)
        return photo;
    if (rotation != 90 && rotation != 180 && rotation != 270)
        return QImage();
    QImage turned;
    try {
        PlgImage(turned, photo, rotation);
    } catch (const fe::Failure&) {
        return QImage();
    }
    return turned;
}

}  // namespace locmap
