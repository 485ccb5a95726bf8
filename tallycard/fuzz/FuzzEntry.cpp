#include "FuzzEntry.h"

#include "Expression.h"
#include "ReferenceExpression.h"

#include <optional>
#include <vector>

namespace {

// Long inputs are judged by the fast evaluator alone: the plain reading
// rebuilds the whole text at every step.
constexpr std::size_t ReferenceLimit = 4096;

std::optional<std::int32_t> Evaluate(const std::string& text) {
    try {
        return tally::TotalCompute(text);
    } catch (const tally::EExpressionError&) {
        return std::nullopt;
    }
}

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
    if (first != tally::NoOperatorPos && (first < 1 || first >= tally::NoOperatorPos))
        return "AnyFirstPos out of range";
    if (tally::AnyLastPos(text) != tally_reference::AnyLastPos(text))
        return "AnyLastPos differs";
    if (tally::AnyFirstF(text) != tally_reference::AnyFirstF(text))
        return "AnyFirstF differs";
    return {};
}

std::string CheckChecker(const std::string& text, const std::vector<std::int32_t>& dealt) {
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
    if (valid != referenceValid)
        return "isInputValid differs";
    if (valid && cards != referenceCards)
        return "isInputValid left other card values";
    return {};
}

}  // namespace

std::string TallycardFuzzCheck(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (std::string fault = CheckScanners(text); !fault.empty())
        return fault;

    // The first bytes choose the dealt ranks, so that the membership rule
    // meets both matching and missing values.
    std::vector<std::int32_t> dealt;
    for (std::size_t i = 0; i < 4; ++i) dealt.push_back(i < size ? 1 + data[i] % 13 : static_cast<std::int32_t>(i) + 1);
    if (std::string fault = CheckChecker(text, dealt); !fault.empty())
        return fault;

    const std::optional<std::int32_t> value = Evaluate(text);
    if (value && *value < 0)
        return "a negative value came out of the evaluation";
    if (size <= ReferenceLimit) {
        const std::optional<std::int32_t> expected = EvaluateReference(text);
        if (value != expected)
            return "TotalCompute gives " + Show(value) + ", the plain reading " + Show(expected);
    }
    return {};
}
