#include "spuzz.h"

#include "Fonts.h"
#include "Random.h"
#include "Resources.h"
#include "UnitFormAbout.h"
#include "Widgets.h"
#include "progress.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <utility>

namespace {

constexpr int ClientWidth = 341;
constexpr int ClientHeight = 366;

// A tile picture with the colour of its bottom-left pixel made transparent,
// so the digit stands on the button face.
QPixmap TransparentPicture(const tk::Canvas& bitmap) {
    if (bitmap.IsEmpty())
        return {};
    QImage image = bitmap.Image().convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return QPixmap::fromImage(image);
}

}  // namespace

TForm1::TForm1() {
    setWindowTitle(QStringLiteral("Slider"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Closing the window frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(tk::FaceFont(QStringLiteral("Arial"), 11));

    NGame = menuBar()->addMenu(QStringLiteral("&Game"));
    NNewGame = NGame->addAction(QStringLiteral("&New Game"));
    NNewGame->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    NSolution = menuBar()->addMenu(QStringLiteral("&Solution"));
    progressAction = NSolution->addAction(QStringLiteral("&Progress"));
    progressAction->setCheckable(true);
    progressAction->setChecked(true);
    solutionSeparator = NSolution->addSeparator();
    NextMove = NSolution->addAction(QStringLiteral("Next &Move"));
    NextMove->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    NSolve = NSolution->addAction(QStringLiteral("&Solve"));
    NSolve->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    NAbout = menuBar()->addAction(QStringLiteral("&About"));
    NQuit = menuBar()->addAction(QStringLiteral("&Quit"));
    // A checkable action inverts its own mark when triggered: that is the whole Progress command.
    connect(NNewGame, &QAction::triggered, this, [this] { NNewGameClick(); });
    connect(NextMove, &QAction::triggered, this, [this] { NextMoveClick(); });
    connect(NSolve, &QAction::triggered, this, [this] { NSolveClick(); });
    connect(NAbout, &QAction::triggered, this, [this] { NAboutClick(); });
    connect(NQuit, &QAction::triggered, this, [this] { NQuitClick(); });

    backdrop = new QWidget(this);
    backdrop->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(backdrop);
    boardFrame = new QFrame(backdrop);
    boardFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    boardFrame->setGeometry(8, 8, 326, 337);
    for (int k = 0; k < 9; ++k) {
        auto* tile = new QPushButton(backdrop);
        tile->setObjectName(QStringLiteral("Button%1").arg(k + 1));
        tile->setGeometry(16 + 103 * (k % 3), 16 + 103 * (k / 3), 104, 104);
        tile->setIconSize(QSize(32, 32));
        tile->setProperty("Tag", k);
        tile->setAccessibleDescription(QStringLiteral("Row %1, column %2; click to slide it into the blank next to it")
                                           .arg(k / 3 + 1)
                                           .arg(k % 3 + 1));
        tile->setAutoDefault(false);
        connect(tile, &QPushButton::clicked, this, [this, tile] { TileClick(tile); });
        Tiles[k] = tile;
    }
    for (int k = 0; k + 1 < 9; ++k) setTabOrder(Tiles[k], Tiles[k + 1]);
    statusLine = new QLabel(backdrop);
    statusLine->setGeometry(0, 347, ClientWidth, 19);
    statusLine->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusLine->setIndent(2);
    tk::SetFixedClientSize(this, ClientWidth, ClientHeight + menuBar()->sizeHint().height());

    replayTimer.SetEnabled(false);
    replayTimer.SetInterval(1500);
    replayTimer.SetOnTimer([this] { ReplayTimerTick(); });

    // The names of the design, for tests and accessibility tools.
    const std::pair<QObject*, QString> designNames[] = {
        {this, QStringLiteral("Form1")},           {menuBar(), QStringLiteral("MainMenu1")},
        {NGame, QStringLiteral("NGame")},          {NNewGame, QStringLiteral("NNewGame")},
        {NSolution, QStringLiteral("NSolution")},  {progressAction, QStringLiteral("Progress1")},
        {solutionSeparator, QStringLiteral("N1")}, {NextMove, QStringLiteral("NextMove")},
        {NSolve, QStringLiteral("NSolve")},        {NAbout, QStringLiteral("NAbout")},
        {NQuit, QStringLiteral("NQuit")},          {backdrop, QStringLiteral("Panel3")},
        {boardFrame, QStringLiteral("Panel4")},    {statusLine, QStringLiteral("StatusBar1")}};
    for (const auto& [control, name] : designNames) control->setObjectName(name);

    for (int v = 1; v <= 8; ++v) {
        tilePictures[v] = TransparentPicture(tk::LoadBitmapResource(v));
        tileIcons[v] = tk::PixelArtIcon(tilePictures[v]);
    }
    FormCreate();
    progressForm = new TForm2(this);
}

TForm1::~TForm1() {
    AbandonSolver();
}

void TForm1::FormCreate() {
    Position = std::make_unique<TMove>(TMove::TCells{8, 7, 6, 5, 4, 3, 2, 1, 0});
    NNewGameClick();
    Solver = std::make_unique<TSolver>();
    HaveSolution = false;
}

void TForm1::SetStatus(const QString& text) {
    statusLine->setText(text);
}

void TForm1::ShowPosition(const TMove& position) {
    for (int k = 0; k < 9; ++k) {
        const int v = position.Cells[k];
        if (v != 0) {
            if (v > 0 && v <= 8)
                Tiles[k]->setIcon(tileIcons[v]);
            Tiles[k]->setAccessibleName(QStringLiteral("Tile %1").arg(v));
            Tiles[k]->show();
        } else {
            // A hidden button is still in a screen reader's tree; it must not
            // go on bearing the name of the tile that left it.
            Tiles[k]->setAccessibleName(QStringLiteral("Blank"));
            Tiles[k]->hide();
            Blank = k;
        }
    }
    if (position.IsGoal())
        SetStatus(QStringLiteral("Position solved in %1 move(s).").arg(MoveCount));
    else
        SetStatus(QStringLiteral("Move: %1").arg(MoveCount));
}

void TForm1::SetControlsEnabled(bool enabled) {
    NNewGame->setEnabled(enabled);
    NSolve->setEnabled(enabled);
    NextMove->setEnabled(enabled);
    progressAction->setEnabled(enabled);
}

void TForm1::NNewGameClick() {
    tk::Random::Randomize();
    // A value out of range (only a scripted one can be) leaves the board as it is.
    for (int i = 0; i < 1001; ++i) Position->Slide(tk::Random::Next(Position->SuccessorCount()));
    MoveCount = 0;
    ShowPosition(*Position);
    HaveSolution = false;
}

void TForm1::NSolveClick() {
    SolveMode = smSolve;
    if (HaveSolution)
        replayTimer.SetEnabled(true);
    else
        StartSolve();
}

void TForm1::NextMoveClick() {
    SolveMode = smNextMove;
    if (HaveSolution)
        ReplayTimerTick();
    else
        StartSolve();
}

void TForm1::StartSolve() {
    // Stopping the old solver serves its pending hand-offs, its completion
    // handler included; that handler may mark a solution as present or start
    // the replay timer, and neither may outlive the old solver.
    Solver->Terminate();
    Solver->WaitFor();
    Solver = std::make_unique<TSolver>();
    HaveSolution = false;
    replayTimer.SetEnabled(false);

    Solver->SetStart(*Position);
    Solver->SetOnDone([this](TSolveOutcome outcome) { SolverDone(outcome); });
    SetControlsEnabled(false);
    SetStatus(QStringLiteral("Please wait..."));
    const bool progress = progressAction->isChecked();
    progressForm->ShowSearching([this](QObject* sender) { BreakSolve(sender); }, progress);
    if (progress)
        Solver->SetOnProgress([this](int expanded, int waiting) { progressForm->ShowProgress(expanded, waiting); });
    Solver->ReportProgress = progress;
    Solver->Start();
}

void TForm1::SolverDone(TSolveOutcome outcome) {
    SetStatus(QString());
    SetControlsEnabled(true);
    ReplayIndex = 0;
    switch (outcome) {
        case soSolved:
            HaveSolution = true;
            if (!Solver->Solution().empty()) {
                if (SolveMode == smSolve) {
                    SetControlsEnabled(false);
                    replayTimer.SetEnabled(true);
                } else {
                    ReplayTimerTick();
                }
            }
            break;
        case soNoSolution: SetStatus(QStringLiteral("Cannot solve position.")); break;
        case soBroken: SetStatus(QStringLiteral("Break requested.")); break;
    }
    progressForm->ShowDone();
}

void TForm1::ReplayTimerTick() {
    const auto& solution = Solver->Solution();
    const int n = static_cast<int>(solution.size());
    if (ReplayIndex < n) {
        Position = std::make_unique<TMove>(solution[ReplayIndex]->Cells);
        ShowPosition(*Position);
        SetStatus(QStringLiteral("%1/%2").arg(ReplayIndex + 1).arg(n));
        ++ReplayIndex;
    }
    if (ReplayIndex >= n) {
        replayTimer.SetEnabled(false);
        SetControlsEnabled(true);
    }
}

bool TForm1::FormKeyPress(QChar key) {
    if (key.unicode() != 27)
        return false;
    replayTimer.SetEnabled(false);
    SetControlsEnabled(true);
    return true;
}

void TForm1::BreakSolve(QObject*) {
    if (Solver->Terminated())
        return;
    Solver->Terminate();
    HaveSolution = false;
    SetControlsEnabled(true);
    SetStatus(QStringLiteral("Break requested."));
}

void TForm1::TileClick(QPushButton* sender) {
    const int t = sender->property("Tag").toInt();
    if (!Position->SlideTile(t))
        return;
    Blank = t;
    ++MoveCount;
    ShowPosition(*Position);
    HaveSolution = false;
}

void TForm1::NAboutClick() {
    ShowAboutDialog(this, AboutProgram::Slider);
}

void TForm1::NQuitClick() {
    close();
}

void TForm1::AbandonSolver() {
    if (!Solver)
        return;
    // The window is going away: the search ends without its completion handler.
    Solver->SetOnDone(nullptr);
    Solver->Terminate();
    Solver->WaitFor();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Keys the tiles leave unused reach the window; Esc is the only one it takes.
    if (!event->text().isEmpty() && FormKeyPress(event->text().at(0))) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    replayTimer.SetEnabled(false);
    AbandonSolver();
    QMainWindow::closeEvent(event);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!placed_) {
        placed_ = true;
        tk::CenterOnScreen(this);
    }
}
