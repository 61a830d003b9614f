#include "fe/img/ImageCache.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "fe/AppFolders.h"
#include "fe/BackgroundRemoval.h"
#include "fe/img/Image.h"

namespace fe::img {
namespace {

// QTemporaryDir puts six letters or digits in place of the X's.
const QString kFolderTemplate = QStringLiteral("imgcache-XXXXXX");

}  // namespace

ImageCache::~ImageCache()
{
    Remove();
    m_fileIO.Shutdown();
}

bool ImageCache::Create()
{
    Remove();
    m_number = 0;
    const QString writable = fe::GetWritableFolder();
    if (writable.isEmpty() || !QDir().mkpath(writable))
        return false;
    auto dir = std::make_unique<QTemporaryDir>(writable + kFolderTemplate);
    if (!dir->isValid())
        return false;
    // Held from now on, so that the removal takes this folder even when its name leads elsewhere by then.
    m_held = fe::HeldTree(dir->path());
    m_dir = std::move(dir);
    m_fileIO.Startup();
    return true;
}

void ImageCache::Remove()
{
    if (!m_dir)
        return;
    m_fileIO.Shutdown();
    // A long run leaves thousands of pictures: the folder goes on the removals' own thread, never following
    // links, and no later run takes its name (each makes a fresh one).
    m_dir->setAutoRemove(false);
    fe::RemoveFolderLater(m_held.IsHeld() ? std::move(m_held) : fe::HeldTree(m_dir->path()));
    m_held = fe::HeldTree();
    m_dir.reset();
}

QString ImageCache::Path() const
{
    return m_dir ? m_dir->path() + u'/' : QString();
}

bool ImageCache::SaveImage(const QImage& image, int type, QString& path, int* errorCode, QByteArray* written)
{
    static const char* const extensions[] = {"jpg", "png", "gif", "tif", "bmp"};
    if (errorCode)
        *errorCode = 0;
    if (m_dir && !m_held.IsHeld() && errorCode)
        *errorCode = ENOENT;
    if (!m_dir || !m_held.IsHeld() || type < 0 || type > 4)
        return false;
    const QString name = QStringLiteral("img%1.").arg(NextNumber()) + QLatin1String(extensions[type]);
    path = Path() + name;
    Image picture;
    if (image.isNull() || !picture.Create(image.width(), image.height()))
        return false;
    picture.Picture() = image.convertToFormat(QImage::Format_RGB32);
    // A fresh name in the cache's own folder, written through the folder held since it was made: nothing
    // to replace, nothing written elsewhere when the folder's name has been given to a link meanwhile (a
    // folder removed meanwhile takes no file: ENOENT), and the file does not outlive the run.
    return m_fileIO.SaveNewImageIn(m_held.Folder(), name, picture, errorCode, written);
}

void RemoveLeftPictureFolders()
{
    const QString writable = fe::GetWritableFolder();
    if (writable.isEmpty())
        return;
    static const QRegularExpression ours(
        QStringLiteral("^%1[A-Za-z0-9]{6}$").arg(kFolderTemplate.left(kFolderTemplate.indexOf(u'X'))));
    const QDir folder(writable);
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoSymLinks | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString path = folder.filePath(name);
        struct stat status{};
        if (!ours.match(name).hasMatch() || ::lstat(QFile::encodeName(path).constData(), &status) != 0 ||
            !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
            continue;
        fe::RemoveFolderLater(path);
    }
}

}  // namespace fe::img
