#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>
#include <utility>
#include <vector>

// Removals that reach what was named when they were handed over, never what the name leads to when they run.
// A folder is held open from the hand-over and everything below it is removed through it, entry by entry,
// without following a link; a file is removed by its name inside its held folder. A folder renamed, or
// replaced by a link or by another folder in the meantime, does not carry the removal elsewhere: a link is
// removed as a link, never what it points to, and a link given as the folder itself is left alone.
// A removal stays on the mount of the folder it was given, as `rm --one-file-system` does: a folder below
// it that is another mount (another disk, a user's folder bind-mounted inside the tree) is left, never
// entered, and a folder that is itself a mount of its own is not held.
namespace fe {

// A folder held open. Move-only; closed with the object.
class HeldFolder
{
public:
    enum class Last
    {
        NotALink,   // the path's last step must not be a symbolic link
        MayFollow,  // a link as the last step is followed, once, now
    };

    HeldFolder() = default;
    // Held when the path names a folder (under `last`); not held for an empty or missing path, a file, or
    // (with NotALink) a link.
    HeldFolder(const QString& path, Last last);
    ~HeldFolder();
    HeldFolder(HeldFolder&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    HeldFolder& operator=(HeldFolder&& other) noexcept;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    bool IsHeld() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }

    // Removes the entry `name` of this folder: a file, or a link itself. A folder is left. False when it
    // is not removed (gone, a folder, not allowed).
    bool RemoveEntry(const QByteArray& name) const;
    // Removes everything inside the folder, folders below included, never following a link nor entering
    // another mount. Goes on past an entry it cannot remove; true when the folder is empty at the end.
    bool RemoveEverythingInside() const;

private:
    explicit HeldFolder(int fd) : m_fd(fd) {}
    friend class HeldTree;
    int m_fd = -1;
};

// A folder to remove with everything in it, held together with the folder that holds it so that the
// folder's own entry is removed only while its name still names this very folder.
class HeldTree
{
public:
    HeldTree() = default;
    // Holds the folder; not held for an empty or missing path, a file, a link, "/", a path ending in
    // "." or "..", or a folder mounted on its own (not on the mount of the folder that holds it).
    explicit HeldTree(const QString& folder);

    bool IsHeld() const { return m_folder.IsHeld(); }
    // The folder itself, held: files written into it through it land in this folder whatever its name
    // leads to by then (fe::WriteNewFileIn).
    const HeldFolder& Folder() const { return m_folder; }
    // Removes everything inside, then the folder itself when its name in the folder that held it still
    // names it. True when both are done; nothing is done (false) for a tree not held.
    bool Remove();

private:
    HeldFolder m_parent;
    HeldFolder m_folder;
    QByteArray m_name;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

// Files to remove, each named inside its folder, which is held from the hand-over. A file whose folder
// is missing or a link when handed over is never removed.
class HeldFiles
{
public:
    HeldFiles() = default;
    explicit HeldFiles(const std::vector<QString>& files);

    bool IsEmpty() const { return m_folders.empty(); }
    // Removes each file that is still there (a file gone meanwhile is passed over).
    void Remove() const;

private:
    struct InFolder
    {
        HeldFolder folder;
        std::vector<QByteArray> names;
    };
    std::vector<InFolder> m_folders;
};

// Removes one file now, by its name inside its folder as the path leads to it now (a link to the folder is
// followed): a link under the name is removed as a link, a folder is left. False when nothing was removed
// (gone, a folder, not allowed).
bool RemoveFileNow(const QString& file);

}  // namespace fe
