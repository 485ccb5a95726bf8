/*
 * Pins down the value or the failure of the expression evaluator, with tables of mostly short
 * texts first and long generated texts last. EvaluateOrNothing gives an optional that is empty on
 * failure, so one comparison covers both outcomes. The scanners that look for operators are also
 * tested directly, because their limit of 200 positions explains why some long operands fail. The
 * final test compares the evaluator with a separate reference reading, so a change to how the
 * evaluator moves text around shows up as a disagreement.
 */
#include "Expression.h"
#include "ExpressionBox.h"
#include "FuzzEntry.h"
#include "ReferenceExpression.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using tally::AnyFirstF;
using tally::AnyFirstPos;
using tally::AnyLastPos;

// An empty optional differs from a value of 0, so a text worth 0 cannot be mistaken for a failing
// one.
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
    EXPECT_EQ(EvaluateOrNothing(c.text), c.value);
}

// Division drops its remainder at once: 8/3*9 is 2*9 = 18, and in (3+3/7)*7 the 3/7 is 0, leaving
// 3*7 = 21. (1-5)*(1-7) fails on a negative group, although -4 times -6 would be 24.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, EvaluatorCase,
                         ::testing::Values(Case{"(1+2+3)*4", 24}, Case{"10-2*3", 4}, Case{"8/3*9", 18},
                                           Case{"2*3/4", 1}, Case{"(3+3/7)*7", 21}, Case{"2*3^2+6", 24},
                                           Case{"((2+2)*(3+3))", 24}, Case{"(1-5)*(1-7)", Fails}, Case{"1-25", Fails},
                                           Case{"1+2*3-4/2", 5}));

// Leading zeros do not count towards the range, so a long run of them before 2147483647 still
// reads as the largest signed 32-bit value, while 2147483648 is one too many. Empty text and stray
// characters, spaces included, fail rather than read as 0.
INSTANTIATE_TEST_SUITE_P(Numbers, EvaluatorCase,
                         ::testing::Values(Case{"24", 24}, Case{"007", 7}, Case{"0", 0}, Case{"2147483647", 2147483647},
                                           Case{"2147483648", Fails}, Case{"00000000000000000002147483647", 2147483647},
                                           Case{"", Fails}, Case{" 24", Fails}, Case{"2 4", Fails}, Case{"2x4", Fails},
                                           Case{"\xb2", Fails}));

// 7/2*2 is 3*2 = 6, and 8/2/2 is 4/2 = 2, where parentheses turn it into 8/1 = 8. 2-3+5 fails at
// -1 although it would end at 4. Numbers carry no sign, so +24 and 1*-2 each lack an operand.
INSTANTIATE_TEST_SUITE_P(Operators, EvaluatorCase,
                         ::testing::Values(
                             // Left to right within a rank; a negative step fails even when the end would not be.
                             Case{"5-3-2", 0}, Case{"3-3", 0}, Case{"2-3+5", Fails}, Case{"8/2/2", 2},
                             Case{"8/(2/2)", 8}, Case{"7/2*2", 6}, Case{"9/10", 0}, Case{"7/0+1", Fails},
                             Case{"0/0", Fails}, Case{"+24", Fails}, Case{"24+", Fails}, Case{"1++2", Fails},
                             Case{"2**3", Fails}, Case{"1*-2", Fails}));

// Powers do not chain: 2^3^2 fails instead of giving 64 or 512. 46340^2 still fits, while 46341^2
// would be 2147488281, above the limit of 2147483647. Powers go before products, so 2^3*4^2-40 is
// 8*16-40 = 88.
INSTANTIATE_TEST_SUITE_P(Powers, EvaluatorCase,
                         ::testing::Values(Case{"2^3^2", Fails}, Case{"0^0", 1}, Case{"5^2-1", 24}, Case{"0^5", 0},
                                           Case{"7^0", 1}, Case{"1^2147483647", 1}, Case{"2^30", 1073741824},
                                           Case{"2^31", Fails}, Case{"46340^2", 2147395600}, Case{"46341^2", Fails},
                                           Case{"2147483647^2147483647", Fails}, Case{"2^", Fails}, Case{"^2", Fails},
                                           Case{"2^3*4^2-40", 88}));

// A group is replaced by the digits of its value, and no multiplication is implied: 2(3+4) becomes
// 27, (3+4)2 becomes 72, and 2*(3+4)5 becomes 2*75 = 150. A missing or surplus parenthesis fails,
// even after a complete sum as in (2+3)).
INSTANTIATE_TEST_SUITE_P(Parentheses, EvaluatorCase,
                         ::testing::Values(Case{"2(3+4)", 27}, Case{"(3+4)2", 72}, Case{"(2)(3)", 23},
                                           Case{"2*(3+4)5", 150}, Case{"1+2)*3", Fails}, Case{"(1+2", Fails},
                                           Case{"()", Fails}, Case{"(24)", 24}, Case{"((((24))))", 24},
                                           Case{"(", Fails}, Case{")", Fails}, Case{"(2+3))", Fails},
                                           Case{"(8/(3-1))*6", 24}, Case{"(1-2)+3", Fails}, Case{"2^(1+2)", 8}));

