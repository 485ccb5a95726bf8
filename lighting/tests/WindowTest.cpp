/*
 * Drives the Lighting main window through its panels and menu commands and checks what the player
 * would see. A fixture builds a new window for each test, so board state never carries over.
 * Clicks go in through a panel, and results come back as the set of black cell numbers, 1 to 25
 * row by row, or as entries in a shared message box log. The tests count that log from zero, so
 * each relies on starting with it empty. Two tests open real modal dialogs and inspect them while
 * they are up.
 */
#include "BoardControls.h"
#include "Dialogs.h"
#include "GridCases.h"
#include "ModalProbe.h"
#include "Resources.h"
#include "UnitFormAbout.h"
#include "UnitFormMain.h"
#include "Widgets.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <set>

namespace {

using lightingtest::kClickCases;
using lightingtest::kSolution;
using lightingtest::PanelOf;

class LightingWindow : public ::testing::Test {
protected:
    // Runs after form has been constructed, since members are built before SetUp. The win message
    // is expected to carry this title as its caption, while the window's own title differs.
    void SetUp() override { tk::SetApplicationTitle(QStringLiteral("Lighting")); }

    std::set<int> BlackCells() const { return lightingtest::BlackCells(form); }

    // Calls the panel directly, without a mouse event, so the window need not be shown first.
    void Click(int n) { PanelOf(form, n)->Click(); }

