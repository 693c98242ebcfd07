#pragma once

#include <cstddef>

namespace vantore::test
{

/** Counts the heap allocations made on the constructing thread while it is
    alive: every operator new and every malloc-family call, including those made
    inside shared libraries such as Rubber Band. Instances may nest; each counts
    from its own construction.
*/
class ScopedAllocationCounter final
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter();

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    /** Number of allocations made on this thread since construction. */
    std::size_t count() const noexcept;

private:
    std::size_t startCount;
};

} // namespace vantore::test
