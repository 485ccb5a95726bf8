#include "Dialogs.h"
#include "GridCases.h"
#include "Resources.h"
#include "UnitFormAbout.h"
#include "UnitFormMain.h"
#include "Widgets.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <set>

namespace {

using lightingtest::kClickCases;
using lightingtest::kSolution;

class LightingWindow : public ::testing::Test {
protected:
    void SetUp() override { tk::SetApplicationTitle(QStringLiteral("Lighting")); }

    std::set<int> BlackCells() const {
        std::set<int> black;
        for (int n = 1; n <= 25; ++n) {
            EXPECT_EQ(form.PanelOf(n)->GetColor(), form.Grid().IsBlack(n) ? tk::clBlack : tk::clWhite) << "cell " << n;
            if (form.Grid().IsBlack(n))
                black.insert(n);
        }
        return black;
    }

    void Click(int n) { form.PanelClick(form.PanelOf(n)); }

    TFormMain form;
};

TEST_F(LightingWindow, AClickSwitchesTheCellAndItsOrthogonalNeighboursWithoutWrapping) {
    for (const auto& c : kClickCases) {
        form.restartAction->trigger();
        Click(c.cell);
        EXPECT_EQ(BlackCells(), std::set<int>(c.switched.begin(), c.switched.end())) << "clicked cell " << c.cell;
        Click(c.cell);
        EXPECT_TRUE(BlackCells().empty()) << "second click on cell " << c.cell << " restores the board";
    }
    EXPECT_TRUE(tk::testing::MessageBoxLog().empty());
}

TEST_F(LightingWindow, TheWinningClickShowsYouWinOnceAndPlayGoesOn) {
    for (int i = 0; i < 15; ++i) {
        EXPECT_FALSE(form.CheckWin());
        Click(kSolution[i]);
        const auto& log = tk::testing::MessageBoxLog();
        ASSERT_EQ(log.size(), i == 14 ? 1u : 0u) << "after click " << i + 1;
    }
    EXPECT_TRUE(form.CheckWin());
    EXPECT_EQ(BlackCells().size(), 25u);
    const auto& win = tk::testing::MessageBoxLog().front();
    EXPECT_EQ(win.text, QStringLiteral("You win!"));
    EXPECT_EQ(win.caption, QStringLiteral("Lighting"));
    EXPECT_EQ(win.icon, tk::MsgIcon::None);
    EXPECT_EQ(win.buttons, tk::MsgButtons::Ok);

    // A further click leaves the won state quietly; Resume makes all white.
    Click(13);
    EXPECT_EQ(tk::testing::MessageBoxLog().size(), 1u);
    EXPECT_EQ(BlackCells().size(), 20u);
    // Undoing it wins again and says so again.
    Click(13);
    EXPECT_EQ(tk::testing::MessageBoxLog().size(), 2u);
    form.restartAction->trigger();
    EXPECT_TRUE(BlackCells().empty());
    for (int n = 1; n <= 25; ++n) EXPECT_EQ(form.PanelOf(n)->Tag(), n);
}

TEST_F(LightingWindow, RulesMessageIsExact) {
    form.ruleAction->trigger();
    const auto& log = tk::testing::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text.toStdString(),
              "Click on a grid, it will be surrounded by four grid of colors from \r"
              "white to black or from black to white. Check all changed \r"
              "when the 25 Black, the game victory! Come on!");
    EXPECT_EQ(log[0].caption, QStringLiteral("Rules of the game"));
    EXPECT_EQ(log[0].icon, tk::MsgIcon::None);
    EXPECT_EQ(log[0].buttons, tk::MsgButtons::Ok);
}

TEST_F(LightingWindow, EveryControlBearsItsDesignName) {
    const std::pair<const char*, QObject*> controls[] = {
        {"FormMain", &form},        {"MainMenu1", form.menuBar()}, {"N1", form.ruleAction},
        {"N2", form.restartAction}, {"NAbout", form.NAbout},
    };
    for (const auto& [name, control] : controls) {
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->objectName(), QString::fromLatin1(name));
        if (control != &form) {
            EXPECT_EQ(form.findChild<QObject*>(QString::fromLatin1(name)), control) << name;
        }
    }
    for (int n = 1; n <= 25; ++n)
        EXPECT_EQ(form.findChild<tk::Panel*>(QStringLiteral("Panel%1").arg(n)), form.PanelOf(n)) << "panel " << n;
}