    TFormMain form;
};

// Cells are numbered in rows of five, so 5 and 6 are consecutive numbers but sit at opposite ends
// of different rows and must not switch each other.
TEST_F(LightingWindow, AClickSwitchesTheCellAndItsOrthogonalNeighboursWithoutWrapping) {
    for (const auto& c : kClickCases) {
        // Each case starts from an all-white board, so a failure in one case cannot spill into the
        // next.
        lightingtest::RestartCommand(form)->trigger();
        Click(c.cell);
        // Comparing whole sets catches a missing cell as well as one switched by mistake, and the
        // order in the table does not matter.
        EXPECT_EQ(BlackCells(), std::set<int>(c.switched.begin(), c.switched.end())) << "clicked cell " << c.cell;
        Click(c.cell);
        EXPECT_TRUE(BlackCells().empty()) << "second click on cell " << c.cell << " restores the board";
    }
    // Returning to all white must not count as a win.
    EXPECT_TRUE(tk::testing::MessageBoxLog().empty());
}

TEST_F(LightingWindow, TheWinningClickShowsYouWinOnceAndPlayGoesOn) {
    for (int i = 0; i < 15; ++i) {
        Click(kSolution[i]);
        const auto& log = tk::testing::MessageBoxLog();
        // Index 14 is the fifteenth and last click; before it the log must stay empty. ASSERT ends
        // the test on a mismatch, so front() below is never called on an empty log.
        ASSERT_EQ(log.size(), i == 14 ? 1u : 0u) << "after click " << i + 1;
    }
    EXPECT_EQ(BlackCells().size(), 25u);
    const auto& win = tk::testing::MessageBoxLog().front();
    EXPECT_EQ(win.text, QStringLiteral("You win!"));
    EXPECT_EQ(win.caption, QStringLiteral("Lighting"));
    EXPECT_EQ(win.icon, tk::MsgIcon::None);
    EXPECT_EQ(win.buttons, tk::MsgButtons::Ok);

    // A further click leaves the won state quietly; Resume makes all white.
    Click(13);
    EXPECT_EQ(tk::testing::MessageBoxLog().size(), 1u);
    // Cell 13 has all four neighbours, so its click turns five of the 25 black cells white: 25 - 5
    // = 20.
    EXPECT_EQ(BlackCells().size(), 20u);
    // Undoing it wins again and says so again.
    Click(13);
    EXPECT_EQ(tk::testing::MessageBoxLog().size(), 2u);
    lightingtest::RestartCommand(form)->trigger();
    EXPECT_TRUE(BlackCells().empty());
    // Playing and restarting must leave each panel's number in its tag.
    for (int n = 1; n <= 25; ++n) EXPECT_EQ(PanelOf(form, n)->Tag(), n);
}

TEST_F(LightingWindow, RulesMessageIsExact) {
    lightingtest::RuleCommand(form)->trigger();
    const auto& log = tk::testing::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    // The message itself separates its lines with carriage returns; the test of the real box
    // expects line feeds in the label.
    EXPECT_EQ(log[0].text.toStdString(),
              "Click on a grid, it will be surrounded by four grid of colors from \r"
              "white to black or from black to white. Check all changed \r"
              "when the 25 Black, the game victory! Come on!");
    EXPECT_EQ(log[0].caption, QStringLiteral("Rules of the game"));
    EXPECT_EQ(log[0].icon, tk::MsgIcon::None);
    EXPECT_EQ(log[0].buttons, tk::MsgButtons::Ok);
}

// Each design name leads to exactly one control: desktop tests and screen
// readers find the controls by those names.
TEST_F(LightingWindow, EveryDesignNameIsBorneOnce) {
    EXPECT_EQ(form.objectName(), "FormMain");
    EXPECT_EQ(form.menuBar()->objectName(), "MainMenu1");
    QStringList barNames;
    for (const QAction* a : form.menuBar()->actions()) barNames << a->objectName();
    EXPECT_EQ(barNames, (QStringList{"N1", "N2", "NAbout"}));
    QStringList names = barNames;
    for (int n = 1; n <= 25; ++n) names << QStringLiteral("Panel%1").arg(n);
    // The search covers all descendants, so a size of 1 rules out both a missing name and a
    // duplicate.
    for (const QString& name : names) EXPECT_EQ(form.findChildren<QObject*>(name).size(), 1) << name.toStdString();
}

TEST_F(LightingWindow, WindowCaptionsMenuAndGeometry) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Lighting Grid Game"));
    const QList<QAction*> bar = form.menuBar()->actions();
    // Must hold before the loop below indexes the three actions.
    ASSERT_EQ(bar.size(), 3);
    // The captions read as designed, each with an access key on one of its letters.
    const std::pair<QString, QKeySequence> captions[] = {{QStringLiteral("Rule"), QKeySequence(Qt::ALT | Qt::Key_R)},
                                                         {QStringLiteral("Resume"), QKeySequence(Qt::ALT | Qt::Key_E)},
                                                         {QStringLiteral("About"), QKeySequence(Qt::ALT | Qt::Key_A)}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QString(bar[i]->text()).remove(QLatin1Char('&')), captions[i].first);
        // The access key is the letter after the ampersand. Resume uses E because Rule already has
        // R.
        EXPECT_EQ(QKeySequence::mnemonic(bar[i]->text()), captions[i].second) << captions[i].first.toStdString();
    }
    for (QAction* a : bar) EXPECT_EQ(a->menu(), nullptr) << "commands sit directly on the bar";

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Five columns of 50 give 250. The rows start at y = -1, so the fifth ends at 4 * 50 - 1 + 50
    // = 249.
    EXPECT_EQ(form.centralWidget()->size(), QSize(250, 249));
    EXPECT_EQ(form.centralWidget()->y(), form.menuBar()->height());
    for (int n = 1; n <= 25; ++n) {
        const int row = (n - 1) / 5;
        const int col = (n - 1) % 5;
        // Panel 13, for example, has row 2 and column 2, hence x = 100 and y = 99.
        EXPECT_EQ(PanelOf(form, n)->geometry(), QRect(50 * col, 50 * row - 1, 50, 50)) << "panel " << n;
        EXPECT_EQ(PanelOf(form, n)->cursor().shape(), Qt::PointingHandCursor);
    }
}

