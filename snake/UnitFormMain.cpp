#include "UnitFormMain.h"

#include "Accessibility.h"
#include "Fonts.h"
#include "Keys.h"
#include "Resources.h"
#include "UnitFormAbout.h"
#include "Widgets.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// The window's client area before the first game (below the menu bar).
constexpr int DesignClientWidth = 442;
constexpr int DesignClientHeight = 384;
constexpr int StatusBarHeight = 19;

// The board in cells, as the game has always been played.
constexpr std::int32_t BoardLeft = 1;
constexpr std::int32_t BoardTop = 2;
constexpr std::int32_t BoardRight = 39;
constexpr std::int32_t BoardBottom = 29;

}  // namespace

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
    BuildForm();
    FormCreate();
    // Sized once the menu bar has its captions: the design's client area lies below it.
    tk::SetFixedClientSize(this, DesignClientWidth, DesignClientHeight + mainMenu_->sizeHint().height());
    tk::CenterOnScreen(this);
}

void TFormMain::BuildForm() {
    setObjectName(QStringLiteral("FormMain"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(tk::FaceFont(QStringLiteral("Arial"), tk::PointsToPixels(8)));

    mainMenu_ = tk::Named(new QMenuBar(this), QStringLiteral("MainMenu1"));
    setMenuBar(mainMenu_);
    gameMenu_ = tk::Named(mainMenu_->addMenu(QString()), QStringLiteral("NGame"));
    startAction_ = tk::Named(gameMenu_->addAction(QString()), QStringLiteral("NNew"));
    tk::Named(gameMenu_->addSeparator(), QStringLiteral("N8"));
    styleMenu_ = tk::Named(gameMenu_->addMenu(QString()), QStringLiteral("NStyle"));
    auto* styleGroup = new QActionGroup(this);
    styleGroup->setExclusive(true);
    int tag = 1;
    for (QAction*& action : styleActions_) {
        action = tk::Named(styleMenu_->addAction(QString()), QStringLiteral("NStyle%1").arg(tag));
        action->setCheckable(true);
        action->setData(tag++);
        styleGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, action] { NStyle1Click(action); });
    }
    styleActions_[0]->setChecked(true);
    tk::Named(gameMenu_->addSeparator(), QStringLiteral("N3"));
    resumeAction_ = tk::Named(gameMenu_->addAction(QString()), QStringLiteral("NResume"));
    pauseAction_ = tk::Named(gameMenu_->addAction(QString()), QStringLiteral("NPause"));
    setUpMenu_ = tk::Named(mainMenu_->addMenu(QString()), QStringLiteral("NSet"));
    slowerAction_ = tk::Named(setUpMenu_->addAction(QString()), QStringLiteral("N10"));
    fasterAction_ = tk::Named(setUpMenu_->addAction(QString()), QStringLiteral("N11"));
    // This hint was never translated; the status bar shows it as it stands.
    fasterAction_->setStatusTip(QStringLiteral("速度加快100ms"));
    normalSpeedAction_ = tk::Named(setUpMenu_->addAction(QString()), QStringLiteral("N12"));
    tk::Named(setUpMenu_->addSeparator(), QStringLiteral("N6"));
    gridAction_ = tk::Named(setUpMenu_->addAction(QString()), QStringLiteral("N14"));
    tk::Named(setUpMenu_->addSeparator(), QStringLiteral("N15"));
    // The menu ends with a separator, as it always has; Qt would hide a last one.
    setUpMenu_->setSeparatorsCollapsible(false);
    aboutAction_ = tk::Named(mainMenu_->addAction(QString()), QStringLiteral("NAbout"));
    quitAction_ = tk::Named(mainMenu_->addAction(QString()), QStringLiteral("NQuit"));

    connect(startAction_, &QAction::triggered, this, [this] { NNewClick(); });
    connect(resumeAction_, &QAction::triggered, this, [this] { NResumeClick(); });
    connect(pauseAction_, &QAction::triggered, this, [this] { NPauseClick(); });
    connect(slowerAction_, &QAction::triggered, this, [this] { SlowerClick(); });
    connect(fasterAction_, &QAction::triggered, this, [this] { FasterClick(); });
    connect(normalSpeedAction_, &QAction::triggered, this, [this] { NormalSpeedClick(); });
    connect(gridAction_, &QAction::triggered, this, [this] { GridClick(); });
    connect(aboutAction_, &QAction::triggered, this, [this] { NAboutClick(); });
    connect(quitAction_, &QAction::triggered, this, [this] { NQuitClick(); });

    // Menus are windows of their own and do not take the window's font by themselves.
    for (QMenu* menu : {gameMenu_, styleMenu_, setUpMenu_}) menu->setFont(font());

    boardPanel_ = tk::Named(new QFrame(this), QStringLiteral("Panel1"));
    boardPanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    boardPanel_->setLineWidth(1);
    auto* panelLayout = new QVBoxLayout(boardPanel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    boardImage_ = tk::Named(new tk::ImageView(boardPanel_), QStringLiteral("Image1"));
    // The image follows the panel; its bitmap never sizes the window.
    boardImage_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    boardImage_->SetCanvas(&boardCanvas_);
    boardImage_->setAccessibleName(QStringLiteral("Snake board"));
    // The board holds the focus, so that a screen reader follows its status
    // line; its keys go on to the window.
    boardImage_->setFocusPolicy(Qt::StrongFocus);
    boardImage_->setFocus();
    ShowBoardText();
    panelLayout->addWidget(boardImage_);
    setCentralWidget(boardPanel_);

    // Shows the hint of a highlighted menu item.
    auto* hintBar = tk::Named(new QStatusBar(this), QStringLiteral("StatusBar1"));
    hintBar->setSizeGripEnabled(false);
    hintBar->setFixedHeight(StatusBarHeight);
    setStatusBar(hintBar);
}

void TFormMain::SetEnglishCaptions() {
    // Every menu and command has an access key, so the game can be started
    // and set up without a mouse; Alt alone stays with the game.
    setWindowTitle(QStringLiteral("Greedy snake (Simple version)"));
    gameMenu_->setTitle(QStringLiteral("&Game"));
    startAction_->setText(QStringLiteral("&Start"));
    styleMenu_->setTitle(QStringLiteral("St&yle"));
    for (QAction* action : styleActions_) action->setText(QStringLiteral("Style&%1").arg(action->data().toInt()));
    resumeAction_->setText(QStringLiteral("&Resume"));
    pauseAction_->setText(QStringLiteral("&Pause/Continue"));
    setUpMenu_->setTitle(QStringLiteral("&Set up"));
    slowerAction_->setText(QStringLiteral("&Deceleration 100ms"));
    fasterAction_->setText(QStringLiteral("S&peed 100ms"));
    normalSpeedAction_->setText(QStringLiteral("&Normal speed (500ms)"));
    gridAction_->setText(QStringLiteral("&Grid(Show/Hide)"));
    aboutAction_->setText(QStringLiteral("&About"));
    quitAction_->setText(QStringLiteral("&Quit"));
}

void TFormMain::FormCreate() {
    styleName_ = QStringLiteral("snake1");
    SetEnglishCaptions();
}

void TFormMain::SetOuterSize(int width, int height) {
    // Before the window is first shown it has no frame yet, and its outer size is its own.
    const QSize frame = frameGeometry().size() - geometry().size();
    tk::SetFixedClientSize(this, std::max(1, width - frame.width()), std::max(1, height - frame.height()));
}

void TFormMain::gamestart() {
    gameBoard_.reset();
    // A local bitmap: released on every way out of here, the board keeps its own copy.
    const tk::Canvas sheet = tk::LoadBitmapResource(styleName_);
    gameBoard_ = std::make_unique<TSnakeList>(sheet, BoardLeft, BoardTop, BoardRight, BoardBottom);
    gameBoard_->SetCanvas(&boardCanvas_);
    gameBoard_->SetOnStatusChange([this] { ShowBoardText(); });
    gameBoard_->SetOnFailed([this] { tk::Announce(boardImage_, QStringLiteral("failed!")); });
    gameBoard_->SetOnFood([this] { tk::Announce(boardImage_, gameBoard_->FoodText()); });
    gameBoard_->SetOnDanger([this](TSnakeList::Ahead ahead) {
        tk::Announce(boardImage_,
                     ahead == TSnakeList::Ahead::Wall ? QStringLiteral("wall ahead") : QStringLiteral("body ahead"));
    });
    promptSpoken_ = false;
    ShowBoardText();
    init();
    gameBoard_->Step();
    tk::Announce(boardImage_, gameBoard_->FoodText());
    gameBoard_->SetRunning(true);
    gameBoard_->SetInterval(500);
    gameStarted_ = true;
}

void TFormMain::init() {
    const int tile = gameBoard_->TileSize();
    SetOuterSize((gameBoard_->BoardLeft() + gameBoard_->BoardRight()) * tile + 10,
                 (gameBoard_->BoardTop() + gameBoard_->BoardBottom()) * tile + 50);
    // Lay the window out now, hidden or not, so that the image has its new size.
    layout()->invalidate();
    layout()->activate();
    boardPanel_->layout()->invalidate();
    boardPanel_->layout()->activate();
    boardCanvas_.SetSize(boardImage_->width(), boardImage_->height());
    boardCanvas_.FillRect({0, 0, boardImage_->width(), boardImage_->height()});
    gameBoard_->DrawFrame();
}

void TFormMain::ShowBoardText() {
    // Until a status line is drawn the board tells how it is played.
    const bool drawn = gameBoard_ && !gameBoard_->StatusText().isEmpty();
    const QString text =
        drawn ? gameBoard_->StatusText() : QStringLiteral("Arrow keys steer the snake; Enter pauses and continues");
    if (boardImage_->accessibleDescription() == text)
        return;
    boardImage_->setAccessibleDescription(text);
    // The hint is read with the board when it takes the focus; a status line
    // is news. Its prompt never changes within a game, so once it has been
    // heard only the score and length are said again.
    if (!drawn)
        return;
    const qsizetype prompt = text.indexOf(QStringLiteral(" Prompt:"));
    tk::Announce(boardImage_, promptSpoken_ && prompt > 0 ? text.left(prompt) : text);
    promptSpoken_ = true;
}

void TFormMain::TogglePause() {
    if (!HasGame())
        return;
    gameBoard_->SetRunning(!gameBoard_->Running());
    // Once failed, the timer still turns on and off, but nothing moves again
    // in this game: Resume keeps the crash count, only Start begins anew.
    if (gameBoard_->Failed())
        tk::Announce(boardImage_, QStringLiteral("Game over; Start begins a new game"));
    else
        tk::Announce(boardImage_, gameBoard_->Running() ? QStringLiteral("Continued") : QStringLiteral("Paused"));
}

void TFormMain::SayInterval() {
    tk::Announce(boardImage_, QStringLiteral("%1 ms a move").arg(gameBoard_->Interval()));
}

void TFormMain::setbmp() {
    gameBoard_->SetRunning(false);
    if (gameStarted_) {
        const tk::Canvas sheet = tk::LoadBitmapResource(styleName_);
        gameBoard_->Sheet().Assign(sheet);
        init();
        const QScreen* screen = this->screen();
        const QSize screenSize = screen ? screen->geometry().size() : QSize(0, 0);
        const QSize outer = frameGeometry().size();
        move((screenSize.width() - outer.width()) / 2, (screenSize.height() - outer.height()) / 2);
    }
    gameBoard_->SetRunning(true);
}

void TFormMain::progexit() {
    gameBoard_.reset();
    close();
}

bool TFormMain::SayBoard(int key) {
    // Keys the game gives no meaning: they only tell where things stand.
    if (key != 'W' && key != 'F')
        return false;
    if (!HasGame())
        tk::Announce(boardImage_, QStringLiteral("No game yet"));
    else
        tk::Announce(boardImage_, key == 'W' ? gameBoard_->WhereText() : gameBoard_->FoodText());
    return true;
}

void TFormMain::FormKeyDown(int key) {
    if (key == tk::VK_RETURN) {
        TogglePause();
        return;
    }
    if (SayBoard(key))
        return;
    if (HasGame() && gameBoard_->CrashCount() == 0)
        gameBoard_->TurnByKey(static_cast<std::uint16_t>(key));
}

void TFormMain::keyPressEvent(QKeyEvent* event) {
    FormKeyDown(tk::VirtualKeyOf(event));
    QMainWindow::keyPressEvent(event);
}

void TFormMain::closeEvent(QCloseEvent* event) {
    gameBoard_.reset();
    QMainWindow::closeEvent(event);
}

void TFormMain::NNewClick() {
    gamestart();
}

void TFormMain::NPauseClick() {
    TogglePause();
}

void TFormMain::NResumeClick() {
    if (!HasGame())
        return;
    gameBoard_->Reset();
    tk::Announce(boardImage_, gameBoard_->FoodText());
}

void TFormMain::NStyle1Click(QAction* sender) {
    styleName_ = QStringLiteral("snake") + QString::number(sender->data().toInt());
    // A new style sets a paused snake going again, which the player must hear.
    const bool wasPaused = gameBoard_ && !gameBoard_->Running() && !gameBoard_->Failed();
    if (!gameBoard_)
        gamestart();
    setbmp();
    if (wasPaused)
        tk::Announce(boardImage_, QStringLiteral("Continued"));
}

void TFormMain::SlowerClick() {
    if (!gameBoard_)
        return;
    if (gameBoard_->Interval() < 1000u)
        gameBoard_->SetInterval(gameBoard_->Interval() + 100u);
    SayInterval();
}

void TFormMain::FasterClick() {
    if (!gameBoard_)
        return;
    if (gameBoard_->Interval() > 100u)
        gameBoard_->SetInterval(gameBoard_->Interval() - 100u);
    else
        gameBoard_->SetInterval(1);
    SayInterval();
}

void TFormMain::NormalSpeedClick() {
    if (!gameBoard_)
        return;
    gameBoard_->SetInterval(500);
    SayInterval();
}

void TFormMain::GridClick() {
    if (!HasGame())
        return;
    gameBoard_->SetShowGrid(!gameBoard_->ShowGrid());
    tk::Announce(boardImage_, gameBoard_->ShowGrid() ? QStringLiteral("Grid shown") : QStringLiteral("Grid hidden"));
}

void TFormMain::NAboutClick() {
    ShowAboutDialog(this, AboutProgram::Snake);
}

void TFormMain::NQuitClick() {
    progexit();
}
