// The stand-in host's settings command on the test plug-in: a script drives the modal dialog from
// the driver thread, OK keeps the record the dialog stored for the next render, Cancel and a failed
// script leave the record as it was, and StandinHost.exe does the same from its command line.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "standin/host/SettingsSession.h"
#include "tests/wine/PluginPath.h"
#include "tests/wine/settings/SettingsTestRecord.h"

namespace {

// Runs the plug-in's modal dialog under small step scripts and checks what is left behind: the
// outcome, the clip's parameter bytes and the pixels of the next render. The fixture tests do this
// in their own process, where Load and SetFrames come first, then Run, then the reads of the
// record. The program test starts StandinHost.exe instead, and the parameter file carries the
// value from its settings run to its render run. Scratch files lie beside the plug-in, in the
// folder this helper returns with its trailing separator.
std::string Folder()
{
    // The name x only serves to get a full path, which is cut after its last separator. With no
    // separator, npos + 1 wraps to 0 and the folder is the empty string.
    const std::string plugin = PluginFilePath("x");
    return plugin.substr(0, plugin.find_last_of("\\/") + 1);
}

std::vector<uint8_t> Bytes(const SettingsTestRecord& r)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&r);
    return std::vector<uint8_t>(p, p + sizeof r);
}

// GoogleTest builds a new fixture for each test, so no record carries over between tests, while
// several Runs inside one test share the host and its record.
class SettingsCommand : public testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(host_.Load(PluginFilePath("SettingsTestPlugin"), error)) << error;
        host_.SetFrames({MakeTestFrame(8, 6, 0)});
    }

    SettingsOutcome Run(const std::string& source, DWORD watchdogMs = 20000, const std::string& screenshot = "")
    {
        std::string error;
        EXPECT_TRUE(ParseDialogScript(source, script_, error)) << error;
        SettingsOptions options;
        options.script = &script_;
        options.screenshotPath = screenshot;
        options.watchdogMs = watchdogMs;
        return RunSettings(host_, main_.Handle(), options);
    }

    SettingsTestRecord Stored() const
    {
        SettingsTestRecord r = {};
        const std::vector<uint8_t> bytes = host_.ParamBytes();
        EXPECT_EQ(bytes.size(), sizeof r);
        // The smaller size bounds the copy: a short record leaves the remaining fields zero and a
        // long one is cut, and the size check above has then already failed the test.
        std::memcpy(&r, bytes.data(), std::min(bytes.size(), sizeof r));
        return r;
    }

    // Members are destroyed in reverse order, so the window outlives the host.
    HostMainWindow main_{"Stand-in host - settings test"};
    ClipHost host_;
    std::vector<ScriptStep> script_;
};

