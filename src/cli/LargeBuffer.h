#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

// Filling a few megabytes page by page costs a fault per 4 KiB, which on virtual machines is the
// largest single cost of reading a 2 MiB document. These helpers let the kernel use 2 MiB pages.

// Memory for arrays of 2 MiB and more starts on a 2 MiB boundary so that all of it can take huge
// pages; smaller requests are ordinary. Release with std::free.
void *GVAllocateLarge(size_t bytes);

template <typename T> struct GVLargeArrayAllocator
{
    using value_type = T;

    GVLargeArrayAllocator() = default;
    template <typename U> GVLargeArrayAllocator(const GVLargeArrayAllocator<U> &) {}

    T *allocate(size_t count) { return static_cast<T *>(GVAllocateLarge(count * sizeof(T))); }
    void deallocate(T *data, size_t) { std::free(data); }

    template <typename U> bool operator==(const GVLargeArrayAllocator<U> &) const { return true; }
};
