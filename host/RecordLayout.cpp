/*
 * Looks up record fields by name and turns their bytes into numbers and limits. Results are
 * int64_t so that signed and unsigned 4-byte fields both fit.
 */
#include "host/RecordLayout.h"

#include <cstring>

const RecordField* FindRecordField(const RecordLayout& layout, const char* name)
{
    for (int32_t i = 0; i < layout.fieldCount; ++i)
        if (std::strcmp(layout.fields[i].name, name) == 0)
            return &layout.fields[i];
    return nullptr;
}

void FieldValueRange(const RecordField& field, int64_t& minimum, int64_t& maximum)
{
    if (field.control != nullptr) {
        minimum = field.control->typedMinimum;
        maximum = field.control->typedMaximum;
        return;
    }
    if (field.size < 1 || field.size > 4) {
        minimum = maximum = 0;  // a byte group: not set by value
        return;
    }
    // A signed 2-byte field gives -32768 to 32767, an unsigned one 0 to 65535.
    const int bits = field.size * 8;
    minimum = field.isSigned ? -(int64_t(1) << (bits - 1)) : 0;
    maximum = field.isSigned ? (int64_t(1) << (bits - 1)) - 1 : (int64_t(1) << bits) - 1;
}

int64_t ReadFieldValue(const RecordField& field, const uint8_t* record)
{
    if (field.size < 1 || field.size > 4)
        return 0;
    uint32_t v = 0;
    for (int32_t b = 0; b < field.size; ++b)
        v |= uint32_t(record[field.offset + b]) << (8 * b);
    // Bytes FE FF give 0xFFFE, whose set top bit fills the upper half: 0xFFFFFFFE, or -2.
    // Four-byte fields skip this, since shifting by 32 is undefined.
    if (field.isSigned && field.size < 4 && (v >> (field.size * 8 - 1)) != 0)
        v |= ~uint32_t(0) << (field.size * 8);
    return field.isSigned ? int64_t(int32_t(v)) : int64_t(v);
}
