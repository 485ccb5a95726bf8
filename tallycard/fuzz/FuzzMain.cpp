#include "FuzzEntry.h"

#include <cstdio>
#include <cstdlib>

// Each fuzz target is this file built with TALLYCARD_FUZZ_CHECK naming its check.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = TALLYCARD_FUZZ_CHECK(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "tallycard fuzz: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
