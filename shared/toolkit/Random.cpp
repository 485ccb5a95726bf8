/*
 * Draws come from one generator shared by the whole process, but queued script values go out first
 * and leave the generator untouched.
 */
#include "Random.h"

#include <chrono>
#include <random>

namespace tk::Random {

namespace {

struct State {
    // The constant seed starts every run alike until Randomize or FixSeed reseeds it.
    std::mt19937_64 engine{0x5eed};
    std::deque<int> script;
    bool fixed = false;
};

State& Get() {
    static State state;
    return state;
}

}  // namespace

void Randomize() {
    State& s = Get();
    if (s.fixed)
        return;
    s.engine.seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                  static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

int Next(int n) {
    State& s = Get();
    if (!s.script.empty()) {
        const int v = s.script.front();
        s.script.pop_front();
        return v;
    }
    // The distribution requires an upper bound, n - 1, of at least 0; n = 6 gives 0 to 5.
    if (n <= 0)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(s.engine);
}

void Script(std::deque<int> values) {
    Get().script = std::move(values);
}

std::size_t ScriptedLeft() {
    return Get().script.size();
}

void FixSeed(std::uint64_t seed) {
    State& s = Get();
    s.engine.seed(seed);
    s.fixed = true;
}

// The engine keeps its current position, so a fixed stream runs on until the next Randomize.
void Reset() {
    State& s = Get();
    s.script.clear();
    s.fixed = false;
}

}  // namespace tk::Random
