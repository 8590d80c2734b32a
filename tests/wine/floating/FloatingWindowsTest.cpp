// The floating waveform monitor, vectorscope and preview of the real Fl-TWAdjust dialog in the
// stand-in host: floating, docking and resizing by messages with the client sizes and world sizes
// that follow (seen in the DrawPixMap calls the stand-in records), OK then reopening at the same
// client areas, a world the host cannot make, a window the system cannot create, the resize loop
// by posted mouse messages and ended by a capture loss, and the fade-in on the timer.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "filters/adjust/AdjustParams.h"
#include "standin/host/ClipHost.h"
#include "standin/preminfo/StandinControl.h"
#include "tests/wine/HostChecks.h"
#include "tests/wine/PluginPath.h"

namespace {

using adjust::AdjustParams;

// These two are the statics that show the docked scopes. The next line holds command ids: the
// three float toggles and the waveform's check box.
constexpr int kWaveformStatic = 34, kVectorscopeStatic = 35;
constexpr int kFloatPreview = 6, kFloatWaveform = 77, kFloatVectorscope = 78, kWaveformOn = 62;

const UINT kRun = WM_APP + 10;  // lParam: std::function<void()>*, run on the dialog's thread

// Window messages run on the thread that created the window. The helper is created by SetUp on the
// thread that later runs the dialog, so a function sent here by the driver thread runs there,
// whichever message loop is active at the time.
LRESULT CALLBACK HelperProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == kRun) {
        (*reinterpret_cast<std::function<void()>*>(lp))();
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

// The buffer starts zeroed, so a failed GetClassNameA compares as an empty name. The comparison
// ignores case, as window class names do.
bool ClassIs(HWND w, const char* name)
{
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    return lstrcmpiA(cls, name) == 0;
}

// Passed through EnumThreadWindows: exclude goes in, found comes out and stays null when nothing
// matches.
struct Search {
    HWND exclude;
    HWND found;
};

// "#32770" is the system's class for dialogs and message boxes. Returning FALSE stops the
// enumeration at the first visible match.
BOOL CALLBACK FindDialogProc(HWND w, LPARAM lp)
{
    Search* s = reinterpret_cast<Search*>(lp);
    if (w == s->exclude || !IsWindowVisible(w) || !ClassIs(w, "#32770"))
        return TRUE;
    s->found = w;
    return FALSE;
}

// Polls, because the dialog or message box may not be up yet when the driver looks. Returns null
// after the timeout. To find a message box shown over the dialog, pass the dialog as exclude,
// since both belong to the same thread and class.
HWND FindThreadDialog(DWORD thread, HWND exclude, DWORD timeoutMs = 10000)
{
    const DWORD start = GetTickCount();
    // The unsigned subtraction stays right when the tick count wraps round to zero.
    while (GetTickCount() - start < timeoutMs) {
        Search s = {exclude, nullptr};
        EnumThreadWindows(thread, FindDialogProc, reinterpret_cast<LPARAM>(&s));
        if (s.found != nullptr)
            return s.found;
        Sleep(20);
    }
    return nullptr;
}

// The client area in screen coordinates, the form in which the record's floating rectangles are
// compared with the windows.
Rect32 ClientOnScreen(HWND w)
{
    RECT c;
    GetClientRect(w, &c);
    POINT o = {0, 0};
    ClientToScreen(w, &o);
    return Rect32{o.x, o.y, o.x + c.right, o.y + c.bottom};
}

bool Same(const Rect32& a, const Rect32& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// For failure messages: {200, 150, 440, 330} reads as 200,150-440,330.
std::string Text(const Rect32& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The draws recorded since the last clear whose destination is `to`.
std::vector<StandinDrawCall> DrawsTo(const Rect32& to)
{
    std::vector<StandinDrawCall> found;
    for (const StandinDrawCall& d : StandinHeapInstance()->Draws())
        if (Same(d.destination, to))
            found.push_back(d);
    return found;
}

// Two threads share each test. The test's own thread calls the plug-in, which stays inside its
// modal dialog, while a driver thread runs the test's body. The body reaches the dialog's state
// through OnDialog, which carries each step over to the dialog's thread and waits, so the two do
// not work on it at the same time.
class FloatingWindows : public testing::Test {
protected:
    // Points at locals of Run, which stay alive because Run waits for the driver thread before it
    // returns.
    struct Context {
        FloatingWindows* self;
        const std::function<void(HWND)>* body;
        bool ok;
        DWORD thread;
    };
    // Finds the dialog, runs the body and then closes the dialog. If no dialog appears within the
    // timeout it ends with nothing to close.
    static DWORD WINAPI DriverThread(void* p)
    {
        Context& c = *static_cast<Context*>(p);
        HWND dialog = FindThreadDialog(c.thread, nullptr);
        if (dialog == nullptr)
            return 1;
        // Set before the body runs, because Command and DockedScopeRect use it.
        c.self->dialog_ = dialog;
        (*c.body)(dialog);
        // A failed ASSERT in the body returns from the body alone, so this line is still reached.
        // Without it the dialog would stay open and host_.Call would not return.
        c.self->OnDialog([&] { SendMessageA(dialog, WM_COMMAND, c.ok ? IDOK : IDCANCEL, 0); });
        return 0;
    }

    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(host_.Load(PluginFilePath("Fl-TWAdjust"), error)) << error;
        host_.SetProjectSize(160, 120);
        host_.SetFrames({MakeTestFrame(160, 120, 0)});
        WNDCLASSA wc = {};
        wc.lpfnWndProc = HelperProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "FloatingTestHelper";
        RegisterClassA(&wc);
        // Created on the thread that will run the dialog, which is what makes kRun messages arrive
        // there. It is never shown.
        helper_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                                  nullptr);
        // The record is handed over as raw bytes, so it is zeroed first, padding included, to make
        // those bytes the same on every run.
        std::memset(&record_, 0, sizeof record_);
        adjust::InitParams(record_);
        // Client areas in screen coordinates: the preview is 300 x 225, the waveform 320 x 240 and
        // the vectorscope 240 x 180. The tests' expected positions start from these corners.
        record_.view.previewRect = {300, 300, 600, 525};
        record_.view.wfmRect = {200, 150, 520, 390};
        record_.view.vsRect = {600, 150, 840, 330};
    }
    void TearDown() override
    {
        DestroyWindow(helper_);
        EXPECT_TRUE(CallsLeftNothing(host_));
    }

    // Opens the dialog with record_, runs `body` on a driver thread with the dialog, then closes
    // the dialog with OK (true) or Cancel. Returns xFilter(1)'s result.
    int16_t Run(const std::function<void(HWND dialog)>& body, bool ok)
    {
        EXPECT_TRUE(host_.SetParamBytes(Bytes()));
        // The driver looks for the dialog among this thread's windows, since the call below opens
        // it here.
        Context context = {this, &body, ok, GetCurrentThreadId()};
        HANDLE driver = CreateThread(nullptr, 0, DriverThread, &context, 0, nullptr);
        // Blocks until the dialog closes, so the driver has to be running already.
        const int16_t result = host_.Call(1);
        // The driver still uses context and body after the dialog has closed, so it must end
        // before they go out of scope.
        WaitForSingleObject(driver, INFINITE);
        CloseHandle(driver);
        return result;
    }

    // Runs fn on the dialog's thread and waits for it.
    void OnDialog(std::function<void()> fn)
    {
        DWORD_PTR answer = 0;
        // A result other than 0 means HelperProc has returned, so fn has finished and what it
        // wrote through its references can be read. The time limit turns a stuck dialog thread
        // into a test failure instead of a hang.
        EXPECT_NE(SendMessageTimeoutA(helper_, kRun, 0, reinterpret_cast<LPARAM>(&fn), SMTO_NORMAL, 20000, &answer),
                  0)
            << "the dialog's thread did not run the step";
    }
    // Returns after the dialog has handled the command, so its effects can be checked on the next
    // line. A command that opens a message box must be posted instead, because this would wait on
    // the box.
    void Command(int id)
    {
        OnDialog([&] { SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(id, 0), 0); });
    }
    // The draws of a repaint of window `w`, forced right away.
    std::vector<StandinDrawCall> RepaintDraws(HWND w, const Rect32& to)
    {
        std::vector<StandinDrawCall> found;
        // Clearing, repainting and reading happen in one step on the dialog's thread, so draws
        // from a timer tick or another paint do not mix in. RDW_UPDATENOW makes the paint happen
        // inside the call.
        OnDialog([&] {
            StandinHeapInstance()->ClearDraws();
            RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            found = DrawsTo(to);
        });
        return found;
    }
    // Where a docked scope is drawn, in the dialog's client coordinates: the static's window
    // rectangle less 2 pixels on each side.
    Rect32 DockedScopeRect(int id)
    {
        RECT r;
        GetWindowRect(GetDlgItem(dialog_, id), &r);
        // A RECT is mapped as its two corner points, hence the count of 2.
        MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&r), 2);
        return Rect32{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    }
    AdjustParams Stored()
    {
        AdjustParams p;
        const std::vector<uint8_t> b = host_.ParamBytes();
        // Copies no more than the stored bytes or the structure hold, whichever is less.
        std::memcpy(&p, b.data(), std::min(b.size(), sizeof p));
        return p;
    }
    std::vector<uint8_t> Bytes() const
    {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&record_);
        return std::vector<uint8_t>(p, p + sizeof record_);
    }

    ClipHost host_;
    HWND helper_ = nullptr;
    HWND dialog_ = nullptr;
    // The parameters the next Run starts from. A test reopens the dialog as it was left by
    // assigning Stored() to this.
    AdjustParams record_;
};

