/*
 * Interposes syncfs, fsync and fdatasync: each call records the path behind its descriptor with
 * the probe's value, then goes on to the next definition that dlsym(RTLD_NEXT) finds. Constructing
 * a FlushLog clears the events and installs its probe, and destroying it removes the probe, after
 * which calls pass through unrecorded. One mutex guards both the probe and the events, and the
 * probe runs while holding it.
 */
#include "FlushLog.h"

#include <QFile>
#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

namespace {

std::mutex g_lock;
std::function<int()>* g_probe = nullptr;  // set while a FlushLog lives
std::vector<FlushEvent> g_events;

QString PathOf(int fd)
{
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    char buffer[4096];
    const ssize_t length = ::readlink(link.constData(), buffer, sizeof(buffer));
    // readlink adds no terminator, so the returned length bounds the name; a failure gives an
    // empty path.
    return length > 0 ? QFile::decodeName(QByteArray(buffer, int(length))) : QString();
}

void Note(const char* call, int fd)
{
    const std::lock_guard guard(g_lock);
    if (g_probe)
        g_events.push_back({QString::fromLatin1(call), PathOf(fd), (*g_probe)()});
}

template <typename Call>
Call Next(const char* name)
{
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

FlushLog::FlushLog(std::function<int()> probe)
{
    const std::lock_guard guard(g_lock);
    g_events.clear();
    g_probe = new std::function<int()>(std::move(probe));
}

FlushLog::~FlushLog()
{
    const std::lock_guard guard(g_lock);
    delete g_probe;
    g_probe = nullptr;
}

std::vector<FlushEvent> FlushLog::Events() const
{
    const std::lock_guard guard(g_lock);
    return g_events;
}

// The test program's own definitions come before the C library's for every call made in it.
extern "C" int syncfs(int fd)
{
    Note("syncfs", fd);
    // Looked up once, on the first call.
    static const auto next = Next<int (*)(int)>("syncfs");
    return next(fd);
}

extern "C" int fsync(int fd)
{
    Note("fsync", fd);
    static const auto next = Next<int (*)(int)>("fsync");
    return next(fd);
}

extern "C" int fdatasync(int fd)
{
    Note("fdatasync", fd);
    static const auto next = Next<int (*)(int)>("fdatasync");
    return next(fd);
}