TEST_F(SettingsCommand, OkKeepsWhatTheStepsSetAndTheNextRenderUsesIt)
{
    const std::string shot = Folder() + "settings_test_shot.bmp";
    std::remove(shot.c_str());
    Frame out;
    EXPECT_EQ(host_.Render(0, out), 1) << "no record before the first OK";

    // The order matters: the click on 105 opens the nested dialog, so the first ok closes that
    // one, the screenshot then shows the outer dialog, and the second ok stores the record. The
    // scroll bar goes to 42 and one step right to 43; the trackbar goes to its maximum 10 and one
    // line up to 9.
    const SettingsOutcome o = Run("text 101 4660\n"
                                  "click 102\n"
                                  "scroll 103 SB_THUMBPOSITION 42\n"
                                  "scroll 103 SB_LINERIGHT\n"
                                  "scroll 107 TB_BOTTOM\n"
                                  "scroll 107 TB_LINEUP\n"
                                  "mouse 104 7 5 ctrl\n"
                                  "command 106\n"
                                  "click 105\n"
                                  "wait 50\n"
                                  "ok\n"  // the nested dialog, which is on top
                                  "screenshot " + shot + "\n"
                                  "ok\n");
    EXPECT_TRUE(o.dialogShown);
    EXPECT_FALSE(o.failed) << o.error;
    EXPECT_TRUE(o.notes.empty());
    EXPECT_EQ(o.result, 0);
    const SettingsTestRecord r = Stored();
    EXPECT_EQ(r.version, 1);
    EXPECT_EQ(r.value, 4660);
    EXPECT_EQ(r.checked, 1);
    EXPECT_EQ(r.scroll, 43);
    EXPECT_EQ(r.track, 9);  // the trackbar moved to its end, then one line back
    EXPECT_EQ(r.mouseX, 7);
    EXPECT_EQ(r.mouseY, 5);
    // The pad takes mouseCtrl from the message's own flags and keyCtrl from the thread's key
    // state, so the simulated click has to set both.
    EXPECT_EQ(r.mouseCtrl, 1);
    EXPECT_EQ(r.keyCtrl, 1);
    EXPECT_EQ(r.command, 1);
    EXPECT_EQ(r.nested, 1);
    EXPECT_EQ(r.ownedByHost, 1) << "the dialog is owned by GetHostMainWindow's window";
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0) << "Ctrl is released after the click";

    ASSERT_EQ(host_.Render(0, out), 0);
    // The stored 4660 is 0x1234, and the render ORs it with the opaque alpha 0xFF000000.
    EXPECT_EQ(out.At(3, 2), 0xFF001234u);

    // The screenshot is the dialog (with its red pad), not the host's main window.
    Frame picture;
    std::string error;
    ASSERT_TRUE(ReadBmp(shot, picture, error)) << error;
    // The limits are wide because a dialog is laid out in units that depend on its font, so its
    // pixel width is not fixed.
    EXPECT_GT(picture.Width(), 200);
    EXPECT_LT(picture.Width(), 600);
    int red = 0;
    for (int32_t y = 0; y < picture.Height(); ++y) {
        for (int32_t x = 0; x < picture.Width(); ++x)
            red += picture.At(x, y) == 0xFFFF0000u;
    }
    EXPECT_GT(red, 1000);
    std::remove(shot.c_str());
}

TEST_F(SettingsCommand, CancelLeavesTheRecordAsItWas)
{
    // The script moves both fields away from these values: 77 against the typed 999, and 3 against
    // the trackbar's minimum of -10. A Cancel that stored either would show in the byte
    // comparison.
    SettingsTestRecord before = {};
    before.version = 1;
    before.value = 77;
    before.track = 3;
    ASSERT_TRUE(host_.SetParamBytes(Bytes(before)));
    const std::string shot = Folder() + "settings_test_cancel.bmp";
    std::remove(shot.c_str());

    const SettingsOutcome o = Run("text 101 999\nscroll 107 TB_TOP\ncancel\n", 20000, shot);
    EXPECT_TRUE(o.dialogShown);
    EXPECT_FALSE(o.failed) << o.error;
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(host_.ParamBytes(), Bytes(before));
    Frame picture;
    std::string error;
    EXPECT_TRUE(ReadBmp(shot, picture, error)) << "a script without a screenshot step shoots before its Cancel";
    std::remove(shot.c_str());
}

TEST_F(SettingsCommand, AFailedStepOrTheWatchdogCancelsTheDialog)
{
    struct Case {
        const char* script;
        DWORD watchdogMs;
        const char* error;
    };
    const Case cases[] = {
        {"text 101 5\nclick 555\nok", 20000, "line 2: the dialog has no control 555"},
        {"scroll 101 1\nok", 20000, "line 1: control 101 is neither a trackbar nor a scroll bar"},
        {"screenshot\nok", 20000, "line 1: screenshot: no file given and no --screenshot"},
        {"command 108\nok", 300, "line 1: the step did not finish within the watchdog"},
    };
    for (const Case& c : cases) {
        const SettingsOutcome o = Run(c.script, c.watchdogMs);
        EXPECT_TRUE(o.failed) << c.script;
        EXPECT_EQ(o.error, c.error);
        EXPECT_EQ(o.result, 1) << c.script;
        // The cases share one host, so this holds only if neither this case nor an earlier one
        // stored a record.
        EXPECT_EQ(host_.Params(), nullptr) << c.script;
        EXPECT_EQ(FindWindowA(nullptr, "Settings Test"), nullptr) << "the dialog is closed: " << c.script;
    }
}

