// The video adjustment settings dialog: the filter's hooks for the full dialog flow (channel
// tabs with six sliders, saturation, the hue knob, typed values, the curve graph, the settings
// files) and AdjustSettingsDialogProc.
#include "filters/adjust/win32/AdjustDialog.h"

#include <commctrl.h>

#include <cstring>

#include "filters/adjust/AdjustDialogIds.h"
#include "filters/adjust/AdjustEngine.h"
#include "filters/adjust/AdjustParams.h"
#include "filters/adjust/AdjustRender.h"
#include "filters/adjust/CurveTables.h"
#include "filters/adjust/win32/CurveGraph.h"
#include "filters/adjust/win32/SettingsFileDialogs.h"
#include "host/win32/PluginEntry.h"
#include "host/win32/PremInfo.h"
#include "scopes/win32/Readouts.h"
#include "ui/KnobText.h"
#include "ui/NumberText.h"
#include "ui/win32/ControlHelpers.h"
#include "ui/win32/EntryDialogs.h"
#include "ui/win32/FullDialog.h"
#include "ui/win32/Toolbars.h"

namespace {

using adjust::AdjustParams;
using adjust::ChannelAdjust;

// The filter's own fields of the dialog's block.
struct AdjustDialogFields {
    int32_t tabIndex;       // 0 RGB, 1 Red, 2 Green, 3 Blue, 4 Luma, 5 Chroma
    PixMapHandle pmCurve;   // pixel map of pwCurve
    ColorRamp curveRamp;    // the curve pen's coverage ramp
};

// World that holds the drawn curve, 0 when there is none. It lives outside the dialog's block, so
// InitDialogHook must reset it and CloseHook must dispose of it.
int16_t pwCurve = 0;

constexpr int32_t kTabs = 73;
constexpr int32_t kKnob = 70;
constexpr int32_t kHueText = 71;
constexpr int32_t kSaturation = 29;
constexpr int32_t kCurveGraph = 36;
constexpr int32_t kCurveCheck = 64;
constexpr int32_t kSaveSettings = IDC_ADJ_SAVE;
constexpr int32_t kLoadSettings = IDC_ADJ_LOAD;

// The dialog's block is used in place as the record, so edits made through this reference need no
// copying back.
AdjustParams& Record() { return *reinterpret_cast<AdjustParams*>(gDialogState); }
// The extra area is requested by size in kAdjustDialog, so a field added to the struct gets its
// room from there.
AdjustDialogFields& Fields() { return *static_cast<AdjustDialogFields*>(DialogExtra()); }

// One slider row: its value in the channel, decimals, slider and typed ranges.
struct SliderRow {
    // A member pointer rather than an address, so one row serves whichever channel the selected
    // tab shows.
    int32_t ChannelAdjust::*value;
    int32_t decimals;
    int32_t sliderMin, sliderMax;
    int32_t typedMin, typedMax;
};
// Typed ranges are wider than the slider's for pedestal and gain. The minimum of 1 for gamma and
// 100 for black stretch matters to BuildChannelCurve, which divides by both: gamma 200 gives the
// exponent 0.5, and 0 would have none.
const SliderRow kRows[6] = {
    {&ChannelAdjust::pedestal, 0, -50, 50, -100, 100},
    {&ChannelAdjust::blackStretch, 2, 100, 400, 100, 400},
    {&ChannelAdjust::gamma, 2, 1, 500, 1, 500},
    {&ChannelAdjust::gain, 2, 0, 200, 0, 500},
    {&ChannelAdjust::kneeLevel, 0, 70, 100, 70, 100},
    {&ChannelAdjust::kneeSlope, 2, 0, 150, 0, 150},
};
// Row r: label 10 + 3r, slider 11 + 3r, value text 12 + 3r.
int32_t SliderId(int32_t row) { return 11 + 3 * row; }
constexpr int32_t kSaturationDecimals = 2;
constexpr int32_t kSaturationSliderMin = 0, kSaturationSliderMax = 300;
constexpr int32_t kSaturationTypedMin = 0, kSaturationTypedMax = 800;

const char* const kTabNames[6] = {"RGB", "Red", "Green", "Blue", "Luma", "Chroma"};

// Maps the selected tab to its channel; an index outside 0..5 falls back to RGB. The array order
// must match kTabNames and the tab numbers that DrawCurvePlot takes.
ChannelAdjust& CurrentChannelParams()
{
    AdjustParams& p = Record();
    ChannelAdjust* const channels[6] = {&p.rgb, &p.red, &p.green, &p.blue, &p.luma, &p.chroma};
    int32_t tab = Fields().tabIndex;
    if (tab < 0 || tab > 5)
        tab = 0;
    return *channels[tab];
}

// The tables are built before the graph, which is drawn from the record they are stored in. No
// snapshot is taken here; callers that want the values counted as built call SnapshotAdjustParams
// afterwards.
void BuildTablesWithGraph(HWND dialog)
{
    AdjustParams& p = Record();
    AdjustDialogFields& f = Fields();
    adjust::BuildCurveTables(p, p.view.levelsWhite, p.view.levelsBlack, p.view.levelsBlackIre);
    f.pmCurve = BuildCurveGraph(dialog, kCurveGraph, pwCurve, p, f.tabIndex, p.curveEnable != 0, f.curveRamp);
}

void InitParamsHook(uint8_t* record) { adjust::InitParams(*reinterpret_cast<AdjustParams*>(record)); }
void SetDefaultsHook(uint8_t* record) { adjust::SetDefaults(*reinterpret_cast<AdjustParams*>(record)); }

// TBM_SETRANGE carries both ends of a range in 16 bits each, so the slider limits in kRows must
// fit a signed 16-bit number.
void InitControls(HWND dialog)
{
    for (int32_t row = 0; row < 6; ++row)
        SendDlgItemMessageA(dialog, SliderId(row), TBM_SETRANGE, TRUE,
                            MAKELPARAM(kRows[row].sliderMin, kRows[row].sliderMax));
    SendDlgItemMessageA(dialog, kSaturation, TBM_SETRANGE, TRUE,
                        MAKELPARAM(kSaturationSliderMin, kSaturationSliderMax));
}

// The row sliders show the channel of the current tab, so tabIndex must be set before this is
// called.
void SetControls(uint8_t* block, HWND dialog)
{
    const AdjustParams& p = *reinterpret_cast<AdjustParams*>(block);
    const ChannelAdjust& c = CurrentChannelParams();
    for (int32_t row = 0; row < 6; ++row)
        SetControlPos(dialog, SliderId(row), c.*kRows[row].value);
    SetTrackbarPos(dialog, kKnob, p.hue);
    SetControlPos(dialog, kSaturation, p.saturation);
    SetItemCheck(dialog, 62, p.wfmEnable);
    SetItemCheck(dialog, 63, p.vsEnable);
    SetItemCheck(dialog, kCurveCheck, p.curveEnable);
    SetItemCheck(dialog, 33, p.sampleEnable);
}

void CreateToolbarsHook(HWND dialog)
{
    static const ToolButton kStrip[7] = {
        {0, 72, false, true}, {1, 61, false, true}, {2, 7, true, true}, {3, 8, false, true},
        {4, 6, false, false}, {5, 31, false, false}, {6, 67, false, false},
    };
    CreateToolsToolbar(dialog, 7, kStrip, 203);
    static const int32_t kWaveform[3] = {77, 79, 81};
    CreateWaveformToolbar(dialog, 34, kWaveform);
    CreateVectorscopeToolbar(dialog, 35, 78);
}

void ShowValues(HWND dialog, uint8_t* block, uint8_t previewFloats)
{
    const AdjustParams& p = *reinterpret_cast<AdjustParams*>(block);
    const ChannelAdjust& c = CurrentChannelParams();
    for (int32_t row = 0; row < 6; ++row)
        SetItemFixedText(c.*kRows[row].value, kRows[row].decimals, "", SliderId(row), dialog);
    char text[256];
    FormatKnobAngleText(p.hue, text);
    SetDlgItemTextA(dialog, kHueText, text);
    SetItemFixedText(p.saturation, kSaturationDecimals, "", kSaturation, dialog);
    ShowSampleStatistics(dialog, block, previewFloats);
}

// Prepares the curve world, the tabs, the knob and the colour ramp before the first build of
// tables and graph, because that build uses the world and the ramp. The values are shown last.
void InitDialogHook(HWND dialog, uint8_t* cancel)
{
    AdjustDialogFields& f = Fields();
    RECT graph, monitor;
    GetItemClientRect(dialog, kCurveGraph, &graph);
    GetItemClientRect(dialog, 3, &monitor);
    // The graph keeps its left edge and takes the top of control 3. Its 164 x 140 less 2 on each
    // side is the 160 x 136 of the world below, where the 128-wide plot starts at x 16 with its
    // base at y 132.
    SetWindowPos(GetDlgItem(dialog, kCurveGraph), nullptr, graph.left, monitor.top, 164, 140,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    pwCurve = 0;
    const RECT curve = {0, 0, 160, 136};
    // When the world cannot be made, the handle goes back to 0, which CloseHook and
    // RefreshFilterWorlds take as nothing to do, and the pixel map becomes null.
    if (NewPWorld(&pwCurve, &curve) != 0)
        pwCurve = 0;
    f.pmCurve = pwCurve != 0 ? GetPWorldPixMap(pwCurve) : nullptr;
    for (int32_t i = 0; i < 6; ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
        item.pszText = const_cast<char*>(kTabNames[i]);
        item.iImage = -1;
        item.lParam = i;
        SendDlgItemMessageA(dialog, kTabs, TCM_INSERTITEMA, WPARAM(i), LPARAM(&item));
    }
    RECT knob;
    GetItemClientRect(dialog, kKnob, &knob);
    SetWindowPos(GetDlgItem(dialog, kKnob), nullptr, knob.left, knob.top, 31, 31, SWP_NOZORDER | SWP_NOACTIVATE);
    static const Color16 kCurvePen = {0, 65535, 32663};
    // BuildColorRamp is given no colour, so the pen colour has to be set before it.
    SetPenColor(&kCurvePen);
    BuildColorRamp(&f.curveRamp);
    BuildTablesWithGraph(dialog);
    // Taken after the build, so that the snapshot stands for the values the tables were made from.
    // RenderClip relies on the same pairing to decide whether to rebuild.
    adjust::SnapshotAdjustParams(Record());
    ShowValues(dialog, gDialogState, gFullDialog->previewFloats);
}

void PaintHook(HWND dialog) { ShowCurveGraph(Fields().pmCurve, dialog, kCurveGraph, Record().curveEnable); }

void CloseHook(HWND dialog)
{
    // The graph's world goes with the dialog.
    if (pwCurve != 0)
        DisposePWorld(pwCurve);
    // Clearing the handle keeps a second close from disposing of the world again, and a later
    // refresh from asking for its pixel map.
    pwCurve = 0;
}

void ChangeHook(HWND dialog)
{
    BuildTablesWithGraph(dialog);
    adjust::SnapshotAdjustParams(Record());
}

// The analysis's view of a mask buffer: the block and the bytes it was made with.
adjust::MaskBuffer MaskOf(BitmapBuffer* buffer)
{
    // A null buffer gives a default MaskBuffer, so the caller can pass masks that were not
    // allocated.
    adjust::MaskBuffer m;
    if (buffer == nullptr)
        return m;
    m.buffer = buffer;
    // The size is the structure itself plus the row bytes times the height, as worked out from the
    // bitmap's own header.
    m.bytes = int32_t(sizeof(BitmapBuffer)) +
              BitmapRowBytes(buffer->header.bitCount, buffer->header.width) * buffer->header.height;
    return m;
}

// The adjustment dialog's typed entry of a slider value: the row's label (control id - 2) labels
// the entry dialog, Cancel keeps the value, and the slider (id - 1) moves to the answer; the caller
// reports the change.
void EditSliderValue(HWND dialog, int32_t textId, int32_t* value, int32_t minimum, int32_t maximum, int32_t decimals)
{
    char label[256] = "";
    GetDlgItemTextA(dialog, textId - 2, label, 255);
    *value = RunNumberEntryDialog(label, *value, minimum, maximum, decimals);
    // A trackbar limits the position to its range, while the record keeps the typed number: gain
    // 500 stays 500 with the thumb at 200.
    SendDlgItemMessageA(dialog, textId - 1, TBM_SETPOS, TRUE, LPARAM(*value));
}

// Handles clicks and edits by control id. Branches that alter an adjustment value set *changed and
// clear dstValid together; saving and the curve check box do neither.
void OnCommand(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, uint8_t* changed)
{
    const int32_t id = LOWORD(wParam);
    const int32_t code = HIWORD(wParam);
    AdjustParams& p = Record();
    // The value texts are notifying statics: they act on a click only.
    if (id >= 12 && id <= 27 && (id - 12) % 3 == 0) {
        if (code != STN_CLICKED)
            return;
        // Value texts have the ids 12, 15, 18 and so on up to 27, so id 18 gives row 2, gamma,
        // with its label at 16 and its slider at 17.
        const SliderRow& row = kRows[(id - 12) / 3];
        EditSliderValue(dialog, id, &(CurrentChannelParams().*row.value), row.typedMin, row.typedMax, row.decimals);
        *changed = 1;
        gFullDialog->frame.dstValid = 0;
    } else if (id == 30) {
        if (code != STN_CLICKED)
            return;
        // Saturation belongs to the record rather than to a channel, so its text at 30 has a
        // branch of its own although the ids continue the row spacing.
        EditSliderValue(dialog, id, &p.saturation, kSaturationTypedMin, kSaturationTypedMax, kSaturationDecimals);
        *changed = 1;
        gFullDialog->frame.dstValid = 0;
    } else if (id == kHueText) {
        if (code != STN_CLICKED)
            return;
        EnterKnobAngle(kHueText, &p.hue, 1);
        *changed = 1;
        gFullDialog->frame.dstValid = 0;
    } else if (id == kKnob) {
        // The knob sends its new hue in lParam, so there is no notification code to test and no
        // text to parse.
        p.hue = int32_t(lParam);
        *changed = 1;
        gFullDialog->frame.dstValid = 0;
    } else if (id == kCurveCheck) {
        if (code != BN_CLICKED)
            return;
        // Stored before the rebuild, because BuildTablesWithGraph passes the flag on to the graph.
        p.curveEnable = IsDlgButtonChecked(dialog, kCurveCheck) == BST_CHECKED;
        BuildTablesWithGraph(dialog);
        adjust::SnapshotAdjustParams(p);
    } else if (id == kSaveSettings) {
        if (code == BN_CLICKED)
            SaveSettingsFile(gDialogState);
    } else if (id == kLoadSettings) {
        // Only a successful load goes on; a refused or cancelled one leaves the controls alone.
        // The controls must be set again because the load writes straight into the record.
        if (code == BN_CLICKED && LoadSettingsFile(gDialogState)) {
            SetControls(gDialogState, dialog);
            *changed = 1;
            gFullDialog->frame.dstValid = 0;
        }
    }
}

void OnSlider(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, uint8_t* changed)
{
    // Scroll messages carry the trackbar's window in lParam, and its id tells which value moves.
    // The row ids are 11 to 26 in steps of 3 and saturation is 29, so at most one of the tests
    // below matches.
    const int32_t id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
    for (int32_t row = 0; row < 6; ++row)
        if (id == SliderId(row))
            ReadTrackbarScroll(dialog, id, &(CurrentChannelParams().*kRows[row].value), uint32_t(wParam), changed);
    if (id == kSaturation)
        ReadTrackbarScroll(dialog, id, &Record().saturation, uint32_t(wParam), changed);
    // Runs on each scroll message, so the graph follows the thumb while it is dragged. Unlike
    // ChangeHook, this takes no snapshot.
    BuildTablesWithGraph(dialog);
}

void OnNotify(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, uint8_t* changed)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    // Other controls and other tab notifications are ignored. Both codes are cast to int so that
    // the comparison does not depend on their signedness.
    if (header == nullptr || header->idFrom != UINT_PTR(kTabs) || int(header->code) != int(TCN_SELCHANGE))
        return;
    int32_t tab = int32_t(SendDlgItemMessageA(dialog, kTabs, TCM_GETCURSEL, 0, 0));
    if (tab < 0 || tab > 5)
        return;
    // Must come before SetControls and ShowValues, which find their channel through this index.
    Fields().tabIndex = tab;
    char label[256];
    for (int32_t row = 0; row < 6; ++row) {
        // Each tab has six consecutive label strings starting at 100, so tab 3 (Blue) and row 3
        // (gain) load string 121.
        LoadStringA(ghInstance, UINT(100 + 6 * tab + row), label, int(sizeof label));
        SetDlgItemTextA(dialog, 10 + 3 * row, label);
    }
    SetControls(gDialogState, dialog);
    ShowValues(dialog, gDialogState, gFullDialog->previewFloats);
    *changed = 1;
}

// Renders a block either plainly or with the dialog's analysis. The analysis structure only points
// at masks, flags and statistics owned elsewhere and lives just for this call.
void RenderHookBlock(uint8_t* block, PixMapHandle source, PixMapHandle destination, bool preview)
{
    AdjustParams& p = *reinterpret_cast<AdjustParams*>(block);
    if (!preview) {
        adjust::RenderHook(p, ViewOf(source), ViewOf(destination), nullptr);
        return;
    }
    FullDialogFields& f = *gFullDialog;
    const Preferences& prefs = *DialogPreferences();
    adjust::AdjustAnalysis a;
    a.zebraEnable = p.zebraEnable != 0;
    a.zebraDst = MaskOf(f.zebraMaskDst);
    a.zebraSrc = MaskOf(f.zebraMaskSrc);
    a.zebraFound = &f.zebraMaskValid;
    a.zebraType = prefs.zebraType;
    a.zebraLevel = prefs.zebraLevel;
    a.gamutEnable = p.gamutWarnEnable != 0;
    a.gamutDst = MaskOf(f.gamutMaskDst);
    a.gamutSrc = MaskOf(f.gamutMaskSrc);
    a.gamutFound = &f.gamutMaskValid;
    a.gamutLevel = prefs.gamutLevel;
    // RenderHook takes the record as const, so this pointer is the way the statistics get back
    // into it.
    a.stats = &p.stats;
    // The found flags are cleared before the render, which receives their addresses; otherwise a
    // mark from an earlier frame would still stand when this one finds nothing.
    f.zebraMaskValid = 0;
    f.gamutMaskValid = 0;
    adjust::RenderHook(p, ViewOf(source), ViewOf(destination), &a);
}

void ProcessSampleHook(SampleStatistics* stats, uint8_t* block, int32_t white, int32_t black, int32_t blackIre)
{
    adjust::ProcessSample(*stats, *reinterpret_cast<AdjustParams*>(block), DialogPreferences()->gamutLevel, white,
                          black, blackIre);
}

void RefreshFilterWorlds(const HostWorlds& worlds)
{
    // The stored pixel map is fetched again from the world handle, which stays the lasting
    // reference; without a world there is nothing to refresh.
    if (pwCurve != 0)
        Fields().pmCurve = worlds.getWorldPixMap(pwCurve);
}

FullRecordView Bind(uint8_t* record) { return BindFullRecordWithMasks(*reinterpret_cast<AdjustParams*>(record)); }

// The initialisers go by position. Several hooks share a signature, such as PaintHook, CloseHook
// and ChangeHook, or OnCommand, OnSlider and OnNotify, so swapping two of them would still compile
// and run the wrong one.
const FullDialogForm kAdjustDialog = {
    int32_t(sizeof(AdjustParams)),
    adjust::kParamsVersion,
    "TW Adjust Preview",
    true,
    false,
    int32_t(sizeof(AdjustDialogFields)),
    {72, 61, 31, 67, 33, 62, 63, 65, 66, 77, 78, 79, 81, 34, 35, 45, 32, 68},
    Bind,
    {adjust::UpgradeParams, InitParamsHook, SetDefaultsHook, InitControls, SetControls, CreateToolbarsHook, InitDialogHook,
     PaintHook, ShowValues, CloseHook, ChangeHook, OnCommand, OnSlider, OnNotify, RenderHookBlock, ProcessSampleHook,
     RefreshFilterWorlds},
};

}  // namespace

INT_PTR CALLBACK AdjustSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return FullDialogProc(kAdjustDialog, dialog, message, wParam, lParam);
}
