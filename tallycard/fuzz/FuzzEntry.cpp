/*
 * Runs one fuzz input through the game's scanners, card check and evaluator and holds each result
 * to the plain reading in ReferenceExpression.h. The first mismatch comes back as text and ends
 * the check. Short texts get every comparison, while long ones skip the step-by-step evaluations
 * when these would cost too much. The box check first decodes characters, tests the key filter and
 * the byte conversion, then passes the resulting texts on. Nothing is kept between calls.
 */
#include "FuzzEntry.h"

#include "Expression.h"
#include "ExpressionBox.h"
#include "ReferenceExpression.h"

#include <QString>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

const std::size_t LongTextLimit = static_cast<std::size_t>(tally::LongestExpression);
const std::size_t BoxInputLimit = 1 + 2 * LongTextLimit;

namespace {

// The plain reading costs about one copy of the text per step; on long texts
// it runs only while steps times length stays below this.
constexpr std::size_t ReferenceBudget = std::size_t{1} << 20;

std::optional<std::int32_t> EvaluateReference(const std::string& text) {
    try {
        return tally_reference::TotalCompute(text);
    } catch (const tally_reference::Failure&) {
        return std::nullopt;
    }
}

std::string Show(const std::optional<std::int32_t>& v) {
    return v ? std::to_string(*v) : std::string("failure");
}

std::string CheckScanners(const std::string& text) {
    const int first = tally::AnyFirstPos(text);
    if (first != tally_reference::AnyFirstPos(text))
        return "AnyFirstPos differs";
    // The plain reading writes its no-operator answer out as 200; this ties the result to the
    // evaluator's own constant, which must lie above every position reported.
    if (first != tally::NoOperatorPos && (first < 1 || first >= tally::NoOperatorPos))
        return "AnyFirstPos out of range";
    if (tally::AnyLastPos(text) != tally_reference::AnyLastPos(text))
        return "AnyLastPos differs";
    if (tally::AnyFirstF(text) != tally_reference::AnyFirstF(text))
        return "AnyFirstF differs";
    return {};
}

std::string CheckChecker(const std::string& text, const std::vector<std::int32_t>& dealt) {
    // Both checkers rewrite their vector, so each gets its own copy and dealt stays as the record
    // of the starting values.
    std::vector<std::int32_t> cards = dealt;
    std::vector<std::int32_t> referenceCards = dealt;
    std::optional<bool> valid;
    std::optional<bool> referenceValid;
    try {
        valid = tally::isInputValid(text, cards);
    } catch (const tally::EExpressionError&) {
        if (cards != dealt)
            return "a failed read changed the card values";
    }
    try {
        referenceValid = tally_reference::isInputValid(text, referenceCards);
    } catch (const tally_reference::Failure&) {
    }
    // The optionals hold three outcomes, so a check that threw differs from one that answered
    // false.
    if (valid != referenceValid)
        return "isInputValid differs";
    // This asks whether there is an answer, not whether it is true: the cards are compared after a
    // false answer too. Dealt 13, 2, 3, 4 should have become 1, 2, 3, 4.
    if (valid && cards != referenceCards)
        return "isInputValid left other card values";
    return {};
}

// A value from the evaluator is the exact value of the text: no step on the
// way left the 32-bit range, so "Success!" means the text is worth 24.
std::string CheckExactValue(const std::string& text, const std::optional<std::int32_t>& value) {
    // A failure is no fault here: 2147483647+1 has an exact value but leaves the 32-bit range, so
    // the evaluator may refuse it.
    if (!value)
        return {};
    try {
        if (tally_reference::ExactTotalCompute(text) != *value)
            return "TotalCompute gives " + std::to_string(*value) + ", but the exact value is another";
    } catch (const tally_reference::Failure&) {
        return "TotalCompute gives " + std::to_string(*value) + ", but the exact reading fails";
    } catch (const tally_reference::Beyond&) {
        // Beyond counts as a fault here, because a 32-bit result whose steps all stayed in range
        // could not come from numbers past 2^120.
        return "TotalCompute gives " + std::to_string(*value) + ", but the exact value is out of all range";
    }
    return {};
}

std::string Check(const std::uint8_t* data, std::size_t size, bool withReference) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (std::string fault = CheckScanners(text); !fault.empty())
        return fault;

    // The first bytes choose the dealt ranks, so that the membership rule
    // meets both matching and missing values.
    std::vector<std::int32_t> dealt;
    // Ranks run from 1 to 13, and the bytes remain part of the text as well: a leading '4' is byte
    // 52, and 52 % 13 = 0 gives rank 1. Missing bytes fall back to the index, so a two-byte text
    // has 3 and 4 as its last cards.
    for (std::size_t i = 0; i < 4; ++i) dealt.push_back(i < size ? 1 + data[i] % 13 : static_cast<std::int32_t>(i) + 1);
    if (std::string fault = CheckChecker(text, dealt); !fault.empty())
        return fault;

