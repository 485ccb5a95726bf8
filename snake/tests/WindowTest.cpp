/*
 * Drives the main window as a player would, through menu commands and key clicks, and checks the
 * board's state, its picture and the window's size and position. Each test builds its own
 * TFormMain, which has no board until a start or style command creates one; GameBoard() is null
 * before that and again after Quit. Most game moves come from firing the board's timer by hand, so
 * that positions can be counted exactly. Two tests leave the timer to the event loop instead, one
 * of them behind the modal About box.
 */
#include "Controls.h"
#include "ModalProbe.h"
#include "Random.h"
#include "SnakeTestSupport.h"
#include "UnitFormAbout.h"
#include "UnitFormMain.h"

#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

using snaketest::BoardCanvas;
using snaketest::BoardImage;
using snaketest::Command;
using snaketest::Menu;

namespace {

// The whole screen, not the area left free by task bars, because the window is centred on the
// whole screen.
QSize ScreenSize(const QWidget& w) {
    return w.screen()->geometry().size();
}

}  // namespace

// Texts are compared with their & marks, so a moved or lost access key fails as well as a changed
// caption. A submenu's caption is read from its menuAction, the entry that stands for it in the
// parent menu.
TEST(SnakeWindow, CaptionsAccessKeysAndTheUntranslatedHint) {
    TFormMain form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Greedy snake (Simple version)"));
    EXPECT_EQ(form.GameBoard(), nullptr);

    const std::vector<std::pair<QAction*, const char*>> items = {{Menu(form, "NGame")->menuAction(), "&Game"},
                                                                 {Command(form, "NNew"), "&Start"},
                                                                 {Menu(form, "NStyle")->menuAction(), "St&yle"},
                                                                 {Command(form, "NStyle1"), "Style&1"},
                                                                 {Command(form, "NStyle6"), "Style&6"},
                                                                 {Command(form, "NResume"), "&Resume"},
                                                                 {Command(form, "NPause"), "&Pause/Continue"},
                                                                 {Menu(form, "NSet")->menuAction(), "&Set up"},
                                                                 {Command(form, "N10"), "&Deceleration 100ms"},
                                                                 {Command(form, "N11"), "S&peed 100ms"},
                                                                 {Command(form, "N12"), "&Normal speed (500ms)"},
                                                                 {Command(form, "N14"), "&Grid(Show/Hide)"},
                                                                 {Command(form, "NAbout"), "&About"},
                                                                 {Command(form, "NQuit"), "&Quit"}};
    for (const auto& [action, caption] : items) EXPECT_EQ(action->text(), QString::fromUtf8(caption));
    for (const char* separator : {"N8", "N3", "N6", "N15"}) EXPECT_TRUE(Command(form, separator)->isSeparator());
    // About and Quit are commands on the menu bar itself, after the two submenus.
    auto* menuBar = form.findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
    const QList<QAction*> bar = menuBar->actions();
    // An ASSERT, since the next lines index the list up to 3.
    ASSERT_EQ(bar.size(), 4);
    EXPECT_EQ(bar[2], Command(form, "NAbout"));
    EXPECT_EQ(bar[3], Command(form, "NQuit"));
    EXPECT_EQ(Menu(form, "NSet")->actions().last(), Command(form, "N15"));

    // The style items are one radio group; the first carries the mark.
    QAction* style1 = Command(form, "NStyle1");
    EXPECT_TRUE(style1->isChecked());
    EXPECT_TRUE(style1->actionGroup()->isExclusive());
    // The group holds the six style items and nothing else, so choosing one takes the mark from
    // the others.
    EXPECT_EQ(style1->actionGroup()->actions().size(), 6);

    // Highlighting "Speed 100ms" shows its hint, which was never translated;
    // a menu reports a highlighted item through the menu bar that opened it.
    form.show();
    Command(form, "N11")->showStatusText(menuBar);
    auto* hintBar = form.findChild<QStatusBar*>(QStringLiteral("StatusBar1"));
    EXPECT_EQ(hintBar->currentMessage(), QStringLiteral("速度加快100ms"));
    EXPECT_EQ(hintBar->height(), 19);
}

