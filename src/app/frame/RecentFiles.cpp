/*
 * Keeps the recent-file list in memory and mirrors it into the profile's section as File1, File2,
 * … keys. Each change rewrites the whole section, and MenuText shortens an entry for the menu.
 */
#include "app/frame/RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "app/frame/Profile.h"

namespace app {
namespace {

const QString kSection = QStringLiteral("Recent File List");

}  // namespace

void RecentFiles::Load()
{
    m_paths.clear();
    const std::unique_ptr<QSettings> profile = OpenProfile();
    if (!profile)
        return;
    profile->beginGroup(kSection);
    for (int k = 1; k <= kMaxEntries; ++k) {
        const QString path = profile->value(QStringLiteral("File%1").arg(k)).toString();
        // Empty and repeated entries are skipped. Without a readable profile the list stays empty.
        if (!path.isEmpty() && !m_paths.contains(path))
            m_paths.append(path);
    }
}

void RecentFiles::Save() const
{
    const std::unique_ptr<QSettings> profile = OpenProfile();
    if (!profile)
        return;
    // The section is removed first, so that keys past the new count, such as File5 after the list
    // shrank to four, do not linger.
    profile->remove(kSection);
    profile->beginGroup(kSection);
    for (int k = 0; k < m_paths.size(); ++k)
        profile->setValue(QStringLiteral("File%1").arg(k + 1), m_paths[k]);
    profile->endGroup();
    profile->sync();
}

void RecentFiles::Add(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString clean = QDir::cleanPath(path);
    // An existing entry moves to the front instead of appearing twice.
    m_paths.removeAll(clean);
    m_paths.prepend(clean);
    while (m_paths.size() > kMaxEntries)
        m_paths.removeLast();
    Save();
}

void RecentFiles::Remove(int index)
{
    if (index < 0 || index >= m_paths.size())
        return;
    m_paths.removeAt(index);
    Save();
}

void RecentFiles::Clear()
{
    while (!m_paths.isEmpty())
        m_paths.removeLast();
    Save();
}

QString RecentFiles::MenuText(int index, const QString& path)
{
    QString shown = QDir::toNativeSeparators(path);
    constexpr int kShown = 30;
    if (shown.size() > kShown) {
        const QString name = QFileInfo(path).fileName();
        // With kShown 30 and a 10-character name, a 40-character path keeps its first 16
        // characters, then "...", the separator and the name, 30 in all.
        const int keep = kShown - 4 - int(name.size());
        shown = keep > 0 ? shown.left(keep) + QStringLiteral("...") + QDir::separator() + name
                         : QStringLiteral("...") + name.right(kShown - 3);
    }
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

}  // namespace app
