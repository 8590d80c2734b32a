// The user's preferences for the picture monitor, the scopes and the video levels, shared by all
// nine plug-ins and kept in the current user's registry as 17 named values. The registry is
// reached through PreferenceStore, so that loading, checking and rewriting run natively too; the
// Win32 store is in win32/PreferencesStore.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/ColorTables.h"
#include "host/HostRecords.h"

#pragma pack(push, 1)
// Lies inside each dialog's state block right after the clip's record.
struct Preferences {
    int16_t zebraType;         // 0 = RGB (any channel at or above the level), 1 = luma
    int32_t zebraLevel;        // zebra threshold, 0 to 100
    int32_t gamutLevel;        // upper IRE limit of the composite gamut warning, 90 to 130
    Color16 gamutWarnColor;    // colour of the out-of-gamut overlay
    int32_t wfmLineCount;      // waveform lines traced, 0 = all (0 to 80)
    int32_t wfmReserved;       // 0; neither stored nor read
    uint8_t wfmChromaEnable;   // loaded and saved as it is; nothing else reads it
    int32_t vsLineCount;       // vectorscope lines traced, 0 = all (0 to 80)
    int32_t vsReserved;        // 0; neither stored nor read
    int16_t vsCalibration;     // vectorscope targets: 1 = 75 %, 0 = 100 %
    int32_t levelsWhite;       // code value of 100 IRE, 1 to 255
    int32_t levelsBlack;       // code value of black, 0 to 254 and below white
    int32_t levelsBlackIre;    // black setting: 0 = 0 IRE, 200 = 7.5 IRE, else that many IRE
    Rect32 previewRect;        // default client rectangles of the floating windows, in screen
    Rect32 wfmRect;            // coordinates
    Rect32 vsRect;
    uint8_t wfmColorTrace;     // scope traces in the picture's own colours (0 or 1)
    uint8_t vsColorTrace;
    uint8_t preview4x3;        // keep the floating preview at 4:3 (0 or 1)
};
#pragma pack(pop)
static_assert(sizeof(Preferences) == 98, "Preferences size");
static_assert(offsetof(Preferences, zebraType) == 0, "zebraType");
static_assert(offsetof(Preferences, zebraLevel) == 2, "zebraLevel");
static_assert(offsetof(Preferences, gamutLevel) == 6, "gamutLevel");
static_assert(offsetof(Preferences, gamutWarnColor) == 10, "gamutWarnColor");
static_assert(offsetof(Preferences, wfmLineCount) == 16, "wfmLineCount");
static_assert(offsetof(Preferences, wfmReserved) == 20, "wfmReserved");
static_assert(offsetof(Preferences, wfmChromaEnable) == 24, "wfmChromaEnable");
static_assert(offsetof(Preferences, vsLineCount) == 25, "vsLineCount");
static_assert(offsetof(Preferences, vsReserved) == 29, "vsReserved");
static_assert(offsetof(Preferences, vsCalibration) == 33, "vsCalibration");
static_assert(offsetof(Preferences, levelsWhite) == 35, "levelsWhite");
static_assert(offsetof(Preferences, levelsBlack) == 39, "levelsBlack");
static_assert(offsetof(Preferences, levelsBlackIre) == 43, "levelsBlackIre");
static_assert(offsetof(Preferences, previewRect) == 47, "previewRect");
static_assert(offsetof(Preferences, wfmRect) == 63, "wfmRect");
static_assert(offsetof(Preferences, vsRect) == 79, "vsRect");
static_assert(offsetof(Preferences, wfmColorTrace) == 95, "wfmColorTrace");
static_assert(offsetof(Preferences, vsColorTrace) == 96, "vsColorTrace");
static_assert(offsetof(Preferences, preview4x3) == 97, "preview4x3");

// The registry value types the store uses (the Win32 numbers).
constexpr uint32_t kRegBinary = 3;
constexpr uint32_t kRegDword = 4;

// The page of the preferences sheet whose "Default" button resets a field.
enum class PreferencePage : uint8_t { kPictureMonitor, kWaveform, kVectorscope, kLevels };

enum class PreferenceKind : uint8_t {
    kInteger,    // a 1-, 2- or 4-byte field stored as a REG_DWORD
    kRect,       // Rect32 stored as 16 bytes of REG_BINARY
    kColor,      // Color16 stored as 6 bytes of REG_BINARY
};

// One field of Preferences: where it lies, its default, the values it may take and its registry
// value (null name: not stored).
struct PreferenceField {
    const char* valueName;
    uint8_t offset;
    uint8_t width;               // bytes of the field: 1, 2, 4, 6 or 16
    PreferenceKind kind;
    PreferencePage page;
    int32_t defaults[4];         // integer: [0]; rectangle: left, top, right, bottom; colour: r, g, b
    int32_t minimum, maximum;    // integer fields; rectangles: the width and height limits
    // Further test of a loaded value against the fields loaded before it (null: none).
    bool (*accept)(const Preferences& loaded, int32_t value);
};

// Every field, the stored ones in the order LoadPreferences reads them.
extern const PreferenceField kPreferenceFields[];
extern const int32_t kPreferenceFieldCount;
// Indices into kPreferenceFields in the order SavePreferences writes.
extern const uint8_t kPreferenceWriteOrder[17];

// The registry key under HKEY_CURRENT_USER.
extern const char kPreferencesKey[];

// The key's values as LoadPreferences and SavePreferences see them.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    // Reads value `name`: false when it is missing or unreadable. Otherwise *type and *size give
    // the stored type and length, and min(size, capacity) bytes are copied into bytes (a longer
    // value may copy nothing).
    virtual bool Read(const char* name, uint32_t* type, uint8_t* bytes, uint32_t capacity, uint32_t* size) = 0;
    // Writes value `name`; failures are not reported.
    virtual void Write(const char* name, uint32_t type, const uint8_t* bytes, uint32_t size) = 0;
};

void SetPictureMonitorDefaults(Preferences* prefs);
void SetWaveformDefaults(Preferences* prefs);
void SetVectorscopeDefaults(Preferences* prefs);
void SetLevelsDefaults(Preferences* prefs);
void SetAllPreferenceDefaults(Preferences* prefs);

// Defaults, then each stored value that has the field's type and size and lies in its range. A
// value that is missing, of another type or size, or out of range keeps the default, which is
// written back at once (so a first run stores all 17 values).
void LoadPreferencesFrom(PreferenceStore& store, Preferences* prefs);
// Writes the 17 values.
void SavePreferencesTo(PreferenceStore& store, const Preferences& prefs);

// The registry edge (Win32 layer): the key opened or created; when that fails Load leaves the
// defaults and Save does nothing.
void LoadPreferences(Preferences* prefs);
void SavePreferences(const Preferences* prefs);