// The Set up menu ends with a separator; Qt hides a menu's last separator
// unless told otherwise.
TEST(SnakeWindow, TheSetUpMenuShowsItsClosingSeparator) {
    TFormMain form;
    QMenu* setUp = Menu(form, "NSet");
    const QRect grid = setUp->actionGeometry(Command(form, "N14"));
    const QRect closing = setUp->actionGeometry(Command(form, "N15"));
    // A separator that the menu leaves out gets an empty rectangle, so its height tells whether it
    // is shown.
    EXPECT_GT(closing.height(), 0);
    EXPECT_GT(closing.top(), grid.bottom()) << "below Grid(Show/Hide)";
    // QRect's bottom is the last row inside the rectangle: a separator at top 100 with height 5
    // has bottom 104, and the menu must be at least 105 high to hold it.
    EXPECT_GT(setUp->sizeHint().height(), closing.bottom()) << "inside the menu";
}

// The other tests find controls by these names, so a renamed or doubled one is reported here by
// name.
TEST(SnakeWindow, EveryControlBearsItsDesignName) {
    TFormMain form;
    const std::pair<const char*, const char*> controls[] = {
        {"Panel1", "QFrame"},      {"Image1", "tk::ImageView"}, {"StatusBar1", "QStatusBar"},
        {"MainMenu1", "QMenuBar"}, {"NGame", "QMenu"},          {"NNew", "QAction"},
        {"N8", "QAction"},         {"NStyle", "QMenu"},         {"NStyle1", "QAction"},
        {"NStyle2", "QAction"},    {"NStyle3", "QAction"},      {"NStyle4", "QAction"},
        {"NStyle5", "QAction"},    {"NStyle6", "QAction"},      {"N3", "QAction"},
        {"NResume", "QAction"},    {"NPause", "QAction"},       {"NSet", "QMenu"},
        {"N10", "QAction"},        {"N11", "QAction"},          {"N12", "QAction"},
        {"N6", "QAction"},         {"N14", "QAction"},          {"N15", "QAction"},
        {"NAbout", "QAction"},     {"NQuit", "QAction"},
    };
    for (const auto& [name, kind] : controls) {
        // Searching for plain QObjects counts every child with the name, whatever its class, so a
        // duplicate of another type is found too. The class is checked afterwards.
        const QList<QObject*> found = form.findChildren<QObject*>(QString::fromLatin1(name));
        ASSERT_EQ(found.size(), 1) << name;
        EXPECT_TRUE(found[0]->inherits(kind)) << name << " is a " << found[0]->metaObject()->className();
    }
    // findChildren does not return the form itself, so its name is checked on its own.
    EXPECT_EQ(form.objectName(), QStringLiteral("FormMain"));
}

// With no board to act on, the commands and keys must neither create one nor touch the canvas or
// the window size. The style commands and Start are left out because they do begin a game.
TEST(SnakeWindow, CommandsAndKeysBeforeTheFirstGameDoNothing) {
    TFormMain form;
    form.show();
    const QSize size = form.size();
    for (const char* command : {"N10", "N11", "N12", "N14", "NPause", "NResume"}) Command(form, command)->trigger();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})
        QTest::keyClick(&form, key);
    EXPECT_EQ(form.GameBoard(), nullptr);
    EXPECT_TRUE(BoardCanvas(form).IsEmpty());
    EXPECT_EQ(form.size(), size);
}

