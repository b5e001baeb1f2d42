#pragma once
// The memory of lists of many rows.
#include <cstddef>
#include <cstdlib>
#include <vector>

// After a window that listed many rows closes, the allocator keeps the freed
// pages for itself; this hands them back to the system, so that the shop's
// machine sees the memory come back.
void giveFreedMemoryBack();

// Asks for large pages under a block of many rows (from 2 MB on; nothing
// below). Every small page touched for the first time costs a fault, and on
// a virtual machine a million keys' worth of faults costs more than filling
// the block. Call it before the block is written.
void adviseLargePages(const void* data, std::size_t bytes);

// v reserved for n elements, its block advised as above. The block's edges
// up to the first and from the last large page boundary stay small pages.
template <class T> void reserveLarge(std::vector<T>& v, std::size_t n) {
    v.reserve(n);
    adviseLargePages(v.data(), v.capacity() * sizeof(T));
}

// A block for bytes: from 4 MB on in whole large pages, aligned to them and
// advised as above, so that none of it is faulted in small pages; below,
// plain malloc. Give it back with std::free. Throws std::bad_alloc.
void* allocateLarge(std::size_t bytes);

// For the vectors that hold a row per record of a big table.
template <class T> struct LargePageAllocator {
    using value_type = T;
    LargePageAllocator() = default;
    template <class U> LargePageAllocator(const LargePageAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocateLarge(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    friend bool operator==(const LargePageAllocator&, const LargePageAllocator&) { return true; }
};
