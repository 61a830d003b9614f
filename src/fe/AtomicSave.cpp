#include "fe/AtomicSave.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "fe/FileOpen.h"
#include "fe/FileSizeSignal.h"

namespace fe {

namespace {

constexpr char kTemporaryMark[] = ".saving-";
constexpr int kRandomLength = 6;
constexpr char kRandomLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

QString SystemError(const QString& what, int code)
{
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(code));
}

QString RandomSuffix()
{
    QString suffix;
    for (int k = 0; k < kRandomLength; ++k)
        suffix +=
            QLatin1Char(kRandomLetters[QRandomGenerator::global()->bounded(int(sizeof kRandomLetters) - 1)]);
    return suffix;
}

bool IsRandomSuffix(const char* text)
{
    for (int k = 0; k < kRandomLength; ++k) {
        if (!text[k] || !std::strchr(kRandomLetters, text[k]))
            return false;
    }
    return text[kRandomLength] == '\0';
}

// Flushes the folder's own record, so that a rename inside it survives a power cut. File systems that
// cannot flush a folder say so with EINVAL; that is no failure of the save.
bool SyncFolder(const QString& folder, QString& error, int& code)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        code = errno;
        error = SystemError(QStringLiteral("cannot open the folder ") + folder, code);
        return false;
    }
    code = ::fsync(fd) == 0 ? 0 : errno;
    const bool synced = code == 0 || code == EINVAL;
    if (!synced)
        error = SystemError(QStringLiteral("cannot flush the folder ") + folder, code);
    ::close(fd);
    return synced;
}

}  // namespace

void RemoveSaveLeftovers(const QString& path)
{
    const QFileInfo target(path);
    const QByteArray prefix = QFile::encodeName(target.fileName()) + kTemporaryMark;
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    // Plain readdir with a byte comparison: the folders of photos and thumbnails hold thousands of
    // files and are saved into once per photo.
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.constData(), size_t(prefix.size())) != 0 ||
            !IsRandomSuffix(entry->d_name + prefix.size()))
            continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