// A result outside the signed 32-bit range fails like an operand out of range,
// even where wrapping around would have landed on a readable value or on 24.
INSTANTIATE_TEST_SUITE_P(Overflow, EvaluatorCase,
                         ::testing::Values(Case{"8*1*1*1*536870915", Fails}, Case{"5+8+4+1*65536*65536+7", Fails},
                                           Case{"65536*65537", Fails}, Case{"65536*65536", Fails},
                                           Case{"65536*65536+24", Fails}, Case{"65537*65537", Fails},
                                           Case{"46341*46341", Fails}, Case{"2147483647*3", Fails},
                                           Case{"1073741824*2", Fails}, Case{"2147483647+1", Fails},
                                           Case{"2147483647+2147483647", Fails}, Case{"(65536*65536)/65536", Fails},
                                           Case{"8*(536870915)-0", Fails},
                                           // Everything that fits is unchanged, up to the last value.
                                           Case{"46340*46340", 2147395600}, Case{"1073741823*2+1", 2147483647},
                                           Case{"2147483646+1", 2147483647}, Case{"2147483647*1", 2147483647},
                                           Case{"2147483647-2147483647+24", 24}, Case{"2147483647/89478485", 24}));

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
    // Positions count from 1, so 1+2-3 has its operators at 2 and 4. Without an operator the first
    // position is 200, the last is 0 and the character is '-'. The caret is passed over: (1*2)^3
    // has only the * at 3. After 198 digits a * sits at 199 and is found; after 199 digits it sits
    // at 200, where AnyFirstPos and AnyFirstF answer as if it were absent, while AnyLastPos still
    // reports it.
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
    // The first operand here is the text (6), which is not a number, so groups must be resolved
    // before text reaches SubCompute.
    EXPECT_THROW(tally::SubCompute("(6)*4"), tally::EExpressionError);
}

// Appends whole units only, so the result may be shorter than length: Repeat("1", "+1", 6) gives
// 1+1+1, five characters. The unit must not be empty, or the loop would not end.
std::string Repeat(const std::string& first, const std::string& unit, std::size_t length) {
    std::string s = first;
    while (s.size() + unit.size() <= length) s += unit;
    return s;
}

// NestedSums(2) gives ((1+1)+1), worth 3. In general the text has 4 * depth + 1 characters and is
// worth depth + 1, which the callers use to fit a length and predict the value.
std::string NestedSums(std::size_t depth) {
    std::string s(depth, '(');
    s += '1';
    for (std::size_t i = 0; i < depth; ++i) s += "+1)";
    return s;
}

TEST(TotalCompute, JudgesTheLongestTextTheBoxTakes) {
    constexpr auto longest = static_cast<std::size_t>(tally::LongestExpression);
    const std::string sum = Repeat("1", "+1", longest);
    // A sum of n ones has 2n - 1 characters, so whole division recovers n: five characters give 5
    // / 2 + 1 = 3.
    EXPECT_EQ(EvaluateOrNothing(sum), static_cast<std::int32_t>(sum.size() / 2 + 1));

    // Each level costs two parentheses and the digit costs one character, so 2 * depth + 1 stays
    // within the limit.
    const std::size_t depth = (longest - 1) / 2;
    EXPECT_EQ(EvaluateOrNothing(std::string(depth, '(') + "1" + std::string(depth, ')')), 1);
    EXPECT_EQ(EvaluateOrNothing(NestedSums((longest - 1) / 4)), static_cast<std::int32_t>((longest - 1) / 4 + 1));
    EXPECT_EQ(EvaluateOrNothing(Repeat("1", "*1", longest)), 1);
    // Each (0) leaves a 0 that joins the text after it, so the 24 ends up behind leading zeros.
    // Two characters are held back for the 24 itself.
    EXPECT_EQ(EvaluateOrNothing(Repeat("", "(0)", longest - 2) + "24"), 24);
    // Cut anywhere before its end, this text would be worth another value.
    const std::string worthFour = "6+6+6+6+2-" + std::string(longest - 12, '0') + "22";
    // The sum with its minus sign takes 10 characters and the 22 takes 2, hence longest - 12
    // zeros. The value is 26 - 22 = 4; losing just the last digit would make it 26 - 2 = 24.
    EXPECT_EQ(worthFour.size(), longest);
    EXPECT_EQ(EvaluateOrNothing(worthFour), 4);
}

// The evaluator rebuilds the text once per stage and keeps the part right of
// the groups done so far apart; the plain reading rebuilds it at every step.
// Both must agree on every shape that moves text around.
TEST(TotalCompute, AgreesWithThePlainReadingOnLongTexts) {
    // Besides sums and nestings, the shapes include operands on both sides of the 200-position
    // limit, with 197 and 198 zeros, and unbalanced parentheses, where the two readings must agree
    // on failing as well.
    const std::string shapes[] = {
        Repeat("1", "+1", 3000),
        Repeat("9", "-0", 3000),
        Repeat("2", "*1", 3000),
        Repeat("999", "/1", 3000),
        Repeat("1^1", "+2^3", 3000),
        Repeat("1+2*3-4/2", "+1+2*3-4/2", 3000),
        std::string(1000, '(') + "7" + std::string(1000, ')'),
        NestedSums(700),
        Repeat("(1)", "+(1)", 3000),
        Repeat("", "(0)", 3000) + "1",
        Repeat("(1+1)", "(2*3)", 3000),
        Repeat("((1)", "+2)*1", 3000),
        Repeat("1", "+" + std::string(197, '0') + "1", 3000),
        Repeat("1", "+" + std::string(198, '0') + "1", 3000),
        Repeat("(1", "+1)", 3000),
        Repeat("2", "*(3-1)/2", 3000),
        "1+" + std::string(2000, '(') + "2",
        "(" + std::string(2000, ')') + "1",
    };
    for (const std::string& text : shapes) {
        SCOPED_TRACE(text.substr(0, 40));
        // Stays empty when the reference throws Failure, which makes failing the expected outcome
        // for that shape.
        std::optional<std::int32_t> expected;
        try {
            expected = tally_reference::TotalCompute(text);
        } catch (const tally_reference::Failure&) {
        }
        EXPECT_EQ(EvaluateOrNothing(text), expected);
    }
}

}  // namespace
