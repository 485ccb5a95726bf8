#pragma once

// The expression checker and evaluator of the card table, free of any window:
// the window's published methods delegate here, and so do the fuzzer and the
// benchmark.
//
// Texts are single-byte strings; positions count from 1, as the player's
// expression box and the rewriting rules count them.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tally {

// What AnyFirstPos answers when it sees no operator character.
constexpr int NoOperatorPos = 200;

// Every failure of the check and of the evaluation: an operand that is not a
// number, a division by zero, a result outside the signed 32-bit range. The
// Calculate command catches it in one place.
class EExpressionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "+", "-", "*" or "/": the only characters that separate operands.
constexpr bool IsOperatorChar(char c) {
    return c == '+' || c == '-' || c == '*' || c == '/';
}

// The characters the key filter lets through once cards are dealt:
// Backspace, carriage return, parentheses, the four operators and the digits.
bool IsValidChar(int code);

// Position of the first operator character, or 200 when there is none
// before position 200.
int AnyFirstPos(std::string_view s);
// Position of the last operator character, or 0 when there is none.
int AnyLastPos(std::string_view s);
// The operator character that stands first, or '-' when there is none.
char AnyFirstF(std::string_view s);

// The text read as a signed 32-bit decimal number: digits only, not empty,
// within range; anything else raises EExpressionError.
std::int32_t StrToInt(std::string_view s);
std::string IntToStr(std::int32_t value);

// The value of a text without parentheses.
std::int32_t SubCompute(std::string_view s);
// The value of the whole expression, parentheses included.
std::int32_t TotalCompute(std::string_view s);

// True when each of the first four numbers of the expression is one of the
// card values. Jack, Queen and King count as 1 and are written back as 1 into
// cardValues once all four numbers have been read; a number that cannot be
// read raises EExpressionError and leaves cardValues as they were.
bool isInputValid(std::string_view text, std::vector<std::int32_t>& cardValues);

}  // namespace tally
