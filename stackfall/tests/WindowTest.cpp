#include "Fixtures.h"
#include "UFormMain.h"
#include "UnitFormAbout.h"
#include "Widgets.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

namespace {

class Window : public ::testing::Test {
protected:
    TFormMain form;

    void Start(int kind = 4, int tile = 5) {
        fixtures::Field::Next(kind, tile);
        form.startAction->trigger();
        ASSERT_TRUE(form.DispGroup);
    }
    TDispGroup& game() { return *form.DispGroup; }
    void Key(Qt::Key key, bool autoRepeat = false) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(&form, &press);
    }
};

QStringList Captions(const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST_F(Window, CaptionsAndMenusAreEnglish) {
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Stackfall (Simple version of Stackfall)"));
    const QList<QAction*> bar = form.menuBar()->actions();
    EXPECT_EQ(Captions(bar), (QStringList{"&Game", "&Set up", "&About", "E&xit"}));
    ASSERT_EQ(bar[0]->menu(), form.gameMenu);
    ASSERT_EQ(bar[1]->menu(), form.setUpMenu);
    EXPECT_EQ(bar[2]->menu(), nullptr) << "About is a command on the bar";
    EXPECT_EQ(bar[3]->menu(), nullptr);
    EXPECT_EQ(Captions(form.gameMenu->actions()), (QStringList{"&Start", "-", "&Resume", "&Pause/Continue"}));
    EXPECT_EQ(Captions(form.setUpMenu->actions()),
              (QStringList{"&Deceleration 100ms", "S&peed 100ms", "&Normal speed (500ms)", "-", "&Grid(Show/Hide)"}));
    EXPECT_TRUE(form.hintBar->currentMessage().isEmpty());
    EXPECT_EQ(form.hintBar->height(), 19);
    EXPECT_EQ(form.boardPanel->width(), 257) << "the design's client width until the first Start";
    EXPECT_EQ(form.boardPanel->height() + 19, 381);
}

TEST_F(Window, EveryControlIsFoundByItsDesignName) {
    const std::pair<const char*, QObject*> controls[] = {
        {"Panel1", form.boardPanel},     {"Image1", form.boardImage}, {"StatusBar1", form.hintBar},
        {"MainMenu1", form.menuBar()},   {"N1", form.gameMenu},       {"N2", form.startAction},
        {"N3", form.gameSeparator},      {"N13", form.resumeAction},  {"N21", form.pauseAction},
        {"N5", form.setUpMenu},          {"N10", form.slowerAction},  {"N11", form.fasterAction},
        {"N12", form.normalSpeedAction}, {"N6", form.setUpSeparator}, {"N14", form.gridAction},
        {"N9", form.aboutAction},        {"N7", form.exitAction},
    };
    for (const auto& [designName, control] : controls) {
        SCOPED_TRACE(designName);
        const QString name = QString::fromLatin1(designName);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(form.findChild<QObject*>(name), control);
        EXPECT_EQ(form.findChildren<QObject*>(name).size(), 1);
    }
    EXPECT_TRUE(form.gameSeparator->isSeparator());
    EXPECT_TRUE(form.setUpSeparator->isSeparator());
}

TEST_F(Window, NothingButStartAboutAndExitActsBeforeTheFirstStart) {
    for (QAction* a : {form.resumeAction, form.pauseAction, form.slowerAction, form.fasterAction,
                       form.normalSpeedAction, form.gridAction})
        a->trigger();
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Space}) Key(k);
    EXPECT_FALSE(form.GameStarted);
    EXPECT_EQ(form.DispGroup, nullptr);
    EXPECT_TRUE(form.boardPicture.IsEmpty()) << "the surface stays empty";
}

TEST_F(Window, StartSizesTheWindowAndDrawsTheField) {
    form.move(40, 30);
    form.show();
    const QPoint topLeft = form.pos();
    Start(4, 13);
    EXPECT_TRUE(form.GameStarted);
    EXPECT_EQ(form.pos(), topLeft) << "the window is not centred again";
    EXPECT_EQ(form.boardImage->size(), QSize(256, 336));
    EXPECT_EQ(form.boardPicture.Width(), 256);
    EXPECT_EQ(form.boardPicture.Height(), 336);
    EXPECT_EQ(form.size().width(), form.boardPanel->width());
    EXPECT_EQ(form.size().height(), form.menuBar()->height() + form.boardPanel->height() + 19);
    EXPECT_TRUE(game().Running());
    EXPECT_EQ(game().Interval(), 500u);
    EXPECT_EQ(game().Canvas(), &form.boardPicture);

    const tk::Canvas sheet = fixtures::StandardSheet();
    const tk::Canvas& s = form.boardPicture;
    EXPECT_EQ(s.Pixel(0, 16 + 8), sheet.Pixel(8, 8)) << "wall";
    EXPECT_EQ(s.Pixel(15 * 16 + 8, 20 * 16 + 8), sheet.Pixel(8, 8)) << "floor corner";
    EXPECT_EQ(s.Pixel(8 * 16 + 8, 2 * 16 + 8), sheet.Pixel(16 + 8, 48 + 8)) << "the piece, tile 13";
    EXPECT_EQ(s.Pixel(100, 200), tk::clWhite);
    EXPECT_EQ(s.Pixel(0, 0), tk::clWhite);
    bool scoreText = false;
    for (int x = 1; x < 60; ++x)
        for (int y = 0; y < 14; ++y) scoreText = scoreText || s.Pixel(x, y) == tk::clBlack;
    EXPECT_TRUE(scoreText);

    game().Timer().Fire();
    EXPECT_EQ(game().Piece().Y, 3) << "the first tick lowers the first piece";
}

