#include "fe/geo/TileCacheClear.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

#include "fe/HeldRemoval.h"

namespace fe::geo {

namespace {

bool IsZoomName(const QString& name)
{
    if (name.isEmpty() || name.size() > 2)
        return false;
    for (const QChar c : name)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

constexpr QDir::Filters kEverything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// Whether the site folder holds only zoom-level folders, none of them a link.
bool HoldsOnlyZoomLevels(const QString& siteFolder)
{
    for (const QFileInfo& entry : QDir(siteFolder).entryInfoList(kEverything)) {
        if (entry.isSymLink() || !entry.isDir() || !IsZoomName(entry.fileName()))
            return false;
    }
    return true;
}

QString NotACacheText(const QString& folder, const char* why)
{
    return QStringLiteral("タイルのキャッシュフォルダ「%1」は%2ため、クリアしませんでした。")
        .arg(QDir::toNativeSeparators(folder), QString::fromUtf8(why));
}

}  // namespace

bool MayDeleteCacheTree(const QString& folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return false;
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QDir(path).isRoot())
        return false;
    const QString home = QDir::cleanPath(QDir::homePath());
    // The home folder and every folder above it hold far more than tiles.
    return !(home == path || home.startsWith(path + QLatin1Char('/')));
}

TileCacheClearResult ClearTileCacheFolder(const QString& folder)
{
    TileCacheClearResult result;
    const QFileInfo info(folder);
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) {
        result.message = NotACacheText(folder, "絶対パスでない");
        return result;
    }
    // A link is never followed: what it points at may be anything.
    if (info.isSymLink()) {
        result.message = NotACacheText(folder, "リンクである");
        return result;
    }
    if (!info.exists()) {
        result.outcome = QDir().mkpath(folder) ? TileCacheClearResult::Made : TileCacheClearResult::Failed;
        if (result.outcome == TileCacheClearResult::Failed)
            result.message = NotACacheText(folder, "作成できない");
        return result;
    }
    const QString resolved = info.canonicalFilePath();
    if (!info.isDir() || resolved.isEmpty() || !MayDeleteCacheTree(resolved)) {
        result.message = NotACacheText(folder, "タイル専用のフォルダでない");
        return result;
    }
    // Every entry is checked before anything is deleted, so that a refusal deletes nothing. Each site is
    // held open before it is checked: what is deleted is the folder checked, also when its name has been
    // given to a link since.
    const QFileInfoList sites = QDir(resolved).entryInfoList(kEverything);
    std::vector<HeldTree> held;
    for (const QFileInfo& site : sites) {
        held.emplace_back(site.filePath());
        if (!held.back().IsHeld() || !HoldsOnlyZoomLevels(site.filePath())) {
            result.message = NotACacheText(folder, "タイル以外のものを含む");
            return result;
        }
    }
    bool removed = true;
    for (HeldTree& site : held)
        removed = site.Remove() && removed;  // never follows links inside
    result.outcome = removed ? TileCacheClearResult::Cleared : TileCacheClearResult::Failed;
    if (!removed)
        result.message = QStringLiteral("タイルのキャッシュフォルダ「%1」の一部を削除できませんでした。")
                             .arg(QDir::toNativeSeparators(folder));
    return result;
}

}  // namespace fe::geo
