/*
 * Rebuilds a full-size record from a stored block of whatever size, and can write it back into the
 * handle. ReadStoredBytes does the merging; the upgrade and the render read both go through it.
 */
#include "filters/gamut/StoredRecord.h"

#include <algorithm>
#include <cstring>

int32_t StoredVersion(const uint8_t* stored, int32_t storedSize)
{
    if (stored == nullptr || storedSize < 4)
        return 0;
    int32_t v;
    std::memcpy(&v, stored, 4);
    return v;
}

void ReadStoredBytes(const StoredRecordForm& form, const uint8_t* stored, int32_t storedSize, uint8_t* record)
{
    const int32_t size = form.layout->size;
    std::memset(record, 0, size_t(size));
    // Defaults go in first, so that a short block keeps them past its end: 73 stored bytes in a
    // 139-byte layout replace bytes 0-72 and leave 73-138 as makeNew set them.
    form.layout->makeNew(record);
    const int32_t n = stored == nullptr ? 0 : std::clamp(storedSize, 0, size);
    if (n > 0)
        std::memcpy(record, stored, size_t(n));
    const int32_t version = StoredVersion(stored, storedSize);
    // With 2 stored bytes the version is 0: four zero bytes replace makeNew's version, then the 2
    // bytes go back on top.
    if (n < 4) {
        // No version survives: keep the bytes the block had over an unversioned record.
        std::memcpy(record, &version, 4);
        if (n > 0)
            std::memcpy(record, stored, size_t(n));
    }
    form.fillOlder(record, version);
}

void UpgradeStoredRecord(const HostMemory& mem, MemHandle h, const StoredRecordForm& form, bool stamp)
{
    if (h == nullptr || *h == nullptr)
        return;
    const int32_t size = form.layout->size;
    const int32_t oldSize = mem.getHandleSize(h);
    // Built in a separate buffer before the resize, while the old bytes are still intact.
    std::vector<uint8_t> record(size_t(size), 0);
    ReadStoredBytes(form, reinterpret_cast<const uint8_t*>(*h), oldSize, record.data());
    if (stamp)
        std::memcpy(record.data(), &form.layout->version, 4);
    // The block may move on the resize: reach it again afterwards.
    const int32_t newSize = ResizeHandle(mem, h, size);
    if (*h == nullptr)
        return;
    // If the block ended up smaller than the record, only the part that fits is written.
    const int32_t n = std::clamp(newSize, 0, size);
    std::memcpy(*h, record.data(), size_t(n));
}

bool ReadRecordForRender(const HostMemory& mem, MemHandle h, const StoredRecordForm& form, std::vector<uint8_t>& record)
{
    if (h == nullptr || *h == nullptr)
        return false;
    // Unstamped, the block keeps its old version, so fillOlder runs again in the read below, on
    // its own output.
    if (StoredVersion(reinterpret_cast<const uint8_t*>(*h), mem.getHandleSize(h)) != form.layout->version)
        UpgradeStoredRecord(mem, h, form, false);
    if (*h == nullptr)
        return false;
    record.assign(size_t(form.layout->size), 0);
    ReadStoredBytes(form, reinterpret_cast<const uint8_t*>(*h), mem.getHandleSize(h), record.data());
    return true;
}
