#pragma once
// The memory of lists of many rows.
#include <cstddef>

// After a window that listed many rows closes, the allocator keeps the freed
// pages for itself; this hands them back to the system, so that the shop's
// machine sees the memory come back.
void giveFreedMemoryBack();

// A block for a row per record of a big table. Every small page touched for
// the first time costs a fault, and on a virtual machine a million keys'
// worth of faults costs more than filling the block: from 4 MB on the block
// is a mapping of its own in whole 2 MB pages, advised to the system as
// large pages (and handed back whole when freed); below, plain malloc.
// Throws std::bad_alloc.
void* allocateLarge(std::size_t bytes);
// Frees a block of allocateLarge with the same bytes.
void freeLarge(void* block, std::size_t bytes) noexcept;

// For the vectors that hold a row per record of a big table.
template <class T> struct LargePageAllocator {
    using value_type = T;
    LargePageAllocator() = default;
    template <class U> LargePageAllocator(const LargePageAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocateLarge(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { freeLarge(p, n * sizeof(T)); }
    friend bool operator==(const LargePageAllocator&, const LargePageAllocator&) { return true; }
};
