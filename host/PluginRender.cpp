/*
 * Routes a host render or release to the plug-in's hooks. A full hook takes precedence and gets
 * the parameter handle itself; otherwise the stored record is read into a buffer that lives only
 * for the call, and hostRender, when set, replaces renderHook.
 */
#include "host/PluginDefinition.h"

#include <vector>

bool ReadStoredRecord(const CompactRender& render, const HostMemory& mem, MemHandle hParams, uint8_t* record)
{
    if (hParams == nullptr || *hParams == nullptr)
        return false;
    int32_t stored = mem.getHandleSize(hParams);
    if (stored < 0)
        stored = 0;
    // Passing the smaller size keeps the count within both the stored block and the caller's
    // buffer.
    render.readStored(reinterpret_cast<const uint8_t*>(*hParams),
                      stored < render.recordSize ? stored : render.recordSize, record);
    return true;
}

int16_t RenderSelector(const PluginRender& render, const HostCall& call)
{
    const ClipView& clip = call.clip;
    if (render.full != nullptr)
        return render.full(call.memory, clip.hParams, ViewOf(clip.pmSource), ViewOf(clip.pmDest));
    const CompactRender& compact = render.compact;
    // Zeroed because readStored expects it and may be given fewer bytes than recordSize.
    std::vector<uint8_t> record(size_t(compact.recordSize), 0);
    if (!ReadStoredRecord(compact, call.memory, clip.hParams, record.data()))
        return 1;
    if (compact.hostRender != nullptr)
        compact.hostRender(call, record.data(), ViewOf(clip.pmSource), ViewOf(clip.pmDest));
    else
        compact.renderHook(record.data(), ViewOf(clip.pmSource), ViewOf(clip.pmDest), false);
    return 0;
}

int16_t ReleaseSelector(const PluginRender& render, const HostCall& call)
{
    if (render.full == nullptr && render.compact.release != nullptr)
        render.compact.release(call);
    return 0;
}
