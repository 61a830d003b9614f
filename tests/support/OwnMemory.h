#pragma once
// This process's own memory as /proc/self/status tells it, for the tests' and the benchmarks' measures of
// peak memory.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace peak_rss {

// A value in kB of this process's /proc/self/status ("VmHWM:", "VmSize:"), in bytes; -1 when it cannot be
// read.
inline qint64 OwnStatusBytes(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').front().toLongLong() * 1024;
    return -1;
}

// This process's peak resident memory in bytes; -1 when it cannot be read.
inline qint64 OwnPeak()
{
    return OwnStatusBytes("VmHWM:");
}

// This process's virtual memory size in bytes; -1 when it cannot be read.
inline qint64 OwnVirtualSize()
{
    return OwnStatusBytes("VmSize:");
}

// Starts the peak afresh at the memory resident now (a write of 5 to clear_refs) and returns that memory
// in bytes; 0 when the peak cannot be started afresh, and the peak then counts from the child's start.
inline qint64 RestartPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return 0;
    clear.close();
    const qint64 resident = OwnStatusBytes("VmRSS:");
    return resident > 0 ? resident : 0;
}

}  // namespace peak_rss
