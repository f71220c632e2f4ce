// The decimal digits of integers, written fast into narrow or wide
// characters: two digits at a time from a table, backwards from where
// they end, their count found without a loop, and trailing zeros found
// and dropped without one division waiting for another. Every number the
// evaluator writes goes through here. Stateless.
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

class DecimalDigits
{
public:
    // The powers of ten that a quint64 holds.
    static constexpr std::array<quint64, 20> kPowers = [] {
        std::array<quint64, 20> powers{};
        quint64 power = 1;
        for (quint64 &entry : powers) {
            entry = power;
            power *= 10;
        }
        return powers;
    }();

    // How many digits n has: the bits of n give the count or one less
    // (1233 / 4096 lies just above log10(2)); n | 1 has as many digits as
    // n, and zero one.
    static int count(quint64 n)
    {
        const quint64 odd = n | 1;
        const int guess = int(std::bit_width(odd) * 1233) >> 12;
        return guess + (odd >= kPowers[size_t(guess)] ? 1 : 0);
    }

    // The digits of n, written backwards from `end`.
    template <class Char>
    static void writeBackwards(quint64 n, Char *end)
    {
        for (; n >= 100; n /= 100) {
            end -= 2;
            putPair(end, n % 100);
        }
        if (n < 10)
            end[-1] = Char('0' + n);
        else
            putPair(end - 2, n);
    }

    // `count` digits of n, with leading zeros, ending at `end`.
    template <class Char>
    static void writeFraction(quint32 n, int count, Char *end)
    {
        for (; count >= 2; count -= 2, n /= 100) {
            end -= 2;
            putPair(end, n % 100);
        }
        if (count == 1)
            end[-1] = Char('0' + n % 10);
    }

    // How many of the last digits of n (not zero, below 10^6) are zeros,
    // each place tested on its own.
    static int trailingZeros(quint32 n)
    {
        return (n % 10 == 0) + (n % 100 == 0) + (n % 1000 == 0) + (n % 10000 == 0) + (n % 100000 == 0);
    }

    // n / 10^count for n below 2^20 and count up to 5, by one
    // multiplication: the multiplier exceeds 2^40 / 10^count by at most
    // one, which adds less than n * 2^-40 < 2^-20 to the quotient, less
    // than the 10^-5 by which n / 10^count falls short of the next integer.
    static quint32 dropDigits(quint32 n, int count)
    {
        return quint32((quint64(n) * kDropMultipliers[size_t(count)]) >> 40);
    }

    // A scaled magnitude with `decimals` decimals (at most 6), trailing
    // zeros dropped down to `kept` and a bare point with them, written as
    // UTF-16 where room(length) gives room for it: its length is measured
    // first, the trailing zeros counted rather than written and dropped.
    // `negative` puts a minus sign in front, of zero too.
    template <class Room>
    static void writeScaled(quint64 magnitude, bool negative, int decimals, int kept, Room &&room)
    {
        switch (decimals) {
        case 0: writeScaled<0>(magnitude, negative, kept, room); break;
        case 1: writeScaled<1>(magnitude, negative, kept, room); break;
        case 2: writeScaled<2>(magnitude, negative, kept, room); break;
        case 3: writeScaled<3>(magnitude, negative, kept, room); break;
        case 4: writeScaled<4>(magnitude, negative, kept, room); break;
        case 5: writeScaled<5>(magnitude, negative, kept, room); break;
        default: writeScaled<6>(magnitude, negative, kept, room); break;
        }
    }

private:
    template <int Decimals, class Room>
    static void writeScaled(quint64 magnitude, bool negative, int kept, Room &room)
    {
        constexpr quint64 unit = kPowers[Decimals];
        const quint64 whole = magnitude / unit;
        quint32 fraction = quint32(magnitude - whole * unit);
        int shown = kept;
        if (kept < Decimals && fraction != 0) {
            shown = std::max(kept, Decimals - trailingZeros(fraction));
            fraction = dropDigits(fraction, Decimals - shown);
        }
        const int digits = count(whole);
        char16_t *at = room((negative ? 1 : 0) + digits + (shown > 0 ? shown + 1 : 0));
        if (negative)
            *at++ = u'-';
        at += digits;
        writeBackwards(whole, at);
        if (shown == 0)
            return;
        *at = u'.';
        writeFraction(fraction, shown, at + 1 + shown);
    }

    static constexpr char kPairs[] = "0001020304050607080910111213141516171819"
                                     "2021222324252627282930313233343536373839"
                                     "4041424344454647484950515253545556575859"
                                     "6061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    static constexpr std::array<char16_t, 200> kWidePairs = [] {
        std::array<char16_t, 200> pairs{};
        for (size_t i = 0; i < pairs.size(); ++i)
            pairs[i] = char16_t(kPairs[i]);
        return pairs;
    }();
    static constexpr std::array<quint64, 6> kDropMultipliers = [] {
        std::array<quint64, 6> multipliers{};
        for (size_t i = 0; i < multipliers.size(); ++i)
            multipliers[i] = (quint64(1) << 40) / kPowers[i] + 1;
        return multipliers;
    }();

    // The two digits of n below 100, in one move.
    template <class Char>
    static void putPair(Char *at, quint64 n)
    {
        if constexpr (sizeof(Char) == 1)
            std::memcpy(at, kPairs + 2 * n, 2);
        else
            std::memcpy(at, kWidePairs.data() + 2 * n, 4);
    }
};
