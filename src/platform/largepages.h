#pragma once
// The vectors that hold a row per record of a big table, in large pages.
#include <cstddef>

// How a block holds the last large page that its bytes fill only in part:
// as a large page too, the quickest to fill but up to 2 MB more memory
// held than the bytes need; or in small pages, a fault each and nothing
// more held, for a block kept for as long as the program runs.
enum class PartPage { Large, Small };

// A block for a row per record of a big table. Every small page touched for
// the first time costs a fault, and on a virtual machine a million keys'
// worth of faults costs more than filling the block: from 4 MB on the block
// is advised to the system as large pages of 2 MB (its part page as part
// tells). From 1 MB on it is a mapping of its own, handed back whole when
// freed, never heap memory: a block kept long (the member search index's)
// would take the heap room that a full listing's passing copies use, and
// that room would stay with the program. Below, plain malloc.
// Throws std::bad_alloc.
void* allocateLarge(std::size_t bytes, PartPage part);
// Frees a block of allocateLarge with the same bytes and part.
void freeLarge(void* block, std::size_t bytes, PartPage part) noexcept;

// For the vectors that hold a row per record of a big table.
template <class T, PartPage part = PartPage::Large> struct LargePageAllocator {
    using value_type = T;
    template <class U> struct rebind { using other = LargePageAllocator<U, part>; };
    LargePageAllocator() = default;
    template <class U> LargePageAllocator(const LargePageAllocator<U, part>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocateLarge(n * sizeof(T), part)); }
    void deallocate(T* p, std::size_t n) noexcept { freeLarge(p, n * sizeof(T), part); }
    friend bool operator==(const LargePageAllocator&, const LargePageAllocator&) { return true; }
};
