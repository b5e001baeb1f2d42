#include "platform/largepages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// A large page of the system.
constexpr std::size_t kLargePage = std::size_t(2) << 20;
// The least block that is a mapping of its own rather than heap memory.
constexpr std::size_t kLeastMapped = std::size_t(1) << 20;
// The least block advised as large pages: from it on, a part page held as
// a large page is at most a third of the mapping.
constexpr std::size_t kLeastAdvised = 2 * kLargePage;

bool isMapped(std::size_t bytes) {
    return bytes >= kLeastMapped;
}

// A block's mapping ends on a large page's end, or on a small page's when
// its part page is held in small pages (the system puts a large page only
// where the mapping covers all of it).
std::size_t mappingLength(std::size_t bytes, PartPage part) {
    const std::size_t page = part == PartPage::Large ? kLargePage : std::size_t(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

} // namespace

void* allocateLarge(std::size_t bytes, PartPage part) {
    if (!isMapped(bytes)) {
        if (void* block = std::malloc(bytes ? bytes : 1))
            return block;
        throw std::bad_alloc();
    }
    // Mapped with a large page to spare, then cut to start on a boundary.
    const std::size_t length = mappingLength(bytes, part);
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
    if (bytes >= kLeastAdvised)
        madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void freeLarge(void* block, std::size_t bytes, PartPage part) noexcept {
    if (!block)
        return;
    if (isMapped(bytes))
        munmap(block, mappingLength(bytes, part));
    else
        std::free(block);
}
