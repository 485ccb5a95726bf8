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

namespace {}  // namespace

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
    // Fixed single border: system menu and minimize, no maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Every key reaches FormKeyDown, whatever control would otherwise take it.
    setFocusPolicy(Qt::StrongFocus);

    boardPanel = tk::Named(new QFrame(this), QStringLiteral("Panel1"));
    boardPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    boardPanel->setLineWidth(1);
    boardPanel->setFocusPolicy(Qt::NoFocus);
    auto* panelLayout = new QVBoxLayout(boardPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    boardImage = tk::Named(new tk::ImageView(boardPanel), QStringLiteral("Image1"));
    // The playfield holds the focus, so that a screen reader follows its
    // score line; its keys go on to the window.
    boardImage->setFocusPolicy(Qt::StrongFocus);
    boardImage->setFocus();
    boardImage->SetCanvas(&boardPicture);
    boardImage->setAccessibleName(QStringLiteral("Playfield"));
    panelLayout->addWidget(boardImage);
    setCentralWidget(boardPanel);

    hintBar = tk::Named(new QStatusBar(this), QStringLiteral("StatusBar1"));
    hintBar->setSizeGripEnabled(false);
    hintBar->setFixedHeight(StatusBarHeight);
    hintBar->setFocusPolicy(Qt::NoFocus);
    setStatusBar(hintBar);

    QMenuBar* bar = menuBar();
    tk::Named(bar, QStringLiteral("MainMenu1"));
    gameMenu = tk::Named(bar->addMenu(QString()), QStringLiteral("N1"));
    startAction = tk::Named(gameMenu->addAction(QString(), this, &TFormMain::StartClick), QStringLiteral("N2"));
    gameSeparator = tk::Named(gameMenu->addSeparator(), QStringLiteral("N3"));
    resumeAction = tk::Named(gameMenu->addAction(QString(), this, &TFormMain::ResumeClick), QStringLiteral("N13"));
    pauseAction = tk::Named(gameMenu->addAction(QString(), this, &TFormMain::PauseClick), QStringLiteral("N21"));
    setUpMenu = tk::Named(bar->addMenu(QString()), QStringLiteral("N5"));
    slowerAction = tk::Named(setUpMenu->addAction(QString(), this, &TFormMain::SlowerClick), QStringLiteral("N10"));
    fasterAction = tk::Named(setUpMenu->addAction(QString(), this, &TFormMain::FasterClick), QStringLiteral("N11"));
    normalSpeedAction =
        tk::Named(setUpMenu->addAction(QString(), this, &TFormMain::NormalSpeedClick), QStringLiteral("N12"));
    setUpSeparator = tk::Named(setUpMenu->addSeparator(), QStringLiteral("N6"));
    gridAction = tk::Named(setUpMenu->addAction(QString(), this, &TFormMain::GridClick), QStringLiteral("N14"));
    aboutAction = tk::Named(bar->addAction(QString(), this, &TFormMain::AboutClick), QStringLiteral("N9"));
    exitAction = tk::Named(bar->addAction(QString(), this, &TFormMain::ExitClick), QStringLiteral("N7"));

    // The design's client area until the first Start: 257 x 381 with the status bar.
    SetSurfaceSize(257 - 2 * boardPanel->frameWidth(), 381 - StatusBarHeight - 2 * boardPanel->frameWidth());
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
    gameMenu->setTitle(QStringLiteral("&Game"));
    startAction->setText(QStringLiteral("&Start"));
    resumeAction->setText(QStringLiteral("&Resume"));
    pauseAction->setText(QStringLiteral("&Pause/Continue"));
    setUpMenu->setTitle(QStringLiteral("&Set up"));
    slowerAction->setText(QStringLiteral("&Deceleration 100ms"));
    fasterAction->setText(QStringLiteral("S&peed 100ms"));
    normalSpeedAction->setText(QStringLiteral("&Normal speed (500ms)"));
    gridAction->setText(QStringLiteral("&Grid(Show/Hide)"));
    aboutAction->setText(QStringLiteral("&About"));
    exitAction->setText(QStringLiteral("E&xit"));
}

void TFormMain::SetSurfaceSize(int width, int height) {
    // The window's layout holds it at exactly the size of its parts (menu bar,
    // panel around the surface, status bar), whatever height the style gives
    // the menu bar; the user cannot resize it.
    boardImage->setFixedSize(width, height);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
}

void TFormMain::gamestart() {
    // The old game and its timer go first, so no tick of it can reach the new field.
    DispGroup.reset();
    // A local copy: released on every way out of this function.
    const tk::Canvas bitmap = tk::LoadBitmapResource(101);
    // Walls in columns 0 and 15 and rows 1 and 20; the score line goes in row 0.
    DispGroup = std::make_unique<TDispGroup>(bitmap, 1, 2, 15, 20);
    DispGroup->SetCanvas(&boardPicture);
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
    boardPicture.SetSize(width, height);
    boardPicture.FillRect({0, 0, width, height});
    game.DrawWalls();
    game.DrawBoard(SettledTile);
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
    if (boardImage->accessibleDescription() != text)
        boardImage->setAccessibleDescription(text);
}

void TFormMain::progexit() {
    DispGroup.reset();
    close();
}

void TFormMain::StartClick() {
    gamestart();
}

void TFormMain::ResumeClick() {
    if (GameStarted)
        DispGroup->Restart();
}

void TFormMain::PauseClick() {
    if (GameStarted)
        DispGroup->SetRunning(!DispGroup->Running());
}

void TFormMain::SlowerClick() {
    if (GameStarted)
        DispGroup->SetInterval(DispGroup->Interval() + 100);
}

void TFormMain::FasterClick() {
    if (!GameStarted)
        return;
    const std::uint32_t interval = DispGroup->Interval();
    DispGroup->SetInterval(interval <= 100 ? 1 : interval - 100);
}

void TFormMain::NormalSpeedClick() {
    if (GameStarted)
        DispGroup->SetInterval(500);
}

void TFormMain::GridClick() {
    if (GameStarted)
        DispGroup->SetShowGrid(!DispGroup->ShowGrid());
}

void TFormMain::AboutClick() {
    ShowAboutDialog(this, AboutProgram::StackfallSimp);
}

void TFormMain::ExitClick() {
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
