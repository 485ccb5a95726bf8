#include "spuzz.h"

#include "Accessibility.h"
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
#include <QStringList>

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

QString Place(int cell) {
    return QStringLiteral("row %1, column %2").arg(cell / 3 + 1).arg(cell % 3 + 1);
}

// Which way the tile in a cell slides into the blank; empty when the blank is
// not next to it.
QString SlideDirection(int cell, int blank) {
    if (blank == cell - 3)
        return QStringLiteral("up");
    if (blank == cell + 3)
        return QStringLiteral("down");
    if (blank == cell - 1 && cell % 3 != 0)
        return QStringLiteral("left");
    if (blank == cell + 1 && cell % 3 != 2)
        return QStringLiteral("right");
    return {};
}

// A tile's place first, which tests and screen-reader users read up to the
// semicolon, then whether it can slide: from the tiles that can, the player
// learns where the blank is.
QString TileDescription(int cell, int blank, bool isTile) {
    QString description = QStringLiteral("Row %1, column %2").arg(cell / 3 + 1).arg(cell % 3 + 1);
    const QString direction = isTile ? SlideDirection(cell, blank) : QString();
    if (!direction.isEmpty())
        description += QStringLiteral("; slides %1 into the blank").arg(direction);
    return description;
}

// The board row by row, as it is read out after a shuffle.
QString BoardNews(const TMove::TCells& cells) {
    QStringList rows;
    for (int row = 0; row < 3; ++row) {
        QStringList values;
        for (int column = 0; column < 3; ++column) {
            const int v = cells[row * 3 + column];
            values << (v == 0 ? QStringLiteral("blank") : QString::number(v));
        }
        rows << QStringLiteral("Row %1: %2.").arg(row + 1).arg(values.join(QStringLiteral(", ")));
    }
    return rows.join(QLatin1Char(' '));
}

// The tile that slid from its cell into the blank, and where it now stands;
// empty when the change was not one slide.
QString MoveNews(const TMove::TCells& before, const TMove::TCells& after) {
    int changed = 0;
    int from = -1;
    int to = -1;
    for (int k = 0; k < 9; ++k) {
        if (before[k] == after[k])
            continue;
        ++changed;
        if (after[k] == 0)
            from = k;
        else if (before[k] == 0)
            to = k;
    }
    if (changed != 2 || from < 0 || to < 0 || before[from] != after[to])
        return {};
    return QStringLiteral("Tile %1 moved to %2.").arg(after[to]).arg(Place(to));
}

}  // namespace