TEST(SnakeWindow, StartSizesTheWindowToTheBoardAndStartsAt500Ms) {
    TFormMain form;
    form.show();
    // Kept to show that Start resizes the window without moving it, unlike a style command, which
    // centres it.
    const QPoint position = form.pos();
    Command(form, "NNew")->trigger();
    ASSERT_NE(form.GameBoard(), nullptr);
    EXPECT_EQ(form.GameBoard()->TileSize(), 10);
    EXPECT_EQ(form.frameGeometry().size(), QSize(410, 360));
    EXPECT_EQ(form.pos(), position);
    EXPECT_TRUE(form.GameBoard()->Running());
    EXPECT_EQ(form.GameBoard()->Interval(), 500u);
    // The new snake has already taken its first step, upwards: the head is in row 17 with the next
    // cell behind it in row 18. No timer tick was needed for that.
    EXPECT_EQ(form.GameBoard()->Items(0).Y, 17);
    EXPECT_EQ(form.GameBoard()->Items(1).Y, 18);

    // The board canvas fills the image: frame drawn, status line still empty.
    const tk::Canvas& canvas = BoardCanvas(form);
    EXPECT_EQ(canvas.Width(), BoardImage(form)->width());
    EXPECT_EQ(canvas.Height(), BoardImage(form)->height());
    // The frame's right and bottom lines are at 39 * 10 + 1 = 391 and 29 * 10 + 1 = 291, so the
    // canvas needs at least 392 by 292 pixels to show them.
    EXPECT_GE(canvas.Width(), 392);
    EXPECT_GE(canvas.Height(), 292);
    // The left frame line is one pixel before the first column of cells: 1 * 10 - 1 = 9.
    EXPECT_EQ(canvas.Pixel(9, 100), tk::clBlack);
    EXPECT_EQ(canvas.Pixel(391, 291), tk::clBlack);
    for (int x = 0; x < 392; ++x) ASSERT_EQ(canvas.Pixel(x, 5), tk::clWhite) << x;

    // A second Start replaces the running game at once.
    Command(form, "N11")->trigger();
    Command(form, "N14")->trigger();
    // Speed, grid and position are all moved off their starting values first, so that the checks
    // after the second Start can tell a new board from the old one. The old snake would next have
    // gone from row 16 to 15.
    ASSERT_EQ(form.GameBoard()->Interval(), 400u);
    ASSERT_FALSE(form.GameBoard()->ShowGrid());
    form.GameBoard()->Timer().Fire();
    ASSERT_EQ(form.GameBoard()->Items(0).Y, 16);
    Command(form, "NNew")->trigger();
    // A new board: the new snake's first step, not the old snake's next one.
    EXPECT_EQ(form.GameBoard()->Items(0).Y, 17);
    EXPECT_EQ(form.GameBoard()->Interval(), 500u);
    EXPECT_TRUE(form.GameBoard()->ShowGrid());
}

TEST(SnakeWindow, Style4WithoutAGameStartsOneSizedTo650By546AndCentred) {
    TFormMain form;
    form.show();
    Command(form, "NStyle4")->trigger();
    ASSERT_NE(form.GameBoard(), nullptr);
    EXPECT_TRUE(Command(form, "NStyle4")->isChecked());
    EXPECT_FALSE(Command(form, "NStyle1")->isChecked());
    EXPECT_EQ(form.GameBoard()->TileSize(), 16);
    EXPECT_EQ(form.frameGeometry().size(), QSize(650, 546));
    const QSize screen = ScreenSize(form);
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint((screen.width() - 650) / 2, (screen.height() - 546) / 2));
    EXPECT_TRUE(form.GameBoard()->Running());

    // Start keeps the style and the window where it is.
    form.move(40, 30);
    Command(form, "NNew")->trigger();
    EXPECT_EQ(form.GameBoard()->TileSize(), 16);
    // The window was moved off its centred place first, so that a Start which centred it again
    // would show.
    EXPECT_EQ(form.pos(), QPoint(40, 30));
    EXPECT_EQ(form.frameGeometry().size(), QSize(650, 546));
}

