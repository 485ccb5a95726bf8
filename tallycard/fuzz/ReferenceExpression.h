#pragma once

// A deliberately plain second reading of the rewriting rules: every step
// rescans and rebuilds the whole text, exactly as the rules are worded. The
// fuzzer and the tests hold the fast evaluator to it.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tally_reference {

struct Failure {};

using Text = std::string;

// 1-based copy of up to count characters from position from, cut at the end.
inline Text Copy(const Text& s, long from, long count) {
    if (from < 1)
        from = 1;
    if (count <= 0 || from > static_cast<long>(s.size()))
        return {};
    return s.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(count));
}

inline Text From(const Text& s, long from) {
    return Copy(s, from, static_cast<long>(s.size()) + 1);
}

inline long Pos(char c, const Text& s) {
    const std::size_t i = s.find(c);
    return i == Text::npos ? 0 : static_cast<long>(i) + 1;
}

inline long LastPos(char c, const Text& s) {
    const std::size_t i = s.rfind(c);
    return i == Text::npos ? 0 : static_cast<long>(i) + 1;
}

inline int AnyFirstPos(const Text& s) {
    long result = 200;
    for (char c : {'-', '+', '*', '/'}) {
        long p = Pos(c, s);
        if (p == 0)
            p = 200;
        if (p < result)
            result = p;
    }
    return static_cast<int>(result);
}

inline int AnyLastPos(const Text& s) {
    long result = 0;
    for (char c : {'-', '+', '*', '/'}) result = std::max(result, LastPos(c, s));
    return static_cast<int>(result);
}

inline char AnyFirstF(const Text& s) {
    const auto at = [&s](char c) {
        const long p = Pos(c, s);
        return p == 0 ? 200 : p;
    };
    char candidate = '-';
    long pos = at('-');
    for (char c : {'+', '*', '/'}) {
        if (at(c) < pos) {
            candidate = c;
            pos = at(c);
        }
    }
    return candidate;
}

inline std::int32_t Conv(const Text& s) {
    if (s.empty())
        throw Failure{};
    for (char c : s) {
        if (c < '0' || c > '9')
            throw Failure{};
    }
    const std::size_t firstNonZero = s.find_first_not_of('0');
    const Text digits = firstNonZero == Text::npos ? Text("0") : s.substr(firstNonZero);
    if (digits.size() > 10 || std::stoll(digits) > 2147483647LL)
        throw Failure{};
    return static_cast<std::int32_t>(std::stoll(digits));
}

inline Text Str(long long v) {
    return std::to_string(v);
}

inline std::int32_t Wrap(long long v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

// f returns the text to put back.
template <class F>
void Splice(Text& s, long p, F f) {
    const long k = AnyLastPos(Copy(s, 1, p - 1));
    const Text h = Copy(s, 1, k);
    const Text a = Copy(s, k + 1, p - 1 - k);
    const Text rest = From(s, p + 1);
    const long m = AnyFirstPos(rest);
    Text b, t;
    if (m == 200) {
        b = rest;
    } else {
        b = Copy(rest, 1, m - 1);
        t = From(rest, m);
    }
    s = h + f(a, b) + t;
}

inline std::int32_t SubCompute(Text s) {
    while (Pos('^', s) != 0) {
        Splice(s, Pos('^', s), [](const Text& a, const Text& b) {
            const long double base = Conv(a);
            const long double exponent = Conv(b);
            const long double v = exponent == 0 ? 1.0L : std::pow(base, exponent);
            if (std::isinf(v))
                throw Failure{};
            char digits[6000];
            std::snprintf(digits, sizeof digits, "%.0Lf", v);
            return Text(digits);
        });
    }
    while (Pos('*', s) != 0 || Pos('/', s) != 0) {
        const long star = Pos('*', s);
        const long slash = Pos('/', s);
        const long p = star == 0 ? slash : slash == 0 ? star : std::min(star, slash);
        if (s[static_cast<std::size_t>(p - 1)] == '/') {
            Splice(s, p, [](const Text& a, const Text& b) {
                const std::int32_t x = Conv(a);
                const std::int32_t y = Conv(b);
                if (y == 0)
                    throw Failure{};
                return Str(x / y);
            });
        } else {
            Splice(s, p, [](const Text& a, const Text& b) {
                const std::int32_t x = Conv(a);
                const std::int32_t y = Conv(b);
                return Str(Wrap(static_cast<long long>(x) * y));
            });
        }
    }
    while (AnyFirstPos(s) < 200) {
        const char c = AnyFirstF(s);
        Splice(s, AnyFirstPos(s), [c](const Text& a, const Text& b) {
            const std::int32_t x = Conv(a);
            const std::int32_t y = Conv(b);
            return Str(c == '+' ? Wrap(static_cast<long long>(x) + y) : Wrap(static_cast<long long>(x) - y));
        });
    }
    return Conv(s);
}

inline std::int32_t TotalCompute(Text s) {
    while (Pos('(', s) != 0) {
        const long a = LastPos('(', s);
        const long c = Pos(')', From(s, a + 1));
        const Text inner = Copy(s, a + 1, c - 1);
        const std::int32_t v = SubCompute(inner);
        s = Copy(s, 1, a - 1) + Str(v) + From(s, a + c + 1);
    }
    return SubCompute(s);
}

inline bool isInputValid(Text s, std::vector<std::int32_t>& cardValues) {
    Text cleaned;
    for (char c : s) {
        if (c != '(')
            cleaned += c;
    }
    s.clear();
    for (char c : cleaned) {
        if (c != ')')
            s += c;
    }
    std::int32_t numbers[4];
    for (int i = 0; i < 4; ++i) {
        const long p = AnyFirstPos(s);
        numbers[i] = Conv(p == 200 ? s : Copy(s, 1, p - 1));
        if (i < 3)
            s = From(s, p + 1);
    }
    for (std::int32_t& v : cardValues) {
        if (v > 10)
            v = 1;
    }
    for (std::int32_t n : numbers) {
        bool found = false;
        for (std::int32_t v : cardValues) found = found || v == n;
        if (!found)
            return false;
    }
    return true;
}

}  // namespace tally_reference
