#include "filters/compact/CompactFields.h"

#include <cstring>
#include <vector>

void InitViewFields(int32_t& splitPos, uint8_t& splitHorizontal, uint8_t& previewFloating, Rect32& previewRect)
{
    splitPos = 0;
    splitHorizontal = 0;
    previewFloating = 0;
    previewRect.left = -1;  // unset; the dialog replaces it from the preferences
}

void SetDefaultLevels(int32_t& levelsWhite, int32_t& levelsBlack, int32_t& levelsBlackIre)
{
    levelsWhite = kDefaultLevelsWhite;
    levelsBlack = kDefaultLevelsBlack;
    levelsBlackIre = kDefaultLevelsBlackIre;
}

int32_t CopyStoredRecord(const uint8_t* stored, int32_t storedSize, uint8_t* record, int32_t size)
{
    const int32_t n = storedSize < 0 ? 0 : storedSize < size ? storedSize : size;
    std::memset(record, 0, size_t(size));
    if (n > 0)
        std::memcpy(record, stored, size_t(n));
    return n;
}

int32_t UpgradeInHandle(const HostMemory& mem, MemHandle h, int32_t size, void (*fill)(uint8_t* record, bool stamp),
                        bool stamp)
{
    const int32_t have = ResizeHandle(mem, h, size);
    std::vector<uint8_t> record(size_t(size), 0);
    const int32_t n = CopyStoredRecord(reinterpret_cast<const uint8_t*>(*h), have, record.data(), size);
    fill(record.data(), stamp);
    // The block may have moved in the resize: *h is read again here.
    if (n > 0)
        std::memcpy(*h, record.data(), size_t(n));
    return have;
}