TEST(SnakeWindow, StyleChangeKeepsTheSnakeAndResumesAPausedGame) {
    TFormMain form;
    form.show();
    Command(form, "NNew")->trigger();
    // A new snake heads up, so left is a permitted turn. It gives the snake a direction and a
    // column that differ from a fresh one's, which the checks after the style change rely on.
    QTest::keyClick(&form, Qt::Key_Left);
    form.GameBoard()->Timer().Fire();
    QTest::keyClick(&form, Qt::Key_Return);
    ASSERT_FALSE(form.GameBoard()->Running());
    const int x = form.GameBoard()->Items(0).X;
    // The pointer is compared after the command: the style change has to go on with the same
    // board, not build another one.
    TSnakeList* board = form.GameBoard();
    Command(form, "NStyle6")->trigger();
    EXPECT_EQ(form.GameBoard(), board);
    EXPECT_TRUE(form.GameBoard()->Running());
    EXPECT_EQ(form.GameBoard()->TileSize(), 16);
    EXPECT_EQ(form.GameBoard()->Items(0).X, x);
    EXPECT_EQ(form.GameBoard()->Items(0).Direction, 0);
    EXPECT_EQ(form.frameGeometry().size(), QSize(650, 546));
    // The board was prepared for the new tiles: the frame sits at 16-pixel bounds.
    EXPECT_EQ(BoardCanvas(form).Pixel(15, 100), tk::clBlack);
    // The frame lines follow the tile size: 1 * 16 - 1 = 15 on the left and 39 * 16 + 1 = 625 on
    // the right.
    EXPECT_EQ(BoardCanvas(form).Pixel(625, 100), tk::clBlack);
}

TEST(SnakeWindow, SpeedCommands) {
    struct Case {
        const char* command;
        std::uint32_t before;
        std::uint32_t after;
    };
    // N11 takes off 100 but stops at 1, so 101 and 100 both give 1. N10 adds 100 only below 1000:
    // 999 becomes 1099, the highest value it can reach, while 1000 and 1050 stay. N12 gives 500
    // from anywhere.
    const Case cases[] = {
        {"N11", 150, 50},    {"N11", 101, 1},    {"N11", 100, 1},     {"N11", 1, 1},
        {"N11", 500, 400},   {"N10", 950, 1050}, {"N10", 1050, 1050}, {"N10", 999, 1099},
        {"N10", 1000, 1000}, {"N10", 1, 101},    {"N12", 1099, 500},  {"N12", 1, 500},
    };
    TFormMain form;
    Command(form, "NNew")->trigger();
    // Pausing keeps the timer from ticking during the cases and lets each one check that a speed
    // command does not set a paused game running.
    QTest::keyClick(&form, Qt::Key_Return);
    ASSERT_FALSE(form.GameBoard()->Running());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Command(form, c.command)->text().toStdString() << " from " << c.before);
        form.GameBoard()->SetInterval(c.before);
        Command(form, c.command)->trigger();
        EXPECT_EQ(form.GameBoard()->Interval(), c.after);
        EXPECT_FALSE(form.GameBoard()->Running());
    }
}

TEST(SnakeWindow, KeysPauseTurnAndStopTurningOnceCrashed) {
    TFormMain form;
    form.show();
    Command(form, "NNew")->trigger();
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_FALSE(form.GameBoard()->Running());
    Command(form, "NPause")->trigger();
    EXPECT_TRUE(form.GameBoard()->Running());
    QTest::keyClick(&form, Qt::Key_Enter);  // the keypad's Enter too
    EXPECT_FALSE(form.GameBoard()->Running());

    // Turning works while paused, reversing is refused.
    QTest::keyClick(&form, Qt::Key_Down);
    // Still 1, up: the Down key would have turned the snake straight back.
    EXPECT_EQ(form.GameBoard()->Items(0).Direction, 1);
    QTest::keyClick(&form, Qt::Key_Right);
    EXPECT_EQ(form.GameBoard()->Items(0).Direction, 2);

    // After a collision the arrows do nothing, Enter still runs the timer.
    while (form.GameBoard()->CrashCount() == 0) form.GameBoard()->Timer().Fire();
    // Up would be a permitted turn for a snake heading right, so only the crash can be the reason
    // that the direction stays 2.
    QTest::keyClick(&form, Qt::Key_Up);
    EXPECT_EQ(form.GameBoard()->Items(0).Direction, 2);
    while (form.GameBoard()->CrashCount() < 5) form.GameBoard()->Timer().Fire();
    EXPECT_FALSE(form.GameBoard()->Running());
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_TRUE(form.GameBoard()->Running());
    form.GameBoard()->Timer().Fire();
    // The count goes on past 5 when the timer is started again, so code that reacts to the fifth
    // crash tick has to test for exactly 5.
    EXPECT_EQ(form.GameBoard()->CrashCount(), 6);
}

