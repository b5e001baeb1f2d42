#include "platform/memoryreturn.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kLargePage = std::size_t(2) << 20;

bool isLarge(std::size_t bytes) {
    return bytes >= 2 * kLargePage;
}

std::size_t wholePages(std::size_t bytes) {
    return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

} // namespace

void giveFreedMemoryBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void* allocateLarge(std::size_t bytes) {
    if (!isLarge(bytes)) {
        if (void* block = std::malloc(bytes ? bytes : 1))
            return block;
        throw std::bad_alloc();
    }
    // Mapped with a page to spare, then cut to whole large pages on a boundary.
    const std::size_t length = wholePages(bytes);
    void* mapped =
        mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kLargePage - 1) & ~(kLargePage - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const std::size_t after = start + length + kLargePage - (aligned + length))
        munmap(reinterpret_cast<void*>(aligned + length), after);
    // Only advice: where the system has no large pages, the block stays in small ones.
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void freeLarge(void* block, std::size_t bytes) noexcept {
    if (!block)
        return;
    if (isLarge(bytes))
        munmap(block, wholePages(bytes));
    else
        std::free(block);
}
