// The settings dialog's pixel worlds and the refresh of their pixel map handles. The host
// re-issues every world's PixMap handle whenever a world is made, so the dialog fetches them again
// before it draws into them and after every re-creation of a world.
#pragma once

#include <cstdint>

#include "host/HostWorlds.h"

// World ids of the open dialog (0 = none): the source and filtered frames, and the waveform
// monitor and vectorscope of the dialogs with scopes.
struct DialogWorlds {
    int16_t pwSrc = 0;
    int16_t pwDst = 0;
    int16_t pwWFM = 0;
    int16_t pwVS = 0;
};

extern DialogWorlds gDialogWorlds;

// The plug-in's refresh of its own worlds' handles (null when it has none).
extern void (*gRefreshFilterWorlds)(const HostWorlds& worlds);

// Fetches the PixMap handle of each of gDialogWorlds' worlds whose id is not 0 into the open
// dialog's frame (pwSrc -> pmSrc, pwDst -> pmDst, pwWFM -> pmWfm, pwVS -> pmVs), then runs
// gRefreshFilterWorlds. Does nothing while no dialog is open.
void RefreshPixelWorldAddresses(const HostWorlds& worlds);
