// Long seeded games played through the real window, with a digest of the
// whole board canvas after every step, compared with the digests recorded in
// digests.txt. A drawing change that moves a single pixel anywhere shows up
// as the first step whose digest differs.
//
// The texts ("failed!", the status line) are routed to a recorder instead of
// being rasterised, so that the pictures hold whichever font engine draws
// the glyphs; what is written where is checked from the recorder.
//
// Layout of digests.txt: one step a line, two 16-digit hex digests apart by
// a space; the runs of the seeds in Seeds, one after the other, each
// StepsPerSeed lines long, line k of a run being the board after step k
// (counted from 0). The first digest is a 64-bit FNV-1a taken a value at a
// time over the canvas's width, its height and then every pixel's 24-bit
// colour, row by row (tk::testing::CanvasDigest); the second one of the texts
// drawn during the step, each with its corner, words, face, size and colour
// (tk::testing::TextsDigest).
//
// To record the digests of this build instead of checking them, run the test
// with SNAKE_RECORD_DIGESTS set to the file to write; it is then skipped.
#include "Canvas.h"
#include "CanvasDigest.h"
#include "Controls.h"
#include "ModalProbe.h"
#include "Random.h"
#include "SnakeTestSupport.h"
#include "UnitFormAbout.h"
#include "UnitFormMain.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t Seeds[] = {11, 12, 13};
constexpr int StepsPerSeed = 1500;

// What the games went through, so that the test can tell it covered what it
// is meant to pin.
struct Reached {
    std::set<int> stylesTicked;
    int meals = 0;
    int longest = 0;
    int failures = 0;
    int crashesIntoTheBody = 0;
    int ticksAfterFailure = 0;
    int ticksWithoutGrid = 0;
    int gridToggledWhileFailed = 0;
    int restarts = 0;
    int restartsWhileFailed = 0;
    int pausedThenContinued = 0;
    int abouts = 0;
    int quits = 0;
};

class Player {
public:
    Player(std::uint64_t seed, Reached& reached) : rng_(seed), reached_(reached) {
        tk::Random::FixSeed(seed);
        NewWindow();
    }

    // One player's step; returns what it was.
    std::string Step() {
        TSnakeList* game = form_->GameBoard();
        if (game && game->CrashCount() >= 5 && Pick(8) == 0) {
            static const char* const afterFailure[] = {"NNew", "NNew", "NResume", "N14", "NStyle1", "NStyle5"};
            return Command(afterFailure[Pick(static_cast<int>(std::size(afterFailure)))]);
        }
        // Now and then the player lets the snake run straight into a wall;
        // otherwise mostly turns as soon as it heads away from the food or into harm.
        if (!game || game->CrashCount() > 0)
            reckless_ = false;
        else if (Pick(400) == 0)
            reckless_ = true;
        if (game && game->Running() && !reckless_ && game->CrashCount() == 0 && Pick(20) < 17) {
            const Qt::Key wanted = Steer(*game);
            static const Qt::Key headings[] = {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down};
            if (wanted != headings[game->Items(0).Direction])
                return Key(wanted);
        }
        const int roll = Pick(2000);
        if (roll < 1300)
            return Tick();
        if (roll < 1910)
            return Key(RandomKey());
        if (roll < 1914)
            return About();
        if (roll < 1916)
            return Quit();
        // Weighted so that games last long enough to grow long snakes.
        static const std::pair<const char*, int> commands[] = {
            {"NNew", 1},    {"NStyle1", 2}, {"NStyle2", 2}, {"NStyle3", 2}, {"NStyle4", 2},
            {"NStyle5", 2}, {"NStyle6", 2}, {"NResume", 1}, {"NPause", 6},  {"N10", 2},
            {"N11", 2},     {"N12", 2},     {"N14", 5}};
        int weight = 0;
        for (const auto& command : commands) weight += command.second;
        int pick = Pick(weight);
        for (const auto& [name, w] : commands) {
            if (pick < w)
                return Command(name);
            pick -= w;
        }
        return "no command";
    }

