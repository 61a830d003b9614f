#pragma once

// A file-size limit on this process while the object lives, as a full disk stands in for: a write past it
// fails with EFBIG (SIGXFSZ is ignored meanwhile, so the process is not ended). The old limit and signal
// handling come back when the object goes, also when an assertion leaves the test early. Header-only.
#include <sys/resource.h>

#include <csignal>

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_read = getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        if (!m_read)
            return;
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_old;
        small.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        if (!m_read)
            return;
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit holds now.
    bool Set() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_read = false;
    bool m_set = false;
};