TEST_F(Window, SpeedCommands) {
    Start();
    struct Step {
        QAction* command;
        unsigned interval;
    };
    const Step steps[] = {
        {form.fasterAction, 400}, {form.fasterAction, 300}, {form.fasterAction, 200},      {form.fasterAction, 100},
        {form.fasterAction, 1},   {form.fasterAction, 1},   {form.slowerAction, 101},      {form.slowerAction, 201},
        {form.fasterAction, 101}, {form.fasterAction, 1},   {form.normalSpeedAction, 500}, {form.slowerAction, 600},
        {form.slowerAction, 700},
    };
    int i = 0;
    for (const Step& s : steps) {
        s.command->trigger();
        EXPECT_EQ(game().Interval(), s.interval) << "step " << i++;
    }
    form.resumeAction->trigger();
    EXPECT_EQ(game().Interval(), 700u) << "Resume keeps the speed";
    for (int k = 0; k < 50; ++k) form.slowerAction->trigger();
    EXPECT_EQ(game().Interval(), 5700u) << "no upper limit";
}

TEST_F(Window, KeysPauseMoveAndRotate) {
    Start(4, 5);
    Key(Qt::Key_Return);
    EXPECT_FALSE(game().Running());
    Key(Qt::Key_Left);
    Key(Qt::Key_Left, true);  // a held key's repeats count
    EXPECT_EQ(game().Piece().X, 5);
    Key(Qt::Key_Right);
    EXPECT_EQ(game().Piece().X, 6);
    Key(Qt::Key_Down);
    EXPECT_EQ(game().Piece().Y, 3);
    Key(Qt::Key_Space);
    EXPECT_EQ(fixtures::Text(game().Piece().Cells), ".#./.##/.#.");
    Key(Qt::Key_Up);
    EXPECT_EQ(fixtures::Text(game().Piece().Cells), ".../###/.#.");
    Key(Qt::Key_A);
    Key(Qt::Key_Escape);
    EXPECT_EQ(game().Piece().X, 6);
    EXPECT_EQ(game().Piece().Y, 3);
    form.pauseAction->trigger();
    EXPECT_TRUE(game().Running());
    form.pauseAction->trigger();
    EXPECT_FALSE(game().Running());
    Key(Qt::Key_Enter);
    EXPECT_TRUE(game().Running());
}

TEST_F(Window, TheTimerTicksWhileRunningAndStopsWhenPaused) {
    Start(1, 4);
    for (int i = 0; i < 5; ++i) form.fasterAction->trigger();
    ASSERT_EQ(game().Interval(), 1u);
    // Progress, however many ticks came: the piece is lower, or has landed.
    auto state = [this] {
        std::vector<int> s{game().Piece().X, game().Piece().Y, game().Piece().Kind};
        for (const auto& row : game().Board())
            for (Cell cell : row) s.push_back(static_cast<int>(cell));
        return s;
    };
    const std::vector<int> start = state();
    EXPECT_TRUE(QTest::qWaitFor([&] { return state() != start; }, 2000)) << "ticks come from the timer on their own";
    Key(Qt::Key_Return);
    const std::vector<int> paused = state();
    QTest::qWait(30);
    EXPECT_EQ(state(), paused) << "paused";
}

TEST_F(Window, StartDiscardsTheGameAndResumeKeepsScoreAndSettings) {
    Start();
    game().SetScore(90);
    form.fasterAction->trigger();
    form.gridAction->trigger();
    EXPECT_TRUE(game().ShowGrid());
    form.resumeAction->trigger();
    EXPECT_EQ(game().Score(), 90);
    EXPECT_EQ(game().Interval(), 400u);
    EXPECT_TRUE(game().ShowGrid());
    EXPECT_TRUE(game().Running());

    game().SetCell(5, 12, Cell::Solid);
    form.boardPicture.SetPixel(100, 200, tk::clBlack);
    Start();
    EXPECT_EQ(game().Board()[12][5], Cell::Empty);
    EXPECT_EQ(game().Score(), 0);
    EXPECT_EQ(game().Interval(), 500u);
    EXPECT_FALSE(game().ShowGrid());
    EXPECT_EQ(form.boardPicture.Pixel(100, 200), tk::clWhite) << "a fresh picture";
    form.gridAction->trigger();
    EXPECT_TRUE(game().ShowGrid());
    form.gridAction->trigger();
    EXPECT_FALSE(game().ShowGrid());
}

