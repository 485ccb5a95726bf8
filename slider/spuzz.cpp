#include "spuzz.h"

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
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);

    NGame = menuBar()->addMenu(QStringLiteral("&Game"));
    NNewGame = NGame->addAction(QStringLiteral("&New Game"));
    NNewGame->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    NSolution = menuBar()->addMenu(QStringLiteral("&Solution"));
    Progress1 = NSolution->addAction(QStringLiteral("&Progress"));
    Progress1->setCheckable(true);
    Progress1->setChecked(true);
    N1 = NSolution->addSeparator();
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

    Panel3 = new QWidget(this);
    Panel3->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(Panel3);
    Panel4 = new QFrame(Panel3);
    Panel4->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel4->setGeometry(8, 8, 326, 337);
    for (int k = 0; k < 9; ++k) {
        auto* tile = new QPushButton(Panel3);
        tile->setGeometry(16 + 103 * (k % 3), 16 + 103 * (k / 3), 104, 104);
        tile->setIconSize(QSize(32, 32));
        tile->setProperty("Tag", k);
        tile->setAccessibleDescription(QStringLiteral("Row %1, column %2; click to slide it into the blank next to it")
                                           .arg(k / 3 + 1)
                                           .arg(k % 3 + 1));
        tile->setAutoDefault(false);
        connect(tile, &QPushButton::clicked, this, [this, tile] { Button2Click(tile); });
        Tiles[k] = tile;
    }
    for (int k = 0; k + 1 < 9; ++k) setTabOrder(Tiles[k], Tiles[k + 1]);
    StatusBar1 = new QLabel(Panel3);
    StatusBar1->setGeometry(0, 347, ClientWidth, 19);
    StatusBar1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusBar1->setIndent(2);
    tk::SetFixedClientSize(this, ClientWidth, ClientHeight + menuBar()->sizeHint().height());

    Timer1.SetEnabled(false);
    Timer1.SetInterval(1500);
    Timer1.SetOnTimer([this] { Timer1Timer(); });

    for (int v = 1; v <= 8; ++v) TilePictures[v] = TransparentPicture(tk::LoadBitmapResource(v));
    FormCreate();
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
    StatusBar1->setText(text);
}

QString TForm1::StatusText() const {
    return StatusBar1->text();
}

void TForm1::ShowPosition(const TMove& position) {
    for (int k = 0; k < 9; ++k) {
        const int v = position.Cells[k];
        if (v != 0) {
            if (v > 0 && v <= 8)
                Tiles[k]->setIcon(tk::PixelArtIcon(TilePictures[v]));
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
    Progress1->setEnabled(enabled);
}

void TForm1::NNewGameClick() {
    tk::Random::Randomize();
    for (int i = 0; i < 1001; ++i) {
        // A value out of range (only a scripted one can be) leaves the board as it is.
        if (auto next = Position->Successor(tk::Random::Next(Position->SuccessorCount())))
            Position = std::make_unique<TMove>(next->Cells);
    }
    MoveCount = 0;
    ShowPosition(*Position);
    HaveSolution = false;
}

void TForm1::Progress1Click() {
    Progress1->setChecked(!Progress1->isChecked());
}

void TForm1::NSolveClick() {
    SolveMode = smSolve;
    if (HaveSolution)
        Timer1.SetEnabled(true);
    else
        StartSolve();
}

void TForm1::NextMoveClick() {
    SolveMode = smNextMove;
    if (HaveSolution)
        Timer1Timer();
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
    Timer1.SetEnabled(false);

    Solver->SetStart(*Position);
    Solver->SetOnTerminate([this](tk::WorkerThread* sender) { SolverDone(sender); });
    SetControlsEnabled(false);
    SetStatus(QStringLiteral("Please wait..."));
    if (Form2)
        Form2->OnBreak = [this](QObject* sender) { BreakSolve(sender); };
    const bool progress = Progress1->isChecked();
    if (progress && Form2) {
        Form2->show();
        QLabel* evaluated = Form2->Label5;
        QLabel* toGo = Form2->Label3;
        Solver->EvaluatedLabel = [evaluated](const QString& text) { evaluated->setText(text); };
        Solver->ToGoLabel = [toGo](const QString& text) { toGo->setText(text); };
    }
    Solver->ReportProgress = progress;
    Solver->Start();
}

void TForm1::SolverDone(tk::WorkerThread*) {
    SetStatus(QString());
    SetControlsEnabled(true);
    ReplayIndex = 0;
    if (Form2)
        Form2->OnBreak = nullptr;
    switch (Solver->Outcome) {
        case soSolved:
            HaveSolution = true;
            if (!Solver->Solution.empty()) {
                if (SolveMode == smSolve) {
                    SetControlsEnabled(false);
                    Timer1.SetEnabled(true);
                } else {
                    Timer1Timer();
                }
            }
            break;
        case soNoSolution: SetStatus(QStringLiteral("Cannot solve position.")); break;
        case soBroken: SetStatus(QStringLiteral("Break requested.")); break;
    }
    if (Form2)
        Form2->StopAnimation();
}

void TForm1::Timer1Timer() {
    const int n = static_cast<int>(Solver->Solution.size());
    if (ReplayIndex < n) {
        Position = std::make_unique<TMove>(Solver->Solution[ReplayIndex]->Cells);
        ShowPosition(*Position);
        SetStatus(QStringLiteral("%1/%2").arg(ReplayIndex + 1).arg(n));
        ++ReplayIndex;
    }
    if (ReplayIndex >= n) {
        Timer1.SetEnabled(false);
        SetControlsEnabled(true);
    }
}

bool TForm1::FormKeyPress(QChar key) {
    if (key.unicode() != 27)
        return false;
    Timer1.SetEnabled(false);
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

void TForm1::Button2Click(QPushButton* sender) {
    const int t = sender->property("Tag").toInt();
    if (std::abs(Blank % 3 - t % 3) + std::abs(Blank / 3 - t / 3) != 1)
        return;
    Position->Cells[Blank] = Position->Cells[t];
    Position->Cells[t] = 0;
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
    Solver->SetOnTerminate(nullptr);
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
    Timer1.SetEnabled(false);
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
