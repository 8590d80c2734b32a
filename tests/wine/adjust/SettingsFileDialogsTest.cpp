// The adjustment dialog's Save and Load of settings files on real files, with the file dialogs
// and message boxes answered through their seams: the saved bytes, a good load, the refused
// files (each leaving the record as it was), a path longer than the old file API takes, a device
// name, and a save that fails halfway leaving no file.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "filters/adjust/SettingsFile.h"
#include "filters/adjust/win32/SettingsFileDialogs.h"
#include "ui/DialogFrame.h"
#include "ui/win32/FileDialogSeam.h"
#include "ui/win32/MessageSeam.h"

namespace {

using adjust::AdjustParams;

// What the seams saw and answer.
std::string gAnswerName;
bool gAnswerCancel = false;
// A shallow copy: its string pointers belong to the caller and may be dead once the dialog call
// returns. The filter and extension are therefore copied into strings of their own.
OPENFILENAMEA gRequest;
FileDialogKind gKind;
std::string gFilter, gDefaultExtension;
std::vector<std::string> gMessages;

// Stands in for the system's open and save dialogs: it notes the request, then cancels or fills in
// gAnswerName.
BOOL AnswerFileDialog(FileDialogKind kind, OPENFILENAMEA* request)
{
    gKind = kind;
    gRequest = *request;
    // The filter contains NULs, so its length must be given: 17 + 6 + 16 + 4 bytes for the four
    // strings with their terminators, and 1 for the NUL that ends the list.
    gFilter.assign(request->lpstrFilter, 44);
    gDefaultExtension = request->lpstrDefExt != nullptr ? request->lpstrDefExt : "";
    if (gAnswerCancel)
        return FALSE;
    // Copies at most nMaxFile - 1 characters and a terminator, so a longer answer would arrive
    // cut.
    lstrcpynA(request->lpstrFile, gAnswerName.c_str(), int(request->nMaxFile));
    return TRUE;
}

// An unexpected style is added to the text, so comparing the message also checks the icon.
int RecordMessage(HWND, const char* text, const char* title, UINT style)
{
    gMessages.push_back(std::string(title) + ": " + text + (style == MB_ICONERROR ? "" : " (style?)"));
    return IDOK;
}

// Writes 200 bytes of the file, then fails.
BOOL FailHalfway(HANDLE file, const void* bytes, DWORD, DWORD* written)
{
    // These bytes really reach the disk, so there is a partial file for the save to remove.
    WriteFile(file, bytes, 200, written, nullptr);
    return FALSE;
}

const char kNotValid[] = "Load Settings: Settings file not valid for this version of Orvalin.";

// Gives each test its own record, a temporary folder and the answering handlers. Tests set
// gAnswerName, call the save or load function on Block, then look at the globals, the file and the
// record.
class SettingsFileDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        // The process id keeps runs at the same time out of each other's folder.
        dir_ = std::string(temp) + "orvalin_settings_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(dir_.c_str(), nullptr);
        gAnswerCancel = false;
        gMessages.clear();
        SetFileDialogHandler(AnswerFileDialog);
        SetMessageBoxHandler(RecordMessage);
        // The global points at a member of this fixture, so TearDown must clear it before the
        // fixture goes.
        gDialogFrame = &frame_;
        record_ = NewRecordOf<AdjustParams>(adjust::kAdjustLayout);
    }
    // Files go first, then folders from the innermost outwards, because RemoveDirectory takes only
    // empty ones. Names whose file was never made or is already gone do no harm here.
    void TearDown() override
    {
        for (const std::string& f : files_)
            DeleteFileA(f.c_str());
        for (auto d = dirs_.rbegin(); d != dirs_.rend(); ++d)
            RemoveDirectoryA(d->c_str());
        RemoveDirectoryA(dir_.c_str());
        SetFileDialogHandler(nullptr);
        SetMessageBoxHandler(nullptr);
        // Cleared here so that a test that stops early does not leave FailHalfway to the next one.
        SetSettingsFileWriter(nullptr);
        gDialogFrame = nullptr;
    }

    // Creates nothing; it only notes the name for deletion in TearDown.
    std::string Path(const std::string& name)
    {
        files_.push_back(dir_ + "\\" + name);
        return files_.back();
    }
    void Put(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        // A failed ASSERT leaves Put alone, not the test that called it.
        ASSERT_NE(f, INVALID_HANDLE_VALUE) << path;
        DWORD written = 0;
        WriteFile(f, bytes.data(), DWORD(bytes.size()), &written, nullptr);
        CloseHandle(f);
    }
    // Gives an empty vector for a file that cannot be opened and reads at most 8192 bytes of any
    // other.
    static std::vector<uint8_t> Get(const std::string& path)
    {
        std::vector<uint8_t> bytes;
        HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (f == INVALID_HANDLE_VALUE)
            return bytes;
        bytes.resize(8192);
        DWORD read = 0;
        ReadFile(f, bytes.data(), DWORD(bytes.size()), &read, nullptr);
        CloseHandle(f);
        bytes.resize(read);
        return bytes;
    }
    static bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    uint8_t* Block() { return reinterpret_cast<uint8_t*>(&record_); }
    bool RecordIs(const AdjustParams& expected) const { return std::memcmp(&record_, &expected, sizeof record_) == 0; }

    // The bytes a correct save should produce, made in memory without the dialogs.
    static std::vector<uint8_t> FileOf(const AdjustParams& p)
    {
        std::vector<uint8_t> bytes(adjust::kSettingsFileBytes);
        adjust::WriteSettingsFile(p, bytes.data());
        return bytes;
    }
    // Each value is different, so a field stored in another's place would show.
    static AdjustParams Varied()
    {
        AdjustParams p = NewRecordOf<AdjustParams>(adjust::kAdjustLayout);
        p.rgb.gamma = 250;
        p.luma.pedestal = -80;
        p.chroma.kneeSlope = 7;
        p.hue = 450;
        p.saturation = 640;
        return p;
    }

    DialogFrame frame_;
    AdjustParams record_;
    std::string dir_;
    std::vector<std::string> files_, dirs_;
};

