#include "Expression.h"

#include <algorithm>
#include <array>
#include <limits>

namespace tally {

namespace {

constexpr std::int64_t MaxValue = std::numeric_limits<std::int32_t>::max();

[[noreturn]] void Fail(const char* why) {
    throw EExpressionError(why);
}

// Two's-complement wrap of an exact result, as 32-bit arithmetic gives it.
std::int32_t Wrap(std::int64_t exact) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(exact));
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

struct Spliced {
    std::size_t at;      // index where the result's text begins
    std::size_t length;  // length of the result's text
};

// Replaces the operation whose operator stands at index q with the text of
// its value. The operands reach from the operator to the nearest operator
// character on either side; "^" is none.
template <class Operation>
Spliced Splice(std::string& s, std::size_t q, Operation f) {
    const std::string_view view(s);
    const auto head = static_cast<std::size_t>(AnyLastPos(view.substr(0, q)));
    const std::string_view a = view.substr(head, q - head);
    const std::string_view rest = view.substr(q + 1);
    const int m = AnyFirstPos(rest);
    const std::string_view b = m == NoOperatorPos ? rest : rest.substr(0, static_cast<std::size_t>(m) - 1);
    const std::string value = IntToStr(f(StrToInt(a), StrToInt(b)));
    s.replace(head, (q - head) + 1 + b.size(), value);
    return {head, value.size()};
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
    std::string s(text);
    // Each stage resumes its search where the last result ends: nothing before
    // it can hold the stage's operator any more.
    std::size_t from = 0;
    for (std::size_t q; (q = s.find('^', from)) != std::string::npos;) {
        const Spliced r = Splice(s, q, Power);
        from = r.at + r.length;
    }
    from = 0;
    for (std::size_t q; (q = s.find_first_of("*/", from)) != std::string::npos;) {
        Spliced r{};
        if (s[q] == '/') {
            r = Splice(s, q, [](std::int32_t a, std::int32_t b) {
                if (b == 0)
                    Fail("division by zero");
                return a / b;  // both operands are >= 0, so this never overflows
            });
        } else {
            r = Splice(s, q, [](std::int32_t a, std::int32_t b) { return Wrap(std::int64_t{a} * b); });
        }
        from = r.at + r.length;
    }
    for (int p; (p = AnyFirstPos(s)) < NoOperatorPos;) {
        // With an operator before position 200, the first operator character
        // is the one AnyFirstF names.
        const std::size_t q = static_cast<std::size_t>(p) - 1;
        if (s[q] == '+')
            Splice(s, q, [](std::int32_t a, std::int32_t b) { return Wrap(std::int64_t{a} + b); });
        else
            Splice(s, q, [](std::int32_t a, std::int32_t b) { return Wrap(std::int64_t{a} - b); });
    }
    return StrToInt(s);
}

std::int32_t TotalCompute(std::string_view text) {
    std::string s(text);
    // After a group is replaced, the last "(" can only stand before it.
    std::size_t limit = s.size();
    while (limit > 0) {
        const std::size_t open = s.rfind('(', limit - 1);
        if (open == std::string::npos)
            break;
        const std::size_t close = s.find(')', open + 1);
        const std::string_view inner =
            close == std::string::npos ? std::string_view() : std::string_view(s).substr(open + 1, close - open - 1);
        const std::string value = IntToStr(SubCompute(inner));
        // Without a ")" the empty inner text has already failed.
        s.replace(open, close + 1 - open, value);
        limit = open;
    }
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
