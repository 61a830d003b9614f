#pragma once

// A FIFO for tests of code that must never wait on one. Opening a FIFO for reading blocks until a writer
// comes; from `releaseAfterMs` on, a helper thread keeps opening it for writing and closing it again, so
// that a reader stuck in open() is let go (it then reads an empty file). Code that waits shows in its
// timing, and the test fails instead of hanging.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <thread>

class TestFifo
{
public:
    explicit TestFifo(const QString& path, int releaseAfterMs = 3000)
        : m_path(QFile::encodeName(path)), m_made(::mkfifo(m_path.constData(), 0600) == 0)
    {
        if (!m_made)
            return;
        m_releaser = std::thread([this, releaseAfterMs] {
            const auto start = std::chrono::steady_clock::now();
            while (!m_stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(releaseAfterMs))
                    continue;
                // Fails (ENXIO) while no reader waits; a waiting reader is released by the open and sees
                // the end of the file at the close.
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            }
        });
    }
    ~TestFifo()
    {
        m_stop = true;
        if (m_releaser.joinable())
            m_releaser.join();
    }
    TestFifo(const TestFifo&) = delete;
    TestFifo& operator=(const TestFifo&) = delete;

    bool made() const { return m_made; }

private:
    QByteArray m_path;
    bool m_made;
    std::atomic<bool> m_stop{false};
    std::thread m_releaser;
};
