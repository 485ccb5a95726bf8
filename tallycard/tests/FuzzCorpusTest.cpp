#include "FuzzEntry.h"
#include "ReferenceExpression.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using FuzzCheck = std::string (*)(const std::uint8_t*, std::size_t);

// Every input a fuzz target has kept is judged again on each run, by the
// checks of the target that keeps that folder.
void Replay(const char* folder, FuzzCheck check) {
    const std::filesystem::path dir(folder);
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << folder;
    std::size_t replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(check(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "");
        ++replayed;
    }
    EXPECT_GT(replayed, 0u);
}

TEST(FuzzCorpus, EveryExpressionEndsInTheValueOfThePlainReadingOrTheFailure) {
    Replay(TALLYCARD_CORPUS_DIR, TallycardFuzzCheck);
}

TEST(FuzzCorpus, EveryBoxTextPassesTheFilterAndTheConversionByTheirRules) {
    Replay(TALLYCARD_BOX_CORPUS_DIR, TallycardBoxFuzzCheck);
}

// The fuzzers' oracle shares no 32-bit rule with the game: it knows the values
// that wrapping around would have turned into 24.
TEST(FuzzOracle, TheExactReadingKnowsNoWrapAround) {
    EXPECT_TRUE(tally_reference::ExactTotalCompute("8*1*1*1*536870915") == __int128{4294967320});
    EXPECT_TRUE(tally_reference::ExactTotalCompute("5+8+4+1*65536*65536+7") == __int128{4294967320});
    EXPECT_TRUE(tally_reference::ExactTotalCompute("(2147483648-2147483624)") == __int128{24});
    EXPECT_TRUE(tally_reference::ExactTotalCompute("2*3^2+6") == __int128{24});
    EXPECT_THROW(tally_reference::ExactTotalCompute("1-25"), tally_reference::Failure);
    EXPECT_THROW(tally_reference::ExactTotalCompute("99999999999^99"), tally_reference::Beyond);
    EXPECT_THROW(tally_reference::TotalCompute("65536*65537"), tally_reference::Failure);
}

}  // namespace
