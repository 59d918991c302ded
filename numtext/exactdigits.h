// Every decimal digit of a finite double, exactly: the one conversion from
// binary to decimal that number text's writing stands on. A double is
// m * 2^e with whole m, so its decimal expansion is finite (at most 767
// significant digits); it is worked out with whole-number arithmetic in base
// 10^9, needing no floating-point library.
#pragma once

namespace rotamet::exact {

struct Digits {
    // The significant digits '1'-'9' first, no trailing '0'; empty for zero.
    char digits[776];
    int count = 0;
    // Where the decimal point stands: value = 0.d1 d2 ... dn * 10^pointAt.
    //   827.75 → "82775", pointAt 3      0.0625 → "625", pointAt -1
    int pointAt = 0;
};

// The digits of |value|. value must be finite.
void digitsOf(double value, Digits &out);

}  // namespace rotamet::exact
