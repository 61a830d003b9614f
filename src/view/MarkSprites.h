#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <vector>

// Small pictures of the parts of photo marks (a ring, a disc, an arrow turned one way, a framed label),
// each drawn once and then copied to every mark that has the same part. A pass over thousands of marks
// then strokes shapes and lays out text only for the parts it has not met before.
//
// A part is drawn with the target painter's pen, brush, font and hints into a transparent picture and
// copied at a whole-pixel offset; shapes are drawn without antialiasing at whole pixels and glyphs are
// placed at whole pixels, so a copied part has the pixels of the part drawn in place. Source-over blending
// is associative, so copying one part's picture gives what drawing its shapes one after another gives.
namespace locmap {

class MarkSprites
{
public:
    // What a part is: its kind, up to six whole numbers (the pen or brush it is drawn with, the arrow's
    // end points, the text's place) and its text.
    struct Key
    {
        int part = 0;
        std::array<int, 6> values{};
        QString text;

        friend bool operator==(const Key&, const Key&) = default;
    };

    // A stretch of one row of a picture whose pixels all have some coverage; `opaque` when all cover fully.
    struct Run
    {
        int y = 0;
        int x = 0;
        int length = 0;
        bool opaque = false;
    };

    struct Sprite
    {
        QImage image;           // premultiplied; null when the part left no pixel
        QPoint offset;          // from the part's anchor to the picture's top left
        std::vector<Run> runs;  // the picture's pixels with some coverage, row by row
    };

    // Whether Blend can copy onto the picture: 32-bit pixels that source-over blending reads as
    // premultiplied (opaque or premultiplied ones).
    static bool CanBlendOnto(const QImage& target);
    // Blends the sprite's picture onto the target with its top left at `topLeft`, cut to the target and to
    // `clip` when one is given: the pixels QPainter's source-over drawing of the picture gives, without its
    // cost per call. Only the runs are visited; fully covering pixels are copied and the others blended.
    static void Blend(const Sprite& sprite, QImage& target, QPoint topLeft, const QRect& clip = QRect());
    // x × a / 255 for each of the four bytes of x, rounded as Qt's raster blending rounds.
    static quint32 ByteMul(quint32 x, quint32 a)
    {
        quint64 t = ((quint64(x) | (quint64(x) << 24)) & 0x00ff00ff00ff00ffULL) * a;
        t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
        t &= 0x00ff00ff00ff00ffULL;
        return quint32(t) | quint32(t >> 24);
    }

    // Keeps the pictures while the look (every pen, brush, font, size and colour the parts are drawn
    // with) stays the one of the last pass, and forgets them all when it changed.
    void UseLook(const QByteArray& look);

    // The picture of the part, or null when it has not been drawn yet. Runs of marks that share a part
    // ask for the same key again and again: the last one found is answered without hashing.
    const Sprite* Find(const Key& key) const;
    // Keeps the picture drawn with the anchor at `anchor` of the image, cut to the pixels it has.
    const Sprite& Add(const Key& key, const QImage& image, QPoint anchor);

    // The extent of a text in a font of the look, measured once.
    const QSize* FindTextSize(int font, const QString& text) const;
    void AddTextSize(int font, const QString& text, QSize size);

    int Count() const { return int(m_sprites.size()); }
    // A map with this many photos of distinct numbers keeps its labels; past it everything is drawn
    // again, so that memory stays bounded whatever the project holds.
    static constexpr int kMaxSprites = 40000;

private:
    struct TextKey
    {
        int font = 0;
        QString text;
        friend bool operator==(const TextKey&, const TextKey&) = default;
    };
    friend size_t qHash(const Key& key, size_t seed);
    friend size_t qHash(const TextKey& key, size_t seed);

    QByteArray m_look;
    QHash<Key, Sprite> m_sprites;
    QHash<TextKey, QSize> m_textSizes;
    // The last part found, until the pictures next change (an insertion may move them).
    mutable Key m_lastKey;
    mutable const Sprite* m_last = nullptr;
};

size_t qHash(const MarkSprites::Key& key, size_t seed = 0);

}  // namespace locmap
