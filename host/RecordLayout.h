// How a filter describes its per-clip parameter record once, for the host's PiPL list, the
// parameter tool and the tests: the record's size and version, its fields by name, and its PiPL
// "aPAR" entries.
#pragma once

#include <cstdint>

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
};

const RecordField* FindRecordField(const RecordLayout& layout, const char* name);
