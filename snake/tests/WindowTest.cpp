#include "Random.h"
#include "UnitFormAbout.h"
#include "UnitFormMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QSize ScreenSize(const QWidget& w) {
    return w.screen()->geometry().size();
}

}  // namespace

TEST(SnakeWindow, CaptionsAccessKeysAndTheUntranslatedHint) {
    TFormMain form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Greedy snake (Simple version)"));
    EXPECT_EQ(form.StyleName, QStringLiteral("snake1"));
    EXPECT_FALSE(form.GameStarted);
    EXPECT_EQ(form.GameBoard(), nullptr);

    const std::vector<std::pair<QAction*, const char*>> items = {{form.NGame->menuAction(), "&Game"},
                                                                 {form.NNew, "&Start"},
                                                                 {form.NStyle->menuAction(), "St&yle"},
                                                                 {form.NStyle1, "Style&1"},
                                                                 {form.NStyle6, "Style&6"},
                                                                 {form.NResume, "&Resume"},
                                                                 {form.NPause, "&Pause/Continue"},
                                                                 {form.NSet->menuAction(), "&Set up"},
                                                                 {form.slowerAction, "&Deceleration 100ms"},
                                                                 {form.fasterAction, "S&peed 100ms"},
                                                                 {form.normalSpeedAction, "&Normal speed (500ms)"},
                                                                 {form.gridAction, "&Grid(Show/Hide)"},
                                                                 {form.NAbout, "&About"},
                                                                 {form.NQuit, "&Quit"}};
    for (const auto& [action, caption] : items) EXPECT_EQ(action->text(), QString::fromUtf8(caption));
    for (QAction* separator :
         {form.afterStartSeparator, form.afterStyleSeparator, form.afterSpeedSeparator, form.afterGridSeparator})
        EXPECT_TRUE(separator->isSeparator());
    // About and Quit are commands on the menu bar itself, after the two submenus.
    const QList<QAction*> bar = form.mainMenu->actions();
    ASSERT_EQ(bar.size(), 4);
    EXPECT_EQ(bar[2], form.NAbout);
    EXPECT_EQ(bar[3], form.NQuit);
    EXPECT_EQ(form.NSet->actions().last(), form.afterGridSeparator);

    // The style items are one radio group; the first carries the mark.
    EXPECT_TRUE(form.NStyle1->isChecked());
    EXPECT_TRUE(form.NStyle1->actionGroup()->isExclusive());
    EXPECT_EQ(form.NStyle1->actionGroup()->actions().size(), 6);

    // Highlighting "Speed 100ms" shows its hint, which was never translated;
    // a menu reports a highlighted item through the menu bar that opened it.
    form.show();
    form.fasterAction->showStatusText(form.mainMenu);
    EXPECT_EQ(form.hintBar->currentMessage(), QStringLiteral("速度加快100ms"));
    EXPECT_EQ(form.hintBar->height(), 19);
}

TEST(SnakeWindow, EveryControlBearsItsDesignName) {
    TFormMain form;
    const std::pair<const char*, QObject*> controls[] = {
        {"Panel1", form.boardPanel},      {"Image1", form.boardImage}, {"StatusBar1", form.hintBar},
        {"MainMenu1", form.mainMenu},     {"NGame", form.NGame},       {"NNew", form.NNew},
        {"N8", form.afterStartSeparator}, {"NStyle", form.NStyle},     {"NStyle1", form.NStyle1},
        {"NStyle2", form.NStyle2},        {"NStyle3", form.NStyle3},   {"NStyle4", form.NStyle4},
        {"NStyle5", form.NStyle5},        {"NStyle6", form.NStyle6},   {"N3", form.afterStyleSeparator},
        {"NResume", form.NResume},        {"NPause", form.NPause},     {"NSet", form.NSet},
        {"N10", form.slowerAction},       {"N11", form.fasterAction},  {"N12", form.normalSpeedAction},
        {"N6", form.afterSpeedSeparator}, {"N14", form.gridAction},    {"N15", form.afterGridSeparator},
        {"NAbout", form.NAbout},          {"NQuit", form.NQuit},
    };
    for (const auto& [name, control] : controls) {
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(form.findChild<QObject*>(QString::fromLatin1(name)), control) << name;
    }
    EXPECT_EQ(form.objectName(), QStringLiteral("FormMain"));
}

