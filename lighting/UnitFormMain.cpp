#include "UnitFormMain.h"

#include "Dialogs.h"
#include "Fonts.h"
#include "LightPanel.h"
#include "UnitFormAbout.h"
#include "Widgets.h"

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
    ruleAction_->setText(QStringLiteral("Rule"));
    restartAction_->setText(QStringLiteral("Resume"));
    aboutAction_->setText(QStringLiteral("About"));
}

void TFormMain::ResetCells() {
    for (int n = 1; n <= CellCount; ++n) panels_[n]->SetTag(n);
    grid_.Clear();
}

void TFormMain::ShowCell(int n) {
    const bool black = grid_.IsBlack(n);
    panels_[n]->SetColor(black ? tk::RGB(0, 0, 0) : tk::RGB(255, 255, 255));
    panels_[n]->setAccessibleDescription(black ? QStringLiteral("black") : QStringLiteral("white"));
    panels_[n]->AnnounceState();
}

bool TFormMain::CheckWin() const {
    return grid_.CheckWin();
}

void TFormMain::PanelClick(tk::Panel* sender) {
    for (int n : grid_.Click(sender->Tag())) ShowCell(n);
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
}

void TFormMain::NAboutClick() {
    ShowAboutDialog(this, AboutProgram::Lighting);
}