TForm1::TForm1() {
    setWindowTitle(QStringLiteral("Slider"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Closing the window frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(tk::FaceFont(QStringLiteral("Arial"), 11));

    gameMenu_ = menuBar()->addMenu(QStringLiteral("&Game"));
    newGameAction_ = gameMenu_->addAction(QStringLiteral("&New Game"));
    newGameAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    solutionMenu_ = menuBar()->addMenu(QStringLiteral("&Solution"));
    progressAction_ = solutionMenu_->addAction(QStringLiteral("&Progress"));
    progressAction_->setCheckable(true);
    progressAction_->setChecked(true);
    solutionSeparator_ = solutionMenu_->addSeparator();
    nextMoveAction_ = solutionMenu_->addAction(QStringLiteral("Next &Move"));
    nextMoveAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    solveAction_ = solutionMenu_->addAction(QStringLiteral("&Solve"));
    solveAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    aboutAction_ = menuBar()->addAction(QStringLiteral("&About"));
    quitAction_ = menuBar()->addAction(QStringLiteral("&Quit"));
    // A checkable action inverts its own mark when triggered: that is the whole Progress command.
    connect(newGameAction_, &QAction::triggered, this, [this] { NNewGameClick(); });
    connect(nextMoveAction_, &QAction::triggered, this, [this] { NextMoveClick(); });
    connect(solveAction_, &QAction::triggered, this, [this] { NSolveClick(); });
    connect(aboutAction_, &QAction::triggered, this, [this] { NAboutClick(); });
    connect(quitAction_, &QAction::triggered, this, [this] { NQuitClick(); });

    backdrop_ = new QWidget(this);
    backdrop_->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(backdrop_);
    boardFrame_ = new QFrame(backdrop_);
    boardFrame_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    boardFrame_->setGeometry(8, 8, 326, 337);
    for (int k = 0; k < 9; ++k) {
        auto* tile = new QPushButton(backdrop_);
        tile->setObjectName(QStringLiteral("Button%1").arg(k + 1));
        tile->setGeometry(16 + 103 * (k % 3), 16 + 103 * (k / 3), 104, 104);
        tile->setIconSize(QSize(32, 32));
        tile->setProperty("Tag", k);
        tile->setAutoDefault(false);
        connect(tile, &QPushButton::clicked, this, [this, tile] { TileClick(tile); });
        tile->installEventFilter(this);
        tiles_[k] = tile;
    }
    for (int k = 0; k + 1 < 9; ++k) setTabOrder(tiles_[k], tiles_[k + 1]);
    statusLine_ = new QLabel(backdrop_);
    statusLine_->setGeometry(0, 347, ClientWidth, 19);
    statusLine_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusLine_->setIndent(2);
    tk::SetFixedClientSize(this, ClientWidth, ClientHeight + menuBar()->sizeHint().height());

    replayTimer_.SetEnabled(false);
    replayTimer_.SetInterval(1500);
    replayTimer_.SetOnTimer([this] { ReplayTimerTick(); });

    // The names of the design, for tests and accessibility tools.
    const std::pair<QObject*, QString> designNames[] = {{this, QStringLiteral("Form1")},
                                                        {menuBar(), QStringLiteral("MainMenu1")},
                                                        {gameMenu_, QStringLiteral("NGame")},
                                                        {newGameAction_, QStringLiteral("NNewGame")},
                                                        {solutionMenu_, QStringLiteral("NSolution")},
                                                        {progressAction_, QStringLiteral("Progress1")},
                                                        {solutionSeparator_, QStringLiteral("N1")},
                                                        {nextMoveAction_, QStringLiteral("NextMove")},
                                                        {solveAction_, QStringLiteral("NSolve")},
                                                        {aboutAction_, QStringLiteral("NAbout")},
                                                        {quitAction_, QStringLiteral("NQuit")},
                                                        {backdrop_, QStringLiteral("Panel3")},
                                                        {boardFrame_, QStringLiteral("Panel4")},
                                                        {statusLine_, QStringLiteral("StatusBar1")}};
    for (const auto& [control, name] : designNames) control->setObjectName(name);

    for (int v = 1; v <= 8; ++v) {
        tileIcons_[v] = tk::PixelArtIcon(TransparentPicture(tk::LoadBitmapResource(v)));
    }
    FormCreate();
    progressForm_ = new TForm2(this);
}

TForm1::TTestSeam TForm1::TestSeam() {
    return {replayTimer_, *solver_, haveSolution_, replayIndex_};
}

TForm1::~TForm1() {
    AbandonSolver();
}

void TForm1::FormCreate() {
    position_ = TMove(TMove::TCells{8, 7, 6, 5, 4, 3, 2, 1, 0});
    NNewGameClick();
    solver_ = std::make_unique<TSolver>();
    haveSolution_ = false;
}

void TForm1::SetStatus(const QString& text) {
    statusLine_->setText(text);
}

void TForm1::AnnounceStatus() {
    Announce(statusLine_->text());
}

void TForm1::Announce(const QString& news) {
    // A window not yet shown has no player to tell.
    if (!isVisible())
        return;
    // Always from this window, even while the progress window has the keys:
    // news from a dialog is read with the dialog's title and captions before
    // it, and news kept there would be read again each time it shows.
    tk::Announce(this, news);
}

void TForm1::ShowPosition(const TMove& position, THeard heard) {
    const TMove::TCells before = shownCells_;
    // The focused tile keeps the focus wherever it goes: a player who pressed
    // it hears the tile that moved and its new place, and can slide on from
    // there. A focused button that hides would hand the focus to another tile.
    int focusedValue = 0;
    for (int k = 0; k < 9; ++k)
        if (tiles_[k]->hasFocus())
            focusedValue = before[k];
    const int blank = position.BlankIndex();
    for (int k = 0; k < 9; ++k) {
        const int v = position.Cells[k];
        tiles_[k]->setAccessibleDescription(TileDescription(k, blank, v != 0));
        if (v == 0)
            continue;
        if (v > 0 && v <= 8)
            tiles_[k]->setIcon(tileIcons_[v]);
        tiles_[k]->setAccessibleName(QStringLiteral("Tile %1").arg(v));
        tiles_[k]->show();
    }
    for (int k = 0; k < 9; ++k)
        if (focusedValue != 0 && position.Cells[k] == focusedValue && !tiles_[k]->hasFocus())
            tiles_[k]->setFocus(Qt::OtherFocusReason);
    for (int k = 0; k < 9; ++k) {
        if (position.Cells[k] != 0)
            continue;
        // A hidden button is still in a screen reader's tree; it must not
        // go on bearing the name of the tile that left it.
        tiles_[k]->setAccessibleName(QStringLiteral("Blank"));
        tiles_[k]->hide();
    }
    shownCells_ = position.Cells;
    if (position.IsGoal())
        SetStatus(QStringLiteral("Position solved in %1 move(s).").arg(moveCount_));
    else
        SetStatus(QStringLiteral("Move: %1").arg(moveCount_));

    if (before == TMove::TCells{})
        return;
    const QString move = heard == THeard::Move ? MoveNews(before, position.Cells) : QString();
    if (!move.isEmpty())
        Announce(move);
    else if (heard == THeard::WholeBoard || before != position.Cells)
        Announce(BoardNews(position.Cells));
}

void TForm1::SetControlsEnabled(bool enabled) {
    newGameAction_->setEnabled(enabled);
    solveAction_->setEnabled(enabled);
    nextMoveAction_->setEnabled(enabled);
    progressAction_->setEnabled(enabled);
}

void TForm1::NNewGameClick() {
    tk::Random::Randomize();
    // A value out of range (only a scripted one can be) leaves the board as it is.
    for (int i = 0; i < 1001; ++i) position_.Slide(tk::Random::Next(position_.SuccessorCount()));
    moveCount_ = 0;
    Announce(QStringLiteral("New game."));
    ShowPosition(position_, THeard::WholeBoard);
    AnnounceStatus();
    haveSolution_ = false;
}

void TForm1::NSolveClick() {
    solveMode_ = smSolve;
    if (haveSolution_)
        replayTimer_.SetEnabled(true);
    else
        StartSolve();
}

void TForm1::NextMoveClick() {
    solveMode_ = smNextMove;
    if (haveSolution_)
        ReplayTimerTick();
    else
        StartSolve();
}

void TForm1::StartSolve() {
    // Stopping the old solver serves its pending hand-offs, its completion
    // handler included; that handler may mark a solution as present or start
    // the replay timer, and neither may outlive the old solver.
    solver_->Terminate();
    solver_->WaitFor();
    solver_ = std::make_unique<TSolver>();
    haveSolution_ = false;
    replayTimer_.SetEnabled(false);

    solver_->SetStart(position_);
    solver_->SetOnTerminate([this](tk::WorkerThread* sender) { SolverDone(sender); });
    SetControlsEnabled(false);
    SetStatus(QStringLiteral("Please wait..."));
    const bool progress = progressAction_->isChecked();
    progressForm_->ShowSearching([this](QObject* sender) { BreakSolve(sender); }, progress);
    AnnounceStatus();
    if (progress)
        solver_->SetOnProgress([this](int expanded, int waiting) { progressForm_->ShowProgress(expanded, waiting); });
    solver_->Start();
}

void TForm1::SolverDone(tk::WorkerThread*) {
    // The completion of the current solver: a replaced one is stopped and
    // waited for while it is still the current one.
    const TSolveOutcome outcome = solver_->Outcome();
    if (progressForm_->isVisible())
        Announce(progressForm_->ResultNews());
    SetStatus(QString());
    SetControlsEnabled(true);
    replayIndex_ = 0;
    switch (outcome) {
        case soSolved: {
            haveSolution_ = true;
            const auto steps = solver_->Solution().size();
            Announce(steps == 1 ? QStringLiteral("Solution found: 1 step.")
                                : QStringLiteral("Solution found: %1 steps.").arg(steps));
            if (!solver_->Solution().empty()) {
                if (solveMode_ == smSolve) {
                    SetControlsEnabled(false);
                    replayTimer_.SetEnabled(true);
                } else {
                    ReplayTimerTick();
                }
            }
            break;
        }
        case soNoSolution:
            SetStatus(QStringLiteral("Cannot solve position."));
            AnnounceStatus();
            break;
        case soBroken:
            SetStatus(QStringLiteral("Break requested."));
            AnnounceStatus();
            break;
    }
    progressForm_->ShowDone();
}

void TForm1::ReplayTimerTick() {
    const auto& solution = solver_->Solution();
    const int n = static_cast<int>(solution.size());
    if (replayIndex_ < n) {
        position_ = TMove(solution[replayIndex_]);
        ShowPosition(position_);
        SetStatus(QStringLiteral("%1/%2").arg(replayIndex_ + 1).arg(n));
        AnnounceStatus();
        ++replayIndex_;
    }
    if (replayIndex_ >= n) {
        replayTimer_.SetEnabled(false);
        SetControlsEnabled(true);
    }
}

bool TForm1::FormKeyPress(QChar key) {
    if (key.unicode() != 27)
        return false;
    replayTimer_.SetEnabled(false);
    SetControlsEnabled(true);
    return true;
}

void TForm1::BreakSolve(QObject*) {
    if (solver_->Terminated())
        return;
    solver_->Terminate();
    haveSolution_ = false;
    SetControlsEnabled(true);
    SetStatus(QStringLiteral("Break requested."));
    AnnounceStatus();
}

void TForm1::TileClick(QPushButton* sender) {
    const int t = sender->property("Tag").toInt();
    if (!position_.SlideTile(t))
        return;
    ++moveCount_;
    ShowPosition(position_);
    AnnounceStatus();
    haveSolution_ = false;
}

void TForm1::NAboutClick() {
    ShowAboutDialog(this, AboutProgram::Slider);
}

void TForm1::NQuitClick() {
    close();
}

void TForm1::AbandonSolver() {
    if (!solver_)
        return;
    // The window is going away: the search ends without its completion handler.
    solver_->SetOnTerminate(nullptr);
    solver_->Terminate();
    solver_->WaitFor();
}

bool TForm1::FocusAcrossGrid(int cell, int key) {
    int rowStep = 0;
    int columnStep = 0;
    switch (key) {
        case Qt::Key_Left: columnStep = -1; break;
        case Qt::Key_Right: columnStep = 1; break;
        case Qt::Key_Up: rowStep = -1; break;
        case Qt::Key_Down: rowStep = 1; break;
        default: return false;
    }
    int row = cell / 3;
    int column = cell % 3;
    // The blank's button is hidden and takes no focus: the tile beyond it does.
    for (;;) {
        row += rowStep;
        column += columnStep;
        if (row < 0 || row > 2 || column < 0 || column > 2)
            return true;
        QPushButton* next = tiles_[row * 3 + column];
        if (!next->isHidden()) {
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // A button's arrows would walk the Tab order, which runs on from the end
    // of one row to the start of the next; a player who hears the board by
    // rows and columns expects to move across it.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* tile = qobject_cast<QPushButton*>(watched);
        if (tile && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            FocusAcrossGrid(tile->property("Tag").toInt(), key->key()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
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
    replayTimer_.SetEnabled(false);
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