TEST(SnakeWindow, CommandsAndKeysBeforeTheFirstGameDoNothing) {
    TFormMain form;
    form.show();
    const QSize size = form.size();
    for (QAction* a :
         {form.slowerAction, form.fasterAction, form.normalSpeedAction, form.gridAction, form.NPause, form.NResume})
        a->trigger();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})
        QTest::keyClick(&form, key);
    EXPECT_EQ(form.GameBoard(), nullptr);
    EXPECT_FALSE(form.GameStarted);
    EXPECT_TRUE(form.BoardCanvas().IsEmpty());
    EXPECT_EQ(form.size(), size);
}

TEST(SnakeWindow, StartSizesTheWindowToTheBoardAndStartsAt500Ms) {
    TFormMain form;
    form.show();
    const QPoint position = form.pos();
    form.NNew->trigger();
    ASSERT_NE(form.GameBoard(), nullptr);
    EXPECT_TRUE(form.GameStarted);
    EXPECT_EQ(form.GameBoard()->TileSize(), 10);
    EXPECT_EQ(form.frameGeometry().size(), QSize(410, 360));
    EXPECT_EQ(form.pos(), position);
    EXPECT_TRUE(form.GameBoard()->Running());
    EXPECT_EQ(form.GameBoard()->Interval(), 500u);
    EXPECT_EQ(form.GameBoard()->Items(0).Y, 17);
    EXPECT_EQ(form.GameBoard()->Items(1).Y, 18);

    // The board canvas fills the image: frame drawn, status line still empty.
    tk::Canvas& canvas = form.BoardCanvas();
    EXPECT_EQ(canvas.Width(), form.boardImage->width());
    EXPECT_EQ(canvas.Height(), form.boardImage->height());
    EXPECT_GE(canvas.Width(), 392);
    EXPECT_GE(canvas.Height(), 292);
    EXPECT_EQ(canvas.Pixel(9, 100), tk::clBlack);
    EXPECT_EQ(canvas.Pixel(391, 291), tk::clBlack);
    for (int x = 0; x < 392; ++x) ASSERT_EQ(canvas.Pixel(x, 5), tk::clWhite) << x;

    // A second Start replaces the running game at once.
    form.GameBoard()->SetInterval(140);
    form.GameBoard()->SetShowGrid(false);
    form.GameBoard()->Timer().Fire();
    ASSERT_EQ(form.GameBoard()->Items(0).Y, 16);
    form.NNew->trigger();
    // A new board: the new snake's first step, not the old snake's next one.
    EXPECT_EQ(form.GameBoard()->Items(0).Y, 17);
    EXPECT_EQ(form.GameBoard()->Interval(), 500u);
    EXPECT_TRUE(form.GameBoard()->ShowGrid());
}

TEST(SnakeWindow, Style4WithoutAGameStartsOneSizedTo650By546AndCentred) {
    TFormMain form;
    form.show();
    form.NStyle4->trigger();
    ASSERT_NE(form.GameBoard(), nullptr);
    EXPECT_TRUE(form.NStyle4->isChecked());
    EXPECT_FALSE(form.NStyle1->isChecked());
    EXPECT_EQ(form.StyleName, QStringLiteral("snake4"));
    EXPECT_EQ(form.GameBoard()->TileSize(), 16);
    EXPECT_EQ(form.frameGeometry().size(), QSize(650, 546));
    const QSize screen = ScreenSize(form);
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint((screen.width() - 650) / 2, (screen.height() - 546) / 2));
    EXPECT_TRUE(form.GameBoard()->Running());

    // Start keeps the style and the window where it is.
    form.move(40, 30);
    form.NNew->trigger();
    EXPECT_EQ(form.GameBoard()->TileSize(), 16);
    EXPECT_EQ(form.pos(), QPoint(40, 30));
    EXPECT_EQ(form.frameGeometry().size(), QSize(650, 546));
}

TEST(SnakeWindow, StyleChangeKeepsTheSnakeAndResumesAPausedGame) {
    TFormMain form;
    form.show();
    form.NNew->trigger();
    QTest::keyClick(&form, Qt::Key_Left);
    form.GameBoard()->Timer().Fire();
    QTest::keyClick(&form, Qt::Key_Return);
    ASSERT_FALSE(form.GameBoard()->Running());
    const int x = form.GameBoard()->Items(0).X;
    TSnakeList* board = form.GameBoard();
    form.NStyle6->trigger();
    EXPECT_EQ(form.GameBoard(), board);
    EXPECT_TRUE(form.GameBoard()->Running());
    EXPECT_EQ(form.GameBoard()->TileSize(), 16);
    EXPECT_EQ(form.GameBoard()->Items(0).X, x);
    EXPECT_EQ(form.GameBoard()->Items(0).Direction, 0);
    EXPECT_EQ(form.frameGeometry().size(), QSize(650, 546));
    // The board was prepared for the new tiles: the frame sits at 16-pixel bounds.
    EXPECT_EQ(form.BoardCanvas().Pixel(15, 100), tk::clBlack);
    EXPECT_EQ(form.BoardCanvas().Pixel(625, 100), tk::clBlack);
}

