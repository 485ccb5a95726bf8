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

// Keeps the keys a game window would get.
class KeySink : public QWidget {
public:
    KeySink() { setFocusPolicy(Qt::StrongFocus); }
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.append(event->key()); }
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
    EXPECT_EQ(main.style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, main.menuBar()), 0);
    QTest::keyPress(game, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(game, Qt::Key_Alt);
    QTest::keyClick(game, Qt::Key_Left);
    EXPECT_TRUE(game->keys.contains(Qt::Key_Left));
    EXPECT_TRUE(game->hasFocus());
}

}  // namespace
