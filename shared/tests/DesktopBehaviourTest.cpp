#include "DesktopBehaviour.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

namespace {

class DesktopBehaviour : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static bool installed = false;
        if (!installed)
            tk::InstallDesktopBehaviour(*qApp);
        installed = true;
    }
};

// Keeps the keys a game window would get, and counts the times it got the
// focus back.
class KeySink : public QWidget {
public:
    KeySink() { setFocusPolicy(Qt::StrongFocus); }
    QList<int> keys;
    int focusIns = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.append(event->key()); }
    void focusInEvent(QFocusEvent*) override { ++focusIns; }
};

TEST_F(DesktopBehaviour, EnterPressesTheFocusedButtonButNotInAnEditBox) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Calculate"));
    auto* edit = new QLineEdit;
    layout->addWidget(button);
    layout->addWidget(edit);
    window.show();
    QSignalSpy clicks(button, &QPushButton::clicked);
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        button->setFocus();
        QTest::keyClick(button, static_cast<Qt::Key>(key));
        // The press shows before it clicks, as with Space.
        QTest::qWait(300);
        EXPECT_EQ(clicks.count(), key == Qt::Key_Return ? 1 : 2);
    }
    // With a modifier, or in an edit box, Enter is not a button press.
    QTest::keyClick(button, Qt::Key_Return, Qt::ControlModifier);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::qWait(200);
    EXPECT_EQ(clicks.count(), 2);
    button->setEnabled(false);
    QTest::keyClick(button, Qt::Key_Return);
    QTest::qWait(200);
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(DesktopBehaviour, MainMenuShortcutsWorkFromTheProgramsOtherWindows) {
    QMainWindow main;
    QAction* newGame = main.menuBar()->addMenu(QStringLiteral("&Game"))->addAction(QStringLiteral("&New Game"));
    newGame->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    QSignalSpy triggered(newGame, &QAction::triggered);
    main.show();
    KeySink other;
    other.show();
    QApplication::setActiveWindow(&other);
    other.setFocus();
    QTest::keyClick(&other, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(newGame->shortcutContext(), Qt::ApplicationShortcut);
}

TEST_F(DesktopBehaviour, ALoneAltLeavesTheArrowKeysToTheGame) {
    QMainWindow main;
    main.menuBar()->addMenu(QStringLiteral("&Game"))->addAction(QStringLiteral("&Start"));
    auto* game = new KeySink;
    main.setCentralWidget(game);
    main.show();
    QApplication::setActiveWindow(&main);
    game->setFocus();
    QTest::keyPress(game, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(game, Qt::Key_Alt);
    QTest::keyClick(game, Qt::Key_Left);
    EXPECT_TRUE(game->keys.contains(Qt::Key_Left));
    EXPECT_TRUE(game->hasFocus());
}

TEST_F(DesktopBehaviour, ArrowKeysGoFromMenuToMenuWithoutTheGameBetween) {
    QMainWindow main;
    QMenu* gameMenu = main.menuBar()->addMenu(QStringLiteral("&Game"));
    gameMenu->addAction(QStringLiteral("&Start"));
    QMenu* setUpMenu = main.menuBar()->addMenu(QStringLiteral("&Set up"));
    setUpMenu->addAction(QStringLiteral("&Grid"));
    auto* game = new KeySink;
    main.setCentralWidget(game);
    main.show();
    QApplication::setActiveWindow(&main);
    game->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    const int focusInsBefore = game->focusIns;

    QTest::keyClick(game, Qt::Key_G, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), gameMenu);
    // With a screen reader, Qt lets the program see a key only after the
    // screen reader has: the Alt of Alt+G comes after the menu has opened.
    QTest::keyPress(gameMenu, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(gameMenu, Qt::Key_Alt);
    ASSERT_EQ(QApplication::activePopupWidget(), gameMenu);
    QTest::keyClick(gameMenu, Qt::Key_Right);
    EXPECT_EQ(QApplication::activePopupWidget(), setUpMenu);
    EXPECT_EQ(setUpMenu->accessibleName(), QStringLiteral("Set up"));
    // The screen reader follows the focus: had the window's focus gone back
    // to the game between the menus, the player would hear the game, not the
    // menu.
    EXPECT_EQ(main.focusWidget(), main.menuBar());
    EXPECT_EQ(game->focusIns, focusInsBefore);
    EXPECT_FALSE(game->keys.contains(Qt::Key_Right));

    // Escape closes the menu and gives the keys back to the game at once.
    QTest::keyClick(setUpMenu, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::qWait(50);
    EXPECT_EQ(main.focusWidget(), game);
    QTest::keyClick(game, Qt::Key_Left);
    EXPECT_TRUE(game->keys.contains(Qt::Key_Left));
}

}  // namespace
