/*
 * Shows a ledger entry's crop frame over the picture preview and lets the left button edit it;
 * other buttons and the wheel stay with PicturePreview. The frame is held in picture pixels and
 * mapped through Mapping() each time it is drawn or hit-tested, so it follows zoom and pan. A
 * press records the grabbed part and the frame, each move hands DragCropFrame the picture-space
 * step since the previous event, and the release emits FrameEdited only when the frame differs
 * from the one at the press.
 */
#include "app/ledger/LedgerPreview.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/ledger/CropFrame.h"

namespace app {
namespace {

constexpr double kFitZoom = 0.95;
const QColor kFrameColour(204, 0, 0);

// Edges, which move the whole frame, get the move cursor; corners get the diagonal matching their
// slant; midpoints get a horizontal or vertical one; anything else, kCropOutside included, gets
// the arrow.
Qt::CursorShape CursorOf(int part)
{
    switch (part) {
        case kCropEdgeLeft:
        case kCropEdgeRight:
        case kCropEdgeTop:
        case kCropEdgeBottom:
            return Qt::SizeAllCursor;
        case kCropTopLeft:
        case kCropBottomRight:
            return Qt::SizeFDiagCursor;
        case kCropTopRight:
        case kCropBottomLeft:
            return Qt::SizeBDiagCursor;
        case kCropMidLeft:
        case kCropMidRight:
            return Qt::SizeHorCursor;
        case kCropMidTop:
        case kCropMidBottom:
            return Qt::SizeVerCursor;
        default:
            return Qt::ArrowCursor;
    }
}

}  // namespace

CLedgerPreview::CLedgerPreview(QWidget* parent) : PicturePreview(parent, kFitZoom)
{
    SetZoomable(true);
    setFocusPolicy(Qt::NoFocus);
}

// The grab state is cleared before SetPicture, so no drag of the previous photo goes on over the
// new one.
void CLedgerPreview::SetPhoto(const QImage& shown, QSize fullSize, const Rect2& frame)
{
    m_frame = frame;
    m_part = kCropOutside;
    m_leftDown = false;
    SetPicture(shown, fullSize);
}

// The grab state is left alone, so a call made during a drag lets the drag go on from the new
// frame.
void CLedgerPreview::SetFrame(const Rect2& frame)
{
    m_frame = frame;
    Render();
}

void CLedgerPreview::ResetZoom()
{
    m_part = kCropOutside;
    FitAll();
}

QPoint CLedgerPreview::ToWidget(double pictureX, double pictureY) const
{
    const Point2 p = Mapping().Map(Point2(pictureX, pictureY));
    // The mapped point is in preview pixels. Adding the contents rectangle's top-left plus one
    // pixel each way gives widget coordinates, which toPoint rounds.
    return (QPointF(p.x, p.y) + QPointF(contentsRect().topLeft() + QPoint(1, 1))).toPoint();
}

void CLedgerPreview::Render()
{
    // The frame is drawn only when PaintPicture reports success and a photo is present. update()
    // runs either way, so a cleared preview repaints too.
    if (PaintPicture() && HasPhoto()) {
        QPainter painter(&TargetImage());
        DrawCropFrame(painter);
    }
    update();
}

void CLedgerPreview::DrawCropFrame(QPainter& painter) const
{
    const Point2 a = Mapping().Map(Point2(m_frame.x0, m_frame.y0));
    const Point2 b = Mapping().Map(Point2(m_frame.x1, m_frame.y1));
    const CropBox box = CropBox::Of(Rect2(a.x, a.y, b.x, b.y));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kFrameColour, 2));
    // The outline runs to right+1 and bottom+1 so that it covers the box's last pixel column and
    // row.
    painter.drawRect(QRectF(QPointF(box.left, box.top), QPointF(box.right + 1, box.bottom + 1)));
    painter.setPen(QPen(kFrameColour, 1));
    painter.setBrush(Qt::white);
    const int left = int(box.left), right = int(box.right), top = int(box.top), bottom = int(box.bottom);
    const int midX = box.MidX(), midY = box.MidY();
    // Each handle is a 7 by 7 square, 3 pixels either side of its point.
    const QPoint handles[] = {{left, top},    {right, top},    {left, bottom}, {right, bottom},
                              {left, midY},   {right, midY},   {midX, top},    {midX, bottom}};
    for (const QPoint& h : handles)
        painter.drawRect(QRect(QPoint(h.x() - 3, h.y() - 3), QPoint(h.x() + 3, h.y() + 3)));
}

int CLedgerPreview::HitTest(const QPointF& preview) const
{
    if (!HasPhoto())
        return kCropOutside;
    const Point2 a = Mapping().Map(Point2(m_frame.x0, m_frame.y0));
    const Point2 b = Mapping().Map(Point2(m_frame.x1, m_frame.y1));
    return CropHitTest(CropBox::Of(Rect2(a.x, a.y, b.x, b.y)), preview.x(), preview.y());
}

void CLedgerPreview::UpdateCursor()
{
    setCursor(CursorOf(m_part));
}

void CLedgerPreview::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        PicturePreview::mousePressEvent(event);
        return;
    }
    const QPointF point = ToPreview(event->position());
    m_leftDown = true;
    m_part = HitTest(point);
    m_frameAtPress = m_frame;
    m_previous = point;
    UpdateCursor();
    Render();
    event->accept();
}

void CLedgerPreview::mouseMoveEvent(QMouseEvent* event)
{
    // The ledger's grid keeps the focus while the pointer crosses the preview.
    const QPointF point = ToPreview(event->position());
    if (m_leftDown) {
        // Only the parts from kCropEdgeLeft to kCropMidBottom drag, which assumes those constants
        // are consecutive. A press outside the frame does nothing while the button is held.
        if (m_part >= kCropEdgeLeft && m_part <= kCropMidBottom) {
            // Both points go back to picture pixels, so at zoom 0.5 a 10-pixel pointer move is a
            // 20-pixel step. The part DragCropFrame returns holds the pointer from then on.
            const Point2 picture = Mapping().RmapXY(point.x(), point.y());
            const Point2 before = Mapping().RmapXY(m_previous.x(), m_previous.y());
            m_part = DragCropFrame(m_frame, m_part, picture, Point2(picture.x - before.x, picture.y - before.y));
            UpdateCursor();
            Render();
        }
    } else if (Panning()) {
        PanTo(event->position());
    } else {
        m_part = HitTest(point);
        UpdateCursor();
    }
    m_previous = point;
    event->accept();
}

void CLedgerPreview::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_leftDown) {
        PicturePreview::mouseReleaseEvent(event);
        return;
    }
    m_leftDown = false;
    m_part = kCropOutside;
    Render();
    if (!rect().contains(event->position().toPoint()))
        setCursor(Qt::ArrowCursor);
    const Rect2& f = m_frame;
    const Rect2& g = m_frameAtPress;
    // A click without any movement leaves the frame equal to the one at the press, so nothing is
    // emitted.
    if (f.x0 != g.x0 || f.x1 != g.x1 || f.y0 != g.y0 || f.y1 != g.y1)
        emit FrameEdited(m_frame);
    event->accept();
}

void CLedgerPreview::leaveEvent(QEvent* event)
{
    // During a drag the grabbed part and its cursor are kept when the pointer leaves the widget.
    if (!m_leftDown) {
        m_part = kCropOutside;
        UpdateCursor();
    }
    PicturePreview::leaveEvent(event);
}

}  // namespace app
