#include "allocation_counter.h"

#include <cerrno>
#include <cstdlib>
#include <new>

// AddressSanitizer brings an allocator of its own, which memory from glibc's
// entry points must not be mixed with: under it nothing is replaced, nothing is
// counted, and the sanitizer run leaves the allocation tests out.
#if defined(__SANITIZE_ADDRESS__)
 #define VANTORE_REPLACES_ALLOCATION 0
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define VANTORE_REPLACES_ALLOCATION 0
 #endif
#endif

#ifndef VANTORE_REPLACES_ALLOCATION
 #define VANTORE_REPLACES_ALLOCATION 1
#endif

// glibc's own allocator entry points: the replacements below forward to them,
// so the counting never recurses into itself.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void* __libc_valloc (std::size_t);
    void* __libc_pvalloc (std::size_t);
    void __libc_free (void*);
}

namespace
{
// Plain thread-locals in the executable need no allocation of their own, so the
// hooks may touch them even while the C runtime is starting up.
thread_local std::size_t allocationsOnThisThread = 0;
thread_local int activeCounters = 0;

#if VANTORE_REPLACES_ALLOCATION

void noteAllocation() noexcept
{
    if (activeCounters > 0)
        ++allocationsOnThisThread;
}

bool isValidAlignment (std::size_t alignment) noexcept
{
    return alignment != 0 && (alignment & (alignment - 1)) == 0;
}

// operator new must hand out a unique pointer even for a request of 0 bytes.
std::size_t nonZero (std::size_t size) noexcept
{
    return size == 0 ? 1 : size;
}

std::size_t atLeastPointerAligned (std::align_val_t alignment) noexcept
{
    const auto requested = static_cast<std::size_t> (alignment);
    return requested < sizeof (void*) ? sizeof (void*) : requested;
}

void* allocateOrNull (std::size_t size) noexcept
{
    noteAllocation();
    return __libc_malloc (nonZero (size));
}

void* allocateAlignedOrNull (std::size_t size, std::align_val_t alignment) noexcept
{
    noteAllocation();
    return __libc_memalign (atLeastPointerAligned (alignment), nonZero (size));
}

void* allocateOrThrow (std::size_t size)
{
    if (auto* p = allocateOrNull (size))
        return p;

    throw std::bad_alloc();
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    if (auto* p = allocateAlignedOrNull (size, alignment))
        return p;

    throw std::bad_alloc();
}
#endif
} // namespace

namespace vantore::test
{
ScopedAllocationCounter::ScopedAllocationCounter() noexcept
    :
    startCount (allocationsOnThisThread)
{
    ++activeCounters;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    --activeCounters;
}

std::size_t ScopedAllocationCounter::count() const noexcept
{
    return allocationsOnThisThread - startCount;
}
} // namespace vantore::test

// Referenced by a linker option of the support library, so that this object
// file, and with it the replacements below, is linked into every test program
// even though nothing else refers to it.
extern "C" void vantoreAllocationCounterAnchor();
extern "C" void vantoreAllocationCounterAnchor() {}

#if VANTORE_REPLACES_ALLOCATION

extern "C"
{
    void* malloc (std::size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        noteAllocation();
        return __libc_realloc (p, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        noteAllocation();

        if (!isValidAlignment (alignment) || alignment % sizeof (void*) != 0)
            return EINVAL;

        if (auto* p = __libc_memalign (alignment, size))
        {
            *result = p;
            return 0;
        }

        return ENOMEM;
    }

    void* valloc (std::size_t size)
    {
        noteAllocation();
        return __libc_valloc (size);
    }

    void* pvalloc (std::size_t size)
    {
        noteAllocation();
        return __libc_pvalloc (size);
    }

    void free (void* p)
    {
        __libc_free (p);
    }
}

void* operator new (std::size_t size)
{
    return allocateOrThrow (size);
}
void* operator new[] (std::size_t size)
{
    return allocateOrThrow (size);
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow (size, alignment);
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull (size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull (size);
}
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAlignedOrNull (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAlignedOrNull (size, alignment);
}

void operator delete (void* p) noexcept
{
    __libc_free (p);
}
void operator delete[] (void* p) noexcept
{
    __libc_free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    __libc_free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    __libc_free (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    __libc_free (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    __libc_free (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    __libc_free (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    __libc_free (p);
}
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    __libc_free (p);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    __libc_free (p);
}
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    __libc_free (p);
}
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    __libc_free (p);
}

#endif
