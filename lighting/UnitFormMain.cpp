#include "UnitFormMain.h"

#include "Dialogs.h"
#include "LightPanel.h"
#include "UnitFormAbout.h"
#include "Widgets.h"

#include <QLayout>
#include <QMenuBar>

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);
    setCursor(Qt::PointingHandCursor);

    // The design's captions; SetEnglishCaptions replaces them before the window is shown.
    N1 = menuBar()->addAction(QStringLiteral("规则"));
    N2 = menuBar()->addAction(QStringLiteral("重新开始"));
    NAbout = menuBar()->addAction(QStringLiteral("关于"));
    connect(N1, &QAction::triggered, this, &TFormMain::N1Click);
    connect(N2, &QAction::triggered, this, &TFormMain::N2Click);
    connect(NAbout, &QAction::triggered, this, &TFormMain::NAboutClick);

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
        designPanels_[n] = panel;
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
    N1->setText(QStringLiteral("Rule"));
    N2->setText(QStringLiteral("Resume"));
    NAbout->setText(QStringLiteral("About"));
}

void TFormMain::ResetCells() {
    for (int n = 1; n <= CellCount; ++n) {
        Panels[n] = designPanels_[n];
        Panels[n]->SetTag(n);
        States[n] = 0;
    }
}

void TFormMain::Change(int n) {
    States[n] ^= 1;
    Panels[n]->SetColor(States[n] == 1 ? tk::RGB(0, 0, 0) : tk::RGB(255, 255, 255));
    ShowStateToScreenReaders(n);
}

void TFormMain::ShowStateToScreenReaders(int n) {
    Panels[n]->setAccessibleDescription(States[n] == 1 ? QStringLiteral("black") : QStringLiteral("white"));
    if (auto* panel = qobject_cast<TLightPanel*>(Panels[n]))
        panel->AnnounceState();
}

bool TFormMain::CheckWin() const {
    for (int n = 1; n <= CellCount; ++n) {
        if (States[n] == 0)
            return false;
    }
    return true;
}

void TFormMain::PanelClick(tk::Panel* sender) {
    const int n = sender->Tag();
    Change(n);
    if (n > 5)
        Change(n - 5);
    if (n < 21)
        Change(n + 5);
    if (n % 5 != 0)
        Change(n + 1);
    if (n % 5 != 1)
        Change(n - 1);
    if (CheckWin())
        tk::ShowMessage(this, QStringLiteral("You win!"));
}

void TFormMain::N1Click() {
    tk::MessageBox(this,
                   QStringLiteral("Click on a grid, it will be surrounded by four grid of colors from \r"
                                  "white to black or from black to white. Check all changed \r"
                                  "when the 25 Black, the game victory! Come on!"),
                   QStringLiteral("Rules of the game"), tk::MsgIcon::None, tk::MsgButtons::Ok);
}

void TFormMain::N2Click() {
    ResetCells();
    for (int n = 1; n <= CellCount; ++n) {
        Panels[n]->SetColor(tk::RGB(255, 255, 255));
        ShowStateToScreenReaders(n);
    }
}

void TFormMain::NAboutClick() {
    ShowAboutDialog(this, AboutProgram::Lighting);
}
