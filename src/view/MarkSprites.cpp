/*
 * Caches small premultiplied pictures of mark parts, keyed by kind, six numbers and text. Each
 * picture is cut to its covered pixels and split into runs, and Blend copies those runs onto a
 * target with source-over blending. UseLook empties both caches when the look bytes differ from
 * the last ones. Find keeps a pointer to the last sprite it returned, and Add drops that pointer
 * before inserting, because insertion may move stored values. Text extents are cached on the side,
 * and each map is emptied whole on reaching kMaxSprites.
 */
#include "view/MarkSprites.h"

#include <QRect>
#include <algorithm>
#include <cstring>
#include <utility>

namespace locmap {

size_t qHash(const MarkSprites::Key& key, size_t seed)
{
    // A multiply-and-fold mix of the small numbers; the text is hashed only when there is one.
    quint64 h = quint64(seed) ^ quint64(key.part);
    for (const int value : key.values)
        h = (h ^ quint32(value)) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
    // When there is text, the mixed numbers seed the string hash, so equal numbers with different
    // texts still differ.
    return key.text.isEmpty() ? size_t(h) : qHash(key.text, size_t(h));
}

size_t qHash(const MarkSprites::TextKey& key, size_t seed)
{
    // Combines the font index and the text.
    return qHashMulti(seed, key.font, key.text);
}

namespace {

// The smallest rectangle holding every pixel with some coverage; empty when there is none.
QRect CoveredRect(const QImage& image)
{
    const int width = image.width();
    const int height = image.height();
    const uchar* bits = image.constBits();
    const qsizetype stride = image.bytesPerLine();
    // Starting with left past the width and right at −1 lets the first covered row set the bounds.
    // If right stays negative, no pixel had coverage.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(bits + y * stride);
        int first = 0;
        while (first < width && qAlpha(row[first]) == 0)
            ++first;
        if (first == width)
            continue;
        int last = width - 1;
        // Needs no bound: this row has a covered pixel at `first`, so the scan stops there at the
        // latest.
        while (qAlpha(row[last]) == 0)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The runs of pixels of the picture with some coverage, row by row.
std::vector<MarkSprites::Run> RunsOf(const QImage& image)
{
    const int width = image.width();
    const int height = image.height();
    const uchar* bits = image.constBits();
    const qsizetype stride = image.bytesPerLine();
    std::vector<MarkSprites::Run> runs;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(bits + y * stride);
        int x = 0;
        while (x < width) {
            if (qAlpha(row[x]) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            bool opaque = true;
            // Extends the run over every covered pixel. With alphas 0,255,255,0,128,255 the runs
            // are x1 length 2 opaque and x4 length 2 not opaque.
            for (; x < width && qAlpha(row[x]) != 0; ++x)
                opaque = opaque && qAlpha(row[x]) == 255;
            runs.push_back(MarkSprites::Run{y, start, x - start, opaque});
        }
    }
    return runs;
}

}  // namespace

bool MarkSprites::CanBlendOnto(const QImage& target)
{
    return target.format() == QImage::Format_RGB32 || target.format() == QImage::Format_ARGB32_Premultiplied;
}

void MarkSprites::Blend(const Sprite& sprite, QImage& target, QPoint topLeft, const QRect& clip)
{
    // A sprite without a picture left no pixel, so there is nothing to blend.
    if (sprite.image.isNull() || !CanBlendOnto(target))
        return;
    // A null clip means the whole target.
    const QRect area = clip.isNull() ? target.rect() : clip.intersected(target.rect());
    const int left = topLeft.x();
    const int top = topLeft.y();
    const QRect placed(topLeft, sprite.image.size());
    if (!placed.intersects(area))
        return;
    // When the sprite lies wholly inside, runs need no cutting; the bounds below are exclusive.
    const bool inside = area.contains(placed);
    const int x0Cut = area.left();
    const int x1Cut = area.right() + 1;
    const int y0Cut = area.top();
    const int y1Cut = area.bottom() + 1;
    // The painter draws into the picture's own pixels; so does this, without detaching them.
    auto* bits = const_cast<uchar*>(target.constBits());
    const qsizetype stride = target.bytesPerLine();
    const uchar* source = sprite.image.constBits();
    const qsizetype sourceStride = sprite.image.bytesPerLine();
    for (const Run& run : sprite.runs) {
        const int y = top + run.y;
        int x0 = left + run.x;
        int x1 = x0 + run.length;
        if (!inside) {
            if (y < y0Cut || y >= y1Cut)
                continue;
            x0 = std::max(x0, x0Cut);
            x1 = std::min(x1, x1Cut);
            if (x0 >= x1)
                continue;
        }
        // The source starts x0−left pixels into the sprite row, so a run cut at the left edge
        // skips its hidden pixels.
        const auto* from = reinterpret_cast<const QRgb*>(source + run.y * sourceStride) + (x0 - left);
        auto* to = reinterpret_cast<QRgb*>(bits + y * stride) + x0;
        const int n = x1 - x0;
        // Fully covering pixels replace the target; memcpy is used only from 8 pixels up.
        if (run.opaque) {
            if (n >= 8) {
                std::memcpy(to, from, size_t(n) * sizeof(QRgb));
            } else {
                for (int k = 0; k < n; ++k)
                    to[k] = from[k];
            }
            continue;
        }
        for (int k = 0; k < n; ++k) {
            const quint32 alpha = qAlpha(from[k]);
            // Premultiplied source-over: source plus target scaled by 255−α. At α 128 the target
            // keeps 127/255 of each channel.
            to[k] = alpha == 255 ? from[k] : from[k] + MarkSprites::ByteMul(to[k], 255 - alpha);
        }
    }
}

void MarkSprites::UseLook(const QByteArray& look)
{
    if (look == m_look)
        return;
    m_look = look;
    // The old pictures were drawn with another look, and the last-found pointer would point into
    // the emptied map.
    m_sprites.clear();
    m_textSizes.clear();
    m_last = nullptr;
}

const MarkSprites::Sprite* MarkSprites::Find(const Key& key) const
{
    // A repeat of the last key skips hashing.
    if (m_last != nullptr && key == m_lastKey)
        return m_last;
    const auto found = m_sprites.constFind(key);
    if (found == m_sprites.cend())
        return nullptr;
    // The members are mutable so that the const Find can remember them.
    m_lastKey = key;
    m_last = &found.value();
    return m_last;
}

const MarkSprites::Sprite& MarkSprites::Add(const Key& key, const QImage& image, QPoint anchor)
{
    // Emplacing may move stored sprites, so the remembered pointer is dropped first.
    m_last = nullptr;
    // Everything is dropped at once rather than one entry at a time.
    if (m_sprites.size() >= kMaxSprites)
        m_sprites.clear();
    Sprite sprite;
    const QRect covered = CoveredRect(image);
    // A part with no pixels is still stored, with a null picture, so Find answers it without
    // drawing again.
    if (!covered.isEmpty()) {
        sprite.image = image.copy(covered);
        // With the anchor at (20,20) and coverage from (14,17), the offset is (−6,−3).
        sprite.offset = covered.topLeft() - anchor;
        sprite.runs = RunsOf(sprite.image);
    }
    // The returned reference stays valid until the next Add, UseLook change or clear.
    return m_sprites.emplace(key, std::move(sprite)).value();
}

const QSize* MarkSprites::FindTextSize(int font, const QString& text) const
{
    const auto found = m_textSizes.constFind(TextKey{font, text});
    return found == m_textSizes.cend() ? nullptr : &found.value();
}

void MarkSprites::AddTextSize(int font, const QString& text, QSize size)
{
    // Text extents are bounded by the same count as the pictures.
    if (m_textSizes.size() >= kMaxSprites)
        m_textSizes.clear();
    m_textSizes.insert(TextKey{font, text}, size);
}

}  // namespace locmap
