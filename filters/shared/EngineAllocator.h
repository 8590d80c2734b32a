// Where the engines' working memory and their frame copies come from: one table of functions,
// the host's memory services in the plug-ins (installed once, before the first render, and left
// alone while renders run) and malloc, free and memcpy natively. The engines take working memory
// only through EngineAllocate and EngineBuffer, never through malloc or new.
#pragma once

#include <cstddef>
#include <cstdint>

struct EngineAllocator {
    void* (*alloc)(int32_t bytes);  // null when the block cannot be had
    void (*release)(void* p);       // a block alloc gave
    void (*copy)(const void* source, void* destination, int32_t bytes);  // blocks that do not overlap
};

// malloc, free and memcpy.
extern const EngineAllocator kPlainEngineAllocator;

// The table in use. Installing null goes back to the plain one.
const EngineAllocator& CurrentEngineAllocator();
void InstallEngineAllocator(const EngineAllocator* table);

// A block of count elements of elementBytes each, or null when it cannot be had, when count is 0
// or less, or when the block would not fit in 31 bits.
void* EngineAllocate(int64_t count, size_t elementBytes);
void EngineRelease(void* p);  // null: nothing
// Copies `bytes` bytes (the blocks do not overlap) through the table, in pieces that fit 31 bits.
void EngineCopy(const void* source, void* destination, size_t bytes);

// An owned block of count elements (uninitialised), released when it goes; null when it could not
// be had.
template <class T>
class EngineBuffer {
public:
    explicit EngineBuffer(int64_t count) : p_(static_cast<T*>(EngineAllocate(count, sizeof(T)))) {}
    ~EngineBuffer() { EngineRelease(p_); }
    EngineBuffer(const EngineBuffer&) = delete;
    EngineBuffer& operator=(const EngineBuffer&) = delete;

    T* Get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_;
};