TEST(SnakeWindow, TheBoardReadsAsItsStatusLine) {
    TFormMain form;
    form.show();
    // The text from before any game, to which the description has to return with each new board.
    const QString hint = BoardImage(form)->accessibleDescription();
    EXPECT_FALSE(hint.isEmpty());
    Command(form, "NNew")->trigger();
    // The first status line is drawn by the first tick.
    EXPECT_EQ(BoardImage(form)->accessibleDescription(), hint);
    form.GameBoard()->Timer().Fire();
    const QString prompt = QStringLiteral(" Prompt: Arrow keys:Control direction  Enter:Pause/Continue");
    EXPECT_EQ(BoardImage(form)->accessibleDescription(), QStringLiteral("Score:0  length:1") + prompt);
    TSnake& head = form.GameBoard()->Items(0);
    TSnake& food = form.GameBoard()->Items(form.GameBoard()->Count() - 1);
    // The cell above the head is where an upward snake goes next, so one tick eats the food. That
    // makes four items, giving 5 points and length 2. The two references are not used after that
    // tick, which adds an item to the board.
    food.X = head.X;
    food.Y = head.Y - 1;
    form.GameBoard()->Timer().Fire();
    EXPECT_EQ(BoardImage(form)->accessibleDescription(), QStringLiteral("Score:5  length:2") + prompt);
    // A new game has no status line until its first tick.
    Command(form, "NNew")->trigger();
    EXPECT_EQ(BoardImage(form)->accessibleDescription(), hint);
}

TEST(SnakeWindow, TheFocusedBoardPassesItsKeysToTheGame) {
    TFormMain form;
    form.show();
    EXPECT_EQ(BoardImage(form)->focusPolicy(), Qt::StrongFocus);
    Command(form, "NNew")->trigger();
    // The keys go to the image, not the form, so the turn and the pause happen only if the image
    // hands them on to the window.
    QTest::keyClick(BoardImage(form), Qt::Key_Left);
    EXPECT_EQ(form.GameBoard()->Items(0).Direction, 0);
    QTest::keyClick(BoardImage(form), Qt::Key_Return);
    EXPECT_FALSE(form.GameBoard()->Running());
}

TEST(SnakeWindow, ResumeBuildsANewSnakeAndGridTogglesAtOnce) {
    TFormMain form;
    // Each food uses up two numbers, counted from the board's top left cell (1, 2). The second
    // pair is for the food that Resume places.
    tk::Random::Script({0, 0, 0, 0});  // both foods at (1, 2)
    Command(form, "NNew")->trigger();
    form.GameBoard()->Timer().Fire();
    form.GameBoard()->SetInterval(240);
    Command(form, "NResume")->trigger();
    EXPECT_EQ(form.GameBoard()->Count(), 3);
    // Row 18, not 17: Resume puts the snake at its starting place without the first step that
    // Start takes. It also keeps the interval, here 240, where Start goes back to 500.
    EXPECT_EQ(form.GameBoard()->Items(0).Y, 18);
    EXPECT_EQ(form.GameBoard()->Interval(), 240u);

    // A grid pixel on the left edge of cell (5, 10), away from every cell.
    EXPECT_EQ(BoardCanvas(form).Pixel(50, 105), 0xF0F0F0u);
    Command(form, "N14")->trigger();
    EXPECT_FALSE(form.GameBoard()->ShowGrid());
    EXPECT_EQ(BoardCanvas(form).Pixel(50, 105), tk::clWhite);
    Command(form, "N14")->trigger();
    EXPECT_TRUE(form.GameBoard()->ShowGrid());
    EXPECT_EQ(BoardCanvas(form).Pixel(50, 105), 0xF0F0F0u);
}

