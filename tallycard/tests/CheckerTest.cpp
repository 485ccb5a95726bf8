/*
 * Pins down how isInputValid judges the numbers in an expression against the four dealt cards, and
 * which key codes IsValidChar accepts. Check folds the checker's two answers and its exception
 * into one Verdict, so a table row can expect any of the three outcomes. The checker takes the
 * cards by reference and may rewrite them, so each row works on its own copy, and separate tests
 * look at what the vector holds afterwards.
 */
#include "Expression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fails stands for a thrown EExpressionError, kept apart from Invalid, where the numbers were read
// but one of them matches no card.
enum class Verdict { Valid, Invalid, Fails };

struct Case {
    std::vector<std::int32_t> cards;
    std::string text;
    Verdict verdict;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << '"' << c.text.substr(0, 60) << '"';
}

// Hands the caller's vector straight on, so a change made by the checker stays visible to the
// caller. Exceptions of other types pass through and fail the test.
Verdict Check(const std::string& text, std::vector<std::int32_t>& cards) {
    try {
        return tally::isInputValid(text, cards) ? Verdict::Valid : Verdict::Invalid;
    } catch (const tally::EExpressionError&) {
        return Verdict::Fails;
    }
}

class CheckerCase : public ::testing::TestWithParam<Case> {};

TEST_P(CheckerCase, JudgesTheNumbersAgainstTheCards) {
    const Case& c = GetParam();
    std::vector<std::int32_t> cards = c.cards;
    EXPECT_EQ(Check(c.text, cards), c.verdict);
}

// The cards are out of order, so the rows below also show that their order does not matter.
const std::vector<std::int32_t> OneToFour{3, 1, 4, 2};

// Cards 11, 12 and 13 count as 1, so with 11, 12, 13, 5 dealt 1+1+1+5 matches, while the 11 in
// 11+12+13+5 equals no card.
INSTANTIATE_TEST_SUITE_P(
    Membership, CheckerCase,
    ::testing::Values(Case{OneToFour, "(1+2+3)*4", Verdict::Valid}, Case{OneToFour, "4*3*2*1", Verdict::Valid},
                      // A value may be written more than once and a card may be left out.
                      Case{{4, 6, 9, 2}, "6*4+6-6", Verdict::Valid}, Case{{11, 12, 13, 5}, "1+1+1+5", Verdict::Valid},
                      Case{{11, 12, 13, 5}, "11+12+13+5", Verdict::Invalid},
                      // Nothing after the fourth number is looked at.
                      Case{OneToFour, "1+2+3+4+14", Verdict::Valid}, Case{OneToFour, "1+2+3+4+x", Verdict::Valid},
                      Case{OneToFour, "1+2+3+5", Verdict::Invalid}, Case{OneToFour, "0+1+2+3", Verdict::Invalid},
                      Case{OneToFour, "01+02+03+04", Verdict::Valid}));

// 6*4 fails because it runs out before a fourth number. In 1(2)+3+4+1 the digits join to 12+3+4+1,
// which is invalid even with a 12 dealt, since that card counts as 1.
INSTANTIATE_TEST_SUITE_P(
    Reading, CheckerCase,
    ::testing::Values(Case{OneToFour, "6*4", Verdict::Fails}, Case{OneToFour, "4*3*2", Verdict::Fails},
                      Case{OneToFour, "-1+2+3+4", Verdict::Fails}, Case{OneToFour, "1++2+3+4", Verdict::Fails},
                      Case{OneToFour, "1+2+3+", Verdict::Fails}, Case{OneToFour, "1 +2+3+4", Verdict::Fails},
                      Case{OneToFour, "1^2+3+4+1", Verdict::Fails}, Case{OneToFour, "", Verdict::Fails},
                      // Parentheses go before reading, balanced or not; digits on both sides join.
                      Case{OneToFour, "((1+2)+3)*4", Verdict::Valid}, Case{OneToFour, "(1+2+3*4", Verdict::Valid},
                      Case{OneToFour, "1+2)+3)*4)", Verdict::Valid}, Case{OneToFour, "1(2)+3+4+1", Verdict::Invalid},
                      Case{{12, 3, 4, 1}, "1(2)+3+4+1", Verdict::Invalid}, Case{OneToFour, "()1+2+3+4", Verdict::Valid},
                      Case{OneToFour, "99999999999+1+2+3", Verdict::Fails}));

// An operator at position 200 or later is not seen: the whole remaining text
// is read as one number.
INSTANTIATE_TEST_SUITE_P(LongNumbers, CheckerCase,
                         ::testing::Values(Case{OneToFour, std::string(197, '0') + "1+1+1+1", Verdict::Valid},
                                           Case{OneToFour, std::string(198, '0') + "1+1+1+1", Verdict::Fails},
                                           Case{OneToFour, "1+1+1+" + std::string(300, '0') + "4", Verdict::Valid},
                                           Case{OneToFour, "1+1+1+" + std::string(300, '0') + "4+1", Verdict::Fails}));

TEST(Checker, CourtCardsAreWrittenBackAsOne) {
    std::vector<std::int32_t> cards{11, 12, 13, 10};
    // No 2 matches a card, yet the court cards are converted all the same; the rewrite does not
    // depend on a valid verdict. The 10 keeps its value.
    EXPECT_FALSE(tally::isInputValid("2+2+2+2", cards));
    EXPECT_EQ(cards, (std::vector<std::int32_t>{1, 1, 1, 10}));
}

TEST(Checker, AFailedReadLeavesTheCardsAlone) {
    std::vector<std::int32_t> cards{11, 12, 13, 5};
    // Only two numbers can be read here, and the exception must come before the court cards are
    // rewritten.
    EXPECT_THROW(tally::isInputValid("1+1", cards), tally::EExpressionError);
    EXPECT_EQ(cards, (std::vector<std::int32_t>{11, 12, 13, 5}));
}

TEST(Checker, KeyFilterAlphabet) {
    std::string accepted;
    // Codes are tried in rising order, so the expected string is in code order too: backspace 8,
    // return 13, then the signs and the digits. The caret is refused, although the evaluator can
    // work out powers.
    for (int code = 0; code < 256; ++code) {
        if (tally::IsValidChar(code))
            accepted += static_cast<char>(code);
    }
    EXPECT_EQ(accepted, std::string("\b\r()*+-/0123456789"));
    EXPECT_FALSE(tally::IsValidChar(0x4e00));  // a CJK character
}

}  // namespace
