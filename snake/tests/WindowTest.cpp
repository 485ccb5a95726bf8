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
    EXPECT_EQ(GameBoard, nullptr);

    const std::vector<std::pair<QAction*, const char*>> items = {{form.NGame->menuAction(), "&Game"},
                                                                 {form.NNew, "&Start"},
                                                                 {form.NStyle->menuAction(), "St&yle"},
                                                                 {form.NStyle1, "Style&1"},
                                                                 {form.NStyle6, "Style&6"},
                                                                 {form.NResume, "&Resume"},
                                                                 {form.NPause, "&Pause/Continue"},
                                                                 {form.NSet->menuAction(), "&Set up"},
                                                                 {form.N10, "&Deceleration 100ms"},
                                                                 {form.N11, "S&peed 100ms"},
                                                                 {form.N12, "&Normal speed (500ms)"},
                                                                 {form.N14, "&Grid(Show/Hide)"},
                                                                 {form.NAbout, "&About"},
                                                                 {form.NQuit, "&Quit"}};
    for (const auto& [action, caption] : items) EXPECT_EQ(action->text(), QString::fromUtf8(caption));
    for (QAction* separator : {form.N8, form.N3, form.N6, form.N15}) EXPECT_TRUE(separator->isSeparator());
    // About and Quit are commands on the menu bar itself, after the two submenus.
    const QList<QAction*> bar = form.MainMenu1->actions();
    ASSERT_EQ(bar.size(), 4);
    EXPECT_EQ(bar[2], form.NAbout);
    EXPECT_EQ(bar[3], form.NQuit);
    EXPECT_EQ(form.NSet->actions().last(), form.N15);

    // The style items are one radio group; the first carries the mark.
    EXPECT_TRUE(form.NStyle1->isChecked());
    EXPECT_TRUE(form.NStyle1->actionGroup()->isExclusive());
    EXPECT_EQ(form.NStyle1->actionGroup()->actions().size(), 6);

    // Highlighting "Speed 100ms" shows its hint, which was never translated;
    // a menu reports a highlighted item through the menu bar that opened it.
    form.show();
    form.N11->showStatusText(form.MainMenu1);
    EXPECT_EQ(form.StatusBar1->currentMessage(), QStringLiteral("速度加快100ms"));
    EXPECT_EQ(form.StatusBar1->height(), 19);
}

TEST(SnakeWindow, CommandsAndKeysBeforeTheFirstGameDoNothing) {
    TFormMain form;
    form.show();
    const QSize size = form.size();
    for (QAction* a : {form.N10, form.N11, form.N12, form.N14, form.NPause, form.NResume}) a->trigger();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})
        QTest::keyClick(&form, key);
    EXPECT_EQ(GameBoard, nullptr);
    EXPECT_FALSE(form.GameStarted);
    EXPECT_TRUE(form.BoardCanvas().IsEmpty());
    EXPECT_EQ(form.size(), size);
}

TEST(SnakeWindow, StartSizesTheWindowToTheBoardAndStartsAt500Ms) {
    TFormMain form;
    form.show();
    const QPoint position = form.pos();
    form.NNew->trigger();
    ASSERT_NE(GameBoard, nullptr);
    EXPECT_TRUE(form.GameStarted);
    EXPECT_EQ(GameBoard->TileSize(), 10);
    EXPECT_EQ(form.frameGeometry().size(), QSize(410, 360));
    EXPECT_EQ(form.pos(), position);
    EXPECT_TRUE(GameBoard->Running());
    EXPECT_EQ(GameBoard->Interval(), 500u);
    EXPECT_EQ(GameBoard->Items(0).Y, 17);
    EXPECT_EQ(GameBoard->Items(1).Y, 18);

    // The board canvas fills the image: frame drawn, status line still empty.
    tk::Canvas& canvas = form.BoardCanvas();
    EXPECT_EQ(canvas.Width(), form.Image1->width());
    EXPECT_EQ(canvas.Height(), form.Image1->height());
    EXPECT_GE(canvas.Width(), 392);
    EXPECT_GE(canvas.Height(), 292);
    EXPECT_EQ(canvas.Pixel(9, 100), tk::clBlack);
    EXPECT_EQ(canvas.Pixel(391, 291), tk::clBlack);
    for (int x = 0; x < 392; ++x) ASSERT_EQ(canvas.Pixel(x, 5), tk::clWhite) << x;

    // A second Start replaces the running game at once.
    GameBoard->SetInterval(140);
    GameBoard->SetShowGrid(false);
    GameBoard->Timer().Fire();
    ASSERT_EQ(GameBoard->Items(0).Y, 16);
    form.NNew->trigger();
    // A new board: the new snake's first step, not the old snake's next one.
    EXPECT_EQ(GameBoard->Items(0).Y, 17);
    EXPECT_EQ(GameBoard->Interval(), 500u);
    EXPECT_TRUE(GameBoard->ShowGrid());
}

