/*
 * Checks MulDiv's a * b / c: a 64-bit product, halves rounded away from zero, and -1 for a zero
 * divisor or a result beyond int.
 */
#include <gtest/gtest.h>

#include "win/types.h"

TEST(MulDiv, RoundsHalvesAwayFromZeroAndFailsOnOverflow) {
    struct Case {
        int a, b, c, expected;
    } cases[] = {
        {12 * 32, 96, 2304, 16},     // 12 pt at 100 %
        {11 * 32, 96, 2304, 15},     // 14.67 rounds up
        {1, 1, 2, 1},                // 0.5 -> 1
        {-1, 1, 2, -1},              // -0.5 -> -1
        {1, -3, 2, -2},              // -1.5 -> -2
        {7, 1, 0, -1},               // zero divisor
        {0x7FFFFFFF, 2, 1, -1},      // overflow
        {0x40000000, 4, 2, -1},      // 2^31 does not fit
        {-0x40000000, 4, 2, INT32_MIN},
        {100000, 100000, 100000, 100000},  // 64-bit product
        {2, 2540, 96, 53},
    };
    // {2, 2540, 96}: 5080 / 96 = 52.9, rounded to 53.
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}
