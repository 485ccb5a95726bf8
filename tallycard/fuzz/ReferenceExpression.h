#pragma once

// A deliberately plain second reading of the rewriting rules: every step
// rescans and rebuilds the whole text, exactly as the rules are worded. The
// fuzzer and the tests hold the fast evaluator to it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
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

// Reads a digit run of any length; false when it is empty or holds anything
// but digits. digits gets the run without leading zeros ("0" for zero).
inline bool Digits(const Text& s, Text& digits) {
    if (s.empty())
        return false;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    const std::size_t firstNonZero = s.find_first_not_of('0');
    digits = firstNonZero == Text::npos ? Text("0") : s.substr(firstNonZero);
    return true;
}

inline std::int32_t Conv(const Text& s) {
    Text digits;
    if (!Digits(s, digits) || digits.size() > 10 || std::stoll(digits) > 2147483647LL)
        throw Failure{};
    return static_cast<std::int32_t>(std::stoll(digits));
}

inline Text Str(long long v) {
    return std::to_string(v);
}

// The numbers of the game: every operand and every result within the signed
// 32-bit range, anything else a failure.
struct Int32Rules {
    using Value = long long;
    static Value Read(const Text& s) { return Conv(s); }
    static Text Show(Value v) { return Str(v); }
    static Value Fit(Value v) {
        if (v < -2147483648LL || v > 2147483647LL)
            throw Failure{};
        return v;
    }
    static Value Add(Value a, Value b) { return Fit(a + b); }
    static Value Subtract(Value a, Value b) { return Fit(a - b); }
    static Value Multiply(Value a, Value b) { return Fit(a * b); }
    static Value Power(Value a, Value b) {
        const long double v = b == 0 ? 1.0L : std::pow(static_cast<long double>(a), static_cast<long double>(b));
        if (std::isinf(v) || v > 2147483647.0L)
            throw Failure{};
        return static_cast<Value>(v);
    }
};

// A value too large for the exact reading to follow; it says nothing about
// the text.
struct Beyond {};

// The arithmetic truth: the same rewriting with numbers of any size (up to
// 2^120, past which it gives up), so no rule about 32 bits is shared with
// the game.
struct ExactRules {
    using Value = __int128;
    static constexpr Value Limit = Value{1} << 120;
    static Value Fit(Value v) {
        if (v > Limit || v < -Limit)
            throw Beyond{};
        return v;
    }
    static Value Read(const Text& s) {
        Text digits;
        if (!Digits(s, digits))
            throw Failure{};
        Value v = 0;
        for (char c : digits) v = Fit(v * 10 + (c - '0'));
        return v;
    }
    static Text Show(Value v) {
        if (v == 0)
            return "0";
        const bool negative = v < 0;
        Text reversed;
        for (Value rest = negative ? -v : v; rest != 0; rest /= 10)
            reversed += static_cast<char>('0' + static_cast<int>(rest % 10));
        return (negative ? "-" : "") + Text(reversed.rbegin(), reversed.rend());
    }
    static Value Add(Value a, Value b) { return Fit(a + b); }
    static Value Subtract(Value a, Value b) { return Fit(a - b); }
    static Value Multiply(Value a, Value b) {
        if (a != 0 && b > Limit / a)
            throw Beyond{};
        return a * b;
    }
    static Value Power(Value a, Value b) {
        if (b == 0)
            return 1;
        if (a <= 1)
            return a;
        Value v = 1;
        for (Value i = 0; i < b; ++i) v = Multiply(v, a);
        return v;
    }
};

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

template <class Rules>
typename Rules::Value SubComputeWith(Text s) {
    using R = Rules;
    while (Pos('^', s) != 0) {
        Splice(s, Pos('^', s), [](const Text& a, const Text& b) { return R::Show(R::Power(R::Read(a), R::Read(b))); });
    }
    while (Pos('*', s) != 0 || Pos('/', s) != 0) {
        const long star = Pos('*', s);
        const long slash = Pos('/', s);
        const long p = star == 0 ? slash : slash == 0 ? star : std::min(star, slash);
        if (s[static_cast<std::size_t>(p - 1)] == '/') {
            Splice(s, p, [](const Text& a, const Text& b) {
                const auto x = R::Read(a);
                const auto y = R::Read(b);
                if (y == 0)
                    throw Failure{};
                return R::Show(x / y);
            });
        } else {
            Splice(s, p, [](const Text& a, const Text& b) { return R::Show(R::Multiply(R::Read(a), R::Read(b))); });
        }
    }
    while (AnyFirstPos(s) < 200) {
        const char c = AnyFirstF(s);
        Splice(s, AnyFirstPos(s), [c](const Text& a, const Text& b) {
            const auto x = R::Read(a);
            const auto y = R::Read(b);
            return R::Show(c == '+' ? R::Add(x, y) : R::Subtract(x, y));
        });
    }
    return R::Read(s);
}

template <class Rules>
typename Rules::Value TotalComputeWith(Text s) {
    while (Pos('(', s) != 0) {
        const long a = LastPos('(', s);
        const long c = Pos(')', From(s, a + 1));
        const Text inner = Copy(s, a + 1, c - 1);
        const auto v = SubComputeWith<Rules>(inner);
        s = Copy(s, 1, a - 1) + Rules::Show(v) + From(s, a + c + 1);
    }
    return SubComputeWith<Rules>(s);
}

inline std::int32_t SubCompute(Text s) {
    return static_cast<std::int32_t>(SubComputeWith<Int32Rules>(std::move(s)));
}

inline std::int32_t TotalCompute(Text s) {
    return static_cast<std::int32_t>(TotalComputeWith<Int32Rules>(std::move(s)));
}

// The exact value of the text, or Failure, or Beyond.
inline __int128 ExactTotalCompute(Text s) {
    return TotalComputeWith<ExactRules>(std::move(s));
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