// A scope world of w x h drawn whole into the client area of that size.
void ExpectScopeDraw(const std::vector<StandinDrawCall>& draws, int32_t w, int32_t h, const char* what)
{
    // A failed ASSERT leaves this helper only, which keeps back() below from running on an empty
    // list; the calling test goes on.
    ASSERT_FALSE(draws.empty()) << what;
    // The last draw is the one left visible when a repaint draws more than once. Its source must
    // be the whole world, so this checks the world's size and not just the destination's.
    EXPECT_TRUE(Same(draws.back().source, Rect32{0, 0, w, h})) << what << ": " << Text(draws.back().source);
}

TEST_F(FloatingWindows, ScopesFloatSnapDockAndReopenAtTheSameClientArea)
{
    // Filled on the driver thread just before OK and read after Run has joined it. By then the
    // windows are gone and can no longer be measured.
    Rect32 wfmAtOk{}, vsAtOk{};
    EXPECT_EQ(Run(
                  [&](HWND dialog) {
                      Command(kFloatWaveform);
                      HWND wfm = FindWindowA("OVWFM", "Waveform Monitor");
                      ASSERT_NE(wfm, nullptr);
                      EXPECT_TRUE(IsWindowVisible(wfm));
                      EXPECT_EQ(GetWindowLongA(wfm, GWL_EXSTYLE) & WS_EX_TOPMOST, WS_EX_TOPMOST);
                      EXPECT_TRUE(Same(ClientOnScreen(wfm), record_.view.wfmRect)) << Text(ClientOnScreen(wfm));
                      ExpectScopeDraw(RepaintDraws(wfm, {0, 0, 320, 240}), 320, 240, "world at 320 x 240");

                      // 300 x 200 snaps to 240 x 180; 20 x 200 is ignored by the waveform.
                      OnDialog([&] { SendMessageA(wfm, WM_SIZE, 0, MAKELPARAM(300, 200)); });
                      // The top left corner stays at (200, 150), so 240 x 180 ends at (440, 330).
                      EXPECT_TRUE(Same(ClientOnScreen(wfm), Rect32{200, 150, 440, 330})) << Text(ClientOnScreen(wfm));
                      ExpectScopeDraw(RepaintDraws(wfm, {0, 0, 240, 180}), 240, 180, "world at 240 x 180");
                      OnDialog([&] { SendMessageA(wfm, WM_SIZE, 0, MAKELPARAM(20, 200)); });
                      // Unchanged from the size before: the message was dropped, not snapped to
                      // the smallest entry.
                      EXPECT_TRUE(Same(ClientOnScreen(wfm), Rect32{200, 150, 440, 330}));

                      // The vectorscope snaps even 20 x 200, to 160 x 120.
                      Command(kFloatVectorscope);
                      HWND vs = FindWindowA("OVVS", "Vectorscope");
                      ASSERT_NE(vs, nullptr);
                      EXPECT_TRUE(Same(ClientOnScreen(vs), record_.view.vsRect)) << Text(ClientOnScreen(vs));
                      OnDialog([&] { SendMessageA(vs, WM_SIZE, 0, MAKELPARAM(20, 200)); });
                      // 160 x 120 from the corner (600, 150) ends at (760, 270).
                      EXPECT_TRUE(Same(ClientOnScreen(vs), Rect32{600, 150, 760, 270})) << Text(ClientOnScreen(vs));

                      // Docking draws the 160 x 120 world into the static; floating again opens
                      // the window where it was docked from.
                      const Rect32 docked = DockedScopeRect(kWaveformStatic);
                      std::vector<StandinDrawCall> draws;
                      // Sends the command itself instead of calling Command, so that the list is
                      // cleared before docking and read straight after it in one step.
                      OnDialog([&] {
                          StandinHeapInstance()->ClearDraws();
                          SendMessageA(dialog, WM_COMMAND, kFloatWaveform, 0);
                          draws = DrawsTo(docked);
                      });
                      EXPECT_EQ(FindWindowA("OVWFM", nullptr), nullptr);
                      ExpectScopeDraw(draws, 160, 120, "docked world");
                      Command(kFloatWaveform);
                      wfm = FindWindowA("OVWFM", nullptr);
                      ASSERT_NE(wfm, nullptr);
                      // This is the snapped size from before docking, not the 320 x 240 the record
                      // began with.
                      EXPECT_TRUE(Same(ClientOnScreen(wfm), Rect32{200, 150, 440, 330})) << Text(ClientOnScreen(wfm));
                      wfmAtOk = ClientOnScreen(wfm);
                      vsAtOk = ClientOnScreen(vs);
                  },
                  true),
              0);
    // Run has returned, so the call is over; what it left behind is checked here as well as in
    // TearDown, before a second call could blur which one was at fault.
    EXPECT_TRUE(CallsLeftNothing(host_));
    EXPECT_EQ(FindWindowA("OVWFM", nullptr), nullptr) << "the floating windows close with the dialog";
    EXPECT_EQ(FindWindowA("OVVS", nullptr), nullptr);
    const AdjustParams stored = Stored();
    EXPECT_EQ(stored.view.wfmFloating, 1);
    EXPECT_EQ(stored.view.vsFloating, 1);
    // OK must store the client area, not the outer window rectangle. Storing the outer one would
    // make the window grow by its frame with every reopening.
    EXPECT_TRUE(Same(stored.view.wfmRect, wfmAtOk)) << Text(stored.view.wfmRect);
    EXPECT_TRUE(Same(stored.view.vsRect, vsAtOk)) << Text(stored.view.vsRect);

    // Reopened, both float at exactly the stored client areas, and the docked places are hatched.
    record_ = stored;
    Run(
        [&](HWND dialog) {
            HWND wfm = FindWindowA("OVWFM", nullptr), vs = FindWindowA("OVVS", nullptr);
            ASSERT_NE(wfm, nullptr);
            ASSERT_NE(vs, nullptr);
            EXPECT_TRUE(Same(ClientOnScreen(wfm), wfmAtOk)) << Text(ClientOnScreen(wfm));
            EXPECT_TRUE(Same(ClientOnScreen(vs), vsAtOk)) << Text(ClientOnScreen(vs));
            // No draw may go to the docked place while the scope floats; the rectangle is in the
            // dialog's coordinates because the dialog itself is repainted.
            EXPECT_TRUE(RepaintDraws(dialog, DockedScopeRect(kWaveformStatic)).empty())
                << "the dialog's paint hatches a floating scope's place";
        },
        false);
}

