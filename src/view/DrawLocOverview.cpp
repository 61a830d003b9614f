#include <QByteArray>
#include <cstring>

#include "fe/gdi/Shapes.h"
#include "view/DrawLoc.h"
#include "view/DrawLocParts.h"

// The site overview's photo marks of the drawing base: two kept layers around the map outlines, each part
// copied from its picture.

namespace locmap {

using namespace parts;

QByteArray DrawLoc::OverviewPassKey(const std::vector<MarkItem>& items, int arrowLevel) const
{
    struct Fixed
    {
        double direction;
        qsizetype numberSize;
    };
    const int numbers[3] = {arrowLevel, m_blendShift.x(), m_blendShift.y()};
    qsizetype size = m_look.size() + qsizetype(sizeof(numbers));
    for (const MarkItem& item : items)
        size += qsizetype(sizeof(Fixed)) + item.number.size() * qsizetype(sizeof(QChar));
    QByteArray key(size, Qt::Uninitialized);
    char* out = key.data();
    const auto put = [&out](const void* data, size_t bytes) {
        std::memcpy(out, data, bytes);
        out += bytes;
    };
    put(m_look.constData(), size_t(m_look.size()));
    put(numbers, sizeof(numbers));
    for (const MarkItem& item : items) {
        Fixed fixed;
        std::memset(&fixed, 0, sizeof(fixed));  // no padding bytes of chance in the key
        fixed.direction = item.arrowDirection;
        fixed.numberSize = item.number.size();
        put(&fixed, sizeof(fixed));
        put(item.number.constData(), size_t(item.number.size()) * sizeof(QChar));
    }
    return key;
}

void DrawLoc::DrawOverviewMarkLayers(const std::vector<MarkItem>& items, int arrowLevel,
                                     const std::function<void()>& between)
{
    if (m_dc == nullptr)
        return;
    if (!showMarks) {
        between();
        return;
    }
    BeginCopiedParts();
    const bool keep = m_blendTarget != nullptr && keepMarkPictures;
    std::vector<QPoint> places;
    std::vector<int> selection;
    QByteArray key;
    if (keep) {
        places.reserve(items.size());
        selection.reserve(items.size());
        for (const MarkItem& item : items) {
            places.push_back(item.at);
            selection.push_back(item.selected);
        }
        key = OverviewPassKey(items, arrowLevel);
    }
    const auto under = [&] { DrawOverviewBaseParts(items, 0, arrowLevel); };
    if (!keep || !DrawThroughLayer(m_overviewUnder, key, places, selection, under))
        under();
    EndCopiedParts();
    between();
    BeginCopiedParts();
    const auto over = [&] {
        DrawOverviewLabelParts(items, 0, arrowLevel);
        DrawOverviewBaseParts(items, 1, 1);
        DrawOverviewLabelParts(items, 1, 1);
    };
    if (!keep || !DrawThroughLayer(m_overviewOver, key, places, selection, over))
        over();
    EndCopiedParts();
}

void DrawLoc::DrawOverviewBaseParts(const std::vector<MarkItem>& items, int s, int arrowLevel)
{
    SelectNullPen();
    UseMarkBrush(kMarkLight);
    for (const MarkItem& item : items) {
        if (item.selected != s)
            continue;
        m_owner = int(&item - items.data());
        DrawDiscPart(item.at, -1, kMarkLight);
    }
    if (arrowLevel <= 0)
        return;
    UseMarkPen(kMarkBase);
    SelectNullBrush();
    for (const MarkItem& item : items) {
        if (item.selected != s)
            continue;
        m_owner = int(&item - items.data());
        DrawCentreArrowPart(item.at, item.arrowDirection, 0.0, kMarkBase);
    }
}

void DrawLoc::DrawOverviewLabelParts(const std::vector<MarkItem>& items, int s, int arrowLevel)
{
    if (arrowLevel > 0) {
        UseMarkPen(kMarkMarkWide + s);
        SelectNullBrush();
        for (const MarkItem& item : items) {
            if (item.selected != s)
                continue;
            m_owner = int(&item - items.data());
            DrawCentreArrowPart(item.at, item.arrowDirection, 0.0, kMarkMarkWide + s);
        }
    }
    SelectNullPen();
    UseMarkBrush(kMarkMark + s);
    for (const MarkItem& item : items) {
        if (item.selected != s)
            continue;
        m_owner = int(&item - items.data());
        if (!blueIcon.isNull())
            DrawPart(MarkSprites::Key{kPartBlueIcon, {}, {}}, item.at, QRect(-8, -8, 17, 17),
                     [&](const QPoint& c) { DrawBlueIcon(c); });
        else
            DrawDiscPart(item.at, -1, kMarkMark + s);
    }
    if (arrowLevel < 2 && s == 0)
        return;
    UseMarkPen(s == 0 ? kMarkLabelFrame : kMarkSelected);
    SelectNullBrush();
    SetOpaqueBackground(s == 0 ? palette.labelFill : palette.selectedLabelFill);
    UseMarkFont(kMarkFontBold);
    SetTextColor(s == 0 ? palette.numberText : palette.selectedMark);
    for (const MarkItem& item : items) {
        if (item.selected != s)
            continue;
        m_owner = int(&item - items.data());
        QSize size;
        if (!TextSize(kMarkFontBold, item.number, size))
            continue;
        const int w = size.width();
        const int h = size.height();
        const LabelPlace place = PlaceLabel(item.at, w, h, item.arrowDirection, 0.0, style.labelDistance);
        const QPoint corner(place.left, place.top);
        const QPoint textAt = place.textAt - corner;
        // The overview's labels (values[4] = 1) are told from the location maps' by their text colour.
        const MarkSprites::Key key{kPartLabel, {s, int(place.align), textAt.x(), textAt.y(), 1, 0}, item.number};
        DrawPart(key, corner, QRect(-h - 2, -h, w + 2 * h + 4, 3 * h), [&](const QPoint& c) {
            WriteText(c.x() + textAt.x(), c.y() + textAt.y(), Spaced(item.number), place.align);
            fe::gdi::DrawRectangle(*m_dc, c.x() - 1, c.y(), c.x() + w + 1, c.y() + h + 1);
        });
    }
    SetTransparentBackground();
}

}  // namespace locmap
