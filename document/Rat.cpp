/*
 * Keeps an exact sum of fractions in parallel numerator and denominator arrays, one term per
 * distinct denominator, with numerators wrapping in 32 bits. Add finds or appends a term and
 * caches the last one it touched. AddRat and SubtractRat pass another sum's terms through Add.
 */
#include "document/Rat.h"

#include <cstring>

#include "foundation/Requirement.h"

Rat::Rat() : capacity_(8), numerators_(new i32[8]), denominators_(new u32[8]) {}

Rat::Rat(i32 numerator, u32 denominator) : capacity_(10), numerators_(new i32[10]), denominators_(new u32[10]) {
    Add(numerator, denominator);
}

Rat::~Rat() {
    delete[] numerators_;
    delete[] denominators_;
}

// Resetting the cache keeps the next Add from updating a dropped term instead of appending a new
// one.
void Rat::Clear() {
    count_ = 0;
    cachedIndex_ = -1;
    cachedDenominator_ = 0;
}

void Rat::Grow() {
    u32 capacity = capacity_ + 10;
    i32* numerators = new i32[capacity];
    u32* denominators = new u32[capacity];
    std::memcpy(numerators, numerators_, sizeof(i32) * u32(count_));
    std::memcpy(denominators, denominators_, sizeof(u32) * u32(count_));
    delete[] numerators_;
    delete[] denominators_;
    numerators_ = numerators;
    denominators_ = denominators;
    capacity_ = capacity;
}

void Rat::Add(i32 numerator, u32 denominator) {
    Requirement(denominator != 0, "Rat_00");
    if (denominator == 0)
        return;
    // A zero denominator never reaches this line, so the initial cachedDenominator_ of 0 cannot
    // match.
    if (denominator == cachedDenominator_) {
        // Wrap-around addition, as the 32-bit sums of the stored form.
        numerators_[cachedIndex_] = i32(u32(numerators_[cachedIndex_]) + u32(numerator));
        return;
    }
    for (i32 i = 0; i < count_; ++i) {
        if (denominators_[i] == denominator) {
            numerators_[i] = i32(u32(numerators_[i]) + u32(numerator));
            cachedIndex_ = i;
            cachedDenominator_ = denominator;
            return;
        }
    }
    if (u32(count_) == capacity_)
        Grow();
    numerators_[count_] = numerator;
    denominators_[count_] = denominator;
    cachedIndex_ = count_;
    cachedDenominator_ = denominator;
    ++count_;
}

void Rat::AddRat(const Rat& other) {
    for (i32 i = 0; i < other.count_; ++i)
        Add(other.numerators_[i], other.denominators_[i]);
}

void Rat::SubtractRat(const Rat& other) {
    // Negating as 0 minus the value in unsigned arithmetic wraps, so the most negative numerator
    // does not overflow.
    for (i32 i = 0; i < other.count_; ++i)
        Add(i32(0u - u32(other.numerators_[i])), other.denominators_[i]);
}

i32 Rat::IntegerValue() const {
    // One term (a document of one sample rate) divides exactly in integers:
    // the quotient of an i32 by a u32 always fits and truncates toward zero
    // as the sum below does.
    if (count_ == 1) return static_cast<i32>(i64(numerators_[0]) / i64(denominators_[0]));
    // With several terms, 3/2 + 1/3 sums to 1.833 and truncates to 1; sums outside the i32 range
    // saturate.
    long double sum = 0;
    for (i32 i = 0; i < count_; ++i)
        sum += static_cast<long double>(numerators_[i]) / static_cast<long double>(denominators_[i]);
    if (sum >= 2147483647.0L)
        return 0x7FFFFFFF;
    if (sum <= -2147483648.0L)
        return i32(0x80000000u);
    return static_cast<i32>(sum);
}

u32 Rat::Checksum() const {
    // A term whose numerator is back at 0 counts as if it were absent.
    u32 sum = 0;
    for (i32 i = 0; i < count_; ++i)
        if (numerators_[i] != 0)
            sum += u32(numerators_[i]) + denominators_[i];
    return sum;
}

u32 Rat::Gcd(u32 a, u32 b) {
    Requirement(a != 0 || b != 0, "Rat_01");
    // Gcd(12, 18) steps through (18, 12), (12, 6) and (6, 0), then returns 6.
    while (b != 0) {
        u32 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

bool Rat::ComputeCommonDenominator(u32* common, u32* multipliers) const {
    u64 lcm = 1;
    for (i32 i = 0; i < count_; ++i) {
        u32 d = denominators_[i];
        // Dividing first keeps the u64 product in range. Denominators 44100 and 48000 give a gcd
        // of 300, an lcm of 7056000 and multipliers of 160 and 147.
        lcm = lcm / Gcd(u32(lcm), d) * d;
        if (lcm > 0xFFFFFFFFull)
            return false;
    }
    *common = u32(lcm);
    // When the function returns false, the multipliers are left untouched.
    for (i32 i = 0; i < count_; ++i)
        multipliers[i] = u32(lcm / denominators_[i]);
    return true;
}