TEST_F(SettingsCommand, ScriptEndingEarlyOrLateAndNoDialog)
{
    // A script that ends with the dialog open cancels it and lets go of the keys it held.
    SettingsOutcome o = Run("key ctrl down\nkey shift down\n");
    EXPECT_FALSE(o.failed) << o.error;
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.notes, std::vector<std::string>{"the script ended with the dialog open: Cancel"});
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);

    // Steps after the dialog has closed are not run.
    o = Run("ok\nclick 102\n");
    EXPECT_FALSE(o.failed) << o.error;
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.notes, std::vector<std::string>{"the dialog closed before line 2; the steps from there on were not run"});
    // The cancelled run stored nothing, so this dialog began with the box unticked, and OK stored
    // it that way.
    EXPECT_EQ(Stored().checked, 0);

    // A plug-in whose selector 1 returns without a window.
    SettingsTestRecord none = {};
    none.version = 1;
    // This value makes the plug-in return 1 before it creates a dialog, so the ok step has no
    // window to act on.
    none.value = kTestNoDialogValue;
    ASSERT_TRUE(host_.SetParamBytes(Bytes(none)));
    o = Run("ok\n", 300);
    EXPECT_FALSE(o.dialogShown);
    EXPECT_FALSE(o.failed) << o.error;
    EXPECT_EQ(o.result, 1);
}

// StandinHost.exe in a process of its own: exit code and output lines.
int RunHost(const std::string& arguments, std::string& output)
{
    const std::string log = Folder() + "settings_test_host.log";
    // The TRUE makes the log handle inheritable; with the TRUE passed to CreateProcessA it lets
    // the child write to the log.
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE file = CreateFileA(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = si.hStdError = file;
    si.hStdInput = nullptr;
    PROCESS_INFORMATION pi = {};
    std::string command = "\"" + Folder() + "StandinHost.exe\" " + arguments;
    // The child runs in the plug-in's folder, so a bare name such as SettingsTestPlugin.prm
    // resolves there. A failed start gives -1, which is none of the exit codes the test expects.
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, Folder().c_str(), &si, &pi)) {
        CloseHandle(file);
        return -1;
    }
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // Closed before the log is deleted: Windows refuses to remove a file while a handle without
    // delete sharing is open.
    CloseHandle(file);
    std::ifstream in(log);
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(log.c_str());
    return int(code);
}

TEST(SettingsProgram, SettingsThenRenderWithTheSameParams)
{
    const std::string folder = Folder();
    const std::string params = folder + "settings_test_params.bin", script = folder + "settings_test.dialog";
    // A leftover file would give the first dialog a record to start from.
    std::remove(params.c_str());
    {
        // The block closes the stream, so the script is written out in full before the child reads
        // it.
        std::ofstream s(script);
        s << "# sets the value\ntext 101 255\nok\n";
    }
    std::string output;
    ASSERT_EQ(RunHost("settings --plugin SettingsTestPlugin.prm --params " + params + " --script " + script, output),
              0)
        << output;
    EXPECT_NE(output.find("xFilter(1) = 0: OK"), std::string::npos) << output;
    ASSERT_EQ(RunHost("render --plugin SettingsTestPlugin.prm --params " + params + " --out " + folder +
                          " --name settings_test_result --frames 1 --size 8x6",
                      output),
              0)
        << output;
    Frame result;
    std::string error;
    ASSERT_TRUE(ReadBmp(folder + "settings_test_result_000.bmp", result, error)) << error;
    EXPECT_EQ(result.At(0, 0), 0xFF0000FFu);

    // Cancel exits 3 and leaves the file; a bad script is refused before the plug-in loads.
    auto fileText = [](const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    };
    // Holds the record with 255, which the cancelled 9 must not replace.
    const std::string stored = fileText(params);
    {
        std::ofstream s(script);
        s << "text 101 9\ncancel\n";
    }
    EXPECT_EQ(RunHost("settings --plugin SettingsTestPlugin.prm --params " + params + " --script " + script, output),
              3)
        << output;
    EXPECT_EQ(fileText(params), stored);
    {
        std::ofstream s(script);
        s << "ok\npress 3\n";
    }
    EXPECT_EQ(RunHost("settings --plugin Missing.prm --script " + script, output), 2) << output;
    EXPECT_NE(output.find("line 2: unknown step \"press\""), std::string::npos) << output;

    std::remove(params.c_str());
    std::remove(script.c_str());
    std::remove((folder + "settings_test_result_000.bmp").c_str());
    std::remove((folder + "source_000.bmp").c_str());
}

}  // namespace
