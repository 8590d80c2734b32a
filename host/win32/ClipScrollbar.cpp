/*
 * Carries a clip's range and position between the host's clip record and the dialog's scrollbar.
 * Setup reads the record into a ClipView, has ClipScrollSetupFor work out the numbers and sends
 * them to the control; the position query runs the other way, from the control back to host units.
 * Nothing is cached here, so the control itself holds the position between calls.
 */
#include "host/win32/ClipScrollbar.h"

#include "host/win32/PremInfo.h"

namespace {

// The context is the host procedure's own address, not a pointer to data; this plain function
// makes the stdcall call on its behalf.
int32_t CallClipMarker(const void* context, int32_t clipRef, int32_t selector, int32_t value)
{
    return reinterpret_cast<GetClipMarkerProc>(const_cast<void*>(context))(clipRef, selector, value);
}

// GetClipMarker of the host library the host has already loaded; the plug-in never loads it.
GetClipMarkerProc FindClipMarker()
{
    HMODULE module = GetModuleHandleA("PREMINFO.DLL");
    if (module == nullptr)
        return nullptr;
    return reinterpret_cast<GetClipMarkerProc>(reinterpret_cast<void*>(GetProcAddress(module, "GetClipMarker")));
}

}  // namespace

void SetupClipScrollbar(ClipHandle clip, HWND dialog, int32_t clipRef)
{
    const ClipView view = ReadClipView(clip);
    const GetClipMarkerProc marker = FindClipMarker();
    const ClipMarkerSource source = {CallClipMarker, reinterpret_cast<const void*>(marker)};
    // Without the library or its export a null source is passed, so the one wrapping a null
    // procedure is never handed on.
    const ClipScrollSetup s = ClipScrollSetupFor(view, clipRef, marker != nullptr ? &source : nullptr);

    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = s.minimum;
    info.nMax = s.maximum;
    info.nPage = 0;
    info.nPos = s.position;
    SendDlgItemMessageA(dialog, kClipScrollbarId, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
}

ClipScrollState ReadClipScrollbar(HWND dialog)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS | SIF_TRACKPOS;
    ClipScrollState state;
    // When the message returns zero, as for a dialog without this control, the state goes back as
    // constructed.
    if (!SendDlgItemMessageA(dialog, kClipScrollbarId, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info)))
        return state;
    state.position = info.nPos;
    state.trackPosition = info.nTrackPos;
    state.minimum = info.nMin;
    state.maximum = info.nMax;
    return state;
}

int32_t GetClipScrollPosition(ClipHandle clip, HWND dialog)
{
    return ClipScrollPositionToHost(ReadClipView(clip), ReadClipScrollbar(dialog).position);
}

int32_t GetClipFrameRate(ClipHandle clip) { return ClipFrameRate(ReadClipView(clip)); }
