/*
 * Brings a stored parameter record to the current layout's size. ReadUpgraded layers new-record
 * defaults, stored bytes and version fills, the later ones winning; ReadAsStored starts from zeros
 * and lets the stored bytes win. UpgradeRecord writes the layered result back into the handle, and
 * ReadRecordForRender has it do so on a version mismatch before filling the caller's copy.
 */
#include "host/RecordUpgrade.h"

#include <cstring>
#include <vector>

namespace {

// How many of the stored bytes the current layout takes.
int32_t TakenBytes(const RecordLayout& layout, const uint8_t* stored, int32_t storedSize)
{
    if (stored == nullptr || storedSize <= 0)
        return 0;
    return storedSize < layout.size ? storedSize : layout.size;
}

void FillOlder(const RecordLayout& layout, uint8_t* record, int32_t storedVersion)
{
    if (layout.fillOlder != nullptr)
        layout.fillOlder(record, storedVersion);
}

}  // namespace

int32_t StoredVersion(const uint8_t* stored, int32_t storedSize)
{
    if (stored == nullptr || storedSize < 4)
        return 0;
    int32_t v;
    std::memcpy(&v, stored, 4);
    return v;
}

int32_t StoredVersionOf(const HostMemory& mem, MemHandle hParams)
{
    if (hParams == nullptr || *hParams == nullptr)
        return 0;
    return StoredVersion(reinterpret_cast<const uint8_t*>(*hParams), mem.getHandleSize(hParams));
}

void ReadUpgraded(const RecordLayout& layout, const uint8_t* stored, int32_t storedSize, uint8_t* record)
{
    std::memset(record, 0, size_t(layout.size));
    layout.makeNew(record);
    const int32_t n = TakenBytes(layout, stored, storedSize);
    if (n > 0)
        std::memcpy(record, stored, size_t(n));
    // The fills come last so that they can replace stored values whose meaning changed. With 60
    // bytes stored of a 100-byte layout, bytes 60 to 99 keep makeNew's defaults unless a fill
    // writes them.
    FillOlder(layout, record, StoredVersion(stored, storedSize));
}

void ReadAsStored(const RecordLayout& layout, const uint8_t* stored, int32_t storedSize, uint8_t* record)
{
    std::memset(record, 0, size_t(layout.size));
    const int32_t n = TakenBytes(layout, stored, storedSize);
    if (n > 0)
        std::memcpy(record, stored, size_t(n));
    // A record of full length skips the fills, whatever its version.
    if (n < layout.size) {
        FillOlder(layout, record, StoredVersion(stored, storedSize));
        if (n > 0)
            std::memcpy(record, stored, size_t(n));  // the fills reach only the missing bytes
    }
}

int32_t UpgradeRecord(const HostMemory& mem, MemHandle hParams, const RecordLayout& layout, bool stamp)
{
    if (hParams == nullptr || *hParams == nullptr)
        return 0;
    const int32_t storedSize = mem.getHandleSize(hParams);
    if (storedSize < 4)
        return storedSize < 0 ? 0 : storedSize;  // no version to upgrade from
    // Built in a local buffer, since the resize below may move or shorten the block being read.
    std::vector<uint8_t> record(size_t(layout.size), 0);
    ReadUpgraded(layout, reinterpret_cast<const uint8_t*>(*hParams), storedSize, record.data());
    if (stamp)
        std::memcpy(record.data(), &layout.version, 4);
    // The block may move on the resize: reach it again afterwards.
    const int32_t size = ResizeHandle(mem, hParams, layout.size);
    if (*hParams == nullptr)
        return 0;
    // After a resize that fell short only the bytes that fit are written, and the result tells the
    // caller how many.
    const int32_t n = size < 0 ? 0 : size < layout.size ? size : layout.size;
    if (n > 0)
        std::memcpy(*hParams, record.data(), size_t(n));
    return n;
}

bool ReadRecordForRender(const HostMemory& mem, MemHandle hParams, const RecordLayout& layout, uint8_t* record)
{
    if (hParams == nullptr || *hParams == nullptr)
        return false;
    if (StoredVersionOf(mem, hParams) != layout.version)
        UpgradeRecord(mem, hParams, layout, false);
    if (*hParams == nullptr)
        return false;
    // The size is asked for again: if the resize failed, ReadUpgraded completes the shorter block
    // from the defaults.
    ReadUpgraded(layout, reinterpret_cast<const uint8_t*>(*hParams), mem.getHandleSize(hParams), record);
    return true;
}