    const std::optional<std::int32_t> value = EvaluateOrNothing(text);
    // The final text is read as bare digits, so a result below zero must end as a failure: 2-5
    // becomes "-3", whose '-' has no left operand.
    if (value && *value < 0)
        return "a negative value came out of the evaluation";
    if (withReference) {
        const std::optional<std::int32_t> expected = EvaluateReference(text);
        if (value != expected)
            return "TotalCompute gives " + Show(value) + ", the plain reading " + Show(expected);
        if (std::string fault = CheckExactValue(text, value); !fault.empty())
            return fault;
    }
    return {};
}

bool IsAlphabet(char16_t c) {
    return std::u16string_view(u"\b\r()*+-/0123456789").find(c) != std::u16string_view::npos;
}

}  // namespace

std::string TallycardFuzzCheckShort(const std::uint8_t* data, std::size_t size) {
    if (size > ShortTextLimit)
        return {};
    return Check(data, size, true);
}

std::string TallycardFuzzCheckLong(const std::uint8_t* data, std::size_t size) {
    if (!tally::BoxTakes(static_cast<qsizetype>(size)))
        return {};
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Each counted character stands for about one rewriting step. The added one makes a text
    // without operators still cost its length. With 2000 characters, 500 steps give 1002000 and
    // stay within the budget of 1048576; 600 steps give 1202000 and skip the plain evaluation.
    const auto steps = static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return tally::IsOperatorChar(c) || c == '^' || c == '('; }));
    return Check(data, size, (steps + 1) * size <= ReferenceBudget);
}

std::string TallycardFuzzCheck(const std::uint8_t* data, std::size_t size) {
    return size <= ShortTextLimit ? TallycardFuzzCheckShort(data, size) : TallycardFuzzCheckLong(data, size);
}

std::string TallycardBoxFuzzCheck(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return {};
    const bool dealt = (data[0] & 1) != 0;
    // An odd byte left at the end is ignored: six bytes are the flag and two characters.
    const std::size_t units = (size - 1) / 2;
    if (!tally::BoxTakes(static_cast<qsizetype>(units)))
        return {};
    std::u16string chars(units, u'\0');
    for (std::size_t i = 0; i < units; ++i) chars[i] = static_cast<char16_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8));

    // What the filter lets through is what it lets into the box after a deal:
    // only these characters go on to the checks.
    std::string typed;
    for (const char16_t c : chars) {
        const bool accepted = tally::KeyFilterAccepts(dealt, c);
        // Before a deal the filter must accept every character, after it exactly those of
        // IsAlphabet.
        if (accepted != (!dealt || IsAlphabet(c)))
            return "the key filter " + std::string(accepted ? "accepts" : "refuses") + " character " +
                   std::to_string(static_cast<unsigned>(c));
        // Backspace and Enter pass the filter as keys but add no character. The narrowing cast
        // loses nothing, since the characters left are all ASCII.
        if (accepted && dealt && c != u'\b' && c != u'\r')
            typed += static_cast<char>(c);
    }

    // The code units as they stand: a decoder would drop a leading byte-order mark.
    const QString text(reinterpret_cast<const QChar*>(chars.data()), static_cast<qsizetype>(chars.size()));
    const std::string bytes = tally::BoxTextToBytes(text);
    // Must come before the loop below, which indexes bytes by the positions of chars. A surrogate
    // pair counts as two characters and so needs two bytes.
    if (bytes.size() != chars.size())
        return "the conversion gives " + std::to_string(bytes.size()) + " bytes for " + std::to_string(chars.size()) +
               " characters";
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // Units below 256 keep their value as one byte; 0x4E2D, for instance, must become '?'.
        const char expected = chars[i] < 256 ? static_cast<char>(chars[i]) : '?';
        if (bytes[i] != expected)
            return "the conversion turns character " + std::to_string(static_cast<unsigned>(chars[i])) + " into byte " +
                   std::to_string(static_cast<unsigned char>(bytes[i]));
    }
    if (tally::BoxTextToBytes(QString::fromLatin1(typed.data(), static_cast<qsizetype>(typed.size()))) != typed)
        return "the conversion changes a typed expression";

    // The converted texts go to the checks as the window hands them over.
    for (const std::string* judged : {&bytes, static_cast<const std::string*>(&typed)}) {
        if (judged->size() <= ShortTextLimit) {
            if (std::string fault =
                    TallycardFuzzCheckShort(reinterpret_cast<const std::uint8_t*>(judged->data()), judged->size());
                !fault.empty())
                return fault;
        } else {
            // For a longer text the value is dropped; the call only shows that evaluation ends in
            // a value or an EExpressionError.
            EvaluateOrNothing(*judged);
        }
    }
    return {};
}

std::optional<std::int32_t> EvaluateOrNothing(const std::string& text) {
    try {
        return tally::TotalCompute(text);
    } catch (const tally::EExpressionError&) {
        return std::nullopt;
    }
}
