// An engine allocator for the tests, installed while the object lives: malloc, free and memcpy
// that refuse chosen allocations and count the blocks still taken and the copies made.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "filters/shared/EngineAllocator.h"

class TestAllocator {
public:
    // Allocation number n (0 first) is refused when n >= failFrom or n == failOnly.
    explicit TestAllocator(int32_t failFrom = std::numeric_limits<int32_t>::max(), int32_t failOnly = -1)
    {
        failFrom_ = failFrom, failOnly_ = failOnly, requests_ = 0, live_ = 0, copies_ = 0;
        InstallEngineAllocator(&kTable);
    }
    ~TestAllocator() { InstallEngineAllocator(nullptr); }
    TestAllocator(const TestAllocator&) = delete;
    TestAllocator& operator=(const TestAllocator&) = delete;

    int32_t Requests() const { return requests_; }
    int32_t Live() const { return live_; }
    int32_t Copies() const { return copies_; }

private:
    static void* Alloc(int32_t bytes)
    {
        const int32_t n = requests_++;
        if (n >= failFrom_ || n == failOnly_)
            return nullptr;
        ++live_;
        return std::malloc(size_t(bytes));
    }
    static void Release(void* p)
    {
        --live_;
        std::free(p);
    }
    static void Copy(const void* source, void* destination, int32_t bytes)
    {
        ++copies_;
        std::memcpy(destination, source, size_t(bytes));
    }
    static inline const EngineAllocator kTable = {Alloc, Release, Copy};
    static inline int32_t failFrom_, failOnly_, requests_, live_, copies_;
};
