// Steps on the view fields that the gamut limit and skin detail records share by name (the
// levels, the floating window rectangles and flags), and the render road over a stored record.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "filters/gamut/StoredRecord.h"

namespace viewfields {

// The preferences' default video levels: white 255, black 0, black at 0 IRE.
template <class Record>
void SetDefaultLevels(Record& p)
{
    p.levelsWhite = 255;
    p.levelsBlack = 0;
    p.levelsBlackIre = 0;
}

// Floating windows unset and closed, chroma envelope and peak bars off.
template <class Record>
void ResetFloatingViews(Record& p)
{
    p.previewRect.left = p.wfmRect.left = p.vsRect.left = -1;
    p.previewFloating = p.wfmFloating = p.vsFloating = p.chromaDisplay = p.peakIndicators = 0;
}

// A new record as the dialog makes it (init over zeros), with the preferences' default levels.
template <class Record, void (*Init)(Record&)>
void MakeNew(uint8_t* bytes)
{
    Record p;
    std::memset(&p, 0, sizeof p);
    Init(p);
    SetDefaultLevels(p);
    std::memcpy(bytes, &p, sizeof p);
}

// Selector 0's road: 1 without a record; otherwise the record (upgraded unstamped when of another
// version) read into a full-size copy and given to render(Record&), then 0.
template <class Record, class Render>
int16_t RenderStored(const HostMemory& mem, MemHandle h, const StoredRecordForm& form, Render render)
{
    std::vector<uint8_t> bytes;
    if (!ReadRecordForRender(mem, h, form, bytes))
        return 1;
    Record p;
    std::memcpy(&p, bytes.data(), sizeof p);
    render(p);
    return 0;
}

}  // namespace viewfields