TEST_F(FloatingWindows, PreviewFloatsResizesAndReopensAtTheSameClientArea)
{
    Rect32 atOk{};
    EXPECT_EQ(Run(
                  [&](HWND dialog) {
                      Command(kFloatPreview);
                      HWND preview = FindWindowA("OVPreview", "TW Adjust Preview");
                      ASSERT_NE(preview, nullptr);
                      EXPECT_TRUE(Same(ClientOnScreen(preview), record_.view.previewRect))
                          << Text(ClientOnScreen(preview));
                      // The host renders the frame at the window's size and the picture fills it.
                      std::vector<StandinDrawCall> draws = RepaintDraws(preview, {0, 0, 300, 225});
                      ExpectScopeDraw(draws, 300, 225, "preview worlds at 300 x 225");

                      // A resize re-makes the worlds at the new client size; a minimised window
                      // (0 x 0) re-makes nothing.
                      OnDialog([&] {
                          RECT w;
                          GetWindowRect(preview, &w);
                          // Adding to the outer size adds the same to the client area, since the
                          // frame stays as it is: 300 + 100 by 225 + 75 gives 400 x 300.
                          SetWindowPos(preview, nullptr, 0, 0, w.right - w.left + 100, w.bottom - w.top + 75,
                                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                      });
                      draws = RepaintDraws(preview, {0, 0, 400, 300});
                      ExpectScopeDraw(draws, 400, 300, "preview worlds at 400 x 300");
                      // Just the message is sent and the window is not really minimised, so the
                      // repaint below can still show which worlds are in use.
                      OnDialog([&] { SendMessageA(preview, WM_SIZE, SIZE_MINIMIZED, 0); });
                      draws = RepaintDraws(preview, {0, 0, 400, 300});
                      ExpectScopeDraw(draws, 400, 300, "still 400 x 300");
                      atOk = ClientOnScreen(preview);
                  },
                  true),
              0);
    const AdjustParams stored = Stored();
    EXPECT_EQ(stored.view.previewFloating, 1);
    EXPECT_TRUE(Same(stored.view.previewRect, atOk)) << Text(stored.view.previewRect);

    record_ = stored;
    // Closed with Cancel, as this second run only looks at how the stored state is opened.
    Run(
        [&](HWND dialog) {
            HWND preview = FindWindowA("OVPreview", nullptr);
            ASSERT_NE(preview, nullptr);
            EXPECT_TRUE(Same(ClientOnScreen(preview), atOk)) << Text(ClientOnScreen(preview));
            // Docking brings the worlds back to the frame size: the monitor shows 160 x 120.
            Command(kFloatPreview);
            EXPECT_EQ(FindWindowA("OVPreview", nullptr), nullptr);
            // The picture is drawn 1 pixel in from the control's corner, so a 160 x 120 frame ends
            // at (161, 121).
            const std::vector<StandinDrawCall> draws =
                RepaintDraws(GetDlgItem(dialog, 3), Rect32{1, 1, 161, 121});
            ExpectScopeDraw(draws, 160, 120, "docked worlds at the frame size");
        },
        false);
}

TEST_F(FloatingWindows, AWorldTheHostCannotMakeIsReportedAndNeverDrawn)
{
    Run(
        [&](HWND dialog) {
            // The float step and the first size message of the shown window both try to make it.
            OnDialog([&] { StandinHeapInstance()->FailNext(StandinFailure::kNewPWorld, 2); });
            // Posted, not sent: the handler stays inside the message box until the box is
            // answered, and the answer comes from this driver thread.
            PostMessageA(dialog, WM_COMMAND, kFloatWaveform, 0);
            for (int box = 0; box < 2; ++box) {
                // The box belongs to the dialog's thread too, so the dialog is excluded from the
                // search.
                HWND shown = FindThreadDialog(GetWindowThreadProcessId(dialog, nullptr), dialog);
                ASSERT_NE(shown, nullptr) << "message box " << box;
                char text[128] = {};
                // 0xFFFF is the control id a system message box gives its text.
                GetDlgItemTextA(shown, 0xFFFF, text, sizeof text);
                EXPECT_STREQ(text, "NewPWorld failed for pwWFM realloc");
                char title[32] = {};
                GetWindowTextA(shown, title, sizeof title);
                EXPECT_STREQ(title, "Debug");
                PostMessageA(shown, WM_COMMAND, IDOK, 0);
                // Waits up to 2 seconds for the box to go. Otherwise the next round could find
                // this same box again and count it twice.
                for (int i = 0; i < 100 && IsWindow(shown); ++i)
                    Sleep(20);
            }
            HWND wfm = nullptr;
            // The posted command may still be at work after the second box, so the window is
            // polled for, again for up to 2 seconds.
            for (int i = 0; i < 100 && (wfm = FindWindowA("OVWFM", nullptr)) == nullptr; ++i)
                Sleep(20);
            ASSERT_NE(wfm, nullptr) << "the scope floats all the same";
            OnDialog([] {});  // the command has finished
            EXPECT_TRUE(RepaintDraws(wfm, {0, 0, 320, 240}).empty()) << "nothing draws a world that is not there";
            // Docking makes the world again.
            const Rect32 docked = DockedScopeRect(kWaveformStatic);
            std::vector<StandinDrawCall> draws;
            // The two forced failures are used up by now, so this world can be made.
            OnDialog([&] {
                StandinHeapInstance()->ClearDraws();
                SendMessageA(dialog, WM_COMMAND, kFloatWaveform, 0);
                draws = DrawsTo(docked);
            });
            ExpectScopeDraw(draws, 160, 120, "the world made again when docked");
        },
        false);
}

HHOOK gRefuseHook = nullptr;
// At HCBT_CREATEWND wParam is the new window's handle, and a result other than 0 makes the system
// give the window up. Windows of other classes pass on to the next hook and are created normally.
LRESULT CALLBACK RefuseScopeWindows(int code, WPARAM wp, LPARAM lp)
{
    if (code == HCBT_CREATEWND && ClassIs(reinterpret_cast<HWND>(wp), "OVWFM"))
        return 1;  // CreateWindowEx fails
    return CallNextHookEx(gRefuseHook, code, wp, lp);
}

TEST_F(FloatingWindows, AWindowTheSystemCannotCreateLeavesTheScopeDocked)
{
    Run(
        [&](HWND dialog) {
            const Rect32 docked = DockedScopeRect(kWaveformStatic);
            std::vector<StandinDrawCall> draws;
            OnDialog([&] {
                // A hook for one thread of the same process needs no module handle. It is set
                // inside OnDialog so that the current thread is the dialog's, where the scope
                // window would be created.
                gRefuseHook = SetWindowsHookExA(WH_CBT, RefuseScopeWindows, nullptr, GetCurrentThreadId());
                StandinHeapInstance()->ClearDraws();
                // Sending WM_COMMAND does not press the button, whereas a real click checks it
                // first. Setting it by hand gives the plug-in a checked button to put back.
                SendDlgItemMessageA(dialog, 201, TB_CHECKBUTTON, kFloatWaveform, TRUE);  // as the click left it
                SendMessageA(dialog, WM_COMMAND, kFloatWaveform, 0);
                draws = DrawsTo(docked);
                // Removed in the same step, so the second attempt below can create its window.
                UnhookWindowsHookEx(gRefuseHook);
            });
            EXPECT_EQ(FindWindowA("OVWFM", nullptr), nullptr);
            ExpectScopeDraw(draws, 160, 120, "still docked");
            EXPECT_EQ(SendDlgItemMessageA(dialog, 201, TB_ISBUTTONCHECKED, kFloatWaveform, 0), 0)
                << "the tool strip shows it docked";
            // The state says docked: the next command floats it.
            Command(kFloatWaveform);
            EXPECT_NE(FindWindowA("OVWFM", nullptr), nullptr);
        },
        false);
}

// Drives the resize loop in two ways: with input queued before the loop starts, which it then
// consumes, and from the driver thread while the loop is running.
TEST_F(FloatingWindows, TheResizeLoopSnapsAtTheReleaseAndEndsOnACaptureLoss)
{
    Run(
        [&](HWND dialog) {
            Command(kFloatWaveform);
            HWND wfm = FindWindowA("OVWFM", nullptr);
            ASSERT_NE(wfm, nullptr);
            RECT w;
            GetWindowRect(wfm, &w);
            const Rect32 client = ClientOnScreen(wfm);
            // What the window's frame adds to the client size, needed to turn a wanted client
            // width into an outer edge.
            const int32_t extentW = (w.right - w.left) - (client.right - client.left);
            const int32_t extentH = (w.bottom - w.top) - (client.bottom - client.top);

            // The right edge dragged past the 400 x 300 entry's outer width: one step, at the release.
            OnDialog([&] {
                // The outer right edge for a 400-wide client lies at w.left + 400 + extentW. The
                // pointer goes 5 pixels past it, and subtracting client.left gives the client
                // coordinates that mouse messages carry.
                const int32_t x = w.left + 400 + extentW + 5 - client.left;
                // The move and the release are queued before the press is sent, because the press
                // does not return until the loop ends. Queued afterwards, the release would never
                // be reached.
                PostMessageA(wfm, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 50));
                PostMessageA(wfm, WM_LBUTTONUP, 0, MAKELPARAM(x, 50));
                SendMessageA(wfm, WM_NCLBUTTONDOWN, HTRIGHT, MAKELPARAM(w.right - 2, w.top + 60));
            });
            Rect32 now = ClientOnScreen(wfm);
            // The drag was horizontal, yet the height goes from 240 to 300 as well: the release
            // picks a whole size entry, with the top left corner fixed.
            EXPECT_TRUE(Same(now, Rect32{client.left, client.top, client.left + 400, client.top + 300})) << Text(now);
            ExpectScopeDraw(RepaintDraws(wfm, {0, 0, 400, 300}), 400, 300, "world at 400 x 300");

            // A loop whose window loses the capture ends without a resize.
            HANDLE started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
            HANDLE ended = CreateEventA(nullptr, TRUE, FALSE, nullptr);
            // Kept in a named local, since the posted message carries just its address; it has to
            // live until ended is set.
            std::function<void()> loop = [&] {
                GetWindowRect(wfm, &w);
                SetEvent(started);
                SendMessageA(wfm, WM_NCLBUTTONDOWN, HTBOTTOM, MAKELPARAM(w.left + 50, w.bottom - 2));
                SetEvent(ended);
            };
            // Posted instead of run through OnDialog, which would keep the driver waiting for a
            // loop that the driver itself has to end.
            PostMessageA(helper_, kRun, 0, reinterpret_cast<LPARAM>(&loop));
            ASSERT_EQ(WaitForSingleObject(started, 10000), WAIT_OBJECT_0);
            // A message sent from another thread is delivered when the receiving thread looks for
            // messages, which here it does in the resize loop, so this step runs inside the loop.
            OnDialog([&] {
                EXPECT_EQ(GetCapture(), wfm) << "inside the loop";
                SetCapture(helper_);  // another window takes the capture
            });
            EXPECT_EQ(WaitForSingleObject(ended, 10000), WAIT_OBJECT_0) << "the loop ended";
            // Capture belongs to a thread's own input state, so it must be released on the
            // dialog's thread, where helper_ took it.
            OnDialog([&] { ReleaseCapture(); });
            now = ClientOnScreen(wfm);
            EXPECT_TRUE(Same(now, Rect32{client.left, client.top, client.left + 400, client.top + 300})) << Text(now);
            CloseHandle(started);
            CloseHandle(ended);

            // A press on the caption starts no loop of ours: the system's move loop, which the
            // button-up waiting for it ends.
            OnDialog([&] {
                GetWindowRect(wfm, &w);
                // Queued before the press for the same reason as in the edge drag: the system's
                // move loop also keeps the call from returning.
                PostMessageA(wfm, WM_LBUTTONUP, 0, MAKELPARAM(30, 5));
                SendMessageA(wfm, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(w.left + 30, w.top + 5));
                EXPECT_NE(GetCapture(), wfm);
            });
        },
        false);
}

