/*
 * Drives the real game window with simulated keys, mouse clicks and accessibility calls, then
 * compares the black cells and the focused panel with sets worked out by hand. Each test gets its
 * own window with an all-white board, while the desktop behaviour is installed on the application
 * once and shared. Focus carries the state from step to step: most keys go to whichever widget
 * holds it at that moment, so the order of the steps within a test matters. Commands are judged by
 * their effects: a cleared board, a logged message box or an open dialog.
 */
#include "BoardControls.h"
#include "DesktopBehaviour.h"
#include "Dialogs.h"
#include "ModalProbe.h"
#include "UnitFormAbout.h"
#include "UnitFormMain.h"
#include "Widgets.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <set>

namespace {

// The grid played without a mouse, and as a screen reader sees it.
class LightingKeyboardTest : public ::testing::Test {
protected:
    // F10 and the menu bar's keys come from the desktop behaviour every
    // program installs at start-up.
    static void SetUpTestSuite() {
        // The static local runs the installation on the first call only, when qApp already exists,
        // so repeating the suite in one process doesn't install the behaviour twice.
        static const bool installed = [] {
            tk::InstallDesktopBehaviour(*qApp);
            return true;
        }();
        (void)installed;
    }

    void SetUp() override {
        tk::SetApplicationTitle(QStringLiteral("Lighting"));
        form.show();
        // Qt reports hasFocus and focusWidget only for the active window, so without this the
        // focus checks would have nothing to find.
        QApplication::setActiveWindow(&form);
    }

    std::set<int> BlackCells() const { return lightingtest::BlackCells(form); }

    // Returns 0 when no panel has the focus, for instance while the menu bar holds it. No cell is
    // numbered 0, so such a state fails every comparison made here.
    int FocusedCell() const {
        for (int n = 1; n <= 25; ++n)
            if (lightingtest::PanelOf(form, n)->hasFocus())
                return n;
        return 0;
    }

    TFormMain form;
};

TEST_F(LightingKeyboardTest, ArrowsMoveBetweenPanelsAndSpaceSwitchesLikeAClick) {
    lightingtest::PanelOf(form, 1)->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(FocusedCell(), 1);
    // Arrows stop at the grid's edges; they do not wrap.
    const std::pair<Qt::Key, int> moves[] = {{Qt::Key_Left, 1},   {Qt::Key_Up, 1},     {Qt::Key_Right, 2},
                                             {Qt::Key_Down, 7},   {Qt::Key_Down, 12},  {Qt::Key_Right, 13},
                                             {Qt::Key_Right, 14}, {Qt::Key_Right, 15}, {Qt::Key_Right, 15}};
    // The moves build on one another, since each key goes to the panel the last one reached: 1
    // stays 1 twice, then 2, 7, 12, 13, 14, 15, and 15 again at the right edge.
    for (auto [key, cell] : moves) {
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(FocusedCell(), cell) << key;
    }
    lightingtest::PanelOf(form, 13)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(lightingtest::PanelOf(form, 13), Qt::Key_Space);
    // The set is exactly the cross around 13, which also shows that the arrow moves before it
    // switched nothing.
    EXPECT_EQ(BlackCells(), (std::set<int>{8, 12, 13, 14, 18}));
    // Tab goes on to the next panel.
    QTest::keyClick(lightingtest::PanelOf(form, 13), Qt::Key_Tab);
    EXPECT_EQ(FocusedCell(), 14);
}

// Mouse and keys take turns: after clicks the keys go on from the panel
// last clicked, not from where the keyboard was before.
TEST_F(LightingKeyboardTest, TheFocusFollowsTheClickedPanel) {
    // Panel 8 is not among the clicks, so a focus that stayed behind would fail at the first of
    // them.
    lightingtest::PanelOf(form, 8)->setFocus(Qt::TabFocusReason);
    const int clicks[] = {1, 5, 21, 25, 13, 3, 11, 15, 23, 2, 4, 22, 24, 19};
    for (int n : clicks) {
        QTest::mouseClick(lightingtest::PanelOf(form, n), Qt::LeftButton, {}, QPoint(25, 25));
        EXPECT_EQ(FocusedCell(), n);
    }
    // Fourteen clicks leave a mixed board, so the effect of Space has to be read as a difference
    // from this snapshot.
    const std::set<int> before = BlackCells();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Space switches panel 19 and its neighbours 14, 18, 20 and 24, nothing else.
    std::set<int> switched;
    for (int n = 1; n <= 25; ++n)
        if (before.count(n) != BlackCells().count(n))
            switched.insert(n);
    EXPECT_EQ(switched, (std::set<int>{14, 18, 19, 20, 24}));
    // One row up is five less: 19 - 5 = 14.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(FocusedCell(), 14);
}

TEST_F(LightingKeyboardTest, ScreenReadersSeeCheckableButtonsThatPressLikeAClick) {
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(lightingtest::PanelOf(form, 1));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->role(), QAccessible::Button);
    EXPECT_EQ(panel->text(QAccessible::Name), QStringLiteral("Panel 1, row 1, column 1"));
    EXPECT_TRUE(panel->state().checkable);
    EXPECT_TRUE(panel->state().focusable);
    EXPECT_FALSE(panel->state().checked);
    QAccessibleActionInterface* actions = panel->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Lets work queued by the press finish before the board is read.
    QApplication::processEvents();
    EXPECT_EQ(BlackCells(), (std::set<int>{1, 2, 6}));
    EXPECT_TRUE(panel->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(lightingtest::PanelOf(form, 3))->state().checked);
}

