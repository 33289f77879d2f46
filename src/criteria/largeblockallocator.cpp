/*
 * Splits requests at 4 MiB between operator new and aligned_alloc. freeBlock() repeats the size
 * test to find the matching release, so it needs the byte count given at allocation.
 */
#include "criteria/largeblockallocator.h"

#include <QtGlobal>

#include <cstdlib>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace tireon::criteria::detail {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kLargeBlock = std::size_t(4) << 20;

} // namespace

void *allocateBlock(std::size_t bytes)
{
    if (bytes < kLargeBlock)
        return ::operator new(bytes);
    // aligned_alloc takes a multiple of the alignment: 5 MiB become 6.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void *block = std::aligned_alloc(kHugePage, rounded);
    if (!block)
        throw std::bad_alloc();
#ifdef Q_OS_LINUX
    // Advice only: without huge pages the block works the same, slower.
    madvise(block, rounded, MADV_HUGEPAGE);
#endif
    return block;
}

void freeBlock(void *block, std::size_t bytes)
{
    if (bytes < kLargeBlock)
        ::operator delete(block);
    else
        std::free(block);
}

} // namespace tireon::criteria::detail
