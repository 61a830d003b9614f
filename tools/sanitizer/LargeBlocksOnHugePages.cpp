// Linked into every program of the sanitised build.
//
// AddressSanitizer's allocator maps each block above its largest size class afresh and unmaps it when the
// block leaves the quarantine, so every picture, workbook and page buffer the tests make is faulted in one
// 4 KB page at a time, again and again. On a virtual machine a page fault is dear (the page tables are
// kept by the hypervisor), and these faults came to most of a test run's time. The kernel backs such a
// block with 2 MB pages once it is advised to: this hook advises every whole 2 MB stretch of a new large
// block. Nothing the sanitizer checks changes; only the size of the pages behind the block.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

void AdviseHugePages(const volatile void* block, std::size_t size)
{
    if (size < kHugePage)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + size) & ~(kHugePage - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);  // advice only: a refusal is harmless
}

void IgnoreFree(const volatile void*) {}

// The sanitizer takes a pair of hooks or none.
[[maybe_unused]] const int installed = __sanitizer_install_malloc_and_free_hooks(AdviseHugePages, IgnoreFree);

}  // namespace
