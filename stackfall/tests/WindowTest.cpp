/*
 * Checks the main window from outside: controls are looked up by design name, menu commands are
 * triggered and key events are sent, then the game object, the board picture and the dialogs are
 * inspected. A shared fixture owns a new form for each test, and its helpers take a test from a
 * bare window to a running game. A game exists only after the Start command, so tests that read
 * its state go through the Start helper first. Most steps call the tick directly; two tests let
 * the timer run instead. The tests at the end compare random streams to tell a reseeded generator
 * from one that continues.
 */
#include "Controls.h"
#include "Fixtures.h"
#include "ModalProbe.h"
#include "UFormMain.h"
#include "UnitFormAbout.h"
#include "Widgets.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

namespace {

class Window : public ::testing::Test {
protected:
    TFormMain form;

    // The search matches both object name and type, so a control of another class under the same
    // name gives null as well. The default type is QAction because menu commands are what the
    // tests look up most.
    template <class Control = QAction>
    Control* Find(const char* designName) {
        auto* control = form.findChild<Control*>(QString::fromLatin1(designName));
        EXPECT_NE(control, nullptr) << designName;
        return control;
    }
    // Triggering the action runs its handler before this call returns, so the effect can be
    // checked on the next line.
    void Command(const char* designName) { Find(designName)->trigger(); }
    tk::Canvas& Board() { return *Find<tk::ImageView>("Image1")->GetCanvas(); }
    // Scores a row: a full row under the falling piece goes with the next tick.
    void ScoreARow() {
        // The piece's top row is Y, so a shape three rows high ends at Y + 2 and this fills the
        // row directly beneath it. With Y at 2 that is row 5. Right() itself is excluded from the
        // loop.
        for (int c = game().Left(); c < game().Right(); ++c) game().SetCell(c, game().Piece().Y + 3, Cell::Solid);
        game().Tick();
    }

    // The kind and tile have to be set before the command, because Start creates the first piece
    // at once. Kinds count from 1 and tiles from 4, as the offsets in DrawsAfterPiece show.
    void Start(int kind = 4, int tile = 5) {
        fixtures::Field::Next(kind, tile);
        Command("N2");
        ASSERT_NE(form.Game(), nullptr);
    }
    // Valid only between a Start and Exit. The game is fetched from the form on each call, so a
    // test that starts again reads the new game and not the discarded one.
    TDispGroup& game() { return *form.Game(); }
    // The event goes straight to the form and is handled before sendEvent returns, so the window
    // needs neither focus nor to be shown.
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
    QMenu* gameMenu = Find<QMenu>("N1");
    QMenu* setUpMenu = Find<QMenu>("N5");
    ASSERT_EQ(bar[0]->menu(), gameMenu);
    ASSERT_EQ(bar[1]->menu(), setUpMenu);
    EXPECT_EQ(bar[2]->menu(), nullptr) << "About is a command on the bar";
    EXPECT_EQ(bar[3]->menu(), nullptr);
    EXPECT_EQ(Captions(gameMenu->actions()), (QStringList{"&Start", "-", "&Resume", "&Pause/Continue"}));
    EXPECT_EQ(Captions(setUpMenu->actions()),
              (QStringList{"&Deceleration 100ms", "S&peed 100ms", "&Normal speed (500ms)", "-", "&Grid(Show/Hide)"}));
    EXPECT_TRUE(Find<QStatusBar>("StatusBar1")->currentMessage().isEmpty());
    EXPECT_EQ(Find<QStatusBar>("StatusBar1")->height(), 19);
    EXPECT_EQ(Find<QFrame>("Panel1")->width(), 257) << "the design's client width until the first Start";
    // The panel is therefore 362 high: 362 plus the 19 of the status bar makes 381, with the menu
    // bar not counted.
    EXPECT_EQ(Find<QFrame>("Panel1")->height() + 19, 381);
}

TEST_F(Window, EveryControlIsFoundByItsDesignName) {
    const std::pair<const char*, const char*> controls[] = {
        {"Panel1", "QFrame"},
        {"Image1", "tk::ImageView"},
        {"StatusBar1", "QStatusBar"},
        {"MainMenu1", "QMenuBar"},
        {"N1", "QMenu"},
        {"N2", "QAction"},
        {"N3", "QAction"},
        {"N13", "QAction"},
        {"N21", "QAction"},
        {"N5", "QMenu"},
        {"N10", "QAction"},
        {"N11", "QAction"},
        {"N12", "QAction"},
        {"N6", "QAction"},
        {"N14", "QAction"},
        {"N9", "QAction"},
        {"N7", "QAction"},
    };
    for (const auto& [designName, type] : controls) {
        SCOPED_TRACE(designName);
        // Searching for plain QObject ignores the type, so a second object of another class under
        // the same name would raise the count above 1.
        const QList<QObject*> found = form.findChildren<QObject*>(QString::fromLatin1(designName));
        ASSERT_EQ(found.size(), 1);
        EXPECT_TRUE(found[0]->inherits(type));
    }
    EXPECT_EQ(form.menuBar(), Find<QMenuBar>("MainMenu1"));
    EXPECT_TRUE(Find("N3")->isSeparator());
    EXPECT_TRUE(Find("N6")->isSeparator());
}

TEST_F(Window, NothingButStartAboutAndExitActsBeforeTheFirstStart) {
    // These are the menu commands apart from N2, N9 and N7, which are Start, About and Exit; the
    // separators N3 and N6 are left out.
    for (const char* command : {"N13", "N21", "N10", "N11", "N12", "N14"}) Command(command);
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Space}) Key(k);
    EXPECT_EQ(form.Game(), nullptr);
    EXPECT_TRUE(Board().IsEmpty()) << "the surface stays empty";
}

