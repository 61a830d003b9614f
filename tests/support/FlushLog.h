#pragma once

// Records the flushes the program asks of the file systems (syncfs, fsync, fdatasync) while a FlushLog
// lives: the test program defines those calls, hands each on to the C library and notes which file it
// flushed, with what a probe the test gives says about that moment.
#include <QString>
#include <functional>
#include <vector>

struct FlushEvent
{
    QString call;  // "syncfs", "fsync" or "fdatasync"
    QString path;  // the flushed file or folder
    int probed = 0;
};

class FlushLog
{
public:
    // `probe` runs at each flush, before it is handed on; it must not flush or remove files itself.
    explicit FlushLog(std::function<int()> probe);
    ~FlushLog();
    FlushLog(const FlushLog&) = delete;
    FlushLog& operator=(const FlushLog&) = delete;

    std::vector<FlushEvent> Events() const;
};