TEST_F(FloatingWindows, SwitchingAScopeOnFadesItInOverThreeTimerTicks)
{
    Run(
        [&](HWND dialog) {
            const Rect32 docked = DockedScopeRect(kWaveformStatic);
            // One count of draws into the docked place for each step: switching off, switching on,
            // then four ticks.
            std::vector<size_t> rendersPerTick;
            OnDialog([&] {
                // Real ticks would advance the fade between the steps and spoil the counts, so
                // WM_TIMER is sent by hand below.
                KillTimer(dialog, 1);  // the test gives the ticks
                StandinHeapInstance()->ClearDraws();
                // The command message does not change the check box, so its state is set first, as
                // a click would leave it.
                SendDlgItemMessageA(dialog, kWaveformOn, BM_SETCHECK, BST_UNCHECKED, 0);
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kWaveformOn, BN_CLICKED), 0);
                rendersPerTick.push_back(DrawsTo(docked).size());  // switched off: shown at once
                StandinHeapInstance()->ClearDraws();
                SendDlgItemMessageA(dialog, kWaveformOn, BM_SETCHECK, BST_CHECKED, 0);
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kWaveformOn, BN_CLICKED), 0);
                rendersPerTick.push_back(DrawsTo(docked).size());  // switched on: nothing yet
                // One tick more than the fade needs, to show that drawing stops once it is
                // complete.
                for (int tick = 0; tick < 4; ++tick) {
                    StandinHeapInstance()->ClearDraws();
                    SendMessageA(dialog, WM_TIMER, 1, 0);
                    rendersPerTick.push_back(DrawsTo(docked).size());
                }
            });
            // Off draws once and on draws nothing; then three ticks draw once each and the fourth
            // draws nothing.
            EXPECT_EQ(rendersPerTick, (std::vector<size_t>{1, 0, 1, 1, 1, 0}));
        },
        false);
}

}  // namespace
