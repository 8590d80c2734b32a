#include "filters/compact/CompactFields.h"


void InitViewFields(int32_t& splitPos, uint8_t& splitHorizontal, uint8_t& previewFloating, Rect32& previewRect)
{
    splitPos = 0;
    splitHorizontal = 0;
    previewFloating = 0;
    previewRect.left = -1;  // unset; the dialog replaces it from the preferences
}

