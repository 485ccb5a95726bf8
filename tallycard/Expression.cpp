#include "Expression.h"

#include <algorithm>
#include <array>
#include <limits>

namespace tally {

namespace {

constexpr std::int64_t MinValue = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t MaxValue = std::numeric_limits<std::int32_t>::max();

[[noreturn]] void Fail(const char* why) {
    throw EExpressionError(why);
}

// A result that 32 bits cannot hold fails like an operand out of range: a
// wrapped value could land on any number, 24 included.
std::int32_t Checked(std::int64_t exact) {
    if (exact < MinValue || exact > MaxValue)
        Fail("result out of range");
    return static_cast<std::int32_t>(exact);
}

std::int32_t Power(std::int32_t base, std::int32_t exponent) {
    // Operands are never negative (they are digit runs), so the value is a
    // whole number; only values up to 2^31 - 1 can be read back, so exact
    // integer arithmetic that stops past that bound gives the same digits as
    // the floating-point power and fails where it would fail.
    if (exponent == 0)
        return 1;
    if (base <= 1)
        return base;
    std::int64_t value = 1;
    for (std::int32_t i = 0; i < exponent; ++i) {
        value *= base;
        if (value > MaxValue)
            Fail("power out of range");
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t Product(std::int32_t a, std::int32_t b) {
    return Checked(std::int64_t{a} * b);
}

std::int32_t Quotient(std::int32_t a, std::int32_t b) {
    if (b == 0)
        Fail("division by zero");
    return a / b;  // both operands are >= 0, so this never overflows
}

// The right operand of the operator that ends at the start of rest: the run up
// to the next operator character. When that operator lies at position 200 or
// later it is not seen, and the operand runs to the end of the text.
std::string_view RightOperand(std::string_view rest) {
    const int m = AnyFirstPos(rest);
    return m == NoOperatorPos ? rest : rest.substr(0, static_cast<std::size_t>(m) - 1);
}

// One stage of the rewriting for the operators that isStageOperator names,
// first one first. Every splice lands at or after the previous one, so the
// text is rebuilt once from left to right: what is done stays in out, and the
// untouched rest is read in place instead of being moved at every step.
template <class IsStageOperator, class Operation>
std::string RewriteStage(std::string_view in, IsStageOperator isStageOperator, Operation f) {
    std::string out;
    out.reserve(in.size());
    std::size_t cursor = 0;
    for (;;) {
        std::size_t q = cursor;
        while (q < in.size() && !isStageOperator(in[q])) ++q;
        out.append(in.substr(cursor, q - cursor));
        if (q == in.size())
            return out;
        // The left operand reaches back to the last operator character.
        const auto head = static_cast<std::size_t>(AnyLastPos(out));
        const std::string_view b = RightOperand(in.substr(q + 1));
        const std::int32_t value = f(in[q], StrToInt(std::string_view(out).substr(head)), StrToInt(b));
        out.resize(head);
        out += IntToStr(value);
        cursor = q + 1 + b.size();
    }
}

}  // namespace

bool IsValidChar(int code) {
    if (code >= '0' && code <= '9')
        return true;
    switch (code) {
        case 8:
        case 13:
        case '(':
        case ')':
        case '*':
        case '+':
        case '-':
        case '/': return true;
        default: return false;
    }
}

int AnyFirstPos(std::string_view s) {
    // Operators at position 200 or later are not seen: 200 is also the answer
    // for "none".
    const std::size_t seen = std::min<std::size_t>(s.size(), NoOperatorPos - 1);
    for (std::size_t i = 0; i < seen; ++i) {
        if (IsOperatorChar(s[i]))
            return static_cast<int>(i) + 1;
    }
    return NoOperatorPos;
}

int AnyLastPos(std::string_view s) {
    for (std::size_t i = s.size(); i > 0; --i) {
        if (IsOperatorChar(s[i - 1]))
            return static_cast<int>(i);
    }
    return 0;
}

char AnyFirstF(std::string_view s) {
    // First occurrences, 200 standing in for an absent character; a later
    // candidate wins only with a strictly smaller position.
    const auto firstPos = [s](char c) {
        const std::size_t i = s.find(c);
        return i == std::string_view::npos ? std::int64_t{NoOperatorPos} : static_cast<std::int64_t>(i) + 1;
    };
    char candidate = '-';
    std::int64_t pos = firstPos('-');
    for (const char c : {'+', '*', '/'}) {
        const std::int64_t p = firstPos(c);
        if (p < pos) {
            candidate = c;
            pos = p;
        }
    }
    return candidate;
}

std::int32_t StrToInt(std::string_view s) {
    if (s.empty())
        Fail("empty number");
    std::int64_t value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9')
            Fail("not a number");
        value = value * 10 + (c - '0');
        if (value > MaxValue)
            Fail("number out of range");
    }
    return static_cast<std::int32_t>(value);
}

std::string IntToStr(std::int32_t value) {
    return std::to_string(value);
}

std::int32_t SubCompute(std::string_view text) {
    const std::string powers = RewriteStage(
        text, [](char c) { return c == '^'; }, [](char, std::int32_t a, std::int32_t b) { return Power(a, b); });
    const std::string s = RewriteStage(
        powers, [](char c) { return c == '*' || c == '/'; },
        [](char op, std::int32_t a, std::int32_t b) { return op == '/' ? Quotient(a, b) : Product(a, b); });

    // Sums and differences: the first operator always follows the first
    // operand, so the text folds from the left. An operator the scanner does
    // not see leaves the text as it is, and it cannot be read as a number.
    const int p = AnyFirstPos(s);
    if (p == NoOperatorPos)
        return StrToInt(s);
    const auto firstOperator = static_cast<std::size_t>(p) - 1;
    std::int32_t value = StrToInt(std::string_view(s).substr(0, firstOperator));
    std::string_view tail = std::string_view(s).substr(firstOperator);
    while (!tail.empty()) {
        const char op = tail[0];
        const std::string_view rest = tail.substr(1);
        const std::string_view b = RightOperand(rest);
        const std::int32_t right = StrToInt(b);
        value = Checked(op == '+' ? std::int64_t{value} + right : std::int64_t{value} - right);
        // A value below zero is written back with its "-", which the next
        // step takes for an operator with an empty left operand, and which
        // the final reading cannot take either.
        if (value < 0)
            Fail("negative intermediate value");
        tail = rest.substr(b.size());
    }
    return value;
}

std::int32_t TotalCompute(std::string_view text) {
    // The text is text[0, limit) followed by right: the innermost group is
    // always at or after the last "(" of the untouched prefix, so every
    // replacement happens where the prefix meets the rewritten part. right is
    // kept reversed, so that putting text in front of it and taking a group's
    // end off its front cost only the characters concerned.
    std::size_t limit = text.size();
    std::string right;
    std::string inner;
    for (;;) {
        const std::string_view prefix = text.substr(0, limit);
        const std::size_t open = prefix.rfind('(');
        if (open == std::string_view::npos)
            break;
        const std::size_t close = prefix.find(')', open + 1);
        std::int32_t value = 0;
        if (close != std::string_view::npos) {
            value = SubCompute(prefix.substr(open + 1, close - open - 1));
            const std::string_view after = prefix.substr(close + 1);
            right.append(after.rbegin(), after.rend());
        } else {
            // The group's ")" lies in the rewritten part; without one the
            // inner text is empty, which cannot be read.
            const std::size_t closeFromBack = right.rfind(')');
            if (closeFromBack == std::string::npos)
                Fail("no \")\" after the last \"(\"");
            inner.assign(prefix.substr(open + 1));
            inner.append(right.rbegin(), right.rend() - static_cast<std::ptrdiff_t>(closeFromBack) - 1);
            value = SubCompute(inner);
            right.resize(closeFromBack);
        }
        const std::string digits = IntToStr(value);
        right.append(digits.rbegin(), digits.rend());
        limit = open;
    }
    std::string s(text.substr(0, limit));
    s.append(right.rbegin(), right.rend());
    return SubCompute(s);
}

bool isInputValid(std::string_view text, std::vector<std::int32_t>& cardValues) {
    std::string s;
    s.reserve(text.size());
    for (const char c : text) {
        if (c != '(' && c != ')')
            s.push_back(c);
    }
    std::array<std::int32_t, 4> numbers{};
    std::string_view rest(s);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int p = AnyFirstPos(rest);
        numbers[i] = StrToInt(p == NoOperatorPos ? rest : rest.substr(0, static_cast<std::size_t>(p) - 1));
        const auto next = static_cast<std::size_t>(p);
        rest = next < rest.size() ? rest.substr(next) : std::string_view();
    }
    for (std::int32_t& v : cardValues) {
        if (v > 10)
            v = 1;
    }
    return std::all_of(numbers.begin(), numbers.end(), [&cardValues](std::int32_t n) {
        return std::find(cardValues.begin(), cardValues.end(), n) != cardValues.end();
    });
}

}  // namespace tally
