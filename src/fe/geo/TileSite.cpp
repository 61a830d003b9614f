/*
 * Builds the built-in catalogue of tile layers and the operations on one tile site. SetBuiltIn
 * fills a site from a layer path and stores the cache folder name that CacheFolderNameOf derives
 * from that path. BuildBuiltInTileSites walks the static table and passes each entry through
 * AppendBuiltInTileSite. BuildUrl turns a tile index into a request URL once the zoom passes the
 * site's range check. KeepsTilesInItsFolder checks that the derived names cannot lead out of the
 * site's cache folder, and DestroyTileSiteVector releases a vector's storage.
 */
#include "fe/geo/TileSite.h"

namespace fe::geo {

QString CacheFolderNameOf(const QString& path)
{
    QString name = path;
    // Every separator becomes an underscore, so "/xyz/std" gives "_xyz_std" and the result never
    // holds a '/'. An empty path gives an empty name.
    name.replace(u'/', u'_');
    return name;
}

void TileSite::SetBuiltIn(const QString& layerPath, const QString& fileExtension, int lowZoom, int highZoom,
                          bool hasTransparency, const QString& layerTitle)
{
    baseUrl = QString::fromUtf16(kBuiltInTileBaseUrl);
    path = layerPath;
    extension = fileExtension;
    zoomMin = lowZoom;
    zoomMax = highZoom;
    transparent = hasTransparency;
    title = layerTitle;
    cacheFolderName = CacheFolderNameOf(layerPath);
}

int TileSite::BuildUrl(QString& url, const TileIndex& tile) const
{
    // The prefix is written before the range check, so a caller that gets 1 still holds base URL
    // plus path.
    url = baseUrl + path;
    // With the range 2 to 18, a zoom of 20 returns 1. A zoom of 5 with x 28 and y 12 gives the
    // prefix plus "/5/28/12.png".
    if (!ZoomInRange(tile.zoom))
        return 1;
    url += u'/' + QString::number(tile.zoom) + u'/' + QString::number(tile.x) + u'/' +
           QString::number(tile.y) + extension;
    return 0;
}

namespace {

// A name that lies in the folder it is put into, and names no other.
bool IsPlainFileName(const QString& name)
{
    // A name with a separator or a NUL is refused, and so are the dot names, which would point at
    // the folder itself or its parent.
    return !name.contains(u'/') && !name.contains(QChar(0)) && name != QStringLiteral(".") &&
           name != QStringLiteral("..");
}

}  // namespace

bool TileSite::KeepsTilesInItsFolder() const
{
    // The replacement has already removed every '/', so this check only needs to catch an empty
    // name, "." or "..". For example, the path "." stays ".".
    const QString folder = CacheFolderNameOf(path);
    // The extension follows the row number within the column's folder: "5" + extension is the file name.
    return !folder.isEmpty() && IsPlainFileName(folder) && IsPlainFileName(u'0' + extension);
}

void AppendBuiltInTileSite(TileSiteVector& sites, const QString& path, const QString& extension, int zoomMin,
                           int zoomMax, bool transparent, const QString& title)
{
    TileSite site;
    site.SetBuiltIn(path, extension, zoomMin, zoomMax, transparent, title);
    sites.push_back(site);
}

namespace {

struct CatalogueEntry
{
    const char16_t* path;
    const char16_t* extension;
    int zoomMin;
    int zoomMax;
    bool transparent;
    const char16_t* title;
};

// The table is sized by kBuiltInTileSiteCount, and its order matters because
// kDefaultBaseMapEntries refers to rows 0, 1 and 13 by index.
const CatalogueEntry kCatalogue[kBuiltInTileSiteCount] = {
    {u"/xyz/std", u".png", 2, 18, false, u"標準地図"},
    {u"/xyz/pale", u".png", 2, 18, false, u"淡色地図"},
    {u"/xyz/blank", u".png", 5, 14, false, u"白地図"},
    {u"/xyz/english", u".png", 5, 11, false, u"English"},
    {u"/xyz/lcm25k_2012", u".png", 10, 16, true, u"数値地図25000(土地条件)"},
    {u"/xyz/vbm", u".png", 15, 17, true, u"火山基本図"},
    {u"/xyz/vbmd_bm", u".png", 15, 18, true, u"火山基本図データ"},
    {u"/xyz/vbmd_colorrel", u".png", 12, 18, true, u"火山基本図データ(陰影段採図)"},
    {u"/xyz/vbmd_pm", u".png", 12, 18, false, u"火山基本図データ(写真)"},
    {u"/xyz/relief", u".png", 5, 15, false, u"色別標高図"},
    {u"/xyz/afm", u".png", 11, 16, true, u"活断層図"},
    {u"/xyz/hillshademap", u".png", 2, 16, true, u"陰影起伏図"},
    {u"/xyz/slopemap", u".png", 3, 15, true, u"傾斜量図"},
    {u"/xyz/seamlessphoto", u".jpg", 2, 18, false, u"写真"},
    {u"/xyz/ort", u".jpg", 14, 18, false, u"2007年～"},
    {u"/xyz/airphoto", u".png", 15, 18, true, u"2004年～(簡易空中写真)"},
    {u"/xyz/gazo4", u".jpg", 10, 17, false, u"国土画像情報(第四期:1988～1990)"},
    {u"/xyz/gazo3", u".jpg", 10, 17, false, u"国土画像情報(第三期:1984～1986)"},
    {u"/xyz/gazo2", u".jpg", 10, 17, false, u"国土画像情報(第二期:1979～1983)"},
    {u"/xyz/gazo1", u".jpg", 10, 17, false, u"国土画像情報(第一期:1974～1978)"},
    {u"/xyz/ort_old10", u".png", 10, 17, true, u"空中写真(1961～1964)"},
    {u"/xyz/ort_USA10", u".png", 10, 17, true, u"空中写真(1945～1950)"},
    {u"/xyz/ort_riku10", u".png", 13, 18, true, u"空中写真(1936年頃)"},
    {u"/xyz/lake2", u".png", 16, 17, true, u"湖沼図(平成3年以降)"},
    {u"/xyz/lakedata", u".png", 16, 17, true, u"湖沼データ"},
};

}  // namespace

void BuildBuiltInTileSites(TileSiteVector& sites)
{
    // Clearing first makes this a replacement of the vector's contents rather than an append.
    sites.clear();
    sites.reserve(kBuiltInTileSiteCount);
    for (const CatalogueEntry& entry : kCatalogue)
        AppendBuiltInTileSite(sites, QString::fromUtf16(entry.path), QString::fromUtf16(entry.extension),
                              entry.zoomMin, entry.zoomMax, entry.transparent,
                              QString::fromUtf16(entry.title));
}

void DestroyTileSiteVector(TileSiteVector& sites)
{
    // Swapping with an empty temporary frees the vector's capacity, which clear() would keep.
    TileSiteVector().swap(sites);
}

}  // namespace fe::geo
