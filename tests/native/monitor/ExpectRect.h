// Rectangle comparison for the monitor tests. Rect32 is packed, so its fields are copied out
// before gtest binds references to them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/HostRecords.h"

inline void ExpectRect(const Rect32& r, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       const std::string& what = std::string())
{
    const int32_t l = r.left, t = r.top, rt = r.right, b = r.bottom;
    EXPECT_EQ(l, left) << what;
    EXPECT_EQ(t, top) << what;
    EXPECT_EQ(rt, right) << what;
    EXPECT_EQ(b, bottom) << what;
}
