#include "FuzzEntry.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = TallycardFuzzCheck(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "tallycard_fuzz: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
