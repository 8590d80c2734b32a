#include "host/RecordLayout.h"

#include <cstring>

const RecordField* FindRecordField(const RecordLayout& layout, const char* name)
{
    for (int32_t i = 0; i < layout.fieldCount; ++i)
        if (std::strcmp(layout.fields[i].name, name) == 0)
            return &layout.fields[i];
    return nullptr;
}
