#pragma once

#include <QImage>

#include "app/controls/PicturePreview.h"
#include "fe/Rect2.h"

namespace app {

// The photo preview of the ledger: the current entry's photo, already turned by its rotation, in the
// picture preview at 0.95 of its fitted size, with the entry's crop frame in red and its eight handles
// drawn over it. The left button drags the frame's edges (moving it), corners and edge midpoints; the
// middle button pans and the wheel zooms about the pointer as in every picture preview. A finished drag
// reports the new frame (picture pixels of the turned photo, y downwards); the frame may leave the
// picture.
class CLedgerPreview : public PicturePreview
{
    Q_OBJECT

public:
    explicit CLedgerPreview(QWidget* parent = nullptr);

    // Shows the turned photo with its frame (a null photo shows the checkerboard alone), fitted again.
    // `fullSize` is the turned photo's size in the pixels the frame is given in; `shown` may be a
    // reduced copy of it.
    void SetPhoto(const QImage& shown, QSize fullSize, const Rect2& frame);
    void Clear() { SetPhoto(QImage(), QSize(), Rect2()); }
    // The frame changes without refitting (the 4:3 and whole-picture buttons).
    void SetFrame(const Rect2& frame);
    const Rect2& Frame() const { return m_frame; }
    const QImage& Photo() const { return Picture(); }
    QSize FullSize() const { return Extent(); }
    bool HasPhoto() const { return !Picture().isNull(); }
    // The photo fitted again at the start zoom; nothing held.
    void ResetZoom();

    // What the pointer holds or hovers (CropPart).
    int GrabPart() const { return m_part; }
    // A picture point in widget coordinates (for tests that drag handles).
    QPoint ToWidget(double pictureX, double pictureY) const;
    // Draws the preview again, the frame over the photo.
    void Render() override;

signals:
    // A drag of the frame ended with the frame changed.
    void FrameEdited(const Rect2& frame);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void DrawCropFrame(QPainter& painter) const;
    int HitTest(const QPointF& preview) const;
    void UpdateCursor();

    Rect2 m_frame;
    Rect2 m_frameAtPress;
    int m_part = 0;
    bool m_leftDown = false;
    QPointF m_previous;  // preview pixels of the last mouse event of a drag
};

}  // namespace app
