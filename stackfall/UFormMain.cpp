#include "UFormMain.h"

#include "Accessibility.h"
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

    boardPanel_ = tk::Named(new QFrame(this), QStringLiteral("Panel1"));
    boardPanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    boardPanel_->setLineWidth(1);
    boardPanel_->setFocusPolicy(Qt::NoFocus);
    auto* panelLayout = new QVBoxLayout(boardPanel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    boardImage_ = tk::Named(new tk::ImageView(boardPanel_), QStringLiteral("Image1"));
    // The playfield holds the focus, so that a screen reader follows its
    // score line; its keys go on to the window.
    boardImage_->setFocusPolicy(Qt::StrongFocus);
    boardImage_->setFocus();
    boardImage_->SetCanvas(&boardPicture_);
    boardImage_->setAccessibleName(QStringLiteral("Playfield"));
    panelLayout->addWidget(boardImage_);
    setCentralWidget(boardPanel_);

    hintBar_ = tk::Named(new QStatusBar(this), QStringLiteral("StatusBar1"));
    hintBar_->setSizeGripEnabled(false);
    hintBar_->setFixedHeight(StatusBarHeight);
    hintBar_->setFocusPolicy(Qt::NoFocus);
    setStatusBar(hintBar_);

    QMenuBar* bar = menuBar();
    tk::Named(bar, QStringLiteral("MainMenu1"));
    gameMenu_ = tk::Named(bar->addMenu(QString()), QStringLiteral("N1"));
    startAction_ = tk::Named(gameMenu_->addAction(QString(), this, &TFormMain::StartClick), QStringLiteral("N2"));
    gameSeparator_ = tk::Named(gameMenu_->addSeparator(), QStringLiteral("N3"));
    resumeAction_ = tk::Named(gameMenu_->addAction(QString(), this, &TFormMain::ResumeClick), QStringLiteral("N13"));
    pauseAction_ = tk::Named(gameMenu_->addAction(QString(), this, &TFormMain::PauseClick), QStringLiteral("N21"));
    setUpMenu_ = tk::Named(bar->addMenu(QString()), QStringLiteral("N5"));
    slowerAction_ = tk::Named(setUpMenu_->addAction(QString(), this, &TFormMain::SlowerClick), QStringLiteral("N10"));
    fasterAction_ = tk::Named(setUpMenu_->addAction(QString(), this, &TFormMain::FasterClick), QStringLiteral("N11"));
    normalSpeedAction_ =
        tk::Named(setUpMenu_->addAction(QString(), this, &TFormMain::NormalSpeedClick), QStringLiteral("N12"));
    setUpSeparator_ = tk::Named(setUpMenu_->addSeparator(), QStringLiteral("N6"));
    gridAction_ = tk::Named(setUpMenu_->addAction(QString(), this, &TFormMain::GridClick), QStringLiteral("N14"));
    aboutAction_ = tk::Named(bar->addAction(QString(), this, &TFormMain::AboutClick), QStringLiteral("N9"));
    exitAction_ = tk::Named(bar->addAction(QString(), this, &TFormMain::ExitClick), QStringLiteral("N7"));

    // The design's client area until the first Start: 257 x 381 with the status bar.
    SetSurfaceSize(257 - 2 * boardPanel_->frameWidth(), 381 - StatusBarHeight - 2 * boardPanel_->frameWidth());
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
    gameMenu_->setTitle(QStringLiteral("&Game"));
    startAction_->setText(QStringLiteral("&Start"));
    resumeAction_->setText(QStringLiteral("&Resume"));
    pauseAction_->setText(QStringLiteral("&Pause/Continue"));
    setUpMenu_->setTitle(QStringLiteral("&Set up"));
    slowerAction_->setText(QStringLiteral("&Deceleration 100ms"));
    fasterAction_->setText(QStringLiteral("S&peed 100ms"));
    normalSpeedAction_->setText(QStringLiteral("&Normal speed (500ms)"));
    gridAction_->setText(QStringLiteral("&Grid(Show/Hide)"));
    aboutAction_->setText(QStringLiteral("&About"));
    exitAction_->setText(QStringLiteral("E&xit"));
}

void TFormMain::SetSurfaceSize(int width, int height) {
    // The window's layout holds it at exactly the size of its parts (menu bar,
    // panel around the surface, status bar), whatever height the style gives
    // the menu bar; the user cannot resize it.
    boardImage_->setFixedSize(width, height);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
}

