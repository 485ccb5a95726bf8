/*
 * Times the evaluator and the card check on generated texts built to be costly. Repeat and Pad
 * make a text, a BENCHMARK_CAPTURE line hands it to Evaluate or Check, and the loop there makes
 * one call per iteration. The text exists before the loop starts, so building it is not measured.
 */
#include "Expression.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// The expression box takes up to 32767 characters; each text below is that
// long and drives one stage of the rewriting through its most steps.
namespace {

constexpr std::size_t LongestText = 32767;

// The unit must not be empty, or the loop would not end. Only whole units are added, so the result
// can fall short of the limit: Mixed gets 9 + 3275 * 10 = 32759 characters.
std::string Repeat(const std::string& first, const std::string& unit) {
    std::string s = first;
    while (s.size() + unit.size() <= LongestText) s += unit;
    return s;
}

std::string Pad(std::string s) {
    s.resize(LongestText, '0');
    return s;
}

void Evaluate(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(tally::TotalCompute(text));
        } catch (const tally::EExpressionError&) {
        }
    }
    state.SetLabel(std::to_string(text.size()) + " characters");
}

void Check(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        // Rebuilt on each pass because isInputValid takes the vector by non-const reference and
        // may rewrite it.
        std::vector<std::int32_t> cards{1, 2, 3, 4};
        try {
            benchmark::DoNotOptimize(tally::isInputValid(text, cards));
        } catch (const tally::EExpressionError&) {
        }
    }
    state.SetLabel(std::to_string(text.size()) + " characters");
}

}  // namespace

BENCHMARK_CAPTURE(Evaluate, Sums, Repeat("1", "+1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Evaluate, Differences, Repeat("9", "-0"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Evaluate, Products, Repeat("1", "*1"))->Unit(benchmark::kMillisecond);
// The first piece has an odd length and so ends on a digit, and the second starts with '*', which
// keeps the joined text well formed: 16383 + 16384 = 32767 characters.
BENCHMARK_CAPTURE(Evaluate, ProductsAfterSums, Repeat("1", "+1").substr(0, 16383) + Repeat("", "*1").substr(0, 16384))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Evaluate, Powers, Repeat("9^9", "+9^9"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Evaluate, Mixed, Repeat("1+2*3-4/2", "+1+2*3-4/2"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Evaluate, Nested, std::string(16383, '(') + "1" + std::string(16383, ')'))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Evaluate, Groups, Repeat("(1)", "+(1)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Evaluate, JoinedGroups, Repeat("", "(0)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Evaluate, OneLongNumber, Pad(""))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Check, Sums, Repeat("1", "+1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Check, Parentheses, Repeat("1", "+(1)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Check, LongNumbers, Pad("1+1+1+"))->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