bool AtomicSave::open(const QString& path)
{
    if (m_file.isOpen())
        return false;
    // Past a file-size limit the save fails as a write and the old file stays.
    IgnoreFileSizeSignal();
    m_failed = false;
    m_error.clear();
    m_errorCode = 0;

    QFileInfo existing(path);
    if (existing.isSymLink())  // the link stays; the file it points to is replaced
        existing = QFileInfo(existing.symLinkTarget());
    if (existing.isDir()) {
        m_error = QStringLiteral("a folder has the name of the file: ") + path;
        m_errorCode = EISDIR;
        return false;
    }
    mode_t mode = 0666;
    // Only a regular file is replaced: a save through a link to a device or a FIFO (setting.bin made a
    // link to /dev/zero) would put a file in the device's place, for every program of the machine.
    if (existing.exists() && !existing.isFile()) {
        m_error = QStringLiteral("not a regular file: ") + path;
        m_errorCode = EINVAL;
        return false;
    }
    if (existing.exists()) {
        if (!existing.isWritable()) {
            m_error = QStringLiteral("the file is read-only: ") + path;
            m_errorCode = EACCES;
            return false;
        }
        struct stat st;
        if (::stat(QFile::encodeName(existing.filePath()).constData(), &st) == 0)
            mode = st.st_mode & 07777;
    }
    m_target = existing.filePath();
    RemoveSaveLeftovers(m_target);

    int fd = -1;
    int code = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        m_temporary = m_target + QLatin1String(kTemporaryMark) + RandomSuffix();
        fd =
            ::open(QFile::encodeName(m_temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        code = fd < 0 ? errno : 0;
        if (code != 0 && code != EEXIST)
            break;
    }
    if (fd < 0) {
        m_error = SystemError(QStringLiteral("cannot create ") + m_temporary, code);
        m_errorCode = code;
        return false;
    }
    // The new file takes the permissions of the one it replaces.
    if (mode != 0666)
        ::fchmod(fd, mode);
    if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        m_errorCode = errno;
        ::close(fd);
        ::unlink(QFile::encodeName(m_temporary).constData());
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

void AtomicSave::fail(const QString& what, int code)
{
    if (!m_failed) {
        m_error = what;
        m_errorCode = code;
    }
    m_failed = true;
}

void AtomicSave::failFile()
{
    // Qt keeps no error number of its own: the one the failed system call left is taken at once.
    const int code = errno;
    fail(m_file.errorString(), code);
}

void AtomicSave::discard()
{
    m_file.close();
    ::unlink(QFile::encodeName(m_temporary).constData());
}

bool AtomicSave::write(const char* data, qint64 size)
{
    if (!m_file.isOpen() || m_failed) {
        fail(QStringLiteral("write after a failure or without an open file"));
        return false;
    }
    if (size <= 0)
        return true;
    if (m_file.write(data, size) != size) {
        failFile();
        return false;
    }
    return true;
}

bool AtomicSave::write(std::span<const std::string_view> pieces)
{
    if (!m_file.isOpen() || m_failed) {
        fail(QStringLiteral("write after a failure or without an open file"));
        return false;
    }
    // What the file holds in its own buffer goes first; the pieces then go straight to the descriptor,
    // whose offset is the file's position, and the file is told its new position afterwards.
    if (!m_file.flush()) {
        failFile();
        return false;
    }
    std::vector<iovec> parts;
    qint64 total = 0;
    for (const std::string_view piece : pieces) {
        if (!piece.empty())
            parts.push_back({const_cast<char*>(piece.data()), piece.size()});
        total += qint64(piece.size());
    }
    const qint64 end = m_file.pos() + total;
    std::size_t next = 0;
    while (next < parts.size()) {
        const int count = int(std::min<std::size_t>(parts.size() - next, IOV_MAX));
        const ssize_t written = ::writev(m_file.handle(), parts.data() + next, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int code = written < 0 ? errno : ENOSPC;
            fail(SystemError(QStringLiteral("cannot write ") + m_temporary, code), code);
            return false;
        }
        // Past the pieces written whole; a piece written in part keeps its rest for the next round.
        auto left = std::size_t(written);
        while (next < parts.size() && left >= parts[next].iov_len)
            left -= parts[next++].iov_len;
        if (left > 0) {
            parts[next].iov_base = static_cast<char*>(parts[next].iov_base) + left;
            parts[next].iov_len -= left;
        }
    }
    if (!m_file.seek(end)) {
        failFile();
        return false;
    }
    return true;
}

bool AtomicSave::seek(qint64 position)
{
    if (!m_file.isOpen() || m_failed)
        return false;
    if (!m_file.seek(position)) {
        failFile();
        return false;
    }
    return true;
}

bool AtomicSave::truncateTo(qint64 position)
{
    if (!m_file.isOpen() || m_failed)
        return false;
    if (!m_file.flush() || !m_file.resize(position) || !m_file.seek(position)) {
        failFile();
        return false;
    }
    return true;
}

bool AtomicSave::commit()
{
    if (!m_file.isOpen()) {
        if (!m_failed)
            m_error = QStringLiteral("no file is open");
        return false;
    }
    if (m_failed) {
        discard();
        return false;
    }
    if (!m_file.flush()) {
        failFile();
        discard();
        return false;
    }
    if (::fsync(m_file.handle()) != 0) {
        const int code = errno;
        fail(SystemError(QStringLiteral("cannot flush ") + m_temporary, code), code);
        discard();
        return false;
    }
    m_file.close();
    if (m_file.error() != QFileDevice::NoError) {
        failFile();
        ::unlink(QFile::encodeName(m_temporary).constData());
        return false;
    }
    if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0) {
        const int code = errno;
        fail(SystemError(QStringLiteral("cannot replace ") + m_target, code), code);
        ::unlink(QFile::encodeName(m_temporary).constData());
        return false;
    }
    QString folderError;
    int folderCode = 0;
    if (!SyncFolder(QFileInfo(m_target).absolutePath(), folderError, folderCode)) {
        // The new file is in place but its name may not survive a power cut: not reported as saved.
        fail(folderError, folderCode);
        return false;
    }
    return true;
}

void AtomicSave::cancel()
{
    if (m_file.isOpen())
        discard();
}

bool SaveBytesAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    AtomicSave save;
    const bool done = save.open(path) && save.write(bytes) && save.commit();
    if (!done && error)
        *error = save.errorText();
    return done;
}

bool CopyFileAtomically(const QString& source, const QString& target, QString* error)
{
    // Only a regular file is copied, opened without waiting (a FIFO would stop the copy for ever).
    QFile in;
    if (!OpenForReading(in, source)) {
        if (error)
            *error = QStringLiteral("cannot open %1 as a file").arg(source);
        return false;
    }
    AtomicSave save;
    bool done = save.open(target);
    while (done && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty()) {
            save.markFailed(QStringLiteral("cannot read ") + source);
            done = false;
        } else {
            done = save.write(chunk);
        }
    }
    done = done && save.commit();
    if (!done && error)
        *error = save.errorText();
    return done;
}

}  // namespace fe