TEST(SnakeWindow, Style4WithoutAGameStartsOneSizedTo650By546AndCentred) {
    TFormMain form;
    form.show();
    form.NStyle4->trigger();
    ASSERT_NE(GameBoard, nullptr);
    EXPECT_TRUE(form.NStyle4->isChecked());
    EXPECT_FALSE(form.NStyle1->isChecked());
    EXPECT_EQ(form.StyleName, QStringLiteral("snake4"));
    EXPECT_EQ(GameBoard->TileSize(), 16);
    EXPECT_EQ(form.frameGeometry().size(), QSize(650, 546));
    const QSize screen = ScreenSize(form);
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint((screen.width() - 650) / 2, (screen.height() - 546) / 2));
    EXPECT_TRUE(GameBoard->Running());

    // Start keeps the style and the window where it is.
    form.move(40, 30);
    form.NNew->trigger();
    EXPECT_EQ(GameBoard->TileSize(), 16);
    EXPECT_EQ(form.pos(), QPoint(40, 30));
    EXPECT_EQ(form.frameGeometry().size(), QSize(650, 546));
}

TEST(SnakeWindow, StyleChangeKeepsTheSnakeAndResumesAPausedGame) {
    TFormMain form;
    form.show();
    form.NNew->trigger();
    QTest::keyClick(&form, Qt::Key_Left);
    GameBoard->Timer().Fire();
    QTest::keyClick(&form, Qt::Key_Return);
    ASSERT_FALSE(GameBoard->Running());
    const int x = GameBoard->Items(0).X;
    TSnakeList* board = GameBoard.get();
    form.NStyle6->trigger();
    EXPECT_EQ(GameBoard.get(), board);
    EXPECT_TRUE(GameBoard->Running());
    EXPECT_EQ(GameBoard->TileSize(), 16);
    EXPECT_EQ(GameBoard->Items(0).X, x);
    EXPECT_EQ(GameBoard->Items(0).Direction, 0);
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
        {&TFormMain::N11, 150, 50},    {&TFormMain::N11, 101, 1},    {&TFormMain::N11, 100, 1},
        {&TFormMain::N11, 1, 1},       {&TFormMain::N11, 500, 400},  {&TFormMain::N10, 950, 1050},
        {&TFormMain::N10, 1050, 1050}, {&TFormMain::N10, 999, 1099}, {&TFormMain::N10, 1000, 1000},
        {&TFormMain::N10, 1, 101},     {&TFormMain::N12, 1099, 500}, {&TFormMain::N12, 1, 500},
    };
    TFormMain form;
    form.NNew->trigger();
    GameBoard->SetRunning(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (form.*c.command)->text().toStdString() << " from " << c.before);
        GameBoard->SetInterval(c.before);
        (form.*c.command)->trigger();
        EXPECT_EQ(GameBoard->Interval(), c.after);
        EXPECT_FALSE(GameBoard->Running());
    }
}

TEST(SnakeWindow, KeysPauseTurnAndStopTurningOnceCrashed) {
    TFormMain form;
    form.show();
    form.NNew->trigger();
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_FALSE(GameBoard->Running());
    form.NPause->trigger();
    EXPECT_TRUE(GameBoard->Running());
    QTest::keyClick(&form, Qt::Key_Enter);  // the keypad's Enter too
    EXPECT_FALSE(GameBoard->Running());

    // Turning works while paused, reversing is refused.
    QTest::keyClick(&form, Qt::Key_Down);
    EXPECT_EQ(GameBoard->Items(0).Direction, 1);
    QTest::keyClick(&form, Qt::Key_Right);
    EXPECT_EQ(GameBoard->Items(0).Direction, 2);

    // After a collision the arrows do nothing, Enter still runs the timer.
    while (GameBoard->CrashCount() == 0) GameBoard->Timer().Fire();
    QTest::keyClick(&form, Qt::Key_Up);
    EXPECT_EQ(GameBoard->Items(0).Direction, 2);
    while (GameBoard->CrashCount() < 5) GameBoard->Timer().Fire();
    EXPECT_FALSE(GameBoard->Running());
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_TRUE(GameBoard->Running());
    GameBoard->Timer().Fire();
    EXPECT_EQ(GameBoard->CrashCount(), 6);
}

