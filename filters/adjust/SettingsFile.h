// The adjustment settings file (".ovs"): the 36 channel values, hue and saturation of a record as
// a flat list of tagged records, so that a reader finds each value by tag and key and passes over
// what it does not know. All numbers little-endian:
//   bytes 0-3   magic "TWva" (written; a reader does not test it)
//   then        12-byte records back to back: uint32 tag, uint32 key, int32 value
// A tag is a four-character code whose first character is the number's highest byte, so 'sver'
// is stored as the bytes "revs".
#pragma once

#include <cstddef>
#include <cstdint>

#include "filters/adjust/AdjustParams.h"

namespace adjust {

constexpr uint32_t FourCharCode(const char (&c)[5])
{
    return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
           uint32_t(uint8_t(c[3]));
}

constexpr int32_t kSettingsRecordBytes = 12;
// The file SaveSettingsFile writes: the magic, the version record and 38 values.
constexpr int32_t kSettingsRecordCount = 39;
constexpr int32_t kSettingsFileBytes = 4 + kSettingsRecordCount * kSettingsRecordBytes;  // 472
// Larger files are refused unread: room for many records a later version may add.
constexpr int32_t kSettingsFileMaxBytes = 4 + 256 * kSettingsRecordBytes;

// One value record as the writer puts it: the record field it carries and the name it is known by.
struct SettingsValue {
    uint32_t tag;
    uint32_t key;
    const char* field;        // the field's name in kAdjustLayout
    const char* displayName;  // "RGB black pedestal" ... "Saturation"; not written
};
extern const SettingsValue kSettingsValues[kSettingsRecordCount - 1];

// The whole file of the record's values, version first.
void WriteSettingsFile(const AdjustParams& p, uint8_t out[kSettingsFileBytes]);

// The value of the first record with this tag and key; false (value untouched) when there is none.
bool FindSettingsRecord(const uint8_t* file, size_t size, uint32_t tag, uint32_t key, int32_t* value);

enum class SettingsFileCheck : uint8_t {
    kLoaded,
    kTooLarge,      // more than kSettingsFileMaxBytes
    kTruncated,     // shorter than the magic, or a record cut short
    kNewerVersion,  // no version record, or one newer than the record's
    kOutOfRange,    // a value outside what the dialog lets its control take
};

// Reads a whole file into the record: the values it holds, the others left as they are. Nothing
// is changed unless the result is kLoaded.
SettingsFileCheck ReadSettingsFile(const uint8_t* file, size_t size, AdjustParams& p);

}  // namespace adjust
