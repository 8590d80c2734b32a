// The life of a versioned per-clip record in the host's parameter handle, shared by the gamut
// limit and skin detail plug-ins: upgrading an older record in place and reading the stored
// record for a render.
//
// The host's resize reports nothing, so the size is read back after it and nothing is written
// past the block. A stored record is always read through a full-size local copy: the new
// record's bytes first, then the stored bytes over them, then the fields that the stored version
// lacks; a short block (an older version, or a resize that failed) is therefore never read past.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/HostMemory.h"
#include "host/RecordLayout.h"

struct StoredRecordForm {
    const RecordLayout* layout;  // current size, version and the new record
    // Writes the fields that the stored version lacks into the full-size record (the version
    // fills of the upgrade); other versions get nothing.
    void (*fillOlder)(uint8_t* record, int32_t storedVersion);
};

// The version field of a stored block, or 0 when the block is too short to hold one.
int32_t StoredVersion(const uint8_t* stored, int32_t storedSize);

// The full-size record that the first storedSize bytes of stored stand for.
void ReadStoredBytes(const StoredRecordForm& form, const uint8_t* stored, int32_t storedSize, uint8_t* record);

// Resizes the handle to the current size and writes the upgraded record into as much of it as
// the block really has; with stamp the current version too.
void UpgradeStoredRecord(const HostMemory& mem, MemHandle h, const StoredRecordForm& form, bool stamp);

// The render road's first steps: false when there is no record; otherwise a record of another
// version is upgraded in the handle (unstamped) and `record` gets the full-size record.
bool ReadRecordForRender(const HostMemory& mem, MemHandle h, const StoredRecordForm& form,
                         std::vector<uint8_t>& record);

// A new record of the layout as the settings dialog makes it, as its struct.
template <class Record>
Record NewRecordOf(const RecordLayout& layout)
{
    std::vector<uint8_t> b(size_t(layout.size), 0);
    layout.makeNew(b.data());
    Record r;
    std::memcpy(&r, b.data(), sizeof r);
    return r;
}