    const tk::Canvas& Board() const { return snaketest::BoardCanvas(*form_); }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    void NewWindow() {
        form_ = std::make_unique<TFormMain>();
        form_->show();
    }

    QAction* Action(const std::string& name) const {
        QAction* action = snaketest::Command(*form_, name.c_str());
        EXPECT_NE(action, nullptr) << name;
        return action;
    }

    int CheckedStyle() const {
        for (int style = 1; style <= 6; ++style)
            if (Action("NStyle" + std::to_string(style))->isChecked())
                return style;
        return 0;
    }

    // A tick as the event loop gives it: only while the timer runs.
    std::string Tick() {
        TSnakeList* game = form_->GameBoard();
        if (!game || !game->Running())
            return "no tick";
        const int before = game->Count();
        const bool failed = game->CrashCount() >= 5;
        const bool crashed = game->CrashCount() > 0;
        game->Timer().Fire();
        if (!crashed && game->CrashCount() > 0) {
            const TSnake& head = game->Items(0);
            for (int i = 1; i <= game->Count() - 2; ++i)
                if (game->Items(i).X == head.X && game->Items(i).Y == head.Y) {
                    ++reached_.crashesIntoTheBody;
                    break;
                }
        }
        reached_.stylesTicked.insert(CheckedStyle());
        reached_.meals += game->Count() > before;
        reached_.longest = std::max(reached_.longest, game->Count() - 2);
        reached_.failures += !failed && game->CrashCount() == 5;
        reached_.ticksAfterFailure += failed;
        reached_.ticksWithoutGrid += !game->ShowGrid();
        return "tick";
    }

    Qt::Key RandomKey() {
        const int kind = Pick(20);
        if (kind < 14) {
            static const Qt::Key arrows[] = {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down};
            return arrows[Pick(4)];
        }
        static const Qt::Key others[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape, Qt::Key_A};
        return others[Pick(5)];
    }

    std::string Key(Qt::Key key) {
        QWidget* board = snaketest::BoardImage(*form_);
        TSnakeList* game = form_->GameBoard();
        const bool wasRunning = game && game->Running();
        QTest::keyClick(board, key);
        NotePause(wasRunning);
        return "key " + QKeySequence(key).toString().toStdString();
    }

    // Towards the food, never straight back, and onto a free cell on the
    // board where there is one, so that snakes grow long.
    static Qt::Key Steer(const TSnakeList& game) {
        static const int dx[] = {-1, 0, 1, 0};
        static const int dy[] = {0, -1, 0, 1};
        const TSnake& head = game.Items(0);
        const TSnake& food = game.Items(game.Count() - 1);
        int best = head.Direction;
        int bestCost = 1 << 30;
        for (int d = 0; d < 4; ++d) {
            if (d == (head.Direction + 2) % 4)
                continue;
            const int x = head.X + dx[d];
            const int y = head.Y + dy[d];
            bool free =
                x >= game.BoardLeft() && x < game.BoardRight() && y >= game.BoardTop() && y < game.BoardBottom();
            for (int i = 1; i <= game.Count() - 2; ++i) free = free && (game.Items(i).X != x || game.Items(i).Y != y);
            const int cost = std::abs(food.X - x) + std::abs(food.Y - y) + (free ? 0 : 1000);
            if (cost < bestCost) {
                best = d;
                bestCost = cost;
            }
        }
        static const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down};
        return keys[best];
    }

    void NotePause(bool wasRunning) {
        TSnakeList* game = form_->GameBoard();
        if (!game)
            return;
        if (wasRunning && !game->Running())
            paused_ = true;
        else if (paused_ && game->Running()) {
            paused_ = false;
            ++reached_.pausedThenContinued;
        }
    }

    std::string Command(const std::string& name) {
        TSnakeList* game = form_->GameBoard();
        const bool wasRunning = game && game->Running();
        const bool failed = game && game->CrashCount() >= 5;
        if (name == "NResume" && game) {
            ++reached_.restarts;
            reached_.restartsWhileFailed += failed;
        }
        if (name == "N14")
            reached_.gridToggledWhileFailed += failed;
        Action(name)->trigger();
        if (name == "NPause")
            NotePause(wasRunning);
        else
            paused_ = false;
        return "command " + name;
    }

    // The game is paused while the box is open, since ticks in the box's own
    // loop would come by the clock; Enter pauses and continues it.
    std::string About() {
        QWidget* board = snaketest::BoardImage(*form_);
        const bool running = form_->GameBoard() && form_->GameBoard()->Running();
        if (running)
            QTest::keyClick(board, Qt::Key_Return);
        QString title;
        const bool seen = tk::testing::ProbeModalDialog<TFormAbout>(
            [&] { Action("NAbout")->trigger(); },
            [&](TFormAbout& about) {
                title = tk::testing::Require<QLabel>(about, "Label1")->text();
                return true;
            },
            [](TFormAbout& about) { tk::testing::Require<QPushButton>(about, "Button1")->click(); });
        EXPECT_TRUE(seen);
        EXPECT_EQ(title, QStringLiteral("Greedy snake (Simple version)"));
        if (running)
            QTest::keyClick(board, Qt::Key_Return);
        ++reached_.abouts;
        return "about";
    }

    // Quit ends the program; the next player opens it again.
    std::string Quit() {
        Action("NQuit")->trigger();
        EXPECT_FALSE(form_->isVisible());
        ++reached_.quits;
        NewWindow();
        paused_ = false;
        return "quit";
    }

    std::mt19937_64 rng_;
    Reached& reached_;
    std::unique_ptr<TFormMain> form_;
    bool paused_ = false;
    bool reckless_ = false;
};

