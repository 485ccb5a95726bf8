// The whole board picture, step by step, over long seeded games played
// through the real window: menu commands, keys and ticks, with failures,
// restarts, the grid, speed changes, pauses and removed rows along the way.
// After every step a digest of the board canvas is compared with the one
// recorded in digests.txt, so that any change of what a player sees shows up
// as the first step whose picture differs.
//
// digests.txt: for each seed of kSeeds in that order, kSteps lines, line n
// the digests after step n of that seed's game (step 0 is the first Start):
// tk::testing::CanvasDigest of the board's canvas and, after a space,
// tk::testing::TextsDigest of the texts drawn on it during the step. The
// texts ("Fail!", the score) are routed to a recorder instead of being
// rasterised, so that the pictures hold whichever font engine draws the
// glyphs; the texts are checked by their words, place, face, size and colour.
//
// To record the digests again, run with STACKFALL_RECORD_DIGESTS=<file>; the
// test writes the file and is skipped. Record only when the picture is meant
// to change, and say why.

#include "CanvasDigest.h"
#include "Controls.h"
#include "Keys.h"
#include "ModalProbe.h"
#include "Random.h"
#include "UFormMain.h"
#include "UnitFormAbout.h"
#include "Widgets.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kSeeds[] = {3, 1977};
constexpr int kSteps = 2000;

// A seeded player at the real window: steering, random keys, ticks of the
// game's timer and menu commands, one step at a time.
class Player {
public:
    explicit Player(std::uint64_t seed) : rng_(seed) {
        tk::Random::FixSeed(seed);
        NewWindow();
    }

    // One step of play; returns what it was.
    std::string Step() {
        TDispGroup* game = form_->Game();
        if (!game)
            return Roll(10) == 0 ? Key(Qt::Key_Left) : Command("N2");
        const bool failed = game->Piece().Falling == 0 && !game->Running();
        if (failed && Roll(4) == 0) {
            const char* const again[] = {"N2", "N13", "N21", "N21"};
            const int pick = Roll(5);
            return pick == 4 ? Key(Qt::Key_Return) : Command(again[pick]);
        }
        // Per mille: a player who steers mostly steers; one who does not
        // presses keys at random and soon sees "Fail!".
        const int roll = Roll(1000);
        const int steering = skilled_ ? 650 : 0;
        if (roll < steering)
            return Steer(game->Piece());
        if (roll < steering + (skilled_ ? 50 : 480))
            return Key(RandomKey());
        if (roll < 930) {
            // The timer ticks only while it runs; the player waits a moment otherwise.
            if (!game->Running())
                return Key(Qt::Key_Return);
            game->Tick();
            return "tick";
        }
        // Per mille of the commands: a game should last till its stack is high.
        static const std::pair<const char*, int> commands[] = {
            {"N14", 300}, {"N11", 150}, {"N10", 150}, {"N12", 80}, {"N21", 260},
            {"N13", 15},  {"N2", 10},   {"N9", 30},   {"N7", 5},
        };
        int pick = Roll(1000);
        for (const auto& [name, weight] : commands) {
            if (pick < weight)
                return Command(name);
            pick -= weight;
        }
        return "nothing";
    }

    const tk::Canvas& Board() const {
        const auto* view = form_->findChild<tk::ImageView*>(QStringLiteral("Image1"));
        return *view->GetCanvas();
    }

    // What the game went through, to be sure the pictures cover it.
    void Note() {
        const TDispGroup* game = form_->Game();
        if (!game)
            return;
        const bool failed = game->Piece().Falling == 0 && !game->Running() && game->Piece().Y == 2;
        failures += failed && !wasFailed_;
        wasFailed_ = failed;
        if (game->Piece().Falling > 0)
            tiles.insert(game->Piece().ImageIndex);
        rowsRemoved += std::max(0, game->Score() - score_) / 15;
        score_ = game->Score();
        gridSeen[game->ShowGrid()] = true;
        pausedSeen |= !game->Running() && game->Piece().Falling > 0;
    }