TEST_F(LightingKeyboardTest, TheGridTellsHowManyPanelsAreBlack) {
    // The panels' parent is the window's central widget, which carries the running count as its
    // description.
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(lightingtest::PanelOf(form, 1)->parentWidget());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->text(QAccessible::Name), QStringLiteral("Grid"));
    EXPECT_EQ(grid->text(QAccessible::Description), QStringLiteral("0 of 25 panels black"));
    // Cell 13 switches 8, 12, 13, 14 and 18; cell 1 switches 1, 2 and 6. The two sets share no
    // cell, so the counts run 5, 5 + 3 = 8, then 8 - 5 = 3.
    lightingtest::PanelOf(form, 13)->Click();
    EXPECT_EQ(grid->text(QAccessible::Description), QStringLiteral("5 of 25 panels black"));
    // A corner switches three panels, all of them white before.
    lightingtest::PanelOf(form, 1)->Click();
    EXPECT_EQ(grid->text(QAccessible::Description), QStringLiteral("8 of 25 panels black"));
    // Switching back to white counts down.
    lightingtest::PanelOf(form, 13)->Click();
    EXPECT_EQ(grid->text(QAccessible::Description), QStringLiteral("3 of 25 panels black"));
    lightingtest::RestartCommand(form)->trigger();
    EXPECT_EQ(grid->text(QAccessible::Description), QStringLiteral("0 of 25 panels black"));
}

// F10 takes the keyboard to the menu bar: Left and Right walk its commands,
// Enter runs the highlighted one, Esc or F10 goes back to the panel the
// keyboard came from.
TEST_F(LightingKeyboardTest, F10WalksTheCommandsOnTheBar) {
    QMenuBar* bar = form.menuBar();
    // Looks up the focus at each call, so the same helper reaches a panel first and the menu bar
    // after F10.
    auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    lightingtest::PanelOf(form, 7)->setFocus(Qt::TabFocusReason);
    // Blackens 2, 6, 7, 8 and 12, so that the empty board after Resume proves the command ran.
    press(Qt::Key_Space);
    ASSERT_EQ(BlackCells().size(), 5u);

    press(Qt::Key_F10);
    EXPECT_TRUE(bar->hasFocus());
    EXPECT_EQ(bar->activeAction(), lightingtest::RuleCommand(form));
    press(Qt::Key_Right);
    EXPECT_EQ(bar->activeAction(), lightingtest::RestartCommand(form));
    press(Qt::Key_Return);
    EXPECT_TRUE(BlackCells().empty()) << "Resume ran";
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_EQ(FocusedCell(), 7);

    // Esc and a second F10 leave without running anything.
    for (Qt::Key leave : {Qt::Key_Escape, Qt::Key_F10}) {
        press(Qt::Key_F10);
        press(Qt::Key_Left);
        EXPECT_EQ(bar->activeAction(), lightingtest::AboutCommand(form)) << "Left from the first wraps to the last";
        press(leave);
        EXPECT_EQ(bar->activeAction(), nullptr);
        EXPECT_EQ(FocusedCell(), 7);
    }
    // Also makes sure that the single entry expected below comes from the Rule command run next.
    EXPECT_TRUE(tk::testing::MessageBoxLog().empty());

    // F10 highlights the first command, Rule, so Enter runs it without any arrow key.
    press(Qt::Key_F10);
    press(Qt::Key_Return);
    ASSERT_EQ(tk::testing::MessageBoxLog().size(), 1u);
    EXPECT_EQ(tk::testing::MessageBoxLog()[0].caption, QStringLiteral("Rules of the game"));
    EXPECT_EQ(FocusedCell(), 7);
}

TEST_F(LightingKeyboardTest, AccessKeysRunTheCommands) {
    lightingtest::PanelOf(form, 7)->setFocus(Qt::TabFocusReason);
    // Rule owns R; Resume takes its second letter, E, so the two access keys don't clash.
    QTest::keyClick(lightingtest::PanelOf(form, 7), Qt::Key_R, Qt::AltModifier);
    ASSERT_EQ(tk::testing::MessageBoxLog().size(), 1u);
    EXPECT_EQ(tk::testing::MessageBoxLog()[0].caption, QStringLiteral("Rules of the game"));

    QTest::keyClick(lightingtest::PanelOf(form, 7), Qt::Key_Space);
    ASSERT_FALSE(BlackCells().empty());
    QTest::keyClick(lightingtest::PanelOf(form, 7), Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(BlackCells().empty()) << "Alt+E resumes";

    // The About dialog runs its own event loop, so the key click returns only after the dialog has
    // closed. The step that presses Close is therefore handed over beforehand. The middle callback
    // accepts any TFormAbout, so only its appearance is tested, not its contents.
    const bool seen = tk::testing::ProbeModalDialog<TFormAbout>(
        [this] { QTest::keyClick(lightingtest::PanelOf(form, 7), Qt::Key_A, Qt::AltModifier); },
        [](TFormAbout&) { return true; },
        [](TFormAbout& about) { lightingtest::Require<QPushButton>(about, "Button1")->click(); });
    EXPECT_TRUE(seen) << "Alt+A opens About";
}

}  // namespace
