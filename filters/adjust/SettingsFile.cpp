/*
 * Moves the record's adjustment values to and from a flat byte image, driven in both directions by
 * one table that pairs a tag and key with a field name of the layout. Writing puts the magic, the
 * version and then the table's rows in order; reading looks each row up by tag and key, so the
 * order of records in a file does not matter. Loading works on a copy that replaces the record
 * only after the last check has passed.
 */
#include "filters/adjust/SettingsFile.h"

#include <cstring>

namespace adjust {
namespace {

constexpr uint32_t kVersionTag = FourCharCode("sver");
constexpr uint32_t kFirstKey = 1000;

void PutLe(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint32_t GetLe(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

void PutRecord(uint8_t* at, uint32_t tag, uint32_t key, int32_t value)
{
    PutLe(at, tag);
    PutLe(at + 4, key);
    PutLe(at + 8, uint32_t(value));
}

// The layout's byte offset is applied to the packed record, so the address may be unaligned;
// callers move values through it with memcpy.
uint8_t* FieldAddress(AdjustParams& p, const RecordField& f) { return reinterpret_cast<uint8_t*>(&p) + f.offset; }

const RecordField& LayoutField(const SettingsValue& v)
{
    // Every name of the table is a field of the layout (checked by the tests).
    return *FindRecordField(kAdjustLayout, v.field);
}

}  // namespace

// #member turns the argument into the layout name, so red gives "red.pedestal". The RGB rows do
// not fit the macro, as their display names say "black pedestal" and "black stretch".
#define TW_CHANNEL_VALUES(tag, member, name)                                                       \
    {FourCharCode(tag), 1000, #member ".pedestal", name " pedestal"},                              \
        {FourCharCode(tag), 1001, #member ".blackStretch", name " stretch"},                       \
        {FourCharCode(tag), 1002, #member ".gamma", name " gamma"},                                \
        {FourCharCode(tag), 1003, #member ".gain", name " gain"},                                  \
        {FourCharCode(tag), 1004, #member ".kneeLevel", name " knee level"},                       \
        {FourCharCode(tag), 1005, #member ".kneeSlope", name " knee slope"}

const SettingsValue kSettingsValues[kSettingsRecordCount - 1] = {
    {FourCharCode("rgbs"), 1000, "rgb.pedestal", "RGB black pedestal"},
    {FourCharCode("rgbs"), 1001, "rgb.blackStretch", "RGB black stretch"},
    {FourCharCode("rgbs"), 1002, "rgb.gamma", "RGB gamma"},
    {FourCharCode("rgbs"), 1003, "rgb.gain", "RGB gain"},
    {FourCharCode("rgbs"), 1004, "rgb.kneeLevel", "RGB knee level"},
    {FourCharCode("rgbs"), 1005, "rgb.kneeSlope", "RGB knee slope"},
    TW_CHANNEL_VALUES("reds", red, "Red"),
    TW_CHANNEL_VALUES("grns", green, "Green"),
    TW_CHANNEL_VALUES("blus", blue, "Blue"),
    TW_CHANNEL_VALUES("lums", luma, "Luma"),
    TW_CHANNEL_VALUES("cros", chroma, "Chroma"),
    {FourCharCode("hues"), 1000, "hue", "Hue"},
    {FourCharCode("hues"), 1001, "saturation", "Saturation"},
};

void WriteSettingsFile(const AdjustParams& p, uint8_t out[kSettingsFileBytes])
{
    std::memcpy(out, "TWva", 4);
    uint8_t* at = out + 4;
    PutRecord(at, kVersionTag, kFirstKey, p.version);
    // FieldAddress needs a record it may write to, so the const argument is copied first.
    AdjustParams copy = p;
    for (const SettingsValue& v : kSettingsValues) {
        // The step comes before the write: the first value lands at byte 16, behind the version
        // record, and the last at 460, which fills the 472 bytes.
        at += kSettingsRecordBytes;
        int32_t value;
        std::memcpy(&value, FieldAddress(copy, LayoutField(v)), sizeof value);
        PutRecord(at, v.tag, v.key, value);
    }
}

bool FindSettingsRecord(const uint8_t* file, size_t size, uint32_t tag, uint32_t key, int32_t* value)
{
    // Starts behind the magic and stops when fewer than 12 bytes remain.
    for (size_t at = 4; at + kSettingsRecordBytes <= size; at += kSettingsRecordBytes) {
        if (GetLe(file + at) == tag && GetLe(file + at + 4) == key) {
            *value = int32_t(GetLe(file + at + 8));
            return true;
        }
    }
    return false;
}

SettingsFileCheck ReadSettingsFile(const uint8_t* file, size_t size, AdjustParams& p)
{
    if (size > size_t(kSettingsFileMaxBytes))
        return SettingsFileCheck::kTooLarge;
    // The length must be 4 + 12n: 472 passes, 470 does not. A bare magic of 4 bytes passes here
    // and is refused below for want of a version record.
    if (size < 4 || (size - 4) % kSettingsRecordBytes != 0)
        return SettingsFileCheck::kTruncated;
    int32_t version = 0;
    // Equal and older versions are accepted; the file's version is only compared and does not
    // replace the record's.
    if (!FindSettingsRecord(file, size, kVersionTag, kFirstKey, &version) || version > p.version)
        return SettingsFileCheck::kNewerVersion;
    // Every value is checked before any is taken, so a refused file changes nothing.
    AdjustParams loaded = p;
    for (const SettingsValue& v : kSettingsValues) {
        const RecordField& f = LayoutField(v);
        int32_t value = 0;
        if (!FindSettingsRecord(file, size, v.tag, v.key, &value))
            continue;
        int64_t minimum = 0, maximum = 0;
        FieldValueRange(f, minimum, maximum);
        if (value < minimum || value > maximum)
            return SettingsFileCheck::kOutOfRange;
        std::memcpy(FieldAddress(loaded, f), &value, sizeof value);
    }
    p = loaded;
    return SettingsFileCheck::kLoaded;
}

}  // namespace adjust