TEST(SnakeWindow, TheTimerDrivesTheGameInTheEventLoop) {
    TFormMain form;
    form.show();
    Command(form, "NNew")->trigger();
    form.GameBoard()->SetInterval(20);
    const int y = form.GameBoard()->Items(0).Y;
    // About seven intervals of 20 ms. The check after it needs just one step, so a slow machine
    // does not fail it. Rows count downwards, so a snake moving up has a falling Y.
    QTest::qWait(150);
    EXPECT_LT(form.GameBoard()->Items(0).Y, y);
    Command(form, "NPause")->trigger();
    const int paused = form.GameBoard()->Items(0).Y;
    // Four intervals long, so a timer that was still running would have moved the snake.
    QTest::qWait(80);
    EXPECT_EQ(form.GameBoard()->Items(0).Y, paused);
}

TEST(SnakeWindow, AboutShowsSnakesDialogAndQuitEndsTheGame) {
    TFormMain form;
    form.show();
    Command(form, "NNew")->trigger();
    QString title;
    // The first function opens the dialog, the second inspects it and the last closes it with its
    // button. The command does not return while the modal dialog is open, so the dialog has to be
    // examined from inside the call. The title is copied to a variable out here so that it can be
    // compared after the dialog has closed.
    const bool seen = tk::testing::ProbeModalDialog<TFormAbout>(
        [&] { Command(form, "NAbout")->trigger(); },
        [&](TFormAbout& about) {
            title = tk::testing::Require<QLabel>(about, "Label1")->text();
            return true;
        },
        [](TFormAbout& about) { tk::testing::Require<QPushButton>(about, "Button1")->click(); });
    EXPECT_TRUE(seen);
    EXPECT_EQ(title, QStringLiteral("Greedy snake (Simple version)"));

    Command(form, "NQuit")->trigger();
    // Quit removes the board and hides the window, but the form object lives until the end of the
    // test and can still receive keys and commands.
    EXPECT_EQ(form.GameBoard(), nullptr);
    EXPECT_FALSE(form.isVisible());
    // Keys and commands that arrive after Quit find no board and do nothing.
    QTest::keyClick(&form, Qt::Key_Return);
    QTest::keyClick(&form, Qt::Key_Left);
    for (const char* command : {"N14", "NPause", "NResume", "N10", "N11", "N12"}) Command(form, command)->trigger();
    EXPECT_EQ(form.GameBoard(), nullptr);
}

TEST(SnakeWindow, TheGameTicksOnWhileTheModalAboutBoxIsOpen) {
    TFormMain form;
    form.show();
    Command(form, "NNew")->trigger();
    // A short interval, so that the two rows waited for below pass quickly.
    form.GameBoard()->SetInterval(10);
    const int y = form.GameBoard()->Items(0).Y;
    int rowsMovedWhileOpen = 0;
    const bool seen = tk::testing::ProbeModalDialog<TFormAbout>(
        [&] { Command(form, "NAbout")->trigger(); },
        [&](TFormAbout&) {
            // The starting row minus the present one is positive for a snake moving up. The value
            // is stored outside the function so that it can be checked and reported after the
            // dialog has closed.
            rowsMovedWhileOpen = y - form.GameBoard()->Items(0).Y;
            return rowsMovedWhileOpen >= 2;
        },
        [](TFormAbout& about) { tk::testing::Require<QPushButton>(about, "Button1")->click(); });
    EXPECT_TRUE(seen);
    EXPECT_GE(rowsMovedWhileOpen, 2) << "the snake stood still behind the About box";
    EXPECT_TRUE(form.GameBoard()->Running());
}
