#pragma once

// Helpers for the seeded random players: each drives a real window with
// random events and checks its game's invariants after every one of them.

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace tk::testing {

// The run's seed and length, from RANDOM_PLAYER_SEED and RANDOM_PLAYER_EVENTS.
struct RandomPlayerRun {
    std::uint64_t seed;
    long events;

    static RandomPlayerRun FromEnvironment(long defaultEvents, std::uint64_t defaultSeed = 20261215) {
        RandomPlayerRun run{defaultSeed, defaultEvents};
        if (const char* s = std::getenv("RANDOM_PLAYER_SEED"); s && *s)
            run.seed = std::strtoull(s, nullptr, 10);
        if (const char* e = std::getenv("RANDOM_PLAYER_EVENTS"); e && *e)
            run.events = std::strtol(e, nullptr, 10);
        return run;
    }

    // What a failure message starts with, so that the same run can be replayed.
    std::string Replay(long event) const {
        return "replay with RANDOM_PLAYER_SEED=" + std::to_string(seed) + " (event " + std::to_string(event) + ")";
    }
};

// The player's own dice, apart from the game's random numbers.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : engine_(seed) {}
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::mt19937_64 engine_;
};

// Closes the modal dialog that the next call opens, as soon as it shows.
void CloseNextModalDialog();

}  // namespace tk::testing
