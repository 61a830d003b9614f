#include "ConverterOpenCount.h"

#include <dlfcn.h>
#include <iconv.h>

#include <atomic>

namespace {

std::atomic<int> g_opened{0};

}  // namespace

int ConvertersOpened()
{
    return g_opened.load();
}

// Linked into the test program, this iconv_open is the one the program's libraries call: it counts the call
// and hands it to the C library's.
extern "C" iconv_t iconv_open(const char* to, const char* from)
{
    using Open = iconv_t (*)(const char*, const char*);
    static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "iconv_open"));
    ++g_opened;
    return next != nullptr ? next(to, from) : reinterpret_cast<iconv_t>(-1);
}
