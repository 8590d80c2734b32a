/*
 * Runs the colour dialog through a replaceable handler and converts between 16-bit channels and
 * the dialog's 8-bit ones. The handler is a single module-wide pointer that is never null, so it
 * is called without a test.
 */
#include "host/win32/ColorChooser.h"

#include "host/win32/PluginEntry.h"

namespace {
BOOL SystemColorDialog(CHOOSECOLORA* request) { return ChooseColorA(request); }

ColorDialogHandler gColorDialogHandler = SystemColorDialog;
}  // namespace

void ChooseColor16(const Color16* initial, Color16* out, HWND owner)
{
    COLORREF custom[16] = {};
    const COLORREF start = RGB(initial->red >> 8, initial->green >> 8, initial->blue >> 8);
    CHOOSECOLORA request = {};
    // Nine four-byte fields make 36, which holds only with 32-bit pointers; a 64-bit build stops
    // here.
    static_assert(sizeof request == 36, "the colour dialog's structure");
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.hInstance = reinterpret_cast<HWND>(ghInstance);
    request.rgbResult = start;
    request.lpCustColors = custom;
    request.Flags = CC_RGBINIT | CC_FULLOPEN;
    // Cancel leaves rgbResult at the initial colour; the answer needs no further test.
    if (!gColorDialogHandler(&request))
        request.rgbResult = start;
    // The chosen byte becomes the high byte and the low byte is zero: 0xFF gives 0xFF00, not
    // 0xFFFF.
    out->red = uint16_t(GetRValue(request.rgbResult) << 8);
    out->green = uint16_t(GetGValue(request.rgbResult) << 8);
    out->blue = uint16_t(GetBValue(request.rgbResult) << 8);
}

ColorDialogHandler SetColorDialogHandler(ColorDialogHandler handler)
{
    const ColorDialogHandler previous = gColorDialogHandler;
    gColorDialogHandler = handler != nullptr ? handler : SystemColorDialog;
    return previous;
}