TEST(SnakeDigest, EveryStepOfLongSeededGamesDrawsTheRecordedBoard) {
    const QString recordTo = qEnvironmentVariable("SNAKE_RECORD_DIGESTS");
    const std::vector<tk::testing::StepDigest> expected = tk::testing::ReadDigests(SNAKE_DIGESTS);
    if (recordTo.isEmpty()) {
        ASSERT_EQ(expected.size(), std::size(Seeds) * StepsPerSeed) << "digests in " << SNAKE_DIGESTS;
    }

    tk::testing::TextRecorder texts;
    std::vector<tk::testing::StepDigest> digests;
    Reached reached;
    for (const std::uint64_t seed : Seeds) {
        Player player(seed, reached);
        for (int step = 0; step < StepsPerSeed; ++step) {
            const std::string what = player.Step();
            const std::vector<tk::testing::DrawnText> drawn = texts.Take(player.Board());
            digests.push_back({tk::testing::CanvasDigest(player.Board()), tk::testing::TextsDigest(drawn)});
            if (recordTo.isEmpty()) {
                const tk::testing::StepDigest& wanted = expected[digests.size() - 1];
                ASSERT_EQ(digests.back().board, wanted.board)
                    << "seed " << seed << ", step " << step << " (" << what << ") draws another board";
                ASSERT_EQ(digests.back().texts, wanted.texts)
                    << "seed " << seed << ", step " << step << " (" << what
                    << ") writes other texts:" << tk::testing::Describe(drawn);
            }
        }
    }

    // The games went through everything the digests are meant to pin.
    EXPECT_EQ(reached.stylesTicked, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_GE(reached.meals, 30);
    EXPECT_GE(reached.longest, 12);
    EXPECT_GE(reached.failures, 6);
    EXPECT_GT(reached.crashesIntoTheBody, 0);
    EXPECT_GT(reached.ticksAfterFailure, 0);
    EXPECT_GT(reached.ticksWithoutGrid, 50);
    EXPECT_GT(reached.gridToggledWhileFailed, 0);
    EXPECT_GT(reached.restarts, 0);
    EXPECT_GT(reached.restartsWhileFailed, 0);
    EXPECT_GT(reached.pausedThenContinued, 10);
    EXPECT_GT(reached.abouts, 0);
    EXPECT_GT(reached.quits, 0);

    if (!recordTo.isEmpty()) {
        ASSERT_TRUE(tk::testing::WriteDigests(recordTo.toStdString(), digests));
        GTEST_SKIP() << "recorded " << digests.size() << " digests";
    }
}

}  // namespace
