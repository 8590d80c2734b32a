/*
 * Sends the engines' allocations, releases and copies through one shared table pointer. It is read
 * without a lock, and a block must be released under the table that allocated it.
 */
#include "filters/shared/EngineAllocator.h"

#include <cstdlib>
#include <cstring>

namespace {

void* PlainAlloc(int32_t bytes) { return std::malloc(size_t(bytes)); }
void PlainRelease(void* p) { std::free(p); }
void PlainCopy(const void* source, void* destination, int32_t bytes) { std::memcpy(destination, source, size_t(bytes)); }

const EngineAllocator* gTable = &kPlainEngineAllocator;

}  // namespace

const EngineAllocator kPlainEngineAllocator = {PlainAlloc, PlainRelease, PlainCopy};

const EngineAllocator& CurrentEngineAllocator() { return *gTable; }

void InstallEngineAllocator(const EngineAllocator* table) { gTable = table != nullptr ? table : &kPlainEngineAllocator; }

void* EngineAllocate(int64_t count, size_t elementBytes)
{
    // Dividing the limit instead of multiplying the count keeps the check from overflowing: with
    // 4-byte elements a count of 536870911 passes and 536870912 gives null.
    if (count <= 0 || elementBytes == 0 || uint64_t(count) > uint64_t(INT32_MAX) / elementBytes)
        return nullptr;
    return gTable->alloc(int32_t(uint64_t(count) * elementBytes));
}

void EngineRelease(void* p)
{
    if (p != nullptr)
        gTable->release(p);
}

void EngineCopy(const void* source, void* destination, size_t bytes)
{
    // 1 GiB fits the table's int32 length, so a 3 GiB copy takes three calls and an empty one
    // none.
    const size_t kPiece = size_t(1) << 30;
    const uint8_t* from = static_cast<const uint8_t*>(source);
    uint8_t* to = static_cast<uint8_t*>(destination);
    while (bytes > 0) {
        const size_t n = bytes < kPiece ? bytes : kPiece;
        gTable->copy(from, to, int32_t(n));
        from += n, to += n, bytes -= n;
    }
}