TEST_F(Window, StartSizesTheWindowAndDrawsTheField) {
    form.move(40, 30);
    form.show();
    // The position is read back after show() instead of assuming 40, 30, since the window system
    // may place the window elsewhere.
    const QPoint topLeft = form.pos();
    Start(4, 13);
    EXPECT_EQ(form.pos(), topLeft) << "the window is not centred again";
    // Cells are 16 pixels square, so 256 by 336 is 16 columns by 21 rows. The floor corner checked
    // below is the last of them, column 15 and row 20.
    EXPECT_EQ(Find<QWidget>("Image1")->size(), QSize(256, 336));
    EXPECT_EQ(Board().Width(), 256);
    EXPECT_EQ(Board().Height(), 336);
    EXPECT_EQ(form.size().width(), Find<QFrame>("Panel1")->width());
    EXPECT_EQ(form.size().height(), form.menuBar()->height() + Find<QFrame>("Panel1")->height() + 19);
    EXPECT_TRUE(game().Running());
    EXPECT_EQ(game().Interval(), 500u);

    const tk::Canvas sheet = fixtures::StandardSheet();
    const tk::Canvas& s = Board();
    EXPECT_EQ(s.Pixel(0, 16 + 8), sheet.Pixel(8, 8)) << "wall";
    EXPECT_EQ(s.Pixel(15 * 16 + 8, 20 * 16 + 8), sheet.Pixel(8, 8)) << "floor corner";
    // The centre of column 8, row 2 is pixel (136, 40). It is compared with the sheet at (24, 56),
    // which is column 1, row 3; that fits tile 13 when tiles count from 0 with four to a row, as 3
    // * 4 + 1 = 13.
    EXPECT_EQ(s.Pixel(8 * 16 + 8, 2 * 16 + 8), sheet.Pixel(16 + 8, 48 + 8)) << "the piece, tile 13";
    EXPECT_EQ(s.Pixel(100, 200), tk::clWhite);
    EXPECT_EQ(s.Pixel(0, 0), tk::clWhite);
    // Fonts differ between systems, so one black pixel in the top left strip is enough; no exact
    // glyph shape is expected.
    bool scoreText = false;
    for (int x = 1; x < 60; ++x)
        for (int y = 0; y < 14; ++y) scoreText = scoreText || s.Pixel(x, y) == tk::clBlack;
    EXPECT_TRUE(scoreText);

    game().Tick();
    EXPECT_EQ(game().Piece().Y, 3) << "the first tick lowers the first piece";
    // The reference s was taken before the tick, so this also requires the tick to draw on the
    // same canvas and not replace it.
    EXPECT_EQ(s.Pixel(8 * 16 + 8, 3 * 16 + 8), sheet.Pixel(16 + 8, 48 + 8)) << "and the board shows it";
}

TEST_F(Window, SpeedCommands) {
    Start();
    // N11 is Speed 100ms, N10 Deceleration 100ms, N12 Normal speed.
    struct Step {
        const char* command;
        unsigned interval;
    };
    // Each step builds on the one before, starting from 500. Speeding up from 100 gives 1 and not
    // 0, and 1 stays 1; slowing down then adds a full 100, so 1 becomes 101, and 101 speeds up to
    // exactly 1.
    const Step steps[] = {
        {"N11", 400}, {"N11", 300}, {"N11", 200}, {"N11", 100}, {"N11", 1},   {"N11", 1},   {"N10", 101},
        {"N10", 201}, {"N11", 101}, {"N11", 1},   {"N12", 500}, {"N10", 600}, {"N10", 700},
    };
    int i = 0;
    for (const Step& s : steps) {
        Command(s.command);
        EXPECT_EQ(game().Interval(), s.interval) << "step " << i++;
    }
    Command("N13");
    EXPECT_EQ(game().Interval(), 700u) << "Resume keeps the speed";
    for (int k = 0; k < 50; ++k) Command("N10");
    // 700 plus 50 steps of 100 is 5700.
    EXPECT_EQ(game().Interval(), 5700u) << "no upper limit";
}

