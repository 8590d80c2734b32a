#include "host/win32/PluginEntry.h"

#include "host/win32/PremInfo.h"

HINSTANCE ghInstance = nullptr;
DLGPROC gSettingsDialogProc = nullptr;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        ghInstance = instance;
        PluginAttach();
        break;
    case DLL_PROCESS_DETACH:
        PluginDetach();
        break;
    default:
        break;
    }
    return TRUE;
}

int16_t RunSettingsDialog(ClipHandle clip)
{
    HWND owner = GetLastActivePopup(GetHostMainWindow());
    if (gSettingsDialogProc == nullptr)
        return 1;
    INT_PTR result = DialogBoxParamA(ghInstance, MAKEINTRESOURCEA(100), owner, gSettingsDialogProc,
                                     reinterpret_cast<LPARAM>(clip));
    return result == IDOK ? 0 : 1;
}

void GetProjectFrameRect(ClipHandle clip, RECT* out)
{
    SetRect(out, 0, 0, 160, 120);
    if (clip == nullptr || *clip == nullptr)
        return;
    HostClipRecord* rec = *clip;
    if (rec->hostVersion < 6 || rec->v5.services == nullptr ||
        rec->v5.services->projectSettingCell == nullptr || *rec->v5.services->projectSettingCell == nullptr)
        return;
    GetProjectSettingProc get = *rec->v5.services->projectSettingCell;
    const int32_t w = get(1);
    const int32_t h = get(2);
    if (w > 0 && h > 0) {
        out->right = w;
        out->bottom = h;
    }
}

const HostMemory& HostMemoryServices()
{
    static const HostMemory services = {
        [](int32_t n) { return NewMemHandle(n); },
        [](int32_t n) { return NewMemHandleClear(n); },
        [](MemHandle h) { return GetMemHandleSize(h); },
        [](MemHandle h, int32_t n) { SetMemHandleSize(h, n); },
        [](MemHandle h) { LockMemHandle(h); },
        [](MemHandle h) { UnlockMemHandle(h); },
        [](MemHandle h) { DisposeMemHandle(h); },
    };
    return services;
}

int16_t HandleXFilter(RenderClipProc render, int16_t selector, ClipHandle clip)
{
    switch (selector) {
    case 0: {
        HostClipRecord* rec = *clip;
        return render(HostMemoryServices(), rec->hParams, ViewOf(rec->pmSource), ViewOf(rec->pmDest));
    }
    case 1:
        return RunSettingsDialog(clip);
    default:
        return 0;
    }
}