TEST(SnakeWindow, TheBoardReadsAsItsStatusLine) {
    TFormMain form;
    form.show();
    const QString hint = form.Image1->accessibleDescription();
    EXPECT_FALSE(hint.isEmpty());
    form.NNew->trigger();
    // The first status line is drawn by the first tick.
    EXPECT_EQ(form.Image1->accessibleDescription(), hint);
    GameBoard->Timer().Fire();
    const QString prompt = QStringLiteral(" Prompt: Arrow keys:Control direction  Enter:Pause/Continue");
    EXPECT_EQ(form.Image1->accessibleDescription(), QStringLiteral("Score:0  length:1") + prompt);
    TSnake& head = GameBoard->Items(0);
    TSnake& food = GameBoard->Items(GameBoard->Count() - 1);
    food.X = head.X;
    food.Y = head.Y - 1;
    GameBoard->Timer().Fire();
    EXPECT_EQ(form.Image1->accessibleDescription(), QStringLiteral("Score:5  length:2") + prompt);
    // A new game has no status line until its first tick.
    form.NNew->trigger();
    EXPECT_EQ(form.Image1->accessibleDescription(), hint);
}

TEST(SnakeWindow, TheFocusedBoardPassesItsKeysToTheGame) {
    TFormMain form;
    form.show();
    EXPECT_EQ(form.Image1->focusPolicy(), Qt::StrongFocus);
    form.NNew->trigger();
    QTest::keyClick(form.Image1, Qt::Key_Left);
    EXPECT_EQ(GameBoard->Items(0).Direction, 0);
    QTest::keyClick(form.Image1, Qt::Key_Return);
    EXPECT_FALSE(GameBoard->Running());
}

TEST(SnakeWindow, ResumeBuildsANewSnakeAndGridTogglesAtOnce) {
    TFormMain form;
    tk::Random::Script({0, 0, 0, 0});  // both foods at (1, 2)
    form.NNew->trigger();
    GameBoard->Timer().Fire();
    GameBoard->SetInterval(240);
    form.NResume->trigger();
    EXPECT_EQ(GameBoard->Count(), 3);
    EXPECT_EQ(GameBoard->Items(0).Y, 18);
    EXPECT_EQ(GameBoard->Interval(), 240u);

    // A grid pixel on the left edge of cell (5, 10), away from every cell.
    EXPECT_EQ(form.BoardCanvas().Pixel(50, 105), 0xF0F0F0u);
    form.N14->trigger();
    EXPECT_FALSE(GameBoard->ShowGrid());
    EXPECT_EQ(form.BoardCanvas().Pixel(50, 105), tk::clWhite);
    form.N14->trigger();
    EXPECT_TRUE(GameBoard->ShowGrid());
    EXPECT_EQ(form.BoardCanvas().Pixel(50, 105), 0xF0F0F0u);
}

TEST(SnakeWindow, TheTimerDrivesTheGameInTheEventLoop) {
    TFormMain form;
    form.show();
    form.NNew->trigger();
    GameBoard->SetInterval(20);
    const int y = GameBoard->Items(0).Y;
    QTest::qWait(150);
    EXPECT_LT(GameBoard->Items(0).Y, y);
    form.NPause->trigger();
    const int paused = GameBoard->Items(0).Y;
    QTest::qWait(80);
    EXPECT_EQ(GameBoard->Items(0).Y, paused);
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
    EXPECT_EQ(GameBoard, nullptr);
    EXPECT_FALSE(form.isVisible());
    // Keys and commands that arrive after Quit find no board and do nothing.
    form.FormKeyDown(13);
    form.N14->trigger();
    form.NPause->trigger();
    EXPECT_EQ(GameBoard, nullptr);
}

TEST(SnakeWindow, TheGameTicksOnWhileTheModalAboutBoxIsOpen) {
    TFormMain form;
    form.show();
    form.NNew->trigger();
    GameBoard->SetInterval(10);
    const int y = GameBoard->Items(0).Y;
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
        rowsMovedWhileOpen = y - GameBoard->Items(0).Y;
        if (rowsMovedWhileOpen >= 2 || clock.hasExpired(10000))
            about->CloseButtonClick();
    });
    poll.start(5);
    form.NAbout->trigger();
    poll.stop();
    EXPECT_TRUE(dialogSeen);
    EXPECT_GE(rowsMovedWhileOpen, 2) << "the snake stood still behind the About box";
    EXPECT_TRUE(GameBoard->Running());
}
