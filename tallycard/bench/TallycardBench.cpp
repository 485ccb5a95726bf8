/*
 * Times the evaluator and the card check, each alone on texts of about 32767 characters and both
 * in turn on texts of about a megabyte. The helpers build a text by repeating, padding or nesting,
 * and the calls sit in try blocks because a failed evaluation is also an outcome worth timing.
 * Each label gives the text's real length, and the megabyte cases add the value or "failure".
 */
#include "Expression.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// Each text below is 32767 characters long (the box's old limit) and drives
// one stage of the rewriting through its most steps; the judge cases run the
// same shapes, and a few more, at a megabyte.
namespace {

constexpr std::size_t LongestText = 32767;
constexpr std::size_t Megabyte = 1 << 20;

std::string Repeat(const std::string& first, const std::string& unit, std::size_t length = LongestText) {
    std::string s = first;
    while (s.size() + unit.size() <= length) s += unit;
    return s;
}

std::string Pad(std::string s, std::size_t length = LongestText) {
    // Besides padding at the end, resize would cut a longer text. Pad("1+1+1+") gives three ones
    // and a fourth number of 32761 zeros.
    s.resize(length, '0');
    return s;
}

std::string Nest(const std::string& inner, std::size_t length) {
    // inner must not be longer than length, since the unsigned difference would wrap. For "1" and
    // 1048576 the depth is 524287 and the text has 1048575 characters.
    const std::size_t depth = (length - inner.size()) / 2;
    return std::string(depth, '(') + inner + std::string(depth, ')');
}

// Groups inside groups, each adding to what the one inside it gave.
std::string NestedSums(std::size_t length) {
    // Each level costs four characters, a '(' and a "+1)", around the single '1'. A megabyte gives
    // 262143 levels and the value 1 + 262143 = 262144.
    const std::size_t depth = (length - 1) / 4;
    std::string s(depth, '(');
    s += '1';
    for (std::size_t i = 0; i < depth; ++i) s += "+1)";
    return s;
}

// What the Calculate command does with a text: the card check, then the
// evaluation (run here even when the check would have stopped it).
void BM_JudgeWorstText1MB(benchmark::State& state, const std::string& text) {
    std::string outcome;
    for (auto _ : state) {
        std::vector<std::int32_t> cards{1, 2, 3, 4};
        try {
            benchmark::DoNotOptimize(tally::isInputValid(text, cards));
        } catch (const tally::EExpressionError&) {
        }
        // A second try block, so that a throw from the card check does not skip the evaluation.
        try {
            const std::int32_t value = tally::TotalCompute(text);
            benchmark::DoNotOptimize(value);
            outcome = std::to_string(value);
        } catch (const tally::EExpressionError&) {
            outcome = "failure";
        }
    }
    state.SetLabel(std::to_string(text.size()) + " characters, " + outcome);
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
// Subtracting 0 holds the running value at 9. A value below zero would be written back with a
// leading '-', on which the plain reading in ReferenceExpression.h fails, ending the work early.
BENCHMARK_CAPTURE(Evaluate, Differences, Repeat("9", "-0"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Evaluate, Products, Repeat("1", "*1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Evaluate, ProductsAfterSums, Repeat("1", "+1").substr(0, 16383) + Repeat("", "*1").substr(0, 16384))
    ->Unit(benchmark::kMillisecond);
// 9^9 is 387420489, so five terms make 1937102445 and a sixth passes 2147483647. By the plain
// reading's rules all the powers are worked out before the sum fails.
BENCHMARK_CAPTURE(Evaluate, Powers, Repeat("9^9", "+9^9"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Evaluate, Mixed, Repeat("1+2*3-4/2", "+1+2*3-4/2"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Evaluate, Nested, std::string(16383, '(') + "1" + std::string(16383, ')'))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Evaluate, Groups, Repeat("(1)", "+(1)"))->Unit(benchmark::kMillisecond);
// Neighbouring results join into one digit run, (0)(0) becoming 00, and zeros keep that run within
// range at any length.
BENCHMARK_CAPTURE(Evaluate, JoinedGroups, Repeat("", "(0)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Evaluate, OneLongNumber, Pad(""))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Check, Sums, Repeat("1", "+1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Check, Parentheses, Repeat("1", "+(1)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Check, LongNumbers, Pad("1+1+1+"))->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_JudgeWorstText1MB, Sums, Repeat("1", "+1", Megabyte))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_JudgeWorstText1MB, Differences, Repeat("9", "-0", Megabyte))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_JudgeWorstText1MB, Products, Repeat("1", "*1", Megabyte))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_JudgeWorstText1MB, Quotients, Repeat("9", "/1", Megabyte))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_JudgeWorstText1MB, Powers, Repeat("1^1", "+1^1", Megabyte))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_JudgeWorstText1MB, Mixed, Repeat("1+2*3-4/2", "+1+2*3-4/2", Megabyte))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_JudgeWorstText1MB, Nested, Nest("1", Megabyte))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_JudgeWorstText1MB, NestedSums, NestedSums(Megabyte))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_JudgeWorstText1MB, Groups, Repeat("(1)", "+(1)", Megabyte))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_JudgeWorstText1MB, JoinedGroups, Repeat("", "(0)", Megabyte))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_JudgeWorstText1MB, GroupsOfProducts, Repeat("", "(1*1*1)", Megabyte))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_JudgeWorstText1MB, OneLongNumber, Pad("", Megabyte))->Unit(benchmark::kMillisecond);
// Each added operand has 198 digits, so the next operator stands at position 199 of what follows
// the '+'. The plain reading's AnyFirstPos answers 200 for no operator, so one more digit would
// hide the operator.
BENCHMARK_CAPTURE(BM_JudgeWorstText1MB, LongOperands, Repeat("1", "+" + std::string(197, '0') + "1", Megabyte))
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
