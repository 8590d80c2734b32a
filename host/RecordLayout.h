// How a filter describes its per-clip parameter record once, for the host's PiPL list, the
// parameter tool, the upgrades (host/RecordUpgrade.h) and the tests: the record's size and
// version, its fields by name, its PiPL "aPAR" entries, its new record and its version fills.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// A field of the record by its name in the code. Integer fields of 1, 2 or 4 bytes can be set by
// name with the parameter tool; larger ones are byte groups.
struct RecordField {
    const char* name;
    int32_t offset;
    int32_t size;
    bool isSigned;
};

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
