#include "UnitFormMain.h"

#include "Accessibility.h"
#include "Dialogs.h"
#include "Fonts.h"
#include "LightPanel.h"
#include "UnitFormAbout.h"
#include "Widgets.h"

#include <QAction>
#include <QLayout>
#include <QMenuBar>

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(tk::FaceFont(QStringLiteral("Arial"), 12));
    setCursor(Qt::PointingHandCursor);

    // The design's captions; SetEnglishCaptions replaces them before the window is shown.
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    ruleAction_ = menuBar()->addAction(QStringLiteral("规则"));
    ruleAction_->setObjectName(QStringLiteral("N1"));
    restartAction_ = menuBar()->addAction(QStringLiteral("重新开始"));
    restartAction_->setObjectName(QStringLiteral("N2"));
    aboutAction_ = menuBar()->addAction(QStringLiteral("关于"));
    aboutAction_->setObjectName(QStringLiteral("NAbout"));
    connect(ruleAction_, &QAction::triggered, this, &TFormMain::RuleClick);
    connect(restartAction_, &QAction::triggered, this, &TFormMain::RestartClick);
    connect(aboutAction_, &QAction::triggered, this, &TFormMain::NAboutClick);

    client_ = new QWidget(this);
    client_->setFixedSize(ClientWidth, ClientHeight);
    client_->setAccessibleName(QStringLiteral("Grid"));
    setCentralWidget(client_);
    for (int n = 1; n <= CellCount; ++n) {
        auto* panel = new TLightPanel(n, client_);
        panel->setObjectName(QStringLiteral("Panel%1").arg(n));
        const int row = (n - 1) / 5;
        const int column = (n - 1) % 5;
        // The top row sits one pixel above the client area, as the design has it.
        panel->setGeometry(50 * column, 50 * row - 1, 50, 50);
        panel->SetColor(tk::clWhite);
        panel->setAccessibleName(QStringLiteral("Panel %1, row %2, column %3").arg(n).arg(row + 1).arg(column + 1));
        panel->setAccessibleDescription(QStringLiteral("white"));
        panel->SetOnClick([this](tk::Panel* sender) { PanelClick(sender); });
        panels_[n] = panel;
    }
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    FormCreate();
    adjustSize();
    tk::CenterOnScreen(this);
}

void TFormMain::FormCreate() {
    SetEnglishCaptions();
    ResetCells();
}

void TFormMain::SetEnglishCaptions() {
    setWindowTitle(QStringLiteral("Lighting Grid Game"));
    // Access keys on letters of the captions, so that every command is
    // reached from the keyboard; the captions read as before.
    ruleAction_->setText(QStringLiteral("&Rule"));
    restartAction_->setText(QStringLiteral("R&esume"));
    aboutAction_->setText(QStringLiteral("&About"));
}

void TFormMain::ResetCells() {
    for (int n = 1; n <= CellCount; ++n) panels_[n]->SetTag(n);
    grid_.Clear();
    ShowBlackCount();
}

int TFormMain::BlackCount() const {
    int count = 0;
    for (int n = 1; n <= CellCount; ++n) count += grid_.IsBlack(n) ? 1 : 0;
    return count;
}

void TFormMain::ShowBlackCount() {
    client_->setAccessibleDescription(QStringLiteral("%1 of %2 panels black").arg(BlackCount()).arg(CellCount));
}

void TFormMain::ShowCell(int n) {
    const bool black = grid_.IsBlack(n);
    // A panel that keeps its colour tells no one: a screen reader that gets
    // a flood of events drops some, the news of the move among them.
    if (panels_[n]->IsBlack() == black)
        return;
    panels_[n]->SetColor(black ? tk::RGB(0, 0, 0) : tk::RGB(255, 255, 255));
    panels_[n]->setAccessibleDescription(black ? QStringLiteral("black") : QStringLiteral("white"));
    panels_[n]->AnnounceState();
}

bool TFormMain::CheckWin() const {
    return grid_.CheckWin();
}

void TFormMain::PanelClick(tk::Panel* sender) {
    const int clicked = sender->Tag();
    for (int n : grid_.Click(clicked)) ShowCell(n);
    ShowBlackCount();
    // The keys go on from the panel last played, however it was played: a
    // focus left behind on another panel would switch that one at the next
    // Space.
    panels_[clicked]->setFocus(Qt::MouseFocusReason);
    // A sighted player sees the whole grid change; a blind one hears the
    // clicked panel's new colour and how far the grid is from all black.
    tk::Announce(panels_[clicked], QStringLiteral("%1, %2").arg(panels_[clicked]->accessibleDescription(),
                                                                client_->accessibleDescription()));
    if (CheckWin())
        tk::ShowMessage(this, QStringLiteral("You win!"));
}

void TFormMain::RuleClick() {
    tk::MessageBox(this,
                   QStringLiteral("Click on a grid, it will be surrounded by four grid of colors from \r"
                                  "white to black or from black to white. Check all changed \r"
                                  "when the 25 Black, the game victory! Come on!"),
                   QStringLiteral("Rules of the game"), tk::MsgIcon::None, tk::MsgButtons::Ok);
}

void TFormMain::RestartClick() {
    ResetCells();
    for (int n = 1; n <= CellCount; ++n) ShowCell(n);
    tk::Announce(client_, client_->accessibleDescription());
}

void TFormMain::NAboutClick() {
    ShowAboutDialog(this, AboutProgram::Lighting);
}