TEST_F(Window, AfterFailEnterRunsTheTickAgainAndResumeEmptiesTheField) {
    Start(1, 4);
    game().SetCell(8, 3, Cell::Solid);
    game().NewPiece();
    ASSERT_FALSE(game().Running());
    Key(Qt::Key_Return);
    EXPECT_TRUE(game().Running());
    form.pauseAction->trigger();
    EXPECT_FALSE(game().Running());
    form.resumeAction->trigger();
    EXPECT_TRUE(game().Running());
    EXPECT_EQ(game().Board()[3][8], Cell::Empty);
    EXPECT_EQ(game().Piece().Falling, 1);
}

TEST_F(Window, ThePlayfieldReadsAsItsScoreLine) {
    form.show();
    const QString hint = form.boardImage->accessibleDescription();
    EXPECT_FALSE(hint.isEmpty());
    Start(4, 5);
    EXPECT_EQ(form.boardImage->accessibleDescription(), QStringLiteral("Score:0"));
    game().Tick();
    // A full row under the falling piece goes with the next tick.
    for (int c = game().Left(); c < game().Right(); ++c) game().SetCell(c, game().Piece().Y + 3, Cell::Solid);
    game().Tick();
    ASSERT_EQ(game().Score(), 15);
    EXPECT_EQ(form.boardImage->accessibleDescription(), QStringLiteral("Score:15"));
    Start();
    EXPECT_EQ(form.boardImage->accessibleDescription(), QStringLiteral("Score:0"));
}

TEST_F(Window, TheFocusedPlayfieldPassesItsKeysToTheGame) {
    form.show();
    EXPECT_EQ(form.boardImage->focusPolicy(), Qt::StrongFocus);
    Start(4, 5);
    const int x = game().Piece().X;
    QTest::keyClick(form.boardImage, Qt::Key_Left);
    EXPECT_EQ(game().Piece().X, x - 1);
    QTest::keyClick(form.boardImage, Qt::Key_Return);
    EXPECT_FALSE(game().Running());
}

TEST_F(Window, AboutShowsTheProgramsDialog) {
    QString title;
    bool memoVisible = false;
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<TFormAbout*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        title = about->titleLabel->text();
        memoVisible = about->memo && about->memo->isVisible();
        about->CloseButtonClick();
    });
    form.aboutAction->trigger();
    EXPECT_EQ(title, QStringLiteral("Stackfall (Simple version of Stackfall)"));
    EXPECT_TRUE(memoVisible);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Window, TheTickGoesOnWhileTheModalAboutBoxIsOpen) {
    form.show();
    Start(1, 4);
    game().SetInterval(10);
    const int y = game().Piece().Y;
    // Looks at the field from within the dialog's own event loop; the deadline
    // only keeps a broken game from holding the dialog open for ever.
    bool dialogSeen = false;
    int rowsFallenWhileOpen = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* about = qobject_cast<TFormAbout*>(QApplication::activeModalWidget());
        if (!about)
            return;
        dialogSeen = true;
        rowsFallenWhileOpen = game().Piece().Y - y;
        if (rowsFallenWhileOpen >= 2 || clock.hasExpired(10000))
            about->CloseButtonClick();
    });
    poll.start(5);
    form.aboutAction->trigger();
    poll.stop();
    EXPECT_TRUE(dialogSeen);
    EXPECT_GE(rowsFallenWhileOpen, 2) << "the piece stood still behind the About box";
    EXPECT_TRUE(game().Running());
}

// The draws after the generator stood at a known place: the kind and tile of
// a new piece, then a few more.
std::vector<int> DrawsAfterPiece(const TDispGroup& g) {
    std::vector<int> draws{g.Piece().Kind - 1, g.Piece().ImageIndex - 4};
    for (int i = 0; i < 6; ++i) draws.push_back(tk::Random::Next(1000000));
    return draws;
}

std::vector<int> StreamFromSeed(std::uint64_t seed) {
    tk::Random::FixSeed(seed);
    std::vector<int> draws{tk::Random::Next(7), tk::Random::Next(11)};
    for (int i = 0; i < 6; ++i) draws.push_back(tk::Random::Next(1000000));
    return draws;
}

// Puts the generator at seed 42 and lets the game seed it again, as it would at start-up.
void AtSeed42() {
    tk::Random::FixSeed(42);
    tk::Random::Reset();
}

TEST_F(Window, StartSeedsTheGeneratorAndResumeGoesOnWithItsStream) {
    const std::vector<int> seed42 = StreamFromSeed(42);
    Start();
    AtSeed42();
    form.resumeAction->trigger();  // Resume
    EXPECT_EQ(DrawsAfterPiece(game()), seed42) << "Resume must not seed the generator again";

    AtSeed42();
    form.startAction->trigger();  // Start
    EXPECT_NE(DrawsAfterPiece(game()), seed42) << "Start must seed the generator from the clock";
    AtSeed42();
    form.startAction->trigger();
    EXPECT_NE(DrawsAfterPiece(game()), seed42) << "every Start, not only the first";
}

TEST_F(Window, ExitReleasesTheGameAndClosesTheWindow) {
    form.show();
    Start();
    form.exitAction->trigger();
    EXPECT_EQ(form.DispGroup, nullptr);
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
