/*
 * Renders the picture into an off-screen target that paintEvent copies into the frame. SetPicture,
 * FitAll, resizes, pans and wheel turns change the picture or the mapping and then call Render,
 * which redraws the target through PaintPicture and schedules an update. Clearing m_target makes
 * PaintPicture allocate a new target and fit the picture again, and that is the only path into
 * Fit. Middle-button panning sets m_panning, which turns smoothing off until the release renders
 * once more.
 */
#include "app/controls/PicturePreview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "fe/gdi/Checkered.h"

namespace app {
namespace {

constexpr int kCheckerCell = 16;
constexpr int kSmallest = 10;
constexpr double kWheelFactor = 1.1;

}  // namespace

PicturePreview::PicturePreview(QWidget* parent, double fitZoom) : QFrame(parent), m_fitZoom(fitZoom)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

void PicturePreview::SetPicture(const QImage& picture, QSize extent)
{
    m_picture = picture;
    // A null picture gets an empty extent, and an empty extent falls back to the picture's own
    // size. A 400 by 300 copy given extent 4000 by 3000 is mapped in the larger units.
    m_extent = picture.isNull() ? QSize() : extent.isEmpty() ? picture.size() : extent;
    m_panning = false;
    m_target = QImage();  // made again, and the picture fitted, by the next rendering
    Render();
}

void PicturePreview::SetZoomable(bool on)
{
    m_zoomable = on;
    setMouseTracking(on);
    setFocusPolicy(on ? Qt::ClickFocus : Qt::NoFocus);
}

void PicturePreview::FitAll()
{
    // The cleared target makes the next PaintPicture call Fit again on the reset mapping.
    m_mapping.Reset();
    m_target = QImage();
    Render();
}

QPointF PicturePreview::ToPreview(const QPointF& widgetPoint) const
{
    // The same one-pixel inset that paintEvent uses: with the contents rect at (1,1), widget point
    // (12,12) becomes target point (10,10).
    return widgetPoint - QPointF(contentsRect().topLeft() + QPoint(1, 1));
}

void PicturePreview::Render()
{
    (void)PaintPicture();
    update();
}

bool PicturePreview::PaintPicture()
{
    const QRect inside = contentsRect();
    // The old target is kept and update still shows it, so a frame shrunk below 10 pixels keeps
    // its last picture.
    if (inside.width() < kSmallest || inside.height() < kSmallest)
        return false;
    const QSize size(inside.width() - 2, inside.height() - 2);
    if (m_target.size() != size) {
        m_target = QImage(size, QImage::Format_RGB32);
        // A failed allocation leaves a null target, and paintEvent then draws only the frame.
        if (m_target.isNull())
            return false;
        Fit(size);
    }
    QPainter painter(&m_target);
    fe::gdi::PaintCheckerGround(painter, size.width(), size.height(), kCheckerCell);
    if (!m_picture.isNull()) {
        // The picture's rectangle from the mapping of its corners: a reversed mapping moves it, never
        // mirrors it. A moving picture is drawn fast and smoothly again once it rests.
        const Point2 a = m_mapping.Map(Point2(0, 0));
        const Point2 b = m_mapping.Map(Point2(m_extent.width(), m_extent.height()));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !m_panning);
        painter.drawImage(QRectF(QPointF(std::min(a.x, b.x), std::min(a.y, b.y)),
                                 QPointF(std::max(a.x, b.x), std::max(a.y, b.y))),
                          m_picture);
    }
    return true;
}

void PicturePreview::Fit(QSize target)
{
    if (m_picture.isNull() || m_extent.isEmpty() || target.isEmpty())
        return;
    m_mapping.FitRect(Rect2(0.0, 0.0, m_extent.width(), m_extent.height()),
                      Rect2(0.0, 0.0, target.width(), target.height()));
    // A fitZoom other than 1 scales the fitted mapping about the target's centre, so the picture
    // stays centred.
    if (m_fitZoom != 1.0)
        m_mapping.ZoomAbout(m_fitZoom, Point2(target.width() / 2.0, target.height() / 2.0));
}

void PicturePreview::PanTo(const QPointF& widgetPoint)
{
    // A pointer going from (50,40) to (55,38) shifts the picture 5 right and 2 up.
    m_mapping.X().Move(widgetPoint.x() - m_lastPan.x());
    m_mapping.Y().Move(widgetPoint.y() - m_lastPan.y());
    m_lastPan = widgetPoint;
    Render();
}

void PicturePreview::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (m_target.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft() + QPoint(1, 1), m_target);
}

void PicturePreview::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // A new frame size gives PaintPicture a target of a different size, so the picture is fitted
    // again.
    Render();
}

void PicturePreview::mousePressEvent(QMouseEvent* event)
{
    // Every left press reports Clicked, zoomable or not, and still reaches QFrame.
    if (event->button() == Qt::LeftButton)
        emit Clicked();
    if (m_zoomable && event->button() == Qt::MiddleButton) {
        m_panning = true;
        m_lastPan = event->position();
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void PicturePreview::mouseMoveEvent(QMouseEvent* event)
{
    // The wheel reaches the preview the pointer is over.
    if (m_zoomable && !m_picture.isNull())
        setFocus();
    // Moves without the middle button held do nothing here, even while m_panning is set.
    if (m_panning && (event->buttons() & Qt::MiddleButton))
        PanTo(event->position());
    QFrame::mouseMoveEvent(event);
}

void PicturePreview::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_panning && event->button() == Qt::MiddleButton) {
        m_panning = false;
        // With m_panning cleared, this render draws the picture smoothly again.
        Render();
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void PicturePreview::wheelEvent(QWheelEvent* event)
{
    if (!m_zoomable || m_picture.isNull()) {
        QFrame::wheelEvent(event);
        return;
    }
    event->accept();
    // Only the vertical turn counts, and each event zooms one step whatever its size: 120 and 240
    // both multiply by 1.1.
    const int turn = event->angleDelta().y();
    if (turn == 0)
        return;
    // Zoom about the pointer in target pixels, the units the mapping produces.
    const QPointF at = ToPreview(event->position());
    m_mapping.ZoomAbout(turn > 0 ? kWheelFactor : 1.0 / kWheelFactor, Point2(at.x(), at.y()));
    Render();
}

}  // namespace app
