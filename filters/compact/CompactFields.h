// What the six compact plug-ins' parameter records have in common: the view settings of the
// compact settings dialog (CompactViewFields), the common start of a new record (InitParams), and
// the helpers that upgrades and renders use to read a stored record of an older, shorter layout.
//
// These records are stored formats (packed, little-endian); their layouts live with each filter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/HostMemory.h"
#include "host/HostRecords.h"
#include "host/PixelMap.h"
#include "host/RecordLayout.h"

#pragma pack(push, 1)
// 34 bytes. Contiguous in every compact record but the bandwidth limit's, which keeps two of its
// own switches between splitPos and splitHorizontal (it uses the separate-field form below).
struct CompactViewFields {
    int32_t splitPos;         // split-screen line, 16.16 fraction of width (height when horizontal); 0 = none
    uint8_t splitHorizontal;  // 0 = vertical line, source on the left; 1 = horizontal, source above
    uint8_t previewFloating;  // the floating preview was open at the last OK
    Rect32 previewRect;       // floating preview's client rectangle, screen coordinates; left -1 = unset
    int32_t levelsWhite;      // copied from the preferences at every dialog start
    int32_t levelsBlack;
    int32_t levelsBlackIre;   // 0 = 0 IRE, 200 = 7.5 IRE, other = whole IRE
};
#pragma pack(pop)
static_assert(sizeof(CompactViewFields) == 34, "CompactViewFields size");
static_assert(offsetof(CompactViewFields, splitPos) == 0, "splitPos");
static_assert(offsetof(CompactViewFields, splitHorizontal) == 4, "splitHorizontal");
static_assert(offsetof(CompactViewFields, previewFloating) == 5, "previewFloating");
static_assert(offsetof(CompactViewFields, previewRect) == 6, "previewRect");
static_assert(offsetof(CompactViewFields, levelsWhite) == 22, "levelsWhite");
static_assert(offsetof(CompactViewFields, levelsBlack) == 26, "levelsBlack");
static_assert(offsetof(CompactViewFields, levelsBlackIre) == 30, "levelsBlackIre");

// The preferences' default video levels (white 255, black 0, black at 0 IRE).
enum : int32_t { kDefaultLevelsWhite = 255, kDefaultLevelsBlack = 0, kDefaultLevelsBlackIre = 0 };

// The view fields of a new record: no split, vertical split line, docked preview, unset preview
// rectangle (-1, 0, 0, 0). The levels are left alone: the dialog copies them from the
// preferences right after. The separate-field form serves the bandwidth limit record.
void InitViewFields(int32_t& splitPos, uint8_t& splitHorizontal, uint8_t& previewFloating, Rect32& previewRect);
// The packed record's members may sit at unaligned addresses, so the two forms below go through
// aligned locals instead of binding references to them.
inline void InitViewFields(CompactViewFields& v)
{
    int32_t splitPos = v.splitPos;
    uint8_t splitHorizontal = v.splitHorizontal, previewFloating = v.previewFloating;
    Rect32 previewRect = v.previewRect;
    InitViewFields(splitPos, splitHorizontal, previewFloating, previewRect);
    v.splitPos = splitPos;
    v.splitHorizontal = splitHorizontal;
    v.previewFloating = previewFloating;
    v.previewRect = previewRect;
}

// The levels as the preferences have them by default (for records made without a dialog).
void SetDefaultLevels(int32_t& levelsWhite, int32_t& levelsBlack, int32_t& levelsBlackIre);
inline void SetDefaultLevels(CompactViewFields& v)
{
    int32_t white = 0, black = 0, blackIre = 0;
    SetDefaultLevels(white, black, blackIre);
    v.levelsWhite = white;
    v.levelsBlack = black;
    v.levelsBlackIre = blackIre;
}

// The common start of a new record of a compact filter whose view fields are contiguous:
// version, view fields, then the filter's own defaults. Params needs `version`, `view` and
// kVersion; setDefaults is the filter's SetDefaults. The record is zero-filled beforehand (it
// sits in the zero-filled dialog state), so the reserved bytes stay 0.
template <class Params>
void InitParams(Params& p, void (*setDefaults)(Params&))
{
    p.version = Params::kVersion;
    InitViewFields(p.view);
    setDefaults(p);
}

// Reads a stored record into a full-size copy: `record` (size bytes) gets the first
// min(storedSize, size) stored bytes, the rest zero. Returns the number of bytes copied.
int32_t CopyStoredRecord(const uint8_t* stored, int32_t storedSize, uint8_t* record, int32_t size);

// An upgrade in the clip's handle: resizes it to `size`, reads the size back, lets `fill` bring a
// full-size copy up to date (the copy's tail past the old block is what the resized block holds,
// zero where the block could not grow) and writes back only the bytes the block really has.
// Returns the block's size afterwards.
int32_t UpgradeInHandle(const HostMemory& mem, MemHandle h, int32_t size, void (*fill)(uint8_t* record, bool stamp),
                        bool stamp);

