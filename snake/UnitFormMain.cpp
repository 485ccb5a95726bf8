#include "UnitFormMain.h"

#include "Keys.h"
#include "Resources.h"
#include "UnitFormAbout.h"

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

std::unique_ptr<TSnakeList> GameBoard;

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
    tk::SetFixedClientSize(this, DesignClientWidth, DesignClientHeight + MainMenu1->sizeHint().height());
    tk::CenterOnScreen(this);
}

TFormMain::~TFormMain() {
    GameBoard.reset();
}

void TFormMain::BuildForm() {
    setObjectName(QStringLiteral("FormMain"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(tk::PointsToPixels(8));
    setFont(font);

    MainMenu1 = new QMenuBar(this);
    setMenuBar(MainMenu1);
    NGame = MainMenu1->addMenu(QString());
    NNew = NGame->addAction(QString());
    N8 = NGame->addSeparator();
    NStyle = NGame->addMenu(QString());
    StyleGroup = new QActionGroup(this);
    StyleGroup->setExclusive(true);
    QAction** styles[] = {&NStyle1, &NStyle2, &NStyle3, &NStyle4, &NStyle5, &NStyle6};
    int tag = 1;
    for (QAction** item : styles) {
        QAction* action = NStyle->addAction(QString());
        action->setCheckable(true);
        action->setData(tag++);  // the style's number, as the item's tag
        StyleGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, action] { NStyle1Click(action); });
        *item = action;
    }
    NStyle1->setChecked(true);
    N3 = NGame->addSeparator();
    NResume = NGame->addAction(QString());
    NPause = NGame->addAction(QString());
    NSet = MainMenu1->addMenu(QString());
    N10 = NSet->addAction(QString());
    N11 = NSet->addAction(QString());
    // This hint was never translated; the status bar shows it as it stands.
    N11->setStatusTip(QStringLiteral("速度加快100ms"));
    N12 = NSet->addAction(QString());
    N6 = NSet->addSeparator();
    N14 = NSet->addAction(QString());
    N15 = NSet->addSeparator();
    NAbout = MainMenu1->addAction(QString());
    NQuit = MainMenu1->addAction(QString());

    connect(NNew, &QAction::triggered, this, [this] { NNewClick(); });
    connect(NResume, &QAction::triggered, this, [this] { NResumeClick(); });
    connect(NPause, &QAction::triggered, this, [this] { NPauseClick(); });
    connect(N10, &QAction::triggered, this, [this] { N10Click(); });
    connect(N11, &QAction::triggered, this, [this] { N11Click(); });
    connect(N12, &QAction::triggered, this, [this] { N12Click(); });
    connect(N14, &QAction::triggered, this, [this] { N14Click(); });
    connect(NAbout, &QAction::triggered, this, [this] { NAboutClick(); });
    connect(NQuit, &QAction::triggered, this, [this] { NQuitClick(); });

    // Menus are windows of their own and do not take the window's font by themselves.
    for (QMenu* menu : {NGame, NStyle, NSet}) menu->setFont(font);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    Image1 = new tk::ImageView(Panel1);
    // The image follows the panel; its bitmap never sizes the window.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Image1->SetCanvas(&FBoardCanvas);
    Image1->setAccessibleName(QStringLiteral("Snake board"));
    // The board holds the focus, so that a screen reader follows its status
    // line; its keys go on to the window.
    Image1->setFocusPolicy(Qt::StrongFocus);
    Image1->setFocus();
    ShowBoardText();
    panelLayout->addWidget(Image1);
    setCentralWidget(Panel1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(StatusBarHeight);
    setStatusBar(StatusBar1);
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
    N10->setText(QStringLiteral("&Deceleration 100ms"));
    N11->setText(QStringLiteral("S&peed 100ms"));
    N12->setText(QStringLiteral("&Normal speed (500ms)"));
    N14->setText(QStringLiteral("&Grid(Show/Hide)"));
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
    GameBoard.reset();
    // A local bitmap: released on every way out of here, the board keeps its own copy.
    const tk::Canvas sheet = tk::LoadBitmapResource(StyleName);
    GameBoard = std::make_unique<TSnakeList>(sheet, BoardLeft, BoardTop, BoardRight, BoardBottom);
    GameBoard->SetCanvas(&FBoardCanvas);
    GameBoard->SetOnStatusChange([this] { ShowBoardText(); });
    ShowBoardText();
    init();
    GameBoard->Step();
    GameBoard->SetRunning(true);
    GameBoard->SetInterval(500);
    GameStarted = true;
}

void TFormMain::init() {
    const int tile = GameBoard->TileSize();
    SetOuterSize((GameBoard->BoardLeft() + GameBoard->BoardRight()) * tile + 10,
                 (GameBoard->BoardTop() + GameBoard->BoardBottom()) * tile + 50);
    // Lay the window out now, hidden or not, so that the image has its new size.
    layout()->invalidate();
    layout()->activate();
    Panel1->layout()->invalidate();
    Panel1->layout()->activate();
    FBoardCanvas.SetSize(Image1->width(), Image1->height());
    FBoardCanvas.FillRect({0, 0, Image1->width(), Image1->height()});
    GameBoard->DrawFrame();
}

void TFormMain::ShowBoardText() {
    // Until a status line is drawn the board tells how it is played.
    const bool drawn = GameBoard && !GameBoard->StatusText().isEmpty();
    const QString text =
        drawn ? GameBoard->StatusText() : QStringLiteral("Arrow keys steer the snake; Enter pauses and continues");
    // A new text reaches a screen reader with its change event, which speaks it.
    if (Image1->accessibleDescription() != text)
        Image1->setAccessibleDescription(text);
}

void TFormMain::setbmp() {
    GameBoard->SetRunning(false);
    if (GameStarted) {
        const tk::Canvas sheet = tk::LoadBitmapResource(StyleName);
        GameBoard->Sheet().Assign(sheet);
        init();
        const QScreen* screen = this->screen();
        const QSize screenSize = screen ? screen->geometry().size() : QSize(0, 0);
        const QSize outer = frameGeometry().size();
        move((screenSize.width() - outer.width()) / 2, (screenSize.height() - outer.height()) / 2);
    }
    GameBoard->SetRunning(true);
}

void TFormMain::progexit() {
    GameBoard.reset();
    close();
}

void TFormMain::FormKeyDown(int key) {
    if (key == tk::VK_RETURN) {
        if (HasGame())
            GameBoard->SetRunning(!GameBoard->Running());
        return;
    }
    if (HasGame() && GameBoard->CrashCount() == 0)
        GameBoard->TurnByKey(static_cast<std::uint16_t>(key));
}

void TFormMain::keyPressEvent(QKeyEvent* event) {
    FormKeyDown(tk::VirtualKeyOf(event));
    QMainWindow::keyPressEvent(event);
}

void TFormMain::closeEvent(QCloseEvent* event) {
    GameBoard.reset();
    QMainWindow::closeEvent(event);
}

void TFormMain::NNewClick() {
    gamestart();
}

void TFormMain::NPauseClick() {
    if (HasGame())
        GameBoard->SetRunning(!GameBoard->Running());
}

void TFormMain::NResumeClick() {
    if (HasGame())
        GameBoard->Reset();
}

void TFormMain::NStyle1Click(QAction* sender) {
    StyleName = QStringLiteral("snake") + QString::number(sender->data().toInt());
    if (!GameBoard)
        gamestart();
    setbmp();
}

void TFormMain::N10Click() {
    if (!GameBoard)
        return;
    if (GameBoard->Interval() < 1000u)
        GameBoard->SetInterval(GameBoard->Interval() + 100u);
}

void TFormMain::N11Click() {
    if (!GameBoard)
        return;
    if (GameBoard->Interval() > 100u)
        GameBoard->SetInterval(GameBoard->Interval() - 100u);
    else
        GameBoard->SetInterval(1);
}

void TFormMain::N12Click() {
    if (GameBoard)
        GameBoard->SetInterval(500);
}

void TFormMain::N14Click() {
    if (HasGame())
        GameBoard->SetShowGrid(!GameBoard->ShowGrid());
}

void TFormMain::NAboutClick() {
    ShowAboutDialog(this, AboutProgram::Snake);
}

void TFormMain::NQuitClick() {
    progexit();
}