    int failures = 0;
    int rowsRemoved = 0;
    std::set<int> tiles;
    bool gridSeen[2] = {false, false};
    bool pausedSeen = false;
    std::set<std::string> commandsUsed;

private:
    int Roll(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

    void NewWindow() {
        form_ = std::make_unique<TFormMain>();
        form_->show();
        score_ = 0;
    }

    Qt::Key RandomKey() {
        static const Qt::Key keys[] = {Qt::Key_Left,   Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down, Qt::Key_Space,
                                       Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_A};
        return keys[Roll(9)];
    }

    std::string Key(Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(form_.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(form_.get(), &release);
        return "key " + QKeySequence(key).toString().toStdString();
    }

    std::string Command(const char* designName) {
        const QString name = QString::fromLatin1(designName);
        auto* action = form_->findChild<QAction*>(name);
        EXPECT_NE(action, nullptr) << designName;
        if (!action)
            return "no such command";
        commandsUsed.insert(designName);
        if (name == QLatin1String("N2")) {
            // Some players steer, some only press keys and soon see "Fail!".
            skilled_ = Roll(3) != 0;
            score_ = 0;
        }
        if (name == QLatin1String("N9")) {
            // The dialog runs an event loop, in which the game's real timer would tick.
            TDispGroup* game = form_->Game();
            const bool running = game && game->Running();
            if (running)
                Key(Qt::Key_Return);
            tk::testing::ProbeModalDialog<TFormAbout>(
                [&] { action->trigger(); }, [](TFormAbout&) { return true; },
                [](TFormAbout& about) { tk::testing::Require<QPushButton>(about, "Button1")->click(); });
            if (running)
                Key(Qt::Key_Return);
        } else {
            action->trigger();
        }
        if (name == QLatin1String("N7"))
            NewWindow();
        if ((name == QLatin1String("N2") || name == QLatin1String("N13")) && Roll(4) != 0)
            LayStack();
        return "command " + std::string(designName);
    }

    // Most fields start on a stack of rows that lack one cell in the same
    // column, some of them one more elsewhere, so that rows go often, several
    // in one tick and not always adjacent ones. The stack shows from the next
    // tick on, when the settled cells are drawn.
    void LayStack() {
        TDispGroup& game = *form_->Game();
        hole_ = 1 + Roll(14);
        for (int row = 12 + Roll(6); row <= 19; ++row) {
            const int other = Roll(3) == 0 ? 1 + Roll(14) : hole_;
            for (int col = 1; col <= 14; ++col)
                game.SetCell(col, row, col == hole_ || col == other ? Cell::Empty : Cell::Solid);
        }
    }

    // Left or right until the piece's lowest cell stands over the stack's
    // hole, then down; now and then a turn.
    std::string Steer(const TDiamonds& p) {
        if (Roll(10) == 0)
            return Key(Roll(2) ? Qt::Key_Up : Qt::Key_Space);
        int lowest = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (p.Cells[i][j] == 1)
                    lowest = i * 3 + j;
        const int col = p.X + lowest % 3;
        if (col != hole_)
            return Key(col < hole_ ? Qt::Key_Right : Qt::Key_Left);
        return Key(Qt::Key_Down);
    }

    std::mt19937_64 rng_;
    std::unique_ptr<TFormMain> form_;
    bool skilled_ = true;
    // The column the player steers the pieces to.
    int hole_ = 7;
    bool wasFailed_ = false;
    int score_ = 0;
};

TEST(Digests, EveryStepOfLongSeededGamesShowsTheRecordedPicture) {
    const char* recordTo = std::getenv("STACKFALL_RECORD_DIGESTS");
    const std::vector<tk::testing::StepDigest> expected =
        recordTo ? std::vector<tk::testing::StepDigest>{} : tk::testing::ReadDigests(STACKFALL_DIGESTS);
    if (!recordTo) {
        ASSERT_EQ(expected.size(), std::size(kSeeds) * kSteps) << "digests.txt does not match the seeds and steps";
    }
    tk::testing::TextRecorder texts;
    std::vector<tk::testing::StepDigest> recorded;
    std::set<std::string> commandsUsed;
    std::size_t line = 0;
    for (const std::uint64_t seed : kSeeds) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Player player(seed);
        for (int step = 0; step < kSteps; ++step, ++line) {
            const std::string what = player.Step();
            player.Note();
            const std::vector<tk::testing::DrawnText> drawn = texts.Take(player.Board());
            const tk::testing::StepDigest digest{tk::testing::CanvasDigest(player.Board()),
                                                 tk::testing::TextsDigest(drawn)};
            if (recordTo) {
                recorded.push_back(digest);
            } else {
                ASSERT_EQ(digest.board, expected[line].board)
                    << "the picture differs first after step " << step << ": " << what;
                ASSERT_EQ(digest.texts, expected[line].texts) << "the texts differ first after step " << step << ": "
                                                              << what << "; drawn:" << tk::testing::Describe(drawn);
            }
        }
        // The games went through what the pictures are to cover.
        EXPECT_GE(player.failures, 2);
        EXPECT_GE(player.rowsRemoved, 4);
        EXPECT_EQ(player.tiles, (std::set<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
        EXPECT_TRUE(player.gridSeen[0] && player.gridSeen[1]);
        EXPECT_TRUE(player.pausedSeen);
        commandsUsed.insert(player.commandsUsed.begin(), player.commandsUsed.end());
    }
    EXPECT_EQ(commandsUsed.size(), 9u) << "every menu command";
    if (recordTo) {
        ASSERT_TRUE(tk::testing::WriteDigests(recordTo, recorded));
        GTEST_SKIP() << "recorded " << recorded.size() << " digests to " << recordTo;
    }
}

}  // namespace
