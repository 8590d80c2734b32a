/*
 * Writes a statistics block into a dialog as sixteen numbers, a colour swatch and an optional
 * gamut mark. ShowSampleStatistics finds the open form's control ids and record, then passes them
 * to ShowStatistics, which sets the texts and paints the rest straight onto the dialog's DC. That
 * painting is not retained, so it must be repeated after the dialog repaints.
 */
#include "scopes/win32/Readouts.h"

#include "host/win32/PluginEntry.h"
#include "ui/NumberText.h"
#include "ui/win32/ControlHelpers.h"
#include "ui/win32/FontsBitmaps.h"
#include "ui/win32/FullDialog.h"

namespace {

void SetNumber(HWND dialog, int32_t id, int32_t value)
{
    char text[256];
    FormatFixed(value, 0, "", text);
    SetDlgItemTextA(dialog, id, text);
}

}  // namespace

void ShowStatistics(HWND dialog, const SampleStatistics& s, const ReadoutIds& ids)
{
    // Colour slots keep red, green and blue in bytes 1-3.
    const uint8_t* const colours[4] = {s.maxColor, s.avgColor, s.minColor, s.sampleResult};
    const int8_t ires[4] = {s.maxIre, s.avgIre, s.minIre, s.sampleIre};
    for (int32_t row = 0; row < 4; ++row) {
        // Control ids run consecutively, four to a row: with firstText 45, the Min row (2) starts
        // at 53 and its IRE text is 56.
        const int32_t first = ids.firstText + 4 * row;
        for (int32_t channel = 0; channel < 3; ++channel)
            SetNumber(dialog, first + channel, colours[row][1 + channel]);
        SetNumber(dialog, first + 3, ires[row]);
    }

    HDC dc = GetDC(dialog);
    RECT swatch;
    GetItemClientRect(dialog, ids.swatch, &swatch);
    InflateRect(&swatch, -2, -2);
    // The filled area includes the inset rectangle's right and bottom edges.
    swatch.right += 1;
    // A swatch spanning 0 to 20 is inset to 2..18, then extended to 19; FillRect excludes that
    // edge, so columns 2 to 18 are painted.
    swatch.bottom += 1;
    HBRUSH fill = CreateSolidBrush(RGB(s.sampleResult[1], s.sampleResult[2], s.sampleResult[3]));
    FillRect(dc, &swatch, fill);
    DeleteObject(fill);

    // A dialog without the out-of-gamut mark (skin detail) has nothing more to show.
    if (ids.mark == 0) {
        ReleaseDC(dialog, dc);
        return;
    }
    RECT mark;
    GetItemClientRect(dialog, ids.mark, &mark);
    if (s.sampleOutOfGamut) {
        HBITMAP warning = LoadBitmapA(ghInstance, MAKEINTRESOURCEA(400));
        if (warning != nullptr) {
            DrawTransparentBitmap(dc, warning, mark.left, mark.top, RGB(0xC0, 0xC0, 0xC0));
            DeleteObject(warning);
        }
    } else {
        // Erases a mark left by an earlier sample; the system owns this brush, so it is not
        // deleted.
        FillRect(dc, &mark, GetSysColorBrush(COLOR_BTNFACE));
    }
    ReleaseDC(dialog, dc);
}

void ShowSampleStatistics(HWND dialog, uint8_t* block, uint8_t)
{
    if (gFullForm == nullptr || block == nullptr || gFullForm->ids.readoutFirstText == 0)
        return;
    const FullRecordView rec = gFullForm->bind(block);
    const ReadoutIds ids = {gFullForm->ids.readoutFirstText, gFullForm->ids.readoutSwatch, gFullForm->ids.readoutMark};
    ShowStatistics(dialog, *rec.stats, ids);
}
