#pragma once

#include <QFrame>
#include <QImage>
#include <QPointF>

#include "fe/gdi/MapFunc2.h"

namespace app {

// A framed picture preview: the picture fitted whole at one scale and centred (then zoomed about the
// centre by the fit zoom) over the grey checkerboard of 16-pixel squares; without a picture only the
// checkerboard. The target is the frame's inside less one pixel each way, made again (and the picture
// fitted again) when the frame's size changes. Left clicks are reported. A zoomable preview also zooms
// about the pointer by the wheel (×1.1 a notch) and moves with the middle button held (drawn fast
// meanwhile). The survey dialogs and the photo properties show their pictures in it; the ledger draws its
// crop frame over it (CLedgerPreview).
class PicturePreview : public QFrame
{
    Q_OBJECT

public:
    // `fitZoom`: the share of the target a fitted picture takes (1: all of it on one axis).
    explicit PicturePreview(QWidget* parent = nullptr, double fitZoom = 1.0);

    // Shows the picture (null for none), fitted again, and renders. `extent` is the picture's size in the
    // units the mapping takes (its own pixels when empty); the picture may be a reduced copy of it.
    void SetPicture(const QImage& picture, QSize extent = QSize());
    const QImage& Picture() const { return m_picture; }
    QSize Extent() const { return m_extent; }
    // What is shown now (checkerboard and picture), for the tests and the screenshots.
    const QImage& Target() const { return m_target; }
    // Draws the target again; nothing when the frame is smaller than 10 pixels either way.
    virtual void Render();
    void SetZoomable(bool on);
    // The picture fitted whole again (全体表示).
    void FitAll();
    // Picture units to target pixels.
    const fe::gdi::MapFunc2& Mapping() const { return m_mapping; }
    // A point of the widget in target pixels (the target starts one pixel inside the frame).
    QPointF ToPreview(const QPointF& widgetPoint) const;

signals:
    void Clicked();

protected:
    // Draws the checkerboard and the picture into the target, made (and the picture fitted) anew when the
    // frame's size changed; false when the frame is too small to draw into.
    bool PaintPicture();
    QImage& TargetImage() { return m_target; }
    // The middle button holds the picture: each move shifts it by the pointer's way since the last.
    bool Panning() const { return m_panning; }
    void PanTo(const QPointF& widgetPoint);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Fit(QSize target);

    const double m_fitZoom;
    QImage m_picture;
    QSize m_extent;
    QImage m_target;
    fe::gdi::MapFunc2 m_mapping;
    bool m_zoomable = false;
    bool m_panning = false;
    QPointF m_lastPan;
};

}  // namespace app
