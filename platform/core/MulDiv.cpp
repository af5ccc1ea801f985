/*
 * Computes number × numerator / denominator in 64 bits, rounding halves away from zero, and
 * returns -1 for a zero denominator or a result that does not fit an int.
 */
#include "win/types.h"

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    i64 product = static_cast<i64>(number) * numerator;
    bool negative = (product < 0) != (denominator < 0);
    u64 p = product < 0 ? static_cast<u64>(-product) : static_cast<u64>(product);
    u64 d = denominator < 0 ? static_cast<u64>(-static_cast<i64>(denominator)) : static_cast<u64>(denominator);
    // The magnitude is rounded half up: 7 × 1 / 2 gives (7 + 1) / 2 = 4, and -7 × 1 / 2 gives -4.
    u64 q = (p + d / 2) / d;
    // A negative result may reach one further than a positive one, so -2147483648 still fits.
    if (q > 0x7FFFFFFFull + (negative ? 1 : 0))
        return -1;
    i64 r = negative ? -static_cast<i64>(q) : static_cast<i64>(q);
    return static_cast<int>(r);
}