// What an upgrade from the layout before the current one does to the view fields: levels at the
// preferences' defaults, docked preview, unset preview rectangle (its other three words kept).
inline void UpgradeViewFields(CompactViewFields& v)
{
    SetDefaultLevels(v);
    v.previewRect.left = -1;
    v.previewFloating = 0;
}

// The upgrade of a record whose layout before the current one had no channel choice and no
// directions (gaussian blur, sharpen, soften): the view fields as UpgradeViewFields makes them,
// the split direction back to vertical unless the filter keeps it, then RGB in both
// directions. The version is stamped when asked.
template <class Params>
void FillChannelUpgrade(Params& p, bool stamp, bool keepSplitDirection)
{
    if (p.version == Params::kPreviousVersion) {
        UpgradeViewFields(p.view);
        if (!keepSplitDirection)
            p.view.splitHorizontal = 0;
        p.channels = 1;
        p.horizontal = 1;
        p.vertical = 1;
    }
    if (stamp)
        p.version = Params::kVersion;
}

// The same three operations for every record type with a contiguous layout. Fill is the
// filter's upgrade of a full-size copy (Params&, stamp); it runs on a copy so that the packed
// record is never reached through a misaligned reference into host memory.
template <class Params, void (*Fill)(Params&, bool)>
void FillRecordBytes(uint8_t* record, bool stamp)
{
    Params p;
    std::memcpy(&p, record, sizeof p);
    Fill(p, stamp);
    std::memcpy(record, &p, sizeof p);
}

// A render's view of a stored record: a full-size copy, brought up to date as the upgrade would
// (without stamping) when the stored record is shorter than the current layout.
template <class Params, void (*Fill)(Params&, bool)>
void ReadStoredRecord(const uint8_t* stored, int32_t storedSize, uint8_t* record)
{
    if (CopyStoredRecord(stored, storedSize, record, int32_t(sizeof(Params))) < int32_t(sizeof(Params)))
        FillRecordBytes<Params, Fill>(record, false);
}

// The upgrade in the clip's handle; returns the block's size afterwards.
template <class Params, void (*Fill)(Params&, bool)>
int32_t UpgradeRecord(const HostMemory& mem, MemHandle h, bool stamp)
{
    return UpgradeInHandle(mem, h, int32_t(sizeof(Params)), &FillRecordBytes<Params, Fill>, stamp);
}

// A new record as the dialog makes it (InitParams), with the levels at the preferences'
// defaults, for records made without a dialog (the parameter tool, tests).
template <class Params, void (*SetDefaults)(Params&)>
void MakeNewRecord(uint8_t* record)
{
    Params p;
    std::memset(&p, 0, sizeof p);
    InitParams(p, SetDefaults);
    SetDefaultLevels(p.view);
    std::memcpy(record, &p, sizeof p);
}

// A render hook over the record's bytes (the compact entry's form), for a filter whose hook takes
// its record type.
template <class Params, void (*Hook)(const Params&, const PixelMap&, const PixelMap&, bool)>
void RenderRecordBytes(const uint8_t* record, const PixelMap& source, const PixelMap& destination, bool preview)
{
    Params p;
    std::memcpy(&p, record, sizeof p);
    Hook(p, source, destination, preview);
}

// The record-field entries of the view fields of a record type with a contiguous `view` member,
// for the record's field table.
#define COMPACT_VIEW_RECORD_FIELDS(Type)                                                                 \
    {"splitPos", int32_t(offsetof(Type, view.splitPos)), 4, true},                                       \
        {"splitHorizontal", int32_t(offsetof(Type, view.splitHorizontal)), 1, false},                    \
        {"previewFloating", int32_t(offsetof(Type, view.previewFloating)), 1, false},                    \
        {"previewRect.left", int32_t(offsetof(Type, view.previewRect.left)), 4, true},                   \
        {"previewRect.top", int32_t(offsetof(Type, view.previewRect.top)), 4, true},                     \
        {"previewRect.right", int32_t(offsetof(Type, view.previewRect.right)), 4, true},                 \
        {"previewRect.bottom", int32_t(offsetof(Type, view.previewRect.bottom)), 4, true},               \
        {"levelsWhite", int32_t(offsetof(Type, view.levelsWhite)), 4, true},                             \
        {"levelsBlack", int32_t(offsetof(Type, view.levelsBlack)), 4, true},                             \
        {"levelsBlackIre", int32_t(offsetof(Type, view.levelsBlackIre)), 4, true}

// The PiPL entries from previewRect to the end of the view fields: one 16-byte group and the
// three levels words.
#define COMPACT_VIEW_PIPL_TAIL                                                                           \
    {"", 16, kParamKindBytes, 0, -1}, {"", 4, kParamKindInt32, 0, -1}, {"", 4, kParamKindInt32, 0, -1}, \
        {"", 4, kParamKindInt32, 0, -1}
