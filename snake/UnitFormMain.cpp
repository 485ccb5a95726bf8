#include "UnitFormMain.h"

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
    tk::SetFixedClientSize(this, DesignClientWidth, DesignClientHeight + mainMenu->sizeHint().height());
    tk::CenterOnScreen(this);
}

void TFormMain::BuildForm() {
    setObjectName(QStringLiteral("FormMain"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(tk::FaceFont(QStringLiteral("Arial"), tk::PointsToPixels(8)));

    mainMenu = tk::Named(new QMenuBar(this), QStringLiteral("MainMenu1"));
    setMenuBar(mainMenu);
    NGame = tk::Named(mainMenu->addMenu(QString()), QStringLiteral("NGame"));
    NNew = tk::Named(NGame->addAction(QString()), QStringLiteral("NNew"));
    afterStartSeparator = tk::Named(NGame->addSeparator(), QStringLiteral("N8"));
    NStyle = tk::Named(NGame->addMenu(QString()), QStringLiteral("NStyle"));
    styleGroup_ = new QActionGroup(this);
    styleGroup_->setExclusive(true);
    QAction** styles[] = {&NStyle1, &NStyle2, &NStyle3, &NStyle4, &NStyle5, &NStyle6};
    int tag = 1;
    for (QAction** item : styles) {
        QAction* action = tk::Named(NStyle->addAction(QString()), QStringLiteral("NStyle%1").arg(tag));
        action->setCheckable(true);
        action->setData(tag++);  // the style's number, as the item's tag
        styleGroup_->addAction(action);
        connect(action, &QAction::triggered, this, [this, action] { NStyle1Click(action); });
        *item = action;
    }
    NStyle1->setChecked(true);
    afterStyleSeparator = tk::Named(NGame->addSeparator(), QStringLiteral("N3"));
    NResume = tk::Named(NGame->addAction(QString()), QStringLiteral("NResume"));
    NPause = tk::Named(NGame->addAction(QString()), QStringLiteral("NPause"));
    NSet = tk::Named(mainMenu->addMenu(QString()), QStringLiteral("NSet"));
    slowerAction = tk::Named(NSet->addAction(QString()), QStringLiteral("N10"));
    fasterAction = tk::Named(NSet->addAction(QString()), QStringLiteral("N11"));
    // This hint was never translated; the status bar shows it as it stands.
    fasterAction->setStatusTip(QStringLiteral("速度加快100ms"));
    normalSpeedAction = tk::Named(NSet->addAction(QString()), QStringLiteral("N12"));
    afterSpeedSeparator = tk::Named(NSet->addSeparator(), QStringLiteral("N6"));
    gridAction = tk::Named(NSet->addAction(QString()), QStringLiteral("N14"));
    afterGridSeparator = tk::Named(NSet->addSeparator(), QStringLiteral("N15"));
    NAbout = tk::Named(mainMenu->addAction(QString()), QStringLiteral("NAbout"));
    NQuit = tk::Named(mainMenu->addAction(QString()), QStringLiteral("NQuit"));

    connect(NNew, &QAction::triggered, this, [this] { NNewClick(); });
    connect(NResume, &QAction::triggered, this, [this] { NResumeClick(); });
    connect(NPause, &QAction::triggered, this, [this] { NPauseClick(); });
    connect(slowerAction, &QAction::triggered, this, [this] { SlowerClick(); });
    connect(fasterAction, &QAction::triggered, this, [this] { FasterClick(); });
    connect(normalSpeedAction, &QAction::triggered, this, [this] { NormalSpeedClick(); });
    connect(gridAction, &QAction::triggered, this, [this] { GridClick(); });
    connect(NAbout, &QAction::triggered, this, [this] { NAboutClick(); });
    connect(NQuit, &QAction::triggered, this, [this] { NQuitClick(); });

    // Menus are windows of their own and do not take the window's font by themselves.
    for (QMenu* menu : {NGame, NStyle, NSet}) menu->setFont(font());

    boardPanel = tk::Named(new QFrame(this), QStringLiteral("Panel1"));
    boardPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    boardPanel->setLineWidth(1);
    auto* panelLayout = new QVBoxLayout(boardPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    boardImage = tk::Named(new tk::ImageView(boardPanel), QStringLiteral("Image1"));
    // The image follows the panel; its bitmap never sizes the window.
    boardImage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    boardImage->SetCanvas(&boardCanvas_);
    boardImage->setAccessibleName(QStringLiteral("Snake board"));
    // The board holds the focus, so that a screen reader follows its status
    // line; its keys go on to the window.
    boardImage->setFocusPolicy(Qt::StrongFocus);
    boardImage->setFocus();
    ShowBoardText();
    panelLayout->addWidget(boardImage);
    setCentralWidget(boardPanel);

    hintBar = tk::Named(new QStatusBar(this), QStringLiteral("StatusBar1"));
    hintBar->setSizeGripEnabled(false);
    hintBar->setFixedHeight(StatusBarHeight);
    setStatusBar(hintBar);
}

void TFormMain::SetEnglishCaptions() {
    // Every menu and command has an access key, so the game can be started
    // and set up without a mouse; Alt alone stays with the game.
    setWindowTitle(QStringLiteral("Greedy snake (Simple version)"));
    NGame->setTitle(QStringLiteral("&Game"));
    NNew->setText(QStringLiteral("&Start"));
    NStyle->setTitle(QStringLiteral("St&yle"));
    QAction* styles[] = {NStyle1, NStyle2, NStyle3, NStyle4, NStyle5, NStyle6};
    for (QAction* action : styles) action->setText(QStringLiteral("Style&%1").arg(action->data().toInt()));
    NResume->setText(QStringLiteral("&Resume"));
    NPause->setText(QStringLiteral("&Pause/Continue"));
    NSet->setTitle(QStringLiteral("&Set up"));
    slowerAction->setText(QStringLiteral("&Deceleration 100ms"));
    fasterAction->setText(QStringLiteral("S&peed 100ms"));
    normalSpeedAction->setText(QStringLiteral("&Normal speed (500ms)"));
    gridAction->setText(QStringLiteral("&Grid(Show/Hide)"));
    NAbout->setText(QStringLiteral("&About"));
    NQuit->setText(QStringLiteral("&Quit"));
}

void TFormMain::FormCreate() {
    StyleName = QStringLiteral("snake1");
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
    const tk::Canvas sheet = tk::LoadBitmapResource(StyleName);
    gameBoard_ = std::make_unique<TSnakeList>(sheet, BoardLeft, BoardTop, BoardRight, BoardBottom);
    gameBoard_->SetCanvas(&boardCanvas_);
    gameBoard_->SetOnStatusChange([this] { ShowBoardText(); });
    ShowBoardText();
    init();
    gameBoard_->Step();
    gameBoard_->SetRunning(true);
    gameBoard_->SetInterval(500);
    GameStarted = true;
}

void TFormMain::init() {
    const int tile = gameBoard_->TileSize();
    SetOuterSize((gameBoard_->BoardLeft() + gameBoard_->BoardRight()) * tile + 10,
                 (gameBoard_->BoardTop() + gameBoard_->BoardBottom()) * tile + 50);
    // Lay the window out now, hidden or not, so that the image has its new size.
    layout()->invalidate();
    layout()->activate();
    boardPanel->layout()->invalidate();
    boardPanel->layout()->activate();
    boardCanvas_.SetSize(boardImage->width(), boardImage->height());
    boardCanvas_.FillRect({0, 0, boardImage->width(), boardImage->height()});
    gameBoard_->DrawFrame();
}

void TFormMain::ShowBoardText() {
    // Until a status line is drawn the board tells how it is played.
    const bool drawn = gameBoard_ && !gameBoard_->StatusText().isEmpty();
    const QString text =
        drawn ? gameBoard_->StatusText() : QStringLiteral("Arrow keys steer the snake; Enter pauses and continues");
    // A new text reaches a screen reader with its change event, which speaks it.
    if (boardImage->accessibleDescription() != text)
        boardImage->setAccessibleDescription(text);
}

void TFormMain::setbmp() {
    gameBoard_->SetRunning(false);
    if (GameStarted) {
        const tk::Canvas sheet = tk::LoadBitmapResource(StyleName);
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

void TFormMain::FormKeyDown(int key) {
    if (key == tk::VK_RETURN) {
        if (HasGame())
            gameBoard_->SetRunning(!gameBoard_->Running());
        return;
    }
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
    if (HasGame())
        gameBoard_->SetRunning(!gameBoard_->Running());
}

void TFormMain::NResumeClick() {
    if (HasGame())
        gameBoard_->Reset();
}

void TFormMain::NStyle1Click(QAction* sender) {
    StyleName = QStringLiteral("snake") + QString::number(sender->data().toInt());
    if (!gameBoard_)
        gamestart();
    setbmp();
}

void TFormMain::SlowerClick() {
    if (!gameBoard_)
        return;
    if (gameBoard_->Interval() < 1000u)
        gameBoard_->SetInterval(gameBoard_->Interval() + 100u);
}

void TFormMain::FasterClick() {
    if (!gameBoard_)
        return;
    if (gameBoard_->Interval() > 100u)
        gameBoard_->SetInterval(gameBoard_->Interval() - 100u);
    else
        gameBoard_->SetInterval(1);
}

void TFormMain::NormalSpeedClick() {
    if (gameBoard_)
        gameBoard_->SetInterval(500);
}

void TFormMain::GridClick() {
    if (HasGame())
        gameBoard_->SetShowGrid(!gameBoard_->ShowGrid());
}

void TFormMain::NAboutClick() {
    ShowAboutDialog(this, AboutProgram::Snake);
}

void TFormMain::NQuitClick() {
    progexit();
}
