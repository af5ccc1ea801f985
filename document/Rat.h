// The exact play time of a document: a sum of fractions kept as one integer
// numerator per distinct denominator, so that adding and removing thousands
// of sound blocks of different sample rates never drifts.
#pragma once

#include "win/types.h"

class Rat {
public:
    // Capacity 8, no terms.
    Rat();
    // One term, capacity 10.
    Rat(i32 numerator, u32 denominator);
    ~Rat();
    Rat(const Rat&) = delete;
    Rat& operator=(const Rat&) = delete;

    // Drops every term; the arrays and the capacity stay.
    void Clear();
    // Adds numerator/denominator to the term of that denominator, making a
    // new term when there is none. A zero denominator reports "Rat_00" and
    // the term is ignored (its value would be meaningless).
    void Add(i32 numerator, u32 denominator);
    void AddRat(const Rat& other);
    void SubtractRat(const Rat& other);

    // The value truncated toward zero.
    i32 IntegerValue() const;
    // Sum of numerator + denominator over the terms whose numerator is not 0.
    u32 Checksum() const;

    // The least common multiple of the denominators in use, with each term's
    // multiplier in multipliers (count entries); 1 with no terms. False when
    // the multiple does not fit in 32 bits.
    bool ComputeCommonDenominator(u32* common, u32* multipliers) const;
    // Greatest common divisor; "Rat_01" when both are 0 (the result is then 0).
    static u32 Gcd(u32 a, u32 b);

    u32 Capacity() const { return capacity_; }
    i32 Count() const { return count_; }
    i32 Numerator(i32 i) const { return numerators_[i]; }
    u32 Denominator(i32 i) const { return denominators_[i]; }

private:
    void Grow();

    u32 capacity_;
    i32 count_ = 0;
    i32* numerators_;
    u32* denominators_;
    i32 cachedIndex_ = -1;
    u32 cachedDenominator_ = 0;
};
