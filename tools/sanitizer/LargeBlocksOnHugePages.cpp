// Linked into every program of the sanitised build.
//
// AddressSanitizer's allocator maps each block above its largest size class afresh and unmaps it when the
// block leaves the quarantine, so every picture, workbook and page buffer the tests make is faulted in one
// 4 KB page at a time, again and again. On a virtual machine a page fault is dear (the page tables are
// kept by the hypervisor), and these faults came to most of a test run's time. Two pieces of advice to the
// kernel as each such block is allocated cut them down:
// - every whole 2 MB stretch of a block is backed with 2 MB pages;
// - the block's pages are all made at once, in one call, instead of in a fault at each first touch (about
//   a tenth less processor time for a sanitised window test). A block whose pages are made this way is
//   resident whole even where the program never writes it: a peak of resident memory measured in such a
//   process counts the blocks' full sizes, so a process that measures its peak is started with
//   KELVOR_PAGES_ON_TOUCH set, and a block larger than a test's pictures is left to be faulted in as used.
// Nothing the sanitizer checks changes; only how and when the pages behind the block are made.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {

constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// The allocator's largest size class: a larger block is a mapping of its own, new at each allocation.
constexpr std::size_t kMappedAlone = std::size_t{128} << 10;
// Larger blocks are made as they are touched: a count read from a damaged file may ask for far more than
// is ever written.
constexpr std::size_t kMadeAtOnceAtMost = std::size_t{64} << 20;

// Read before the hooks are installed: getenv allocates nothing, but the hook must not depend on when it
// first runs.
const bool pagesOnTouch = std::getenv("KELVOR_PAGES_ON_TOUCH") != nullptr;

void AdviseLargeBlock(const volatile void* block, std::size_t size)
{
    if (size <= kMappedAlone)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t firstHuge = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t endHuge = (start + size) & ~(kHugePage - 1);
    if (endHuge > firstHuge)
        madvise(reinterpret_cast<void*>(firstHuge), endHuge - firstHuge, MADV_HUGEPAGE);  // advice only
    if (pagesOnTouch || size > kMadeAtOnceAtMost)
        return;
    const std::uintptr_t first = (start + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t end = (start + size) & ~(kPage - 1);
    // A kernel without this advice (before 5.14) refuses it: the pages are then made as they are touched.
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

void IgnoreFree(const volatile void*) {}

// The sanitizer takes a pair of hooks or none.
[[maybe_unused]] const int installed = __sanitizer_install_malloc_and_free_hooks(AdviseLargeBlock, IgnoreFree);

}  // namespace
