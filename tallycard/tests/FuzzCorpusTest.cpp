#include "FuzzEntry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Every input the fuzzer has kept is judged again on each run.
TEST(FuzzCorpus, EveryInputEndsInAValueOrTheFailure) {
    const std::filesystem::path dir(TALLYCARD_CORPUS_DIR);
    ASSERT_TRUE(std::filesystem::is_directory(dir));
    std::size_t replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(TallycardFuzzCheck(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "");
        ++replayed;
    }
    EXPECT_GT(replayed, 0u);
}

}  // namespace
