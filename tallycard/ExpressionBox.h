#pragma once

// What stands between the expression box and the checks: which typed
// characters the key filter lets through, how long a text the box takes, and
// how the box's text becomes the single-byte text the checks read. Plain Qt
// Core, so the fuzzer drives exactly what the window runs.

#include <QString>

#include <string>

namespace tally {

// The longest expression the box takes, in characters. The checks judge a
// megabyte in a few milliseconds, but the edit box lays out its whole line on
// every keystroke: at this length typing and pasting still answer within
// about 60 ms, at four times the length a keystroke takes about 400 ms.
constexpr qsizetype LongestExpression = 131072;

// Whether the key filter lets a typed character through: anything before the
// first deal, afterwards only the expression alphabet. A character is a whole
// code point: one outside the BMP is one character, not its two halves.
bool KeyFilterAccepts(bool dealt, char32_t key);

// Whether the box takes a text of this length; a longer one is refused whole.
constexpr bool BoxTakes(qsizetype length) {
    return length <= LongestExpression;
}

// The box's text as the single-byte text the checks read: one byte per
// character; a character outside Latin-1 becomes "?", which no rule reads as
// part of an expression either.
std::string BoxTextToBytes(const QString& text);

}  // namespace tally
