// How a filter describes its per-clip parameter record once, for the host's PiPL list, the
// parameter tool, the upgrades (host/RecordUpgrade.h) and the tests: the record's size and
// version, its fields by name, its PiPL "aPAR" entries, its new record and its version fills.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// What a settings dialog control knows of the field it sets: the value of a new record, the
// slider's (or list's, or check box's) range, the range a typed entry accepts (wider than the
// slider's for some values), and the decimals of its value text (the value is that many tenfold
// steps of the shown unit). Unbounded values (the knobs' accumulated angles) have the int32 range.
struct FieldControl {
    int32_t defaultValue;
    int32_t sliderMinimum, sliderMaximum;
    int32_t typedMinimum, typedMaximum;
    int32_t decimals;
};

// A field of the record by its name in the code. Integer fields of 1, 2 or 4 bytes can be set by
// name with the parameter tool, within the typed range where a control sets them and within the
// integer's own range otherwise; larger ones are byte groups. `control` is null for the fields no
// dialog control sets (view fields, derived data, figures).
struct RecordField {
    const char* name;
    int32_t offset;
    int32_t size;
    bool isSigned;
    const FieldControl* control = nullptr;
};

// Controls that several records share.
constexpr FieldControl kCheckOnControl = {1, 0, 1, 0, 1, 0};   // a check box, set in a new record
constexpr FieldControl kCheckOffControl = {0, 0, 1, 0, 1, 0};  // a check box, clear in a new record
constexpr FieldControl kPercentControl(int32_t defaultValue) { return {defaultValue, 0, 100, 0, 100, 0}; }
constexpr FieldControl kChannelsControl = {1, 1, 8, 1, 8, 0};  // the Channels list, 1-based
constexpr FieldControl kKnobAngleControl(int32_t defaultValue)
{
    return {defaultValue, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, 1};  // tenths of a degree, unbounded
}

// PiPL "aPAR" kinds.
enum : int32_t {
    kParamKindBytes = 1,
    kParamKindInt32 = 3,
    kParamKindInt32Alt = 6,  // the sharpen filter's two adjustable values
};
enum : int32_t { kParamFlagAdjustable = 8 };

// One "aPAR" entry: it covers the next `size` bytes of the record, in record order.
struct PiplEntry {
    const char* hostName;  // "" for entries that carry no name
    int32_t size;
    int32_t kind;
    int32_t flags;         // 0 or kParamFlagAdjustable
    int32_t id;            // property id; -1 for the entry's 0-based position
};

struct RecordLayout {
    int32_t size;
    int32_t version;
    const RecordField* fields;
    int32_t fieldCount;
    const PiplEntry* pipl;  // null where the plug-in carries no PiPL
    int32_t piplCount;
    // Fills `size` zeroed bytes with a new record as the settings dialog makes it (InitParams and
    // the preference-derived fields at their defaults).
    void (*makeNew)(uint8_t* record);
    // The version fills of an upgrade: writes into a full-size record the fields that a record
    // stored at storedVersion lacks (or held in another meaning); other versions get nothing.
    // Null where the record has one version only.
    void (*fillOlder)(uint8_t* record, int32_t storedVersion);
};

const RecordField* FindRecordField(const RecordLayout& layout, const char* name);

// The range the parameter tool holds a value of the field to: the control's typed range, or the
// integer's own range for a field without a control.
void FieldValueRange(const RecordField& field, int64_t& minimum, int64_t& maximum);

// The field's value in a record (little-endian, sign-extended when the field is signed); fields
// of more than 4 bytes read as 0.
int64_t ReadFieldValue(const RecordField& field, const uint8_t* record);

// A new record of the layout as the settings dialog makes it, as its struct.
template <class Record>
Record NewRecordOf(const RecordLayout& layout)
{
    std::vector<uint8_t> b(size_t(layout.size), 0);
    layout.makeNew(b.data());
    Record r;
    std::memcpy(&r, b.data(), sizeof r);
    return r;
}
