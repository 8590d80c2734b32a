// FixedMul16 is MulDiv(a, b, 65536) computed in our own code: the two must agree everywhere,
// rounding and the -1 for results that do not fit included.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "host/FixedPoint.h"

namespace {

TEST(MulDiv, FixedMul16AgreesWithKernel32)
{
    const int32_t kMax = 0x7FFFFFFF, kMin = -kMax - 1;
    const int32_t values[] = {0,       1,       -1,      2,        -2,       3,        -3,     0x7FFF,
                              0x8000,  -0x8000, 0x8001,  0xFFFF,   0x10000,  -0x10000, 0x10001, 0x18000,
                              -0x18000, 12345,  -54321,  0x7FFFFF, 0x1000000, kMax,    kMin,   kMax - 1,
                              kMin + 1, 46341,  -46341,  0x40000000, -0x40000000};
    for (int32_t a : values)
        for (int32_t b : values)
            EXPECT_EQ(FixedMul16(a, b), MulDiv(a, b, 65536)) << a << " x " << b;

    // Random pairs over the whole range and around the fitting limit.
    std::mt19937 rng(104);
    for (int k = 0; k < 20000; ++k) {
        const int32_t a = static_cast<int32_t>(rng());
        const int32_t b = k % 2 ? static_cast<int32_t>(rng()) : static_cast<int32_t>(rng() % 0x40000) - 0x20000;
        ASSERT_EQ(FixedMul16(a, b), MulDiv(a, b, 65536)) << a << " x " << b;
    }
}

}  // namespace