TEST(SnakeWindow, SpeedCommands) {
    struct Case {
        QAction* TFormMain::*command;
        std::uint32_t before;
        std::uint32_t after;
    };
    const Case cases[] = {
        {&TFormMain::fasterAction, 150, 50},        {&TFormMain::fasterAction, 101, 1},
        {&TFormMain::fasterAction, 100, 1},         {&TFormMain::fasterAction, 1, 1},
        {&TFormMain::fasterAction, 500, 400},       {&TFormMain::slowerAction, 950, 1050},
        {&TFormMain::slowerAction, 1050, 1050},     {&TFormMain::slowerAction, 999, 1099},
        {&TFormMain::slowerAction, 1000, 1000},     {&TFormMain::slowerAction, 1, 101},
        {&TFormMain::normalSpeedAction, 1099, 500}, {&TFormMain::normalSpeedAction, 1, 500},
    };
    TFormMain form;
    form.NNew->trigger();
    form.GameBoard()->SetRunning(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (form.*c.command)->text().toStdString() << " from " << c.before);
        form.GameBoard()->SetInterval(c.before);
        (form.*c.command)->trigger();
        EXPECT_EQ(form.GameBoard()->Interval(), c.after);
        EXPECT_FALSE(form.GameBoard()->Running());
    }
}

TEST(SnakeWindow, KeysPauseTurnAndStopTurningOnceCrashed) {
    TFormMain form;
    form.show();
    form.NNew->trigger();
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_FALSE(form.GameBoard()->Running());
    form.NPause->trigger();
    EXPECT_TRUE(form.GameBoard()->Running());
    QTest::keyClick(&form, Qt::Key_Enter);  // the keypad's Enter too
    EXPECT_FALSE(form.GameBoard()->Running());

    // Turning works while paused, reversing is refused.
    QTest::keyClick(&form, Qt::Key_Down);
    EXPECT_EQ(form.GameBoard()->Items(0).Direction, 1);
    QTest::keyClick(&form, Qt::Key_Right);
    EXPECT_EQ(form.GameBoard()->Items(0).Direction, 2);

    // After a collision the arrows do nothing, Enter still runs the timer.
    while (form.GameBoard()->CrashCount() == 0) form.GameBoard()->Timer().Fire();
    QTest::keyClick(&form, Qt::Key_Up);
    EXPECT_EQ(form.GameBoard()->Items(0).Direction, 2);
    while (form.GameBoard()->CrashCount() < 5) form.GameBoard()->Timer().Fire();
    EXPECT_FALSE(form.GameBoard()->Running());
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_TRUE(form.GameBoard()->Running());
    form.GameBoard()->Timer().Fire();
    EXPECT_EQ(form.GameBoard()->CrashCount(), 6);
}

TEST(SnakeWindow, TheBoardReadsAsItsStatusLine) {
    TFormMain form;
    form.show();
    const QString hint = form.boardImage->accessibleDescription();
    EXPECT_FALSE(hint.isEmpty());
    form.NNew->trigger();
    // The first status line is drawn by the first tick.
    EXPECT_EQ(form.boardImage->accessibleDescription(), hint);
    form.GameBoard()->Timer().Fire();
    const QString prompt = QStringLiteral(" Prompt: Arrow keys:Control direction  Enter:Pause/Continue");
    EXPECT_EQ(form.boardImage->accessibleDescription(), QStringLiteral("Score:0  length:1") + prompt);
    TSnake& head = form.GameBoard()->Items(0);
    TSnake& food = form.GameBoard()->Items(form.GameBoard()->Count() - 1);
    food.X = head.X;
    food.Y = head.Y - 1;
    form.GameBoard()->Timer().Fire();
    EXPECT_EQ(form.boardImage->accessibleDescription(), QStringLiteral("Score:5  length:2") + prompt);
    // A new game has no status line until its first tick.
    form.NNew->trigger();
    EXPECT_EQ(form.boardImage->accessibleDescription(), hint);
}

