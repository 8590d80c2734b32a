#include "ui/Preferences.h"

#include <cstring>

namespace {

// The black level must lie below the white level already loaded, so that the level arithmetic's
// white - black is never 0.
bool BlackBelowWhite(const Preferences& loaded, int32_t black) { return black < loaded.levelsWhite; }

// 0 to 99 IRE, or 200 for 7.5 IRE: the level arithmetic divides by 100 IRE minus the setting.
bool BlackSettingUsable(const Preferences& loaded, int32_t setting) { return setting < 100 || setting == 200; }

constexpr PreferencePage kMonitor = PreferencePage::kPictureMonitor;
constexpr PreferencePage kWfm = PreferencePage::kWaveform;
constexpr PreferencePage kVs = PreferencePage::kVectorscope;
constexpr PreferencePage kLevels = PreferencePage::kLevels;
constexpr PreferenceKind kInt = PreferenceKind::kInteger;
constexpr PreferenceKind kRect = PreferenceKind::kRect;
constexpr PreferenceKind kColor = PreferenceKind::kColor;

#define TW_FIELD(f) uint8_t(offsetof(Preferences, f)), uint8_t(sizeof(Preferences::f))

// Rectangles of the floating windows: each side 1 to 1024 pixels (the largest preview size the
// preferences sheet accepts), the corner inside the 16-bit range of window coordinates.
constexpr int32_t kRectMinSide = 1, kRectMaxSide = 1024;
constexpr int32_t kCoordinateLimit = 32767;

uint8_t* FieldBytes(Preferences* prefs, const PreferenceField& f) { return reinterpret_cast<uint8_t*>(prefs) + f.offset; }
const uint8_t* FieldBytes(const Preferences& prefs, const PreferenceField& f)
{
    return reinterpret_cast<const uint8_t*>(&prefs) + f.offset;
}

uint32_t ReadLe(const uint8_t* p, int32_t n)
{
    uint32_t v = 0;
    for (int32_t i = n - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

void WriteLe(uint8_t* p, uint32_t v, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// An integer field's value, sign-extended from 16 bits, zero-extended from 8.
int32_t GetInteger(const Preferences& prefs, const PreferenceField& f)
{
    const uint32_t raw = ReadLe(FieldBytes(prefs, f), f.width);
    if (f.width == 2)
        return int16_t(raw);
    return int32_t(raw);
}

void SetInteger(Preferences* prefs, const PreferenceField& f, int32_t value)
{
    WriteLe(FieldBytes(prefs, f), uint32_t(value), f.width);
}

uint32_t StoredSize(const PreferenceField& f)
{
    switch (f.kind) {
    case PreferenceKind::kRect:
        return 16;
    case PreferenceKind::kColor:
        return 6;
    default:
        return 4;
    }
}

uint32_t StoredType(const PreferenceField& f) { return f.kind == PreferenceKind::kInteger ? kRegDword : kRegBinary; }

// The field's value in the stored form: a DWORD (16-bit fields sign-extended, bytes
// zero-extended), or the rectangle's or colour's fields little-endian.
uint32_t Encode(const Preferences& prefs, const PreferenceField& f, uint8_t out[16])
{
    if (f.kind == PreferenceKind::kInteger)
        WriteLe(out, uint32_t(GetInteger(prefs, f)), 4);
    else
        std::memcpy(out, FieldBytes(prefs, f), f.width);  // the record is little-endian already
    return StoredSize(f);
}

bool SaneRect(const PreferenceField& f, const uint8_t* bytes)
{
    const int64_t left = int32_t(ReadLe(bytes, 4)), top = int32_t(ReadLe(bytes + 4, 4));
    const int64_t right = int32_t(ReadLe(bytes + 8, 4)), bottom = int32_t(ReadLe(bytes + 12, 4));
    const int64_t width = right - left, height = bottom - top;
    return left >= -kCoordinateLimit - 1 && left <= kCoordinateLimit && top >= -kCoordinateLimit - 1 &&
           top <= kCoordinateLimit && width >= f.minimum && width <= f.maximum && height >= f.minimum &&
           height <= f.maximum;
}

// Takes a stored value into the field when it is of the field's type, size and range.
bool Accept(Preferences* prefs, const PreferenceField& f, uint32_t type, uint32_t size, const uint8_t* bytes)
{
    if (type != StoredType(f) || size != StoredSize(f))
        return false;
    switch (f.kind) {
    case PreferenceKind::kInteger: {
        // A 16-bit field takes the low 16 bits of the DWORD, a byte field the low byte.
        Preferences converted = *prefs;
        WriteLe(FieldBytes(&converted, f), ReadLe(bytes, 4), f.width);
        const int32_t value = GetInteger(converted, f);
        if (value < f.minimum || value > f.maximum || (f.accept != nullptr && !f.accept(*prefs, value)))
            return false;
        SetInteger(prefs, f, value);
        return true;
    }
    case PreferenceKind::kRect:
        if (!SaneRect(f, bytes))
            return false;
        std::memcpy(FieldBytes(prefs, f), bytes, f.width);
        return true;
    case PreferenceKind::kColor:
        std::memcpy(FieldBytes(prefs, f), bytes, f.width);
        return true;
    }
    return false;
}

void WriteField(PreferenceStore& store, const Preferences& prefs, const PreferenceField& f)
{
    uint8_t bytes[16] = {};
    const uint32_t size = Encode(prefs, f, bytes);
    store.Write(f.valueName, StoredType(f), bytes, size);
}

void SetPageDefaults(Preferences* prefs, PreferencePage page)
{
    for (int32_t i = 0; i < kPreferenceFieldCount; ++i) {
        const PreferenceField& f = kPreferenceFields[i];
        if (f.page != page)
            continue;
        if (f.kind == PreferenceKind::kInteger) {
            SetInteger(prefs, f, f.defaults[0]);
        } else {
            // Rectangle: four int32; colour: three uint16.
            const int32_t count = f.kind == PreferenceKind::kRect ? 4 : 3;
            const int32_t each = f.width / count;
            for (int32_t k = 0; k < count; ++k)
                WriteLe(FieldBytes(prefs, f) + k * each, uint32_t(f.defaults[k]), each);
        }
    }
}

}  // namespace

const char kPreferencesKey[] = "Software\\Tarnwick\\Orvalin\\Settings";

const PreferenceField kPreferenceFields[] = {
    {"Zebra Level", TW_FIELD(zebraLevel), kInt, kMonitor, {95}, 0, 100, nullptr},
    {"Zebra Type", TW_FIELD(zebraType), kInt, kMonitor, {1}, 0, 1, nullptr},
    {"Gamut Level", TW_FIELD(gamutLevel), kInt, kMonitor, {110}, 90, 130, nullptr},
    {"Preview Rect", TW_FIELD(previewRect), kRect, kMonitor, {50, 50, 370, 290}, kRectMinSide, kRectMaxSide, nullptr},
    {"Preview 4x3", TW_FIELD(preview4x3), kInt, kMonitor, {1}, 0, 1, nullptr},
    {"WFM Line Count", TW_FIELD(wfmLineCount), kInt, kWfm, {0}, 0, 80, nullptr},
    // Nothing sets or reads it: whatever byte is stored is kept.
    {"WFM Chroma Enable", TW_FIELD(wfmChromaEnable), kInt, kWfm, {0}, 0, 255, nullptr},
    {"WFM Rect", TW_FIELD(wfmRect), kRect, kWfm, {70, 70, 390, 310}, kRectMinSide, kRectMaxSide, nullptr},
    {"WFM Color Trace", TW_FIELD(wfmColorTrace), kInt, kWfm, {0}, 0, 1, nullptr},
    {"VS Calibration", TW_FIELD(vsCalibration), kInt, kVs, {1}, 0, 1, nullptr},
    {"VS Line Count", TW_FIELD(vsLineCount), kInt, kVs, {0}, 0, 80, nullptr},
    {"VS Rect", TW_FIELD(vsRect), kRect, kVs, {90, 90, 410, 330}, kRectMinSide, kRectMaxSide, nullptr},
    {"VS Color Trace", TW_FIELD(vsColorTrace), kInt, kVs, {0}, 0, 1, nullptr},
    {"Gamut Warn Color", TW_FIELD(gamutWarnColor), kColor, kMonitor, {0, 0, 0}, 0, 0xFFFF, nullptr},
    {"Levels White", TW_FIELD(levelsWhite), kInt, kLevels, {255}, 1, 255, nullptr},
    {"Levels Black", TW_FIELD(levelsBlack), kInt, kLevels, {0}, 0, 254, BlackBelowWhite},
    {"Levels Black IRE", TW_FIELD(levelsBlackIre), kInt, kLevels, {0}, 0, 200, BlackSettingUsable},
    // Not stored.
    {nullptr, TW_FIELD(wfmReserved), kInt, kWfm, {0}, 0, 0, nullptr},
    {nullptr, TW_FIELD(vsReserved), kInt, kVs, {0}, 0, 0, nullptr},
};
const int32_t kPreferenceFieldCount = int32_t(sizeof kPreferenceFields / sizeof kPreferenceFields[0]);

const uint8_t kPreferenceWriteOrder[17] = {0, 1, 2, 4, 3, 5, 6, 8, 7, 9, 10, 12, 11, 13, 14, 15, 16};

void SetPictureMonitorDefaults(Preferences* prefs) { SetPageDefaults(prefs, PreferencePage::kPictureMonitor); }
void SetWaveformDefaults(Preferences* prefs) { SetPageDefaults(prefs, PreferencePage::kWaveform); }
void SetVectorscopeDefaults(Preferences* prefs) { SetPageDefaults(prefs, PreferencePage::kVectorscope); }
void SetLevelsDefaults(Preferences* prefs) { SetPageDefaults(prefs, PreferencePage::kLevels); }

void SetAllPreferenceDefaults(Preferences* prefs)
{
    SetPictureMonitorDefaults(prefs);
    SetWaveformDefaults(prefs);
    SetVectorscopeDefaults(prefs);
    SetLevelsDefaults(prefs);
}

void LoadPreferencesFrom(PreferenceStore& store, Preferences* prefs)
{
    SetAllPreferenceDefaults(prefs);
    for (int32_t i = 0; i < kPreferenceFieldCount; ++i) {
        const PreferenceField& f = kPreferenceFields[i];
        if (f.valueName == nullptr)
            continue;
        // A fresh zeroed buffer for every value: nothing of an earlier or a short value is taken.
        uint8_t scratch[16] = {};
        uint32_t type = 0, size = 0;
        const bool read = store.Read(f.valueName, &type, scratch, sizeof scratch, &size);
        if (!read || !Accept(prefs, f, type, size, scratch))
            WriteField(store, *prefs, f);  // the field still holds its default
    }
}

void SavePreferencesTo(PreferenceStore& store, const Preferences& prefs)
{
    for (const uint8_t index : kPreferenceWriteOrder)
        WriteField(store, prefs, kPreferenceFields[index]);
}