void TFormMain::gamestart() {
    // The old game and its timer go first, so no tick of it can reach the new field.
    dispGroup_.reset();
    // A local copy: released on every way out of this function.
    const tk::Canvas bitmap = tk::LoadBitmapResource(101);
    // Walls in columns 0 and 15 and rows 1 and 20; the score line goes in row 0.
    dispGroup_ = std::make_unique<TDispGroup>(bitmap, 1, 2, 15, 20);
    dispGroup_->SetCanvas(&boardPicture_);
    // init draws the new score line at once.
    dispGroup_->SetOnScoreChange([this] { ShowBoardText(); });
    dispGroup_->SetOnFail([this] { tk::Announce(boardImage_, QStringLiteral("Fail!")); });
    dispGroup_->SetOnLanding([this](int rows) { tk::Announce(boardImage_, dispGroup_->LandingText(rows)); });
    dispGroup_->SetOnNewPiece([this] { tk::Announce(boardImage_, dispGroup_->ArrivalText()); });
    gameStarted_ = true;
    init();
    tk::Announce(boardImage_, dispGroup_->PieceText());
}

void TFormMain::init() {
    TDispGroup& game = *dispGroup_;
    // The surface is exactly the board: (Right + Left) x (Bottom + 1) tiles. The
    // window keeps its top-left corner.
    const int width = (game.Right() + game.Left()) * game.TileSize();
    const int height = (game.Bottom() + 1) * game.TileSize();
    SetSurfaceSize(width, height);
    boardPicture_.SetSize(width, height);
    boardPicture_.FillRect({0, 0, width, height});
    game.DrawWalls();
    game.DrawBoard(SettledTile);
    game.DrawPiece();
    game.SetRunning(true);
}

void TFormMain::ShowBoardText() {
    // Until a score line is drawn the playfield tells how it is played.
    const bool drawn = dispGroup_ && !dispGroup_->ScoreText().isEmpty();
    const QString text =
        drawn
            ? dispGroup_->ScoreText()
            : QStringLiteral("Left and Right move the piece, Up or Space rotates it, Down moves it down; Enter pauses");
    if (boardImage_->accessibleDescription() == text)
        return;
    boardImage_->setAccessibleDescription(text);
    // The hint is read with the playfield when it takes the focus; a score line is news.
    if (drawn)
        tk::Announce(boardImage_, text);
}

void TFormMain::TogglePause() {
    if (!gameStarted_)
        return;
    dispGroup_->SetRunning(!dispGroup_->Running());
    tk::Announce(boardImage_, dispGroup_->Running() ? QStringLiteral("Continued") : QStringLiteral("Paused"));
}

void TFormMain::progexit() {
    dispGroup_.reset();
    close();
}

void TFormMain::StartClick() {
    gamestart();
}

void TFormMain::ResumeClick() {
    if (!gameStarted_)
        return;
    // The field empties with no score line to change, and a paused or
    // failed game goes on again: both only the picture shows.
    const bool wasRunning = dispGroup_->Running();
    dispGroup_->Restart();
    tk::Announce(boardImage_, QStringLiteral("Field emptied"));
    if (!wasRunning)
        tk::Announce(boardImage_, QStringLiteral("Continued"));
    tk::Announce(boardImage_, dispGroup_->PieceText());
}

void TFormMain::PauseClick() {
    TogglePause();
}

void TFormMain::SlowerClick() {
    if (gameStarted_)
        dispGroup_->SetInterval(dispGroup_->Interval() + 100);
}

void TFormMain::FasterClick() {
    if (!gameStarted_)
        return;
    const std::uint32_t interval = dispGroup_->Interval();
    dispGroup_->SetInterval(interval <= 100 ? 1 : interval - 100);
}

void TFormMain::NormalSpeedClick() {
    if (gameStarted_)
        dispGroup_->SetInterval(500);
}

void TFormMain::GridClick() {
    if (gameStarted_)
        dispGroup_->SetShowGrid(!dispGroup_->ShowGrid());
}

void TFormMain::AboutClick() {
    ShowAboutDialog(this, AboutProgram::StackfallSimp);
}

void TFormMain::ExitClick() {
    progexit();
}

void TFormMain::FormKeyDown(int key) {
    // P and H mean nothing to the game: they only tell where things stand.
    if (key == 'P' || key == 'H') {
        if (!gameStarted_)
            tk::Announce(boardImage_, QStringLiteral("No game yet"));
        else
            tk::Announce(boardImage_, key == 'P' ? dispGroup_->PieceText() : dispGroup_->HeightsText());
        return;
    }
    if (!gameStarted_)
        return;
    if (key == tk::VK_RETURN) {
        TogglePause();
        return;
    }
    const bool falling = dispGroup_->Piece().Falling > 0;
    dispGroup_->HandleKey(static_cast<std::uint16_t>(key));
    // A move or turn is heard as where the piece now is, refused or not; a
    // step down is not, as the ticks lower it all the time.
    if (falling && (key == tk::VK_LEFT || key == tk::VK_RIGHT || key == tk::VK_UP || key == tk::VK_SPACE))
        tk::Announce(boardImage_, dispGroup_->PieceText());
}

void TFormMain::keyPressEvent(QKeyEvent* event) {
    // Repeats count as presses, like every other key-down.
    FormKeyDown(tk::VirtualKeyOf(event));
    event->accept();
}