TEST(SnakeWindow, TheFocusedBoardPassesItsKeysToTheGame) {
    TFormMain form;
    form.show();
    EXPECT_EQ(form.boardImage->focusPolicy(), Qt::StrongFocus);
    form.NNew->trigger();
    QTest::keyClick(form.boardImage, Qt::Key_Left);
    EXPECT_EQ(form.GameBoard()->Items(0).Direction, 0);
    QTest::keyClick(form.boardImage, Qt::Key_Return);
    EXPECT_FALSE(form.GameBoard()->Running());
}

TEST(SnakeWindow, ResumeBuildsANewSnakeAndGridTogglesAtOnce) {
    TFormMain form;
    tk::Random::Script({0, 0, 0, 0});  // both foods at (1, 2)
    form.NNew->trigger();
    form.GameBoard()->Timer().Fire();
    form.GameBoard()->SetInterval(240);
    form.NResume->trigger();
    EXPECT_EQ(form.GameBoard()->Count(), 3);
    EXPECT_EQ(form.GameBoard()->Items(0).Y, 18);
    EXPECT_EQ(form.GameBoard()->Interval(), 240u);

    // A grid pixel on the left edge of cell (5, 10), away from every cell.
    EXPECT_EQ(form.BoardCanvas().Pixel(50, 105), 0xF0F0F0u);
    form.gridAction->trigger();
    EXPECT_FALSE(form.GameBoard()->ShowGrid());
    EXPECT_EQ(form.BoardCanvas().Pixel(50, 105), tk::clWhite);
    form.gridAction->trigger();
    EXPECT_TRUE(form.GameBoard()->ShowGrid());
    EXPECT_EQ(form.BoardCanvas().Pixel(50, 105), 0xF0F0F0u);
}

TEST(SnakeWindow, TheTimerDrivesTheGameInTheEventLoop) {
    TFormMain form;
    form.show();
    form.NNew->trigger();
    form.GameBoard()->SetInterval(20);
    const int y = form.GameBoard()->Items(0).Y;
    QTest::qWait(150);
    EXPECT_LT(form.GameBoard()->Items(0).Y, y);
    form.NPause->trigger();
    const int paused = form.GameBoard()->Items(0).Y;
    QTest::qWait(80);
    EXPECT_EQ(form.GameBoard()->Items(0).Y, paused);
}

TEST(SnakeWindow, AboutShowsSnakesDialogAndQuitEndsTheGame) {
    TFormMain form;
    form.show();
    form.NNew->trigger();
    QString title;
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<TFormAbout*>(QApplication::activeModalWidget());
        if (about) {
            title = about->titleLabel->text();
            about->CloseButtonClick();
        }
    });
    form.NAbout->trigger();
    EXPECT_EQ(title, QStringLiteral("Greedy snake (Simple version)"));

    form.NQuit->trigger();
    EXPECT_EQ(form.GameBoard(), nullptr);
    EXPECT_FALSE(form.isVisible());
    // Keys and commands that arrive after Quit find no board and do nothing.
    form.FormKeyDown(13);
    form.gridAction->trigger();
    form.NPause->trigger();
    EXPECT_EQ(form.GameBoard(), nullptr);
}

TEST(SnakeWindow, TheGameTicksOnWhileTheModalAboutBoxIsOpen) {
    TFormMain form;
    form.show();
    form.NNew->trigger();
    form.GameBoard()->SetInterval(10);
    const int y = form.GameBoard()->Items(0).Y;
    // Looks at the board from within the dialog's own event loop; the deadline
    // only keeps a broken game from holding the dialog open for ever.
    bool dialogSeen = false;
    int rowsMovedWhileOpen = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* about = qobject_cast<TFormAbout*>(QApplication::activeModalWidget());
        if (!about)
            return;
        dialogSeen = true;
        rowsMovedWhileOpen = y - form.GameBoard()->Items(0).Y;
        if (rowsMovedWhileOpen >= 2 || clock.hasExpired(10000))
            about->CloseButtonClick();
    });
    poll.start(5);
    form.NAbout->trigger();
    poll.stop();
    EXPECT_TRUE(dialogSeen);
    EXPECT_GE(rowsMovedWhileOpen, 2) << "the snake stood still behind the About box";
    EXPECT_TRUE(form.GameBoard()->Running());
}
