#pragma once

#include <QImage>
#include <QString>
#include <array>

namespace fe::geo {

// The placeholder tiles, in this order.
enum class TilePlaceholder
{
    Downloading = 0,  // "ダウンロード中": queued, nothing better in memory
    Offline,          // "オフライン"
    NoTile,           // "タイル無し": the cached file is not a picture
    UrlError,         // "URLエラー"
    PathError,        // "パスエラー": the tile's folder cannot be made
    DownloadError,    // "ダウンロードエラー": a direct download failed
    ZoomOutOfRange,   // "ズーム範囲外"
    TileOutOfRange,   // "タイル範囲外": the row is outside the world
};
inline constexpr int kPlaceholderCount = 8;

QString PlaceholderText(TilePlaceholder which);

// Paints a 256 x 256 grey checkered tile with the text centred in it and a one-pixel black line
// along its top and left edges, so that tiles side by side show a grid.
void DrawPlaceholderTile(QImage& picture, const QString& text);

// The eight placeholder pictures, built once.
class TileTextImage
{
public:
    TileTextImage() { Build(); }
    virtual ~TileTextImage() = default;

    // The set every tile server of the process shows, made at its first use and never changed after. A
    // server is made for each map picture an output or a thumbnail renders: painting the eight tiles
    // (2 MB and eight outlined texts) for each would cost more than most pictures' own tiles.
    static const TileTextImage& Shared();

    void Build();
    const QImage& Get(TilePlaceholder which) const { return m_pictures[static_cast<int>(which)]; }
    // The placeholders' ground without a text: a tile on its way from the disk cache.
    const QImage& Blank() const { return m_blank; }

private:
    std::array<QImage, kPlaceholderCount> m_pictures;
    QImage m_blank;
};

}  // namespace fe::geo
