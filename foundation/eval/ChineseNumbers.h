// Numbers written in Chinese characters: the plain digits of years and
// counts (2014 as 二○一四), and the upper-case money characters of receipts
// and cheques (1234.56 as 壹仟贰佰叁拾肆元伍角陆分). Stateless.
#pragma once

#include <QString>

// Room for the characters of the longest writing of either.
constexpr qsizetype kChineseNumberLength = 48;

// The integer's decimal digits as Chinese digits into `chars`; a minus
// sign stays "-". Its length.
qsizetype ChineseNumeralChars(qint64 value, char16_t *chars);

// The amount, rounded to fen, in money characters: "负" in front of an
// amount below -0.009, "整" at the end when there is no fen, the empty text
// for an amount that rounds to no fen. Units reach 仟亿; an amount of 10^12
// or more has no writing: the result is empty and `ok` (when given) false.
QString ChineseMoney(double amount, bool *ok = nullptr);
// The same into `chars`; its length, or -1 where there is no writing.
qsizetype ChineseMoneyChars(double amount, char16_t *chars);
// The same for an amount given in fen.
qsizetype ChineseMoneyCentsChars(qint64 cents, char16_t *chars);
// Amounts below this many fen take at most kShortMoneyLength characters:
// a digit writes two at most (a "零" before it stands for the zeros before
// it, which then write at most a unit), a sign and "整" one each.
constexpr qint64 kShortMoneyCents = 100000000;
constexpr qsizetype kShortMoneyLength = 2 * 8 + 2;
