#include "DesktopBehaviour.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QAccessibleActionInterface>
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

// A main window as the games build theirs: a game that takes the keys, a
// Game menu with a submenu, a Set up menu and a plain command on the bar.
struct GameWindow {
    GameWindow() {
        gameMenu = main.menuBar()->addMenu(QStringLiteral("&Game"));
        start = gameMenu->addAction(QStringLiteral("&Start"));
        start->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
        gameMenu->addSeparator();
        styleMenu = gameMenu->addMenu(QStringLiteral("S&tyle"));
        styleMenu->addAction(QStringLiteral("Style &1"));
        setUpMenu = main.menuBar()->addMenu(QStringLiteral("&Set up"));
        grid = setUpMenu->addAction(QStringLiteral("&Grid"));
        grid->setShortcut(QKeySequence(Qt::Key_F2));
        about = main.menuBar()->addAction(QStringLiteral("&About"));
        game = new KeySink;
        main.setCentralWidget(game);
        main.show();
        QApplication::setActiveWindow(&main);
        game->setFocus();
    }
    QMainWindow main;
    QMenu* gameMenu;
    QMenu* styleMenu;
    QMenu* setUpMenu;
    QAction* start;
    QAction* grid;
    QAction* about;
    KeySink* game;
};

// F10 takes the keys to the menu bar in every program, as on the desktops a
// screen reader's user knows, and gives them back to the game, whose arrow
// keys stay its own.
TEST_F(DesktopBehaviour, F10OpensTheMenuBarAndGivesTheKeysBack) {
    GameWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.main));
    auto press = [](Qt::Key key) {
        QWidget* to =
            QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
        QTest::keyClick(to, key);
    };

    press(Qt::Key_F10);
    ASSERT_EQ(QApplication::activePopupWidget(), w.gameMenu) << "the first menu opens";
    EXPECT_EQ(w.gameMenu->activeAction(), w.start) << "at its first item";
    EXPECT_EQ(w.main.focusWidget(), w.main.menuBar());
    press(Qt::Key_Right);
    EXPECT_EQ(QApplication::activePopupWidget(), w.setUpMenu);
    EXPECT_EQ(w.setUpMenu->activeAction(), w.grid);
    EXPECT_FALSE(w.game->keys.contains(Qt::Key_Right));

    // Escape and a second F10 leave; the game has the arrow keys again.
    for (Qt::Key leave : {Qt::Key_Escape, Qt::Key_F10}) {
        if (!QApplication::activePopupWidget())
            press(Qt::Key_F10);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << leave;
        press(leave);
        QTest::qWait(50);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << leave;
        EXPECT_EQ(w.main.focusWidget(), w.game) << leave;
        EXPECT_EQ(w.main.menuBar()->activeAction(), nullptr) << leave;
        // A window system activates the window again when its menu closes;
        // the offscreen platform leaves that to the test.
        QApplication::setActiveWindow(&w.main);
        press(Qt::Key_Left);
        EXPECT_EQ(w.game->keys.count(Qt::Key_Left), leave == Qt::Key_Escape ? 1 : 2) << leave;
    }

    // A command run from the menu gives the keys back as well.
    QSignalSpy started(w.start, &QAction::triggered);
    press(Qt::Key_F10);
    press(Qt::Key_Return);
    EXPECT_EQ(started.count(), 1);
    QTest::qWait(20);
    EXPECT_EQ(w.main.focusWidget(), w.game);
    EXPECT_FALSE(w.game->keys.contains(Qt::Key_F10)) << "F10 is the bar's, never the game's";
}

TEST_F(DesktopBehaviour, F10IsLeftToAWindowWithoutAMenuBar) {
    KeySink window;
    window.show();
    QApplication::setActiveWindow(&window);
    window.setFocus();
    QTest::keyClick(&window, Qt::Key_F10);
    EXPECT_TRUE(window.keys.contains(Qt::Key_F10));
}

// What a screen reader gets of a menu item besides its text: the menu's name
// on the item a menu opens on, "submenu" and "menu" where an item opens one,
// and the access key and shortcut in the key binding, whose third field is
// where a screen reader looks for the shortcut.
TEST_F(DesktopBehaviour, MenuItemsTellTheirMenuSubmenuAndKeys) {
    GameWindow w;
    struct Case {
        QAction* action;
        QWidget* shownIn;
        QString description;
        QString keyBinding;
    };
    const Case cases[] = {
        {w.gameMenu->menuAction(), w.main.menuBar(), QStringLiteral("menu"), QStringLiteral("<Alt>g;;")},
        {w.about, w.main.menuBar(), QString(), QStringLiteral("<Alt>a;;")},
        {w.start, w.gameMenu, QStringLiteral("Game menu"), QStringLiteral("s;;<Control>n")},
        {w.styleMenu->menuAction(), w.gameMenu, QStringLiteral("submenu"), QStringLiteral("t;;")},
        {w.styleMenu->actions().first(), w.styleMenu, QStringLiteral("Style menu"), QStringLiteral("1;;")},
        {w.grid, w.setUpMenu, QStringLiteral("Set up menu"), QStringLiteral("g;;F2")},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* owner = QAccessible::queryAccessibleInterface(c.shownIn);
        ASSERT_NE(owner, nullptr);
        QAccessibleInterface* item = owner->child(int(c.shownIn->actions().indexOf(c.action)));
        ASSERT_NE(item, nullptr) << c.action->text().toStdString();
        EXPECT_EQ(item->role(), QAccessible::MenuItem);
        EXPECT_EQ(item->text(QAccessible::Name), QString(c.action->text()).remove(QLatin1Char('&')));
        EXPECT_EQ(item->text(QAccessible::Description), c.description) << c.action->text().toStdString();
        QAccessibleActionInterface* actions = item->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_FALSE(actions->actionNames().isEmpty());
        EXPECT_EQ(actions->keyBindingsForAction(actions->actionNames().first()).join(QLatin1Char(';')), c.keyBinding)
            << c.action->text().toStdString();
        EXPECT_EQ(item->parent() ? item->parent()->object() : nullptr, c.shownIn);
    }
}

}  // namespace