TEST_F(LightingWindow, MouseClickOnAPanelPlays) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Sends real press and release events to the panel's centre, covering the input path that the
    // Click helper bypasses.
    QTest::mouseClick(PanelOf(form, 13), Qt::LeftButton);
    EXPECT_EQ(BlackCells(), (std::set<int>{8, 12, 13, 14, 18}));
    // The panel shows its colour: black inside its bevel.
    const QImage shot = PanelOf(form, 13)->grab().toImage();
    // The centre of the 50 x 50 panel, well away from the bevel.
    EXPECT_EQ(shot.pixelColor(25, 25), QColor(0, 0, 0));
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(255, 255, 255));  // the raised bevel's light edge
    // A screen reader can tell where each panel is and what colour it shows.
    EXPECT_EQ(PanelOf(form, 13)->accessibleName(), QStringLiteral("Panel 13, row 3, column 3"));
    EXPECT_EQ(PanelOf(form, 13)->accessibleDescription(), QStringLiteral("black"));
    EXPECT_EQ(PanelOf(form, 1)->accessibleDescription(), QStringLiteral("white"));
    lightingtest::RestartCommand(form)->trigger();
    // The description has to follow a restart too, not just a click.
    EXPECT_EQ(PanelOf(form, 13)->accessibleDescription(), QStringLiteral("white"));
}

TEST_F(LightingWindow, TheRulesBoxShowsThreeLinesAsWritten) {
    tk::testing::ResetDialogs();  // a real box, not the answering seam
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The first callable opens the box, the second inspects it and the third closes it with OK.
    const bool seen = tk::testing::ProbeModalDialog<QMessageBox>(
        [this] { lightingtest::RuleCommand(form)->trigger(); },
        [](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Rules of the game"));
            EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
            EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
            // Qt itself gives this object name to the text label inside a QMessageBox.
            auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            // ASSERT_NE would not compile here, because it returns no value and this lambda
            // returns bool; hence the expectation followed by an explicit null check.
            EXPECT_NE(label, nullptr);
            if (!label)
                return true;
            const QString expected = QStringLiteral(
                "Click on a grid, it will be surrounded by four grid of colors from \n"
                "white to black or from black to white. Check all changed \n"
                "when the 25 Black, the game victory! Come on!");
            EXPECT_EQ(label->text().toStdString(), expected.toStdString());
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            return true;
        },
        [](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); });
    EXPECT_TRUE(seen);
}

TEST_F(LightingWindow, TheAboutCommandShowsLightingsOwnAboutDesign) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const bool seen = tk::testing::ProbeModalDialog<TFormAbout>(
        [this] { lightingtest::AboutCommand(form)->trigger(); },
        [](TFormAbout& about) {
            using lightingtest::Require;
            const auto* title = Require<QLabel>(about, "Label1");
            const auto* icon = Require<QLabel>(about, "Image1");
            EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
            EXPECT_EQ(about.size(), QSize(364, 179));
            // The six leading spaces belong to the design's title and stay in the label; only the
            // text for screen readers trims them.
            EXPECT_EQ(title->text(), QStringLiteral("      Lighting Grid Game (stand-alone free version)"));
            EXPECT_EQ(title->pos(), QPoint(8, 58));
            EXPECT_EQ(icon->pos(), QPoint(160, 8));
            EXPECT_EQ(Require<QLabel>(about, "Label6")->text(), QStringLiteral("Email:"));
            // Lighting's memo rectangle is empty, so the constructor never creates the text box.
            EXPECT_EQ(about.findChild<QPlainTextEdit*>(), nullptr) << "Lighting's design has no text on how to play";
            EXPECT_EQ(Require<QPushButton>(about, "Button1")->geometry(), QRect(264, 144, 75, 25));
            // The program's own icon: the same picture as the window's 32 x 32 main icon.
            EXPECT_EQ(icon->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                      tk::LoadBitmapResource(QStringLiteral("MAINICON")).Image().convertToFormat(QImage::Format_RGB32));
            return true;
        },
        [](TFormAbout& about) { lightingtest::Require<QPushButton>(about, "Button1")->click(); });
    EXPECT_TRUE(seen);
    // ShowAboutDialog keeps the dialog in a unique_ptr, so it is gone once exec returns, rather
    // than lingering as a child of the window.
    EXPECT_TRUE(form.findChildren<TFormAbout*>().isEmpty()) << "the dialog is destroyed when it closes";
}

}  // namespace
