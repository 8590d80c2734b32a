// The one way a stored per-clip record of any version becomes a record of the current layout,
// for all nine filters.
//
// A record is always read through a full-size copy, so a stored block that is shorter than the
// current layout (an older version, or a resize the host could not do) is never read past, and
// an upgrade writes back only the bytes the block really has. Two readings of a stored record:
//
//  - the upgrade's: the new record's bytes (defaults), the stored bytes over them, then the
//    version fills (RecordLayout::fillOlder) for the stored version. This is what the dialogs'
//    UpgradeParams writes into the clip's handle, and what the renders of the three plug-ins with
//    scopes read after their unstamped upgrade;
//  - the render's as stored (the compact plug-ins, which never upgrade at render time): the
//    stored bytes over zeros, and the version fills only for the bytes the stored block lacks, so
//    a render never changes a field the stored record has.
#pragma once

#include <cstdint>

#include "host/HostMemory.h"
#include "host/RecordLayout.h"

// Every filter's UpgradeParams: brings the record in the clip's parameter handle to the current
// size and layout, with stamp also the current version. Returns the block's size afterwards
// (0 without a handle or block; a block too short to hold a version is left alone).
typedef int32_t (*UpgradeParamsFn)(const HostMemory& mem, MemHandle hParams, bool stamp);

// The version field of a stored block, or 0 when the block is too short to hold one.
int32_t StoredVersion(const uint8_t* stored, int32_t storedSize);

// The version of the record in a handle (0 without a handle, block or version); the dialogs
// upgrade with stamp when it differs from the layout's version.
int32_t StoredVersionOf(const HostMemory& mem, MemHandle hParams);

// The upgrade's reading of the first storedSize bytes of `stored` into `record` (layout.size
// bytes): new record, stored bytes, version fills. Not stamped.
void ReadUpgraded(const RecordLayout& layout, const uint8_t* stored, int32_t storedSize, uint8_t* record);

// The render's reading as stored: stored bytes over zeros, version fills only past the stored
// bytes. The version is never changed.
void ReadAsStored(const RecordLayout& layout, const uint8_t* stored, int32_t storedSize, uint8_t* record);

// UpgradeParams over the layout: the upgrade's reading of the stored record, stamped when asked,
// written back into the handle after resizing it to the current size (the size is read back,
// and nothing is written past it; the block may move on the resize). Returns the block's size.
int32_t UpgradeRecord(const HostMemory& mem, MemHandle hParams, const RecordLayout& layout, bool stamp);

// The render road of the plug-ins with scopes: false without a record; otherwise a record of
// another version is upgraded in the handle without stamping (so it is upgraded again at every
// render until a dialog stamps it) and `record` (layout.size bytes) gets the upgrade's reading
// of the block.
bool ReadRecordForRender(const HostMemory& mem, MemHandle hParams, const RecordLayout& layout, uint8_t* record);
