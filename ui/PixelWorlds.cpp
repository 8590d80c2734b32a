/*
 * Re-reads the open dialog's pixel map handles from the host by world id, then lets the plug-in's
 * hook do the same.
 */
#include "ui/PixelWorlds.h"

#include "ui/DialogFrame.h"

DialogWorlds gDialogWorlds;
void (*gRefreshFilterWorlds)(const HostWorlds& worlds) = nullptr;

namespace {

void Refresh(const HostWorlds& worlds, int16_t id, PixMapHandle* pm)
{
    // An id of 0 leaves the old handle in place instead of clearing it.
    if (id != 0)
        *pm = worlds.getWorldPixMap(id);
}

}  // namespace

void RefreshPixelWorldAddresses(const HostWorlds& worlds)
{
    DialogFrame* frame = gDialogFrame;
    if (frame == nullptr)
        return;
    Refresh(worlds, gDialogWorlds.pwSrc, &frame->pmSrc);
    Refresh(worlds, gDialogWorlds.pwDst, &frame->pmDst);
    Refresh(worlds, gDialogWorlds.pwWFM, &frame->pmWfm);
    Refresh(worlds, gDialogWorlds.pwVS, &frame->pmVs);
    if (gRefreshFilterWorlds != nullptr)
        gRefreshFilterWorlds(worlds);
}
