#include "fe/HeldRemoval.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdint>
#include <map>
#include <optional>

namespace fe {
namespace {

// Folders nested deeper are left: each level holds a descriptor while the levels below it go.
constexpr int kMaxDepth = 256;

// The mount a held folder lies on: its device, and the system's id of the mount (a folder of the same file
// system mounted a second time, a bind mount, has the device of the first but a mount of its own).
struct Mount
{
    dev_t device = 0;
    std::uint64_t id = 0;
    bool hasId = false;

    bool operator==(const Mount& other) const
    {
        return device == other.device && hasId == other.hasId && (!hasId || id == other.id);
    }
};

std::optional<Mount> MountOf(int fd)
{
    struct statx status
    {
    };
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &status) != 0)
        return std::nullopt;
    Mount mount;
    mount.device = makedev(status.stx_dev_major, status.stx_dev_minor);
    mount.hasId = (status.stx_mask & STATX_MNT_ID) != 0;
    mount.id = mount.hasId ? status.stx_mnt_id : 0;
    return mount;
}

int OpenFolder(int at, const char* path, bool noFollow)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0);
    int fd;
    do {
        fd = ::openat(at, path, flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The path without trailing separators ("/" stays): "link/" would have the link followed whatever the
// flags say.
QByteArray WithoutTrailingSeparators(const QString& path)
{
    QByteArray bytes = QFile::encodeName(path);
    while (bytes.size() > 1 && bytes.endsWith('/'))
        bytes.chop(1);
    return bytes;
}

// The folder part and the last name of a path, trailing separators dropped ("a/b/" gives "a" and "b").
// The name is empty when the path has none that can be an entry of a folder ("/", ".", "..").
std::pair<QByteArray, QByteArray> SplitLast(const QString& path)
{
    const QByteArray bytes = WithoutTrailingSeparators(path);
    const qsizetype cut = bytes.lastIndexOf('/');
    QByteArray folder = cut < 0 ? QByteArray(".") : cut == 0 ? QByteArray("/") : bytes.left(cut);
    QByteArray name = bytes.mid(cut + 1);
    if (name == "." || name == ".." || name.contains('\0'))
        name.clear();
    return {folder, name};
}

// The names in the folder, "." and ".." left out. Read through a descriptor of its own, so that the
// held one keeps its place.
bool ListNames(int folder, std::vector<QByteArray>& names)
{
    const int fd = OpenFolder(folder, ".", true);
    if (fd < 0)
        return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return true;
}

// Removes what the folder holds, staying on `mount` as `rm --one-file-system` does: a folder below that is
// another mount (another disk, a user's folder mounted inside the tree) is neither entered nor removed.
bool RemoveInside(int folder, int depth, const Mount& mount)
{
    std::vector<QByteArray> names;
    if (depth > kMaxDepth || !ListNames(folder, names))
        return false;
    bool emptied = true;
    for (const QByteArray& name : names) {
        struct stat entry{};
        if (::fstatat(folder, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
            emptied = emptied && errno == ENOENT;
            continue;
        }
        if (!S_ISDIR(entry.st_mode)) {
            // A link goes as a link: unlinkat never follows one.
            emptied = (::unlinkat(folder, name.constData(), 0) == 0 || errno == ENOENT) && emptied;
            continue;
        }
        // Opened without following, so that a folder replaced by a link since it was looked at is not
        // entered; that link is then removed as a file.
        const int below = OpenFolder(folder, name.constData(), true);
        if (below < 0) {
            emptied = (::unlinkat(folder, name.constData(), 0) == 0 || errno == ENOENT) && emptied;
            continue;
        }
        const std::optional<Mount> belowMount = MountOf(below);
        if (!belowMount || !(*belowMount == mount)) {
            ::close(below);
            emptied = false;
            continue;
        }
        const bool belowEmptied = RemoveInside(below, depth + 1, mount);
        ::close(below);
        emptied = belowEmptied && ::unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0 && emptied;
    }
    return emptied;
}

}  // namespace

HeldFolder::HeldFolder(const QString& path, Last last)
{
    const QByteArray bytes = WithoutTrailingSeparators(path);
    if (!bytes.isEmpty())
        m_fd = OpenFolder(AT_FDCWD, bytes.constData(), last == Last::NotALink);
}

HeldFolder::~HeldFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool HeldFolder::RemoveEntry(const QByteArray& name) const
{
    return m_fd >= 0 && !name.isEmpty() && !name.contains('/') && ::unlinkat(m_fd, name.constData(), 0) == 0;
}

bool HeldFolder::RemoveEverythingInside() const
{
    if (m_fd < 0)
        return false;
    const std::optional<Mount> mount = MountOf(m_fd);
    return mount && RemoveInside(m_fd, 0, *mount);
}

HeldTree::HeldTree(const QString& folder)
{
    if (folder.isEmpty())
        return;
    auto [parentPath, name] = SplitLast(folder);
    if (name.isEmpty())
        return;
    HeldFolder parent(QFile::decodeName(parentPath), HeldFolder::Last::MayFollow);
    if (!parent.IsHeld())
        return;
    HeldFolder held(OpenFolder(parent.Descriptor(), name.constData(), true));
    struct stat status{};
    if (!held.IsHeld() || ::fstat(held.Descriptor(), &status) != 0)
        return;
    // A folder that is itself another mount (a user's folder mounted under the name) is not the program's.
    const std::optional<Mount> mount = MountOf(held.Descriptor());
    const std::optional<Mount> parentMount = MountOf(parent.Descriptor());
    if (!mount || !parentMount || !(*mount == *parentMount))
        return;
    m_parent = std::move(parent);
    m_folder = std::move(held);
    m_name = name;
    m_device = status.st_dev;
    m_inode = status.st_ino;
}

bool HeldTree::Remove()
{
    if (!IsHeld())
        return false;
    const bool emptied = m_folder.RemoveEverythingInside();
    m_folder = HeldFolder();
    // The name may have been given to a link or to another folder meanwhile: only this folder's entry goes
    // (and removing a folder's entry never follows a link).
    struct stat entry{};
    const bool same = ::fstatat(m_parent.Descriptor(), m_name.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
                      S_ISDIR(entry.st_mode) && entry.st_dev == m_device && entry.st_ino == m_inode;
    const bool removed = emptied && same && ::unlinkat(m_parent.Descriptor(), m_name.constData(), AT_REMOVEDIR) == 0;
    m_parent = HeldFolder();
    return removed;
}

HeldFiles::HeldFiles(const std::vector<QString>& files)
{
    // Each folder is opened once; a folder that is not held maps to nothing.
    std::map<QByteArray, std::optional<std::size_t>> byFolder;
    for (const QString& file : files) {
        auto [folderPath, name] = SplitLast(file);
        if (name.isEmpty() || file.endsWith(u'/'))
            continue;
        auto found = byFolder.find(folderPath);
        if (found == byFolder.end()) {
            // A folder that is a link leads to files this program may not own: nothing is removed through it.
            HeldFolder folder(QFile::decodeName(folderPath), HeldFolder::Last::NotALink);
            std::optional<std::size_t> index;
            if (folder.IsHeld()) {
                index = m_folders.size();
                m_folders.push_back({std::move(folder), {}});
            }
            found = byFolder.emplace(folderPath, index).first;
        }
        if (found->second)
            m_folders[*found->second].names.push_back(name);
    }
}

void HeldFiles::Remove() const
{
    for (const InFolder& in : m_folders)
        for (const QByteArray& name : in.names)
            (void)in.folder.RemoveEntry(name);
}

bool RemoveFileNow(const QString& file)
{
    auto [folderPath, name] = SplitLast(file);
    if (name.isEmpty() || file.endsWith(u'/'))
        return false;
    return HeldFolder(QFile::decodeName(folderPath), HeldFolder::Last::MayFollow).RemoveEntry(name);
}

}  // namespace fe