TEST_F(SettingsFileDialogs, SaveWritesTheWholeFileThroughTheSaveDialog)
{
    record_ = Varied();
    gAnswerName = Path("grade.ovs");
    EXPECT_EQ(SaveSettingsFile(Block()), 1);
    EXPECT_EQ(gKind, FileDialogKind::kSave);
    // The size of the 32-bit structure without its last three members; with them it would be 88.
    EXPECT_EQ(gRequest.lStructSize, 76u);
    EXPECT_EQ(gRequest.nMaxFile, 256u);
    EXPECT_EQ(gRequest.nFilterIndex, 1u);
    EXPECT_EQ(gRequest.Flags, DWORD(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY));
    EXPECT_EQ(gFilter, std::string("Settings (*.ovs)\0*.ovs\0All Files (*.*)\0*.*\0", 44));
    EXPECT_EQ(gDefaultExtension, "ovs");
    EXPECT_EQ(Get(gAnswerName), FileOf(Varied()));
    EXPECT_TRUE(gMessages.empty());

    // Cancel in the file dialog: nothing written, nothing shown.
    gAnswerCancel = true;
    // The file saved above still exists, so the load below returns 0 because of the cancel and not
    // for want of a file.
    EXPECT_EQ(SaveSettingsFile(Block()), 0);
    EXPECT_EQ(LoadSettingsFile(Block()), 0);
    EXPECT_TRUE(gMessages.empty());
}

TEST_F(SettingsFileDialogs, ASaveThatFailsHalfwayLeavesNoFileAndSaysSo)
{
    gAnswerName = Path("half.ovs");
    Put(gAnswerName, FileOf(Varied()));  // an earlier good file of that name is replaced
    SetSettingsFileWriter(FailHalfway);
    EXPECT_EQ(SaveSettingsFile(Block()), 0);
    // Neither the partial file nor the earlier good one remains.
    EXPECT_FALSE(Exists(gAnswerName));
    ASSERT_EQ(gMessages.size(), 1u);
    EXPECT_EQ(gMessages[0], "Save Settings: The settings file could not be written.");
    gMessages.clear();
    EXPECT_EQ(LoadSettingsFile(Block()), 0) << "no half file to load";
    EXPECT_TRUE(gMessages.empty());
}