TEST_F(Window, KeysPauseMoveAndRotate) {
    Start(4, 5);
    Key(Qt::Key_Return);
    EXPECT_FALSE(game().Running());
    // The game is paused from here on, and the moves and turns below must still work. The piece
    // starts at column 7, so two presses to the left bring it to 5.
    Key(Qt::Key_Left);
    Key(Qt::Key_Left, true);  // a held key's repeats count
    EXPECT_EQ(game().Piece().X, 5);
    Key(Qt::Key_Right);
    EXPECT_EQ(game().Piece().X, 6);
    Key(Qt::Key_Down);
    EXPECT_EQ(game().Piece().Y, 3);
    Key(Qt::Key_Space);
    EXPECT_EQ(fixtures::Text(game().Piece().Cells), ".#./.##/.#.");
    // Up turns the piece clockwise: the stem that pointed right after Space now points down.
    Key(Qt::Key_Up);
    EXPECT_EQ(fixtures::Text(game().Piece().Cells), ".../###/.#.");
    // Keys without a meaning in the game must leave the piece where it is.
    Key(Qt::Key_A);
    Key(Qt::Key_Escape);
    EXPECT_EQ(game().Piece().X, 6);
    EXPECT_EQ(game().Piece().Y, 3);
    Command("N21");
    EXPECT_TRUE(game().Running());
    Command("N21");
    EXPECT_FALSE(game().Running());
    Key(Qt::Key_Enter);
    EXPECT_TRUE(game().Running());
}

TEST_F(Window, TheTimerTicksWhileRunningAndStopsWhenPaused) {
    Start(1, 4);
    // Five steps take the interval from 500 through 400, 300, 200 and 100 to 1, the shortest.
    for (int i = 0; i < 5; ++i) Command("N11");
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
    // The snapshot has to follow the pause, as ticks may arrive until then. The 30 ms wait
    // processes events, time enough for a timer at interval 1 to show itself if it were still
    // running.
    const std::vector<int> paused = state();
    QTest::qWait(30);
    EXPECT_EQ(state(), paused) << "paused";
}

TEST_F(Window, StartDiscardsTheGameAndResumeKeepsScoreAndSettings) {
    Start();
    ScoreARow();
    ASSERT_EQ(game().Score(), 15);
    Command("N11");
    Command("N14");
    EXPECT_TRUE(game().ShowGrid());
    Command("N13");
    EXPECT_EQ(game().Score(), 15);
    EXPECT_EQ(game().Interval(), 400u);
    EXPECT_TRUE(game().ShowGrid());
    EXPECT_TRUE(game().Running());

    // One mark goes into the field's cells and one into the picture, so that Start is seen to
    // renew both.
    game().SetCell(5, 12, Cell::Solid);
    Board().SetPixel(100, 200, tk::clBlack);
    Start();
    EXPECT_EQ(game().Board()[12][5], Cell::Empty);
    EXPECT_EQ(game().Score(), 0);
    EXPECT_EQ(game().Interval(), 500u);
    EXPECT_FALSE(game().ShowGrid());
    EXPECT_EQ(Board().Pixel(100, 200), tk::clWhite) << "a fresh picture";
    Command("N14");
    EXPECT_TRUE(game().ShowGrid());
    Command("N14");
    EXPECT_FALSE(game().ShowGrid());
}

TEST_F(Window, AfterFailEnterRunsTheTickAgainAndResumeEmptiesTheField) {
    Start(1, 4);
    // SetCell takes the column first, while Board() is indexed by row first, so this cell is read
    // below as [3][8]. It blocks the place where the new piece appears, and NewPiece then stops
    // the game.
    game().SetCell(8, 3, Cell::Solid);
    game().NewPiece();
    ASSERT_FALSE(game().Running());
    Key(Qt::Key_Return);
    EXPECT_TRUE(game().Running());
    Command("N21");
    EXPECT_FALSE(game().Running());
    Command("N13");
    EXPECT_TRUE(game().Running());
    EXPECT_EQ(game().Board()[3][8], Cell::Empty);
    EXPECT_EQ(game().Piece().Falling, 1);
}

