#include "BoardControls.h"
#include "Dialogs.h"
#include "UnitFormMain.h"
#include "Widgets.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QTest>

#include <set>

namespace {

// The grid played without a mouse, and as a screen reader sees it.
class LightingKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        tk::SetApplicationTitle(QStringLiteral("Lighting"));
        form.show();
        QApplication::setActiveWindow(&form);
    }

    std::set<int> BlackCells() const { return lightingtest::BlackCells(form); }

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
    for (auto [key, cell] : moves) {
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(FocusedCell(), cell) << key;
    }
    lightingtest::PanelOf(form, 13)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(lightingtest::PanelOf(form, 13), Qt::Key_Space);
    EXPECT_EQ(BlackCells(), (std::set<int>{8, 12, 13, 14, 18}));
    // Tab goes on to the next panel.
    QTest::keyClick(lightingtest::PanelOf(form, 13), Qt::Key_Tab);
    EXPECT_EQ(FocusedCell(), 14);
}

TEST_F(LightingKeyboardTest, AClickDoesNotTakeTheFocus) {
    QTest::mouseClick(lightingtest::PanelOf(form, 7), Qt::LeftButton, {}, QPoint(25, 25));
    EXPECT_EQ(BlackCells(), (std::set<int>{2, 6, 7, 8, 12}));
    EXPECT_NE(FocusedCell(), 7);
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
    QApplication::processEvents();
    EXPECT_EQ(BlackCells(), (std::set<int>{1, 2, 6}));
    EXPECT_TRUE(panel->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(lightingtest::PanelOf(form, 3))->state().checked);
}

}  // namespace
