// Starts each program and the bare Qt window in turn, many times, on the
// offscreen platform, and compares the time from launch to the first painted
// window and the resident memory then. Runs are paired (program, bare,
// program, bare, ...) so that drift in the machine's load hits both alike.
// Both launches of a pair run on the same core, and the pairs take the cores
// in turn: the two cores of a virtual machine can run at different speeds,
// and unpinned launches that alternate fall into step with them (the bare
// window timed against itself came out anywhere from 0.73 to 1.25 x). Within
// a pair, who goes first alternates as well.
//
//   startup_compare <runs> <bare window> <program>...
//
// Prints first the bare window against itself, the comparison's own spread:
//   control bare_window time_ms <mean> bare_time_ms <mean> ...
// then one line per program:
//   startup <name> time_ms <mean> bare_time_ms <mean> rss_kb <median> bare_rss_kb <median>
//           cpu_ms <mean> bare_cpu_ms <mean>
// where cpu_ms is the processor time the program had used by its first
// paint: on a machine whose speed drifts with its neighbours' load, a
// steadier figure than the time on the clock.
// Times are means of the middle 80 % of the runs, not medians: the first paint
// waits for the platform's next frame, so single times fall into two groups
// about a frame apart, and a median jumps from one group to the other.
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Sample {
    double milliseconds = 0;
    long residentKb = 0;
    double cpuMilliseconds = 0;
};

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool Launch(const std::string& program, Sample& sample) {
    // A pause of random length first, so that launches do not fall into step
    // with the platform's frames and land in the same group run after run.
    static unsigned seed = 12345;
    seed = seed * 1103515245u + 12345u;
    const timespec pause{0, static_cast<long>((seed >> 8) % 20000) * 1000L};
    nanosleep(&pause, nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const long long launched = MonotonicNanoseconds();
    pid_t child = 0;
    const int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (failed != 0) {
        close(pipeEnds[0]);
        return false;
    }
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) output.append(buffer, got);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    long long painted = 0;
    long resident = 0;
    long long cpu = 0;
    const char* line = std::strstr(output.c_str(), "painted ");
    if (!line || std::sscanf(line, "painted %lld %ld %lld", &painted, &resident, &cpu) != 3)
        return false;
    sample.milliseconds = (painted - launched) / 1e6;
    sample.residentKb = resident;
    sample.cpuMilliseconds = cpu / 1e6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

template <typename T>
T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The mean of the values left when the lowest and highest tenth are set aside.
double TrimmedMean(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t cut = values.size() / 10;
    double sum = 0;
    for (std::size_t i = cut; i < values.size() - cut; ++i) sum += values[i];
    return sum / static_cast<double>(values.size() - 2 * cut);
}

// The cores this process may run on; one entry of -1, for any core, where
// the system does not say.
std::vector<int> AllowedCores() {
    std::vector<int> cores;
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set))
                cores.push_back(cpu);
#endif
    if (cores.empty())
        cores.push_back(-1);
    return cores;
}

// Keeps this process, and so the programs it starts from now on, to one core
// (-1: leaves it where it may run).
void RunOn(int core) {
#ifdef __linux__
    if (core < 0)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    sched_setaffinity(0, sizeof set, &set);
#else
    (void)core;
#endif
}

// One launch of the program and one of the bare window, in the order asked;
// says which program failed if either launch does.
bool LaunchPair(const std::string& program, const std::string& bare, bool programFirst, Sample& ofProgram,
                Sample& ofBare) {
    const bool launched = programFirst ? Launch(program, ofProgram) && Launch(bare, ofBare)
                                       : Launch(bare, ofBare) && Launch(program, ofProgram);
    if (!launched)
        std::fprintf(stderr, "startup_compare: %s did not report its first paint\n", program.c_str());
    return launched;
}

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <runs> <bare window> <program>...\n", argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("GAMES_STARTUP_PROBE", "report", 1);
    const int runs = std::max(1, std::atoi(argv[1]));
    const std::string bare = argv[2];
    const std::vector<int> cores = AllowedCores();
    const auto compare = [&](const char* kind, const std::string& program) {
        std::vector<double> times, bareTimes, cpuTimes, bareCpuTimes;
        std::vector<long> memory, bareMemory;
        // One launch of each first, not counted: it warms the file cache.
        RunOn(cores[0]);
        Sample ofProgram, ofBare;
        if (!LaunchPair(program, bare, true, ofProgram, ofBare))
            return false;
        for (int run = 0; run < runs; ++run) {
            const std::size_t round = std::size_t(run) / cores.size();
            RunOn(cores[std::size_t(run) % cores.size()]);
            if (!LaunchPair(program, bare, round % 2 == 0, ofProgram, ofBare))
                return false;
            times.push_back(ofProgram.milliseconds);
            memory.push_back(ofProgram.residentKb);
            cpuTimes.push_back(ofProgram.cpuMilliseconds);
            bareTimes.push_back(ofBare.milliseconds);
            bareMemory.push_back(ofBare.residentKb);
            bareCpuTimes.push_back(ofBare.cpuMilliseconds);
        }
        std::printf("%s %s time_ms %.2f bare_time_ms %.2f rss_kb %ld bare_rss_kb %ld cpu_ms %.2f bare_cpu_ms %.2f\n",
                    kind, BaseName(program).c_str(), TrimmedMean(times), TrimmedMean(bareTimes), Median(memory),
                    Median(bareMemory), TrimmedMean(cpuTimes), TrimmedMean(bareCpuTimes));
        std::fflush(stdout);
        return true;
    };
    if (!compare("control", bare))
        return 1;
    for (int p = 3; p < argc; ++p)
        if (!compare("startup", argv[p]))
            return 1;
    return 0;
}