TEST_F(Window, ThePlayfieldReadsAsItsScoreLine) {
    form.show();
    QWidget* playfield = Find<QWidget>("Image1");
    const QString hint = playfield->accessibleDescription();
    EXPECT_FALSE(hint.isEmpty());
    Start(4, 5);
    EXPECT_EQ(playfield->accessibleDescription(), QStringLiteral("Score:0"));
    // After this tick the piece is at row 3, so ScoreARow fills row 6.
    game().Tick();
    ScoreARow();
    ASSERT_EQ(game().Score(), 15);
    EXPECT_EQ(playfield->accessibleDescription(), QStringLiteral("Score:15"));
    Start();
    EXPECT_EQ(playfield->accessibleDescription(), QStringLiteral("Score:0"));
}

TEST_F(Window, TheFocusedPlayfieldPassesItsKeysToTheGame) {
    form.show();
    QWidget* playfield = Find<QWidget>("Image1");
    EXPECT_EQ(playfield->focusPolicy(), Qt::StrongFocus);
    Start(4, 5);
    const int x = game().Piece().X;
    // The click is sent to the playfield and not to the form, so the piece moves only if the key
    // gets from there to the game.
    QTest::keyClick(playfield, Qt::Key_Left);
    EXPECT_EQ(game().Piece().X, x - 1);
    QTest::keyClick(playfield, Qt::Key_Return);
    EXPECT_FALSE(game().Running());
}

TEST_F(Window, AboutShowsTheProgramsDialog) {
    QString title;
    bool memoVisible = false;
    // Queued before the command because N9 does not return until the dialog closes; the callback
    // runs inside the dialog's own event loop. Title and visibility are copied out there, since
    // the dialog is gone by the time they are checked.
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<TFormAbout*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        title = tk::testing::Require<QLabel>(*about, "Label1")->text();
        const auto* memo = about->findChild<QPlainTextEdit*>(QStringLiteral("memo"));
        memoVisible = memo && memo->isVisible();
        tk::testing::Require<QPushButton>(*about, "Button1")->click();
    });
    Command("N9");
    EXPECT_EQ(title, QStringLiteral("Stackfall (Simple version of Stackfall)"));
    EXPECT_TRUE(memoVisible);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Window, TheTickGoesOnWhileTheModalAboutBoxIsOpen) {
    form.show();
    Start(1, 4);
    // Short enough for several rows to fall while the dialog is open. The row is noted before
    // opening, so the probe measures only the fall from there.
    game().SetInterval(10);
    const int y = game().Piece().Y;
    int rowsFallenWhileOpen = 0;
    const bool dialogSeen = tk::testing::ProbeModalDialog<TFormAbout>(
        [this] { Command("N9"); },
        [&](TFormAbout&) {
            rowsFallenWhileOpen = game().Piece().Y - y;
            return rowsFallenWhileOpen >= 2;
        },
        [](TFormAbout& about) { tk::testing::Require<QPushButton>(about, "Button1")->click(); });
    EXPECT_TRUE(dialogSeen);
    EXPECT_GE(rowsFallenWhileOpen, 2) << "the piece stood still behind the About box";
    EXPECT_TRUE(game().Running());
}

// The draws after the generator stood at a known place: the kind and tile of
// a new piece, then a few more.
std::vector<int> DrawsAfterPiece(const TDispGroup& g) {
    // Takes off the offsets 1 and 4 to recover the raw draws behind the piece. The six further
    // draws advance the generator, so a second call would give other values.
    std::vector<int> draws{g.Piece().Kind - 1, g.Piece().ImageIndex - 4};
    for (int i = 0; i < 6; ++i) draws.push_back(tk::Random::Next(1000000));
    return draws;
}

std::vector<int> StreamFromSeed(std::uint64_t seed) {
    tk::Random::FixSeed(seed);
    // Kind before tile is the order in which the game draws for a new piece, and a braced list is
    // evaluated from left to right. Swapping them would break the comparison with DrawsAfterPiece.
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
    Command("N13");  // Resume
    EXPECT_EQ(DrawsAfterPiece(game()), seed42) << "Resume must not seed the generator again";

    AtSeed42();
    // The command is used instead of the Start helper, which would fix the piece in advance. Kind
    // and tile alone would match by chance once in 7 * 11 = 77 runs; the six draws from a million
    // make that practically impossible.
    Command("N2");  // Start
    EXPECT_NE(DrawsAfterPiece(game()), seed42) << "Start must seed the generator from the clock";
    AtSeed42();
    Command("N2");
    EXPECT_NE(DrawsAfterPiece(game()), seed42) << "every Start, not only the first";
}

TEST_F(Window, ExitReleasesTheGameAndClosesTheWindow) {
    form.show();
    Start();
    Command("N7");
    // Exit must drop the game itself and not merely hide the window, so the form is asked
    // directly; game() may not be used after this.
    EXPECT_EQ(form.Game(), nullptr);
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
