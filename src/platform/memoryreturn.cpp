#include "platform/memoryreturn.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <new>

void giveFreedMemoryBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

namespace {
constexpr std::size_t kLargePage = std::size_t(2) << 20;
} // namespace

void adviseLargePages(const void* data, std::size_t bytes) {
    if (!data || bytes < kLargePage)
        return;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(data) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes + page - 1) & ~(page - 1);
    // Only advice: where the system has no large pages, the block stays as it is.
    madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void* allocateLarge(std::size_t bytes) {
    if (bytes >= 2 * kLargePage) {
        const std::size_t whole = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        if (void* block = std::aligned_alloc(kLargePage, whole)) {
            madvise(block, whole, MADV_HUGEPAGE);
            return block;
        }
        throw std::bad_alloc();
    }
    if (void* block = std::malloc(bytes ? bytes : 1))
        return block;
    throw std::bad_alloc();
}
