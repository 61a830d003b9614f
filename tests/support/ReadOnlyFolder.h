#pragma once

// A folder nothing may be written into, for one test, as a user meets one: its mode without write bits. Root
// passes over modes (its capability CAP_DAC_OVERRIDE); run as root, the thread that makes the object (the
// window's thread, which saves the project) also takes that capability out of its effective set for the
// object's life, so that the folder is read-only to it as to any user. Linux keeps capabilities per thread,
// and the permitted set keeps this one, so it comes back at the end. Holds() says whether the folder
// refuses a new file now; a test skips, saying why, where it does not. Header-only.
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <cerrno>

class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString& folder) : m_folder(folder), m_mode(QFile::permissions(folder))
    {
        if (geteuid() == 0)
            m_overrideDown = SetOverride(false);
        SetWritable(false);
    }
    ~ReadOnlyFolder()
    {
        SetWritable(true);
        if (m_overrideDown)
            (void)SetOverride(true);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Gives the folder its write bits back (true) or takes them away again.
    void SetWritable(bool writable) const
    {
        constexpr QFileDevice::Permissions kWrite = QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                                    QFileDevice::WriteGroup | QFileDevice::WriteOther;
        (void)QFile::setPermissions(m_folder, writable ? m_mode : m_mode & ~kWrite);
    }

    // Whether a new file cannot be made in the folder now, by this thread.
    bool Holds() const
    {
        const QByteArray probe = QFile::encodeName(m_folder + QStringLiteral("/.write-probe"));
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.constData());
            return false;
        }
        return errno == EACCES || errno == EPERM;
    }

private:
    // Puts the calling thread's CAP_DAC_OVERRIDE into its effective set or out of it; false when it cannot.
    static bool SetOverride(bool on)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
        if (syscall(SYS_capget, &header, data) != 0)
            return false;
        const __u32 bit = 1u << CAP_DAC_OVERRIDE;
        data[0].effective = on ? (data[0].effective | bit) : (data[0].effective & ~bit);
        return syscall(SYS_capset, &header, data) == 0;
    }

    QString m_folder;
    QFileDevice::Permissions m_mode;
    bool m_overrideDown = false;
};
