#include "Expression.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using tally::AnyFirstF;
using tally::AnyFirstPos;
using tally::AnyLastPos;

std::optional<std::int32_t> Evaluate(const std::string& text) {
    try {
        return tally::TotalCompute(text);
    } catch (const tally::EExpressionError&) {
        return std::nullopt;
    }
}

constexpr std::optional<std::int32_t> Fails = std::nullopt;

struct Case {
    std::string text;
    std::optional<std::int32_t> value;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << '"' << c.text.substr(0, 60) << '"';
}

class EvaluatorCase : public ::testing::TestWithParam<Case> {};

TEST_P(EvaluatorCase, GivesItsValueOrFails) {
    const Case& c = GetParam();
    EXPECT_EQ(Evaluate(c.text), c.value);
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, EvaluatorCase,
                         ::testing::Values(Case{"(1+2+3)*4", 24}, Case{"10-2*3", 4}, Case{"8/3*9", 18},
                                           Case{"2*3/4", 1}, Case{"(3+3/7)*7", 21}, Case{"2*3^2+6", 24},
                                           Case{"((2+2)*(3+3))", 24}, Case{"(1-5)*(1-7)", Fails}, Case{"1-25", Fails},
                                           Case{"1+2*3-4/2", 5}));

INSTANTIATE_TEST_SUITE_P(Numbers, EvaluatorCase,
                         ::testing::Values(Case{"24", 24}, Case{"007", 7}, Case{"0", 0}, Case{"2147483647", 2147483647},
                                           Case{"2147483648", Fails}, Case{"00000000000000000002147483647", 2147483647},
                                           Case{"", Fails}, Case{" 24", Fails}, Case{"2 4", Fails}, Case{"2x4", Fails},
                                           Case{"\xb2", Fails}));

INSTANTIATE_TEST_SUITE_P(Operators, EvaluatorCase,
                         ::testing::Values(
                             // Left to right within a rank; a negative step fails even when the end would not be.
                             Case{"5-3-2", 0}, Case{"3-3", 0}, Case{"2-3+5", Fails}, Case{"8/2/2", 2},
                             Case{"8/(2/2)", 8}, Case{"7/2*2", 6}, Case{"9/10", 0}, Case{"7/0+1", Fails},
                             Case{"0/0", Fails}, Case{"+24", Fails}, Case{"24+", Fails}, Case{"1++2", Fails},
                             Case{"2**3", Fails}, Case{"1*-2", Fails}));

INSTANTIATE_TEST_SUITE_P(Powers, EvaluatorCase,
                         ::testing::Values(Case{"2^3^2", Fails}, Case{"0^0", 1}, Case{"5^2-1", 24}, Case{"0^5", 0},
                                           Case{"7^0", 1}, Case{"1^2147483647", 1}, Case{"2^30", 1073741824},
                                           Case{"2^31", Fails}, Case{"46340^2", 2147395600}, Case{"46341^2", Fails},
                                           Case{"2147483647^2147483647", Fails}, Case{"2^", Fails}, Case{"^2", Fails},
                                           Case{"2^3*4^2-40", 88}));

INSTANTIATE_TEST_SUITE_P(Parentheses, EvaluatorCase,
                         ::testing::Values(Case{"2(3+4)", 27}, Case{"(3+4)2", 72}, Case{"(2)(3)", 23},
                                           Case{"2*(3+4)5", 150}, Case{"1+2)*3", Fails}, Case{"(1+2", Fails},
                                           Case{"()", Fails}, Case{"(24)", 24}, Case{"((((24))))", 24},
                                           Case{"(", Fails}, Case{")", Fails}, Case{"(2+3))", Fails},
                                           Case{"(8/(3-1))*6", 24}, Case{"(1-2)+3", Fails}, Case{"2^(1+2)", 8}));

INSTANTIATE_TEST_SUITE_P(Wraparound, EvaluatorCase,
                         ::testing::Values(
                             // Products and sums wrap in 32 bits; a wrapped value below zero cannot be read back.
                             Case{"46341*46341", Fails}, Case{"65536*65536", 0}, Case{"65536*65536+24", 24},
                             Case{"65537*65537", 131073}, Case{"2147483647+1", Fails},
                             Case{"2147483647+2147483647", Fails}, Case{"2147483647*2", Fails},
                             Case{"2147483647*3", 2147483645}));

// An operator character at position 200 or later is not seen by AnyFirstPos,
// so an operand of 199 or more characters followed by an operator fails.
INSTANTIATE_TEST_SUITE_P(
    LongOperands, EvaluatorCase,
    ::testing::Values(Case{std::string(197, '0') + "1+1", 2}, Case{std::string(198, '0') + "1+1", Fails},
                      Case{"1+" + std::string(197, '0') + "1+1", 3}, Case{"1+" + std::string(198, '0') + "1+1", Fails},
                      Case{"2*" + std::string(197, '0') + "3*1", 6}, Case{"2*" + std::string(198, '0') + "3*1", Fails},
                      Case{std::string(300, '0') + "24", 24}));

TEST(Scanners, FindOperatorCharacters) {
    struct Row {
        std::string text;
        int first;
        int last;
        char firstChar;
    };
    const Row rows[] = {
        {"24", 200, 0, '-'},
        {"", 200, 0, '-'},
        {"1+2-3", 2, 4, '+'},
        {"8/3*9", 2, 4, '/'},
        {"(1*2)^3", 3, 3, '*'},
        {"-", 1, 1, '-'},
        {std::string(198, '1') + "*", 199, 199, '*'},
        {std::string(199, '1') + "*", 200, 200, '-'},
        {std::string(300, '1') + "/", 200, 301, '-'},
        // Far past 200 the candidate positions compare with the 200 of absent characters.
        {std::string(250, '1') + "-+", 200, 252, '*'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.substr(0, 20) + " (length " + std::to_string(row.text.size()) + ")");
        EXPECT_EQ(AnyFirstPos(row.text), row.first);
        EXPECT_EQ(AnyLastPos(row.text), row.last);
        EXPECT_EQ(AnyFirstF(row.text), row.firstChar);
    }
}

TEST(SubCompute, ReadsParenthesesAsOperandText) {
    EXPECT_EQ(tally::SubCompute("6*4"), 24);
    EXPECT_THROW(tally::SubCompute("(6)*4"), tally::EExpressionError);
}

TEST(TotalCompute, JudgesTheLongestTextTheBoxTakes) {
    // The expression box takes 32767 characters.
    std::string sum = "1";
    while (sum.size() < 32767) sum += "+1";
    EXPECT_EQ(sum.size(), 32767u);
    EXPECT_EQ(Evaluate(sum), 16384);

    std::string nested = std::string(16383, '(') + "1" + std::string(16383, ')');
    EXPECT_EQ(Evaluate(nested), 1);

    std::string products = "1";
    while (products.size() + 2 <= 32767) products += "*1";
    EXPECT_EQ(Evaluate(products), 1);
}

}  // namespace
