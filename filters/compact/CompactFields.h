// What the six compact plug-ins' parameter records have in common: the view settings of the
// compact settings dialog (CompactViewFields, filters/shared/ViewFields.h), the common start of a
// new record (InitParams), and the typed forms of the record steps that host/RecordUpgrade.h runs
// over the record's bytes.
//
// These records are stored formats (packed, little-endian); their layouts live with each filter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "filters/shared/ViewFields.h"
#include "host/HostMemory.h"
#include "host/HostRecords.h"
#include "host/PixelMap.h"
#include "host/RecordLayout.h"
#include "host/RecordUpgrade.h"

// The view fields of a new record: no split, vertical split line, docked preview, unset preview
// rectangle (-1, 0, 0, 0). The levels are left alone: the dialog copies them from the
// preferences right after. The separate-field form serves the bandwidth limit record.
void InitViewFields(int32_t& splitPos, uint8_t& splitHorizontal, uint8_t& previewFloating, Rect32& previewRect);
// The packed record's members may sit at unaligned addresses, so this form goes through aligned
// locals instead of binding references to them.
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

// What an upgrade from the layout before the current one does to the view fields: levels at the
// preferences' defaults, docked preview, unset preview rectangle (its other three words kept).
inline void UpgradeViewFields(CompactViewFields& v)
{
    SetLevels(v, kDefaultVideoLevels);
    v.previewRect.left = -1;
    v.previewFloating = 0;
}

// The version fills of a record whose layout before the current one had no channel choice and no
// directions (gaussian blur, sharpen, soften): the view fields as UpgradeViewFields makes them,
// the split direction back to vertical unless the filter keeps it, then RGB in both directions.
template <class Params>
void FillChannelUpgrade(Params& p, int32_t storedVersion, bool keepSplitDirection)
{
    if (storedVersion != Params::kPreviousVersion)
        return;
    UpgradeViewFields(p.view);
    if (!keepSplitDirection)
        p.view.splitHorizontal = 0;
    p.channels = 1;
    p.horizontal = 1;
    p.vertical = 1;
}

// A record's version fills (RecordLayout::fillOlder) from the filter's typed form
// Fill(Params&, storedVersion); it runs on a copy so that the packed record is never reached
// through a misaligned reference into host memory.
template <class Params, void (*Fill)(Params&, int32_t)>
void FillOlderBytes(uint8_t* record, int32_t storedVersion)
{
    Params p;
    std::memcpy(&p, record, sizeof p);
    Fill(p, storedVersion);
    std::memcpy(record, &p, sizeof p);
}

// A new record as the dialog makes it (InitParams), with the levels at the preferences'
// defaults, for records made without a dialog (the parameter tool, tests).
template <class Params, void (*SetDefaults)(Params&)>
void MakeNewRecord(uint8_t* record)
{
    Params p;
    std::memset(&p, 0, sizeof p);
    InitParams(p, SetDefaults);
    SetLevels(p.view, kDefaultVideoLevels);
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

// The PiPL entries from previewRect to the end of the view fields: one 16-byte group and the
// three levels words.
#define COMPACT_VIEW_PIPL_TAIL                                                                           \
    {"", 16, kParamKindBytes, 0, -1}, {"", 4, kParamKindInt32, 0, -1}, {"", 4, kParamKindInt32, 0, -1}, \
        {"", 4, kParamKindInt32, 0, -1}
