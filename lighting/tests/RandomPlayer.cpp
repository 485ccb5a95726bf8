#include "RandomPlayer.h"
#include "BoardControls.h"
#include "Dialogs.h"
#include "GridCases.h"
#include "UnitFormMain.h"
#include "Widgets.h"

#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTest>

#include <array>
#include <bitset>
#include <utility>

namespace {

// Plays random clicks, commands, keys and About showings against the real
// window, and checks after every event that the board matches an
// independent reckoning of the same moves, that every panel shows its state,
// and that "You win!" came exactly with the click that completed the board.
TEST(LightingRandomPlayer, BoardStaysSoundUnderRandomPlay) {
    const auto run = tk::testing::RandomPlayerRun::FromEnvironment(20000);
    tk::testing::Dice dice(run.seed);
    tk::testing::AnswerMessageBoxes([&](const tk::testing::MessageBoxCall&) { return tk::mrOk; });

    TFormMain form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    std::array<tk::Panel*, 26> panels{};  // index 1 to 25 as the cells are numbered
    for (int n = 1; n <= 25; ++n) panels[std::size_t(n)] = lightingtest::PanelOf(form, n);
    QAction* const rule = lightingtest::RuleCommand(form);
    QAction* const restart = lightingtest::RestartCommand(form);
    QAction* const about = lightingtest::AboutCommand(form);
    std::bitset<26> expected;  // bit n: cell n black
    // Random clicks almost never complete the board; now and then the player
    // starts over and clicks a known solution in a random order instead.
    std::vector<int> planned;

    long winsSeen = 0;
    for (long event = 0; event < run.events; ++event) {
        SCOPED_TRACE(run.Replay(event));
        const std::size_t boxesBefore = tk::testing::MessageBoxLog().size();
        bool expectWin = false;
        if (planned.empty() && dice.Chance(1)) {
            planned = lightingtest::kSolution;
            for (std::size_t i = planned.size() - 1; i > 0; --i) std::swap(planned[i], planned[dice.Below(int(i) + 1)]);
            restart->trigger();
            expected.reset();
        }
        const int roll = planned.empty() ? dice.Below(100) : 0;
        if (roll < 80) {
            int n = 1 + dice.Below(25);
            if (!planned.empty()) {
                n = planned.back();
                planned.pop_back();
            }
            // Reckoned by row and column, apart from the game's own reckoning by cell number.
            const int row = (n - 1) / 5;
            const int column = (n - 1) % 5;
            const std::pair<int, int> steps[] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
            for (const auto& [rowStep, columnStep] : steps) {
                const int r = row + rowStep;
                const int c = column + columnStep;
                if (r >= 0 && r < 5 && c >= 0 && c < 5)
                    expected.flip(std::size_t(r * 5 + c + 1));
            }
            expectWin = expected.count() == 25;
            if (dice.Chance(10))
                QTest::mouseClick(panels[std::size_t(n)], Qt::LeftButton);
            else
                panels[std::size_t(n)]->Click();
        } else if (roll < 85) {
            restart->trigger();
            expected.reset();
        } else if (roll < 90) {
            rule->trigger();
        } else if (roll < 93) {
            tk::testing::CloseNextModalDialog();
            about->trigger();
        } else {
            const int keys[] = {Qt::Key_Left, Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape, Qt::Key_A, Qt::Key_5};
            QTest::keyClick(&form, Qt::Key(keys[dice.Below(6)]));
        }

        for (int n = 1; n <= 25; ++n) {
            ASSERT_EQ(panels[std::size_t(n)]->GetColor(), expected[n] ? tk::clBlack : tk::clWhite) << "cell " << n;
            ASSERT_EQ(panels[std::size_t(n)]->accessibleDescription(),
                      expected[n] ? QStringLiteral("black") : QStringLiteral("white"))
                << "cell " << n;
            ASSERT_EQ(panels[std::size_t(n)]->Tag(), n);
        }
        const auto& log = tk::testing::MessageBoxLog();
        const std::size_t wins = std::count_if(log.begin() + boxesBefore, log.end(), [](const auto& call) {
            return call.text == QStringLiteral("You win!");
        });
        ASSERT_EQ(wins, expectWin ? 1u : 0u);
        winsSeen += long(wins);
    }
    if (run.events >= 5000) {
        EXPECT_GT(winsSeen, 0) << "the run should have reached a win";
    }
}

}  // namespace