TEST_F(LightingWindow, WindowCaptionsMenuAndGeometry) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Lighting Grid Game"));
    const QList<QAction*> bar = form.menuBar()->actions();
    ASSERT_EQ(bar.size(), 3);
    EXPECT_EQ(bar[0]->text(), QStringLiteral("Rule"));
    EXPECT_EQ(bar[1]->text(), QStringLiteral("Resume"));
    EXPECT_EQ(bar[2]->text(), QStringLiteral("About"));
    for (QAction* a : bar) EXPECT_EQ(a->menu(), nullptr) << "commands sit directly on the bar";

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.ClientArea()->size(), QSize(250, 249));
    EXPECT_EQ(form.ClientArea()->y(), form.menuBar()->height());
    for (int n = 1; n <= 25; ++n) {
        const int row = (n - 1) / 5;
        const int col = (n - 1) % 5;
        EXPECT_EQ(form.PanelOf(n)->geometry(), QRect(50 * col, 50 * row - 1, 50, 50)) << "panel " << n;
        EXPECT_EQ(form.PanelOf(n)->cursor().shape(), Qt::PointingHandCursor);
    }
}

TEST_F(LightingWindow, MouseClickOnAPanelPlays) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.PanelOf(13), Qt::LeftButton);
    EXPECT_EQ(BlackCells(), (std::set<int>{8, 12, 13, 14, 18}));
    // The panel shows its colour: black inside its bevel.
    const QImage shot = form.PanelOf(13)->grab().toImage();
    EXPECT_EQ(shot.pixelColor(25, 25), QColor(0, 0, 0));
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(255, 255, 255));  // the raised bevel's light edge
    // A screen reader can tell where each panel is and what colour it shows.
    EXPECT_EQ(form.PanelOf(13)->accessibleName(), QStringLiteral("Panel 13, row 3, column 3"));
    EXPECT_EQ(form.PanelOf(13)->accessibleDescription(), QStringLiteral("black"));
    EXPECT_EQ(form.PanelOf(1)->accessibleDescription(), QStringLiteral("white"));
    form.restartAction->trigger();
    EXPECT_EQ(form.PanelOf(13)->accessibleDescription(), QStringLiteral("white"));
}

// Runs check on the modal window that command opens, once it is up; check
// must close it. Fails when no modal window of type W opened.
template <typename W>
void OnModal(QAction* command, std::function<void(W*)> check) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* modal = qobject_cast<W*>(QApplication::activeModalWidget());
        ASSERT_NE(modal, nullptr) << "no modal window of the expected kind";
        seen = true;
        check(modal);
    });
    command->trigger();
    EXPECT_TRUE(seen);
}

TEST_F(LightingWindow, TheRulesBoxShowsThreeLinesAsWritten) {
    tk::testing::ResetDialogs();  // a real box, not the answering seam
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    OnModal<QMessageBox>(form.ruleAction, [](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Rules of the game"));
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        const QString expected = QStringLiteral(
            "Click on a grid, it will be surrounded by four grid of colors from \n"
            "white to black or from black to white. Check all changed \n"
            "when the 25 Black, the game victory! Come on!");
        EXPECT_EQ(label->text().toStdString(), expected.toStdString());
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        box->button(QMessageBox::Ok)->click();
    });
}

TEST_F(LightingWindow, TheAboutCommandShowsLightingsOwnAboutDesign) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    OnModal<TFormAbout>(form.NAbout, [](TFormAbout* about) {
        EXPECT_EQ(about->windowTitle(), QStringLiteral("About"));
        EXPECT_EQ(about->size(), QSize(364, 179));
        EXPECT_EQ(about->titleLabel->text(), QStringLiteral("      Lighting Grid Game (stand-alone free version)"));
        EXPECT_EQ(about->titleLabel->pos(), QPoint(8, 58));
        EXPECT_EQ(about->iconImage->pos(), QPoint(160, 8));
        EXPECT_EQ(about->mailCaption->text(), QStringLiteral("Email:"));
        EXPECT_EQ(about->memo, nullptr) << "Lighting's design has no text on how to play";
        EXPECT_EQ(about->closeButton->geometry(), QRect(264, 144, 75, 25));
        // The program's own icon: the same picture as the window's 32 x 32 main icon.
        EXPECT_EQ(about->iconImage->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                  tk::LoadBitmapResource(QStringLiteral("MAINICON")).Image().convertToFormat(QImage::Format_RGB32));
        about->closeButton->click();
    });
    EXPECT_TRUE(form.findChildren<TFormAbout*>().isEmpty()) << "the dialog is destroyed when it closes";
}

}  // namespace
