#include "UFormMain.h"

#include "Keys.h"
#include "Resources.h"
#include "UnitFormAbout.h"
#include "Widgets.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
    // Fixed single border: system menu and minimize, no maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Every key reaches FormKeyDown, whatever control would otherwise take it.
    setFocusPolicy(Qt::StrongFocus);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setFocusPolicy(Qt::NoFocus);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    Image1 = new tk::ImageView(Panel1);
    // The playfield holds the focus, so that a screen reader follows its
    // score line; its keys go on to the window.
    Image1->setFocusPolicy(Qt::StrongFocus);
    Image1->setFocus();
    Image1->SetCanvas(&Image1Picture);
    Image1->setAccessibleName(QStringLiteral("Playfield"));
    panelLayout->addWidget(Image1);
    setCentralWidget(Panel1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(StatusBarHeight);
    StatusBar1->setFocusPolicy(Qt::NoFocus);
    setStatusBar(StatusBar1);

    QMenuBar* bar = menuBar();
    N1 = bar->addMenu(QString());
    N2 = N1->addAction(QString(), this, &TFormMain::N2Click);
    N3 = N1->addSeparator();
    N13 = N1->addAction(QString(), this, &TFormMain::N13Click);
    N21 = N1->addAction(QString(), this, &TFormMain::N21Click);
    N5 = bar->addMenu(QString());
    N10 = N5->addAction(QString(), this, &TFormMain::N10Click);
    N11 = N5->addAction(QString(), this, &TFormMain::N11Click);
    N12 = N5->addAction(QString(), this, &TFormMain::N12Click);
    N6 = N5->addSeparator();
    N14 = N5->addAction(QString(), this, &TFormMain::N14Click);
    N9 = bar->addAction(QString(), this, &TFormMain::N9Click);
    N7 = bar->addAction(QString(), this, &TFormMain::N7Click);

    // The design's client area until the first Start: 257 x 381 with the status bar.
    SetSurfaceSize(257 - 2 * Panel1->frameWidth(), 381 - StatusBarHeight - 2 * Panel1->frameWidth());
    tk::CenterOnScreen(this);

    FormCreate();
    ShowBoardText();
}

TFormMain::~TFormMain() = default;

void TFormMain::FormCreate() {
    SetEnglishCaptions();
}

void TFormMain::SetEnglishCaptions() {
    // Every menu and command has an access key, so the game can be started
    // and set up without a mouse; Alt alone stays with the game.
    setWindowTitle(QStringLiteral("Stackfall (Simple version of Stackfall)"));
    N1->setTitle(QStringLiteral("&Game"));
    N2->setText(QStringLiteral("&Start"));
    N13->setText(QStringLiteral("&Resume"));
    N21->setText(QStringLiteral("&Pause/Continue"));
    N5->setTitle(QStringLiteral("&Set up"));
    N10->setText(QStringLiteral("&Deceleration 100ms"));
    N11->setText(QStringLiteral("S&peed 100ms"));
    N12->setText(QStringLiteral("&Normal speed (500ms)"));
    N14->setText(QStringLiteral("&Grid(Show/Hide)"));
    N9->setText(QStringLiteral("&About"));
    N7->setText(QStringLiteral("E&xit"));
}

void TFormMain::SetSurfaceSize(int width, int height) {
    // The window's layout holds it at exactly the size of its parts (menu bar,
    // panel around the surface, status bar), whatever height the style gives
    // the menu bar; the user cannot resize it.
    Image1->setFixedSize(width, height);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
}

void TFormMain::gamestart() {
    // The old game and its timer go first, so no tick of it can reach the new field.
    DispGroup.reset();
    // A local copy: released on every way out of this function.
    const tk::Canvas bitmap = tk::LoadBitmapResource(101);
    DispGroup = std::make_unique<TDispGroup>(bitmap, 1, 2, 15, 20);
    DispGroup->Canvas = &Image1Picture;
    // init draws the new score line at once.
    DispGroup->SetOnScoreChange([this] { ShowBoardText(); });
    GameStarted = true;
    init();
}

void TFormMain::init() {
    TDispGroup& game = *DispGroup;
    // The surface is exactly the board: (Right + Left) x (Bottom + 1) tiles. The
    // window keeps its top-left corner.
    const int width = (game.Right() + game.Left()) * game.TileSize();
    const int height = (game.Bottom() + 1) * game.TileSize();
    SetSurfaceSize(width, height);
    Image1Picture.SetSize(width, height);
    Image1Picture.FillRect({0, 0, width, height});
    game.DrawWalls();
    game.DrawBoard(1);
    game.DrawPiece();
    game.SetRunning(true);
}

void TFormMain::ShowBoardText() {
    // Until a score line is drawn the playfield tells how it is played.
    const bool drawn = DispGroup && !DispGroup->ScoreText().isEmpty();
    const QString text =
        drawn
            ? DispGroup->ScoreText()
            : QStringLiteral("Left and Right move the piece, Up or Space rotates it, Down moves it down; Enter pauses");
    // A new text reaches a screen reader with its change event, which speaks it.
    if (Image1->accessibleDescription() != text)
        Image1->setAccessibleDescription(text);
}

void TFormMain::progexit() {
    DispGroup.reset();
    close();
}

void TFormMain::N2Click() {
    gamestart();
}

void TFormMain::N13Click() {
    if (GameStarted)
        DispGroup->Restart();
}

void TFormMain::N21Click() {
    if (GameStarted)
        DispGroup->SetRunning(!DispGroup->Running());
}

void TFormMain::N10Click() {
    if (GameStarted)
        DispGroup->SetInterval(DispGroup->Interval() + 100);
}

void TFormMain::N11Click() {
    if (!GameStarted)
        return;
    const std::uint32_t interval = DispGroup->Interval();
    DispGroup->SetInterval(interval <= 100 ? 1 : interval - 100);
}

void TFormMain::N12Click() {
    if (GameStarted)
        DispGroup->SetInterval(500);
}

void TFormMain::N14Click() {
    if (GameStarted)
        DispGroup->SetShowGrid(!DispGroup->ShowGrid());
}

void TFormMain::N9Click() {
    ShowAboutDialog(this, AboutProgram::StackfallSimp);
}

void TFormMain::N7Click() {
    progexit();
}

void TFormMain::FormKeyDown(int key) {
    if (!GameStarted)
        return;
    if (key == tk::VK_RETURN)
        DispGroup->SetRunning(!DispGroup->Running());
    else
        DispGroup->HandleKey(static_cast<std::uint16_t>(key));
}

void TFormMain::keyPressEvent(QKeyEvent* event) {
    // Repeats count as presses, like every other key-down.
    FormKeyDown(tk::VirtualKeyOf(event));
    event->accept();
}