TEST_F(SettingsFileDialogs, AGoodFileLoadsAndRefusedFilesLeaveTheRecordAsItWas)
{
    const std::vector<uint8_t> good = FileOf(Varied());
    gAnswerName = Path("good.ovs");
    Put(gAnswerName, good);
    EXPECT_EQ(LoadSettingsFile(Block()), 1);
    EXPECT_EQ(gKind, FileDialogKind::kOpen);
    EXPECT_EQ(gRequest.lStructSize, 76u);
    EXPECT_TRUE(gMessages.empty());
    EXPECT_EQ(record_.rgb.gamma, 250);
    EXPECT_EQ(record_.luma.pedestal, -80);
    EXPECT_EQ(record_.hue, 450);
    EXPECT_EQ(record_.saturation, 640);

    // Three files are damaged in one way each and the fourth only holds a value out of range, so
    // each refusal has a single cause.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 7);
    std::vector<uint8_t> oversized = good;
    oversized.resize(adjust::kSettingsFileMaxBytes + 12, 0);
    std::vector<uint8_t> newer = good;
    // The version is stored low byte first: 262 is 0x0106 and 263 is 0x0107, so one byte is
    // enough.
    newer[12] = 0x07;  // version 263
    std::vector<uint8_t> outOfRange = good;
    // Bytes 468 and 469 become 0x21 and 0x03, which is 0x0321 or 801.
    outOfRange[472 - 4] = 0x21;  // saturation 801
    outOfRange[472 - 3] = 0x03;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } refused[] = {{"truncated.ovs", truncated}, {"oversized.ovs", oversized}, {"newer.ovs", newer},
                   {"range.ovs", outOfRange}};
    // The record goes back to defaults, which differ from the values in the files, so even a
    // partly applied load would show in RecordIs.
    const AdjustParams before = record_ = NewRecordOf<AdjustParams>(adjust::kAdjustLayout);
    for (const auto& r : refused) {
        gMessages.clear();
        gAnswerName = Path(r.name);
        Put(gAnswerName, r.bytes);
        EXPECT_EQ(LoadSettingsFile(Block()), 0) << r.name;
        EXPECT_TRUE(RecordIs(before)) << r.name;
        ASSERT_EQ(gMessages.size(), 1u) << r.name;
        EXPECT_EQ(gMessages[0], kNotValid) << r.name;
    }

    // A missing file and a device are refused without a message.
    gMessages.clear();
    for (const char* name : {"missing.ovs", "NUL"}) {
        // NUL is passed without a folder so that it names the device. The missing file skips Path
        // because there is nothing to delete later.
        gAnswerName = name[0] == 'N' ? std::string(name) : dir_ + "\\" + name;
        EXPECT_EQ(LoadSettingsFile(Block()), 0) << name;
        EXPECT_TRUE(RecordIs(before)) << name;
    }
    EXPECT_TRUE(gMessages.empty());
}

TEST_F(SettingsFileDialogs, PathsAsLongAsTheFileDialogGivesAreSavedAndLoaded)
{
    // Beyond the 128 characters of the old OpenFile call, inside the 255 of the name buffer.
    std::string path = dir_;
    // Each round adds 41 characters and one folder, since CreateDirectory makes a single level at
    // a time. From a start below 200 the loop ends between 200 and 240, so the subtraction below
    // cannot wrap.
    while (path.size() < 200) {
        path += "\\" + std::string(40, 'd');
        CreateDirectoryA(path.c_str(), nullptr);
        dirs_.push_back(path);
    }
    // The full name comes to 245 characters whatever the temporary folder: a path of 210 gets a
    // backslash, 30 letters and the 4 of ".ovs".
    gAnswerName = path + "\\" + std::string(240 - path.size(), 'f') + ".ovs";
    // Added directly because Path would put the folder in front again.
    files_.push_back(gAnswerName);
    ASSERT_GT(gAnswerName.size(), 200u);
    ASSERT_LT(gAnswerName.size(), 256u);
    record_ = Varied();
    EXPECT_EQ(SaveSettingsFile(Block()), 1);
    // Back to defaults, so the 640 checked below can only have come from the file.
    record_ = NewRecordOf<AdjustParams>(adjust::kAdjustLayout);
    EXPECT_EQ(LoadSettingsFile(Block()), 1);
    EXPECT_EQ(record_.saturation, 640);
}

}  // namespace
