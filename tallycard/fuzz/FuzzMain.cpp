#include "FuzzEntry.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Each fuzz target is this file built with TALLYCARD_FUZZ_CHECK naming its check
// and TALLYCARD_FUZZ_MAX_LEN the longest input that check takes.

// libFuzzer reads its flags only after this has run. Each target puts its own
// longest input in as the first flag, so that no run has to know it, and a
// -max_len given on the command line, which comes later, still wins.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::string maxLen = "-max_len=" + std::to_string(TALLYCARD_FUZZ_MAX_LEN);
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, maxLen.data());
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = TALLYCARD_FUZZ_CHECK(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "tallycard fuzz: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
