/*
 * Sets SIGXFSZ to ignored at most once per process, even across threads.
 */
#include "fe/FileSizeSignal.h"

#include <csignal>
#include <mutex>

namespace fe {

void IgnoreFileSizeSignal()
{
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

}  // namespace fe
