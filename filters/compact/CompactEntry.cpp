/*
 * Dispatches a compact plug-in's selectors: a render reads the clip's stored record into a zeroed
 * local buffer and passes it to the filter's render hook with views of the clip's two maps, while
 * the dialog selector goes to RunSettingsDialog.
 */
#include "filters/compact/CompactEntry.h"

#include <vector>

#include "host/win32/PluginEntry.h"
#include "host/win32/PremInfo.h"

bool ReadClipRecord(const CompactFilter& filter, ClipHandle clip, uint8_t* record)
{
    HostClipRecord* rec = *clip;
    MemHandle h = rec->hParams;
    if (h == nullptr || *h == nullptr)
        return false;
    int32_t stored = GetMemHandleSize(h);
    if (stored < 0)
        stored = 0;
    // With a recordSize of 32, a 40-byte block is offered as 32 bytes and a 20-byte block as 20.
    filter.readStored(reinterpret_cast<const uint8_t*>(*h), stored < filter.recordSize ? stored : filter.recordSize,
                      record);
    return true;
}

int16_t CompactXFilter(const CompactFilter& filter, int16_t selector, ClipHandle clip)
{
    switch (selector) {
    case 0: {
        std::vector<uint8_t> record(size_t(filter.recordSize), 0);
        if (!ReadClipRecord(filter, clip, record.data()))
            return 1;
        HostClipRecord* rec = *clip;
        filter.renderHook(record.data(), ViewOf(rec->pmSource), ViewOf(rec->pmDest), false);
        return 0;
    }
    case 1:
        return RunSettingsDialog(clip);
    default:
        return 0;
    }
}
