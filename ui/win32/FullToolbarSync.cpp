// The full dialog's tool strips brought in step with its state.
#include "ui/win32/FullDialog.h"
#include "ui/win32/Toolbars.h"

// State flows one way, from the fields and the record to the buttons, so call this after changing
// either. Without an open dialog it does nothing.
void SyncToolbarButtons()
{
    if (gFullDialog == nullptr)
        return;
    const FullDialogFields& f = *gFullDialog;
    const FullCommandIds& ids = gFullForm->ids;
    const FullRecordView rec = DialogRecord();
    HWND dialog = reinterpret_cast<HWND>(f.frame.hwndDialog);
    const MonitorState& m = f.monitor;
    SyncMonitorToolButtons(dialog, m, f.previewFloats != 0, ids.splitTool);
    CheckToolButton(dialog, 200, ids.sampleTool, m.sampleTool);
    // The floating switches come from the fields, since the record's copies are out of date until
    // OK.
    CheckToolButton(dialog, 201, ids.floatWfm, f.wfmFloats);
    CheckToolButton(dialog, 201, ids.chromaDisplay, *rec.chromaDisplay);
    CheckToolButton(dialog, 201, ids.peakIndicators, *rec.peakIndicators);
    CheckToolButton(dialog, 202, ids.floatVs, f.vsFloats);
    // Null in a dialog without masks, which has no such button.
    if (rec.zebraEnable != nullptr)
        CheckToolButton(dialog, 200, ids.zebraDisplay, *rec.zebraEnable);
    if (rec.gamutWarnEnable != nullptr)
        CheckToolButton(dialog, 200, ids.gamutDisplay, *rec.gamutWarnEnable);
}
