#include "scopes/win32/Scopes.h"

#include <initializer_list>

#include "host/win32/PremInfo.h"
#include "ui/PixelWorlds.h"
#include "ui/win32/ControlHelpers.h"
#include "ui/win32/FullDialog.h"

HWND ghwndWfm = nullptr;
HWND ghwndVs = nullptr;

namespace {

// Draws a scope world scaled into its docked static, inside the static's 2-pixel border.
void ShowDocked(PixMapHandle world, int32_t staticId)
{
    if (gFullDialog == nullptr || world == nullptr || *world == nullptr || staticId == 0)
        return;
    HWND dialog = reinterpret_cast<HWND>(gFullDialog->frame.hwndDialog);
    RECT r;
    GetItemClientRect(dialog, staticId, &r);
    InflateRect(&r, -2, -2);
    const Rect32& b = (*world)->bounds;
    const RECT source = {0, 0, b.right - b.left, b.bottom - b.top};
    HDC dc = GetDC(dialog);
    DrawPixMap(world, dc, &source, &r);
    ReleaseDC(dialog, dc);
}

}  // namespace

// The scopes' pictures come with the scopes; until then each docked scope shows its world as it
// was made.
void UpdateWaveform(uint8_t*, PixMapHandle, uint8_t)
{
    if (gFullDialog == nullptr || gFullDialog->wfmFloats)
        return;
    RefreshPixelWorldAddresses(HostWorldServices());
    ShowDocked(gFullDialog->frame.pmWfm, gFullSpec->ids.wfmStatic);
}

void UpdateVectorscope(uint8_t*, PixMapHandle, uint8_t)
{
    if (gFullDialog == nullptr || gFullDialog->vsFloats)
        return;
    RefreshPixelWorldAddresses(HostWorldServices());
    ShowDocked(gFullDialog->frame.pmVs, gFullSpec->ids.vsStatic);
}

int32_t SetWaveformFloating(int32_t, int32_t)
{
    // Floating scopes come with the scopes: the waveform stays docked.
    if (gFullDialog != nullptr)
        gFullDialog->wfmFloats = 0;
    return 0;
}

int32_t SetVectorscopeFloating(int32_t, int32_t)
{
    if (gFullDialog != nullptr)
        gFullDialog->vsFloats = 0;
    return 0;
}

void ResetHeldPeaks() {}

void LayoutDockedScopes(HWND dialog, int32_t wfmStatic, int32_t vsStatic)
{
    for (int32_t id : {wfmStatic, vsStatic}) {
        RECT r;
        GetItemClientRect(dialog, id, &r);
        SetWindowPos(GetDlgItem(dialog, id), nullptr, r.left, r.top, 164, 124, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CloseFloatingWindows()
{
    for (HWND* w : {&ghwndWfm, &ghwndVs}) {
        if (*w != nullptr)
            DestroyWindow(*w);
        *w = nullptr;
    }
}
