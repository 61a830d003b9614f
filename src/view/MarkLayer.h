#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <optional>
#include <vector>

#include "view/MarkMove.h"

class QPainter;

// The photo marks of the last pass as one transparent picture of the target's size, with what they were
// drawn from. A pass that would draw the very same marks (the same look, the same marks at the same
// places) copies the picture instead of drawing each mark again: a view drawn again for anything else
// (the frame, the furniture, a dialog) pays for its marks once.
namespace locmap {

class MarkLayer
{
public:
    // Pictures above this many pixels are not kept, so that the memory stays bounded.
    static constexpr qint64 kMaxPixels = 3840LL * 2160;

    // How a pass is drawn through the layer.
    struct Pass
    {
        bool copy = false;             // the layer holds the very pass: copy it, draw nothing
        QImage* picture = nullptr;     // else the picture to draw into; null when none can be kept
        std::optional<MarkMove> move;  // the picture moved with the marks: only `move->redraw` is drawn
        // The marks whose state alone changed (with the layer kept in place): what they cover after the
        // pass must lie within `move->redraw`, else it is drawn again with Redraw.
        std::vector<int> changed;
    };

    // A pass of the marks of `key` at `places` (each mark's or dot's anchor in the painter's coordinates),
    // each in its state (`states`: the selection, which the key leaves out; empty for none) onto a target
    // of `size` whose painter coordinates are its pixels moved by -shift, of which `visible` is shown. The
    // layer is copied when its last pass was this one at the same places in the same states; when only
    // some marks' states changed, it stays and only what they covered is drawn again; it is moved when the
    // same marks came back moved alike (as in a dragged view) and only what it does not hold is drawn; else
    // the whole pass is drawn into the cleared picture. A pass drawn into the picture adds what it covered
    // with Cover and ends with EndPass; until then the layer holds nothing.
    Pass StartPass(const QByteArray& key, QSize size, const std::vector<QPoint>& places,
                   const std::vector<int>& states, const QRect& visible, QPoint shift);
    void Cover(const QRect& area) { m_covered |= area; }
    // Clears the area (in the picture's pixels) of the pass under way to be drawn again.
    void Redraw(const QRegion& area);
    // The pass drawn: the places and states of its marks and what each covered (in the painter's
    // coordinates).
    void EndPass(std::vector<QPoint> places, std::vector<int> states, std::vector<QRect> extents);
    // Forgets the picture (a pass that could not use it).
    void Clear();
    // Forgets what the picture holds but keeps its memory: the next pass draws it whole (a pass that left
    // marks out).
    void Forget() { m_key = QByteArray(); }

    // Draws the covered pixels with the painter of a target of the same size whose painter coordinates
    // are its pixels moved by -shift.
    void DrawOnto(QPainter& painter, QPoint shift) const;

private:
    // Whether the last pass drew the marks of `key` into a picture of this size.
    bool Holds(const QByteArray& key, QSize size) const;
    // A transparent picture of the size to draw the marks of `key` into; null when too large.
    QImage* Begin(const QByteArray& key, QSize size);
    // The held picture moved by `by` for a pass of `key` that draws `redraw` (in the picture's pixels)
    // again: what moves out is dropped, and `redraw` is cleared to be drawn into.
    QImage* Move(const QByteArray& key, QPoint by, const QRegion& redraw);
    // What the marks whose states changed covered, to be drawn again; nothing when that is about as much
    // as drawing everything.
    std::optional<MarkMove> StateChange(const std::vector<int>& states, const QRect& visible,
                                        std::vector<int>& changed) const;
    // Makes the pixels of the area transparent.
    void ClearArea(const QRect& area);

    QByteArray m_key;
    QByteArray m_pendingKey;
    QImage m_image;
    QRect m_covered;
    // Where the held pass's marks were, their states, and what each covered, in the painter's coordinates.
    std::vector<QPoint> m_places;
    std::vector<int> m_states;
    std::vector<QRect> m_extents;
};

}  // namespace locmap
