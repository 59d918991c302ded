/*
 * Produces every decimal digit of a double. The bits are split into a whole mantissa and a power
 * of two, and the mantissa becomes a base-10^9 integer. A positive exponent multiplies it by 2 in
 * steps of at most 2^30, and a negative exponent k multiplies it by 5^k instead. The integer's
 * digits are then written out, with the decimal point k digits from their right.
 */
#include "numtext/exactdigits.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace rotamet::exact {

namespace {

constexpr std::uint32_t kBase = 1'000'000'000;

// A whole number in base 10^9, least significant limb first. 2^1076 and
// 2^53 * 5^1074 both fit in 90 limbs.
struct Whole {
    std::uint32_t limb[90];
    int size = 0;

    explicit Whole(std::uint64_t v)
    {
        while (v != 0) {
            limb[size++] = std::uint32_t(v % kBase);
            v /= kBase;
        }
    }

    // times factor, factor below 2^32 (each limb product stays below 2^62).
    void multiply(std::uint64_t factor)
    {
        // A limb is below 10^9 < 2^30, so limb * factor + carry stays below 2^62 and never
        // overflows 64 bits.
        std::uint64_t carry = 0;
        for (int i = 0; i < size; ++i) {
            const std::uint64_t p = limb[i] * factor + carry;
            limb[i] = std::uint32_t(p % kBase);
            carry = p / kBase;
        }
        while (carry != 0) {
            limb[size++] = std::uint32_t(carry % kBase);
            carry /= kBase;
        }
    }

    // The decimal digits, most significant first; how many.
    int write(char *out) const
    {
        char *w = out;
        if (size == 0)
            return 0;
        char top[10];
        int n = 0;
        for (std::uint32_t v = limb[size - 1]; v != 0; v /= 10)
            top[n++] = char('0' + v % 10);
        while (n > 0)
            *w++ = top[--n];
        // Lower limbs are padded to nine digits; only the top one drops its leading zeros.
        for (int i = size - 2; i >= 0; --i) {
            std::uint32_t v = limb[i];
            for (int k = 8; k >= 0; --k) {
                w[k] = char('0' + v % 10);
                v /= 10;
            }
            w += 9;
        }
        return int(w - out);
    }
};

}  // namespace

void digitsOf(double value, Digits &out)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = int((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    int exponent = -1074;
    // Subnormals keep exponent -1074 with no hidden bit. For 0.0625 the biased exponent is 1019,
    // giving 2^52 * 2^-56; times 5^56 that is 625 followed by 52 zeros, 55 digits, so pointAt is
    // 55 - 56 = -1.
    if (biased != 0) {
        mantissa |= std::uint64_t(1) << 52;
        exponent = biased - 1075;
    }
    out.count = 0;
    out.pointAt = 0;
    if (mantissa == 0)
        return;

    Whole whole(mantissa);
    int shift = 0;  // the decimal point stands this many digits from the right
    if (exponent >= 0) {
        for (int e = exponent; e > 0; e -= 30)
            whole.multiply(std::uint64_t(1) << (e < 30 ? e : 30));
    } else {
        // m * 2^-k = m * 5^k / 10^k
        constexpr std::uint64_t fivePow13 = 1'220'703'125;
        int k = -exponent;
        // 5^13 = 1 220 703 125 stays below 2^32, the bound multiply needs; the remaining k below
        // 13 is done in one step.
        for (; k >= 13; k -= 13)
            whole.multiply(fivePow13);
        std::uint64_t rest = 1;
        while (k-- > 0)
            rest *= 5;
        whole.multiply(rest);
        shift = -exponent;
    }
    int n = whole.write(out.digits);
    out.pointAt = n - shift;
    // Trailing zeros are trimmed only after pointAt is set, so pointAt still counts them.
    while (n > 0 && out.digits[n - 1] == '0')
        --n;
    out.count = n;
}

}  // namespace rotamet::exact
