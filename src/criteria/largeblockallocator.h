#pragma once

#include <cstddef>
#include <new>

namespace tireon::criteria {

namespace detail {
// Blocks of a few MiB and more are aligned to 2 MiB and, where the system
// offers it, backed by huge pages: the picture is written at random places,
// and with 4 KiB pages nearly every write of a 128 MiB picture would miss the
// address translation cache.
void *allocateBlock(std::size_t bytes);
void freeBlock(void *block, std::size_t bytes);
} // namespace detail

// std::allocator in every respect but the placement of large blocks.
template <class T> struct LargeBlockAllocator
{
    using value_type = T;

    LargeBlockAllocator() = default;
    template <class U> LargeBlockAllocator(const LargeBlockAllocator<U> &) {}

    T *allocate(std::size_t n) { return static_cast<T *>(detail::allocateBlock(n * sizeof(T))); }
    void deallocate(T *p, std::size_t n) { detail::freeBlock(p, n * sizeof(T)); }

    friend bool operator==(const LargeBlockAllocator &, const LargeBlockAllocator &) { return true; }
    friend bool operator!=(const LargeBlockAllocator &, const LargeBlockAllocator &) { return false; }
};

} // namespace tireon::criteria
