#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The checks each fuzz target runs on one input. Each returns an empty text
// when every check holds, otherwise what went wrong.

// Texts up to this length are short: the plain reading, which rebuilds the
// whole text at every step, judges them all.
constexpr std::size_t ShortTextLimit = 512;

// The longest input of the long target: the longest text the box takes.
extern const std::size_t LongTextLimit;

// The longest input of the box target: the flag byte and two bytes for each
// character of the longest text the box takes.
extern const std::size_t BoxInputLimit;

// The checker and the evaluator on a short text, held to the plain reading of
// the rules and to the exact value of the text.
std::string TallycardFuzzCheckShort(const std::uint8_t* data, std::size_t size);

// The same on a text of any length the box takes; the plain reading and the
// exact value join in where their cost stays small.
std::string TallycardFuzzCheckLong(const std::uint8_t* data, std::size_t size);

// The short or the long check, by the input's length: what the replay of the
// kept inputs runs.
std::string TallycardFuzzCheck(const std::uint8_t* data, std::size_t size);

// The path from the box to the checks: the first byte says whether cards are
// dealt, the rest are the box's characters as UTF-16 code units (low byte
// first). Holds the key filter's decision for each character and the
// conversion of the text to single bytes to their rules.
std::string TallycardBoxFuzzCheck(const std::uint8_t* data, std::size_t size);

// The value of a text as the game's evaluator reads it, or nothing where the
// evaluation fails.
std::optional<std::int32_t> EvaluateOrNothing(const std::string& text);
