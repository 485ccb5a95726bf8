#include "USnake.h"

#include "Keys.h"
#include "Random.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace {

// The light grey of the grid lines.
constexpr tk::Color GridColor = 0xF0F0F0;

// One move in each heading: left, up, right, down.
constexpr std::int32_t StepX[] = {-1, 0, 1, 0};
constexpr std::int32_t StepY[] = {0, -1, 0, 1};

}  // namespace

TSnakeList::TSnakeList(const tk::Canvas& sheet, std::int32_t boardLeft, std::int32_t boardTop, std::int32_t boardRight,
                       std::int32_t boardBottom) {
    sheet_.SetOnChange([this] { SheetChanged(); });
    sheet_.Assign(sheet);
    boardLeft_ = boardLeft;
    boardTop_ = boardTop;
    boardRight_ = boardRight;
    boardBottom_ = boardBottom;
    crashCount_ = 0;
    // The window starts the game when it has drawn the board.
    timer_.SetEnabled(false);
    timer_.SetOnTimer([this] { TimerTick(&timer_); });
    showGrid_ = true;
    Reset();
}

void TSnakeList::SetRunning(bool value) {
    if (value != timer_.Enabled())
        timer_.SetEnabled(value);
}

void TSnakeList::SetInterval(std::uint32_t value) {
    if (value != timer_.Interval())
        timer_.SetInterval(value);
}

void TSnakeList::SheetChanged() {
    tileSize_ = sheet_.Bitmap().Width() / 4;
}

void TSnakeList::SetCanvas(tk::Canvas* canvas) {
    canvas_ = canvas ? canvas : &noCanvas_;
}

void TSnakeList::Reset() {
    tk::UpdateScope repaint(*canvas_);
    EraseCells();
    Cells.clear();
    // The head is built from the right bound in both coordinates, as the game always has.
    Cells.emplace_back(boardRight_ / 2, boardRight_ / 2, 0, 1);
    Cells.emplace_back(boardRight_ / 2, boardRight_ / 2, 3, 1);
    tk::Random::Randomize();
    // Row before column here; a new food in the tick draws them the other way round.
    const std::int32_t foodY = tk::Random::Next(boardBottom_ - boardTop_) + boardTop_;
    const std::int32_t foodX = tk::Random::Next(boardRight_ - boardLeft_) + boardLeft_;
    Cells.emplace_back(foodX, foodY, 5, 0);
    MoveSnake();
    lastAhead_ = Ahead::Free;
}

void TSnakeList::MoveSnake() {
    // Only positions flow backwards; the stripes stay with the list slots.
    for (int i = Count() - 2; i >= 1; --i) {
        Cells[i].X = Cells[i - 1].X;
        Cells[i].Y = Cells[i - 1].Y;
        Cells[i].Direction = Cells[i - 1].Direction;
    }
    MoveHead();
}

void TSnakeList::MoveHead() {
    TSnake& head = Cells[0];
    switch (head.Direction) {
        case 0: --head.X; break;
        case 1: --head.Y; break;
        case 2: ++head.X; break;
        case 3: ++head.Y; break;
        default: break;
    }
}

void TSnakeList::TurnByKey(std::uint16_t key) {
    if (key < tk::VK_LEFT || key > tk::VK_DOWN)
        return;
    // The arrow keys run left, up, right, down, as the headings do.
    const auto wanted = static_cast<std::uint8_t>(key - tk::VK_LEFT);
    // Compared with the heading as it is now, which an earlier key since the
    // last move may have changed: two quick turns can reverse the snake.
    TSnake& head = Cells[0];
    if (head.Direction == (wanted + 2) % 4)
        return;
    head.Direction = wanted;
    ReportAhead();
}

void TSnakeList::CheckCrash() {
    const TSnake& head = Cells[0];
    const bool wall =
        (head.Direction == 0 && head.X - 1 < boardLeft_) || (head.Direction == 1 && head.Y - 1 < boardTop_) ||
        (head.Direction == 2 && head.X + 2 > boardRight_) || (head.Direction == 3 && head.Y + 2 > boardBottom_);
    bool body = false;
    for (int i = 1; i <= Count() - 2; ++i) {
        if (Cells[i].X == head.X && Cells[i].Y == head.Y) {
            body = true;
            break;
        }
    }
    // A head that faces out from the edge while standing on its own body
    // counts one collision per tick, like any other: counting both would
    // step over 5, and the game would never fail.
    if (wall || body)
        ++crashCount_;
    if (crashCount_ >= 1 && crashCount_ <= 4) {
        SetInterval(500);
        for (int i = 1; i <= Count() - 2; ++i) {
            Cells[i].SpriteRow = 4;
            Cells[i].Direction = static_cast<std::uint8_t>(crashCount_ - 1);
        }
    }
}

void TSnakeList::Step() {
    tk::UpdateScope repaint(*canvas_);
    CheckCrash();
    if (crashCount_ < 4)
        EraseCells();
    if (crashCount_ == 0)
        MoveSnake();
    if (showGrid_)
        DrawGrid();
    if (crashCount_ < 4)
        DrawCells();
}

void TSnakeList::Grow() {
    const int n = Count();
    TSnake& food = Cells[n - 1];
    TSnake& tail = Cells[n - 2];
    food.X = tail.X;
    food.Y = tail.Y;
    food.SpriteRow = tail.SpriteRow;
    tail.SpriteRow -= (n % 2) + 1;
    food.Direction = tail.Direction;
}

void TSnakeList::TimerTick(tk::Timer* sender) {
    Q_UNUSED(sender);
    tk::UpdateScope repaint(*canvas_);
    Step();
    const bool eaten = Cells.front().X == Cells.back().X && Cells.front().Y == Cells.back().Y;
    if (eaten) {
        Grow();
        // Column before row here; Reset draws them the other way round.
        const std::int32_t foodX = tk::Random::Next(boardRight_ - boardLeft_) + boardLeft_;
        const std::int32_t foodY = tk::Random::Next(boardBottom_ - boardTop_) + boardTop_;
        Cells.emplace_back(foodX, foodY, 5, 0);
        if (Interval() > 100u)
            SetInterval(Interval() - 20u);
    }
    if (crashCount_ == 5) {
        DrawFailed();
        SetRunning(false);
        if (onFailed_)
            onFailed_();
    }
    DrawStatus();
    if (eaten && onFood_)
        onFood_();
    if (crashCount_ == 0)
        ReportAhead();
}

bool TSnakeList::BodyAt(std::int32_t x, std::int32_t y) const {
    // The tail's cell is free by the next move; the cells before it are not.
    for (int i = 1; i <= Count() - 3; ++i)
        if (Cells[i].X == x && Cells[i].Y == y)
            return true;
    return false;
}

TSnakeList::Ahead TSnakeList::WhatIsAhead() const {
    const TSnake& head = Cells[0];
    const std::int32_t x = head.X + StepX[head.Direction % 4];
    const std::int32_t y = head.Y + StepY[head.Direction % 4];
    if (x < boardLeft_ || x >= boardRight_ || y < boardTop_ || y >= boardBottom_)
        return Ahead::Wall;
    return BodyAt(x, y) ? Ahead::Body : Ahead::Free;
}

int TSnakeList::FreeAhead() const {
    const TSnake& head = Cells[0];
    const std::int32_t dx = StepX[head.Direction % 4];
    const std::int32_t dy = StepY[head.Direction % 4];
    int free = 0;
    for (std::int32_t x = head.X + dx, y = head.Y + dy;
         x >= boardLeft_ && x < boardRight_ && y >= boardTop_ && y < boardBottom_ && !BodyAt(x, y); x += dx, y += dy)
        ++free;
    return free;
}

QString TSnakeList::FoodText() const {
    const TSnake& head = Cells.front();
    const TSnake& food = Cells.back();
    const std::int32_t dx = food.X - head.X;
    const std::int32_t dy = food.Y - head.Y;
    QStringList parts;
    if (dx != 0)
        parts
            << QStringLiteral("%1 %2").arg(std::abs(dx)).arg(dx < 0 ? QStringLiteral("left") : QStringLiteral("right"));
    if (dy != 0)
        parts << QStringLiteral("%1 %2").arg(std::abs(dy)).arg(dy < 0 ? QStringLiteral("up") : QStringLiteral("down"));
    if (parts.isEmpty())
        return QStringLiteral("food here");
    return QStringLiteral("food ") + parts.join(QStringLiteral(", "));
}

QString TSnakeList::WhereText() const {
    static const char* const headings[] = {"left", "up", "right", "down"};
    const TSnake& head = Cells.front();
    return QStringLiteral("column %1, row %2, heading %3; %4; %5 free ahead")
        .arg(head.X - boardLeft_ + 1)
        .arg(head.Y - boardTop_ + 1)
        .arg(QLatin1String(headings[head.Direction % 4]))
        .arg(FoodText())
        .arg(FreeAhead());
}

void TSnakeList::ReportAhead() {
    const Ahead ahead = WhatIsAhead();
    const bool news = ahead != lastAhead_ && ahead != Ahead::Free;
    lastAhead_ = ahead;
    if (news && onDanger_)
        onDanger_(ahead);
}

void TSnakeList::EraseCells() {
    const int t = tileSize_;
    for (const TSnake& cell : Cells) canvas_->FillRect({cell.X * t, cell.Y * t, cell.X * t + t, cell.Y * t + t});
}

void TSnakeList::DrawCells() {
    const int t = tileSize_;
    const tk::Canvas& sheet = sheet_.Bitmap();
    // Food first and head last, so that the head shows on a shared cell.
    for (int i = Count() - 1; i >= 0; --i) {
        const TSnake& cell = Cells[i];
        canvas_->SetTransparentText(true);
        const int sx = cell.Direction * t;
        const int sy = cell.SpriteRow * t;
        canvas_->DrawKeyed(cell.X * t, cell.Y * t, sheet, {sx, sy, sx + t, sy + t}, tk::clKey);
    }
}

void TSnakeList::DrawGrid() {
    const int t = tileSize_;
    // The lines lie on every cell's top and left edge, and the last two along
    // the board's right and bottom edge, end points excluded. Each is drawn
    // as a fill one pixel wide: the same pixels as a line of the pen, at a
    // fraction of a line's cost per pixel.
    const int top = boardTop_ * t;
    const int bottom = boardBottom_ * t;
    const int left = boardLeft_ * t;
    const int right = boardRight_ * t;
    for (std::int32_t a = boardLeft_; a <= boardRight_; ++a)
        canvas_->FillRect({a * t, top, a * t + 1, bottom}, GridColor);
    for (std::int32_t c = boardTop_; c <= boardBottom_; ++c)
        canvas_->FillRect({left, c * t, right, c * t + 1}, GridColor);
    // The pen is left black, as drawing the lines with it would leave it, for the frame.
    canvas_->SetPenColor(tk::clBlack);
}

void TSnakeList::SetShowGrid(bool value) {
    if (showGrid_ && value)
        return;
    tk::UpdateScope repaint(*canvas_);
    showGrid_ = value;
    if (value) {
        DrawGrid();
    } else {
        // The fill of the playing area covers exactly its cells, not the last two lines.
        const int t = tileSize_;
        canvas_->FillRect({boardLeft_ * t, boardTop_ * t, boardRight_ * t, boardBottom_ * t});
    }
    DrawCells();
}

void TSnakeList::DrawFrame() {
    canvas_->Rectangle({boardLeft_ * tileSize_ - 1, boardTop_ * tileSize_ - 1, boardRight_ * tileSize_ + 2,
                        boardBottom_ * tileSize_ + 2});
}

void TSnakeList::DrawFailed() {
    canvas_->SetFontSize(30);
    const QString text = QStringLiteral("failed!");
    const int w = canvas_->TextWidth(text);
    const int h = canvas_->TextHeight(QStringLiteral("W"));
    // Across by the text's height and down by half its width: that is where the game has always put it.
    canvas_->TextOut((boardRight_ * tileSize_) / 2 - h, (boardBottom_ * tileSize_) / 2 - w / 2, text);
}

void TSnakeList::DrawStatus() {
    canvas_->SetFontSize(10);
    const int h = canvas_->TextHeight(QStringLiteral("W"));
    const int score = (Count() - 3) * 5;
    const int length = Count() - 2;
    const QString text = QString::asprintf(
        "Score:%d  length:%d Prompt: Arrow keys:Control direction  Enter:Pause/Continue", score, length);
    // With 10-pixel tiles the line runs on past the board's right edge; the
    // strip is cleared as far as the image goes, or each new score would be
    // printed over the old line's tail.
    canvas_->FillRect({0, 0, std::max(boardRight_ * tileSize_, canvas_->Width()), h});
    canvas_->TextOut(boardLeft_ * tileSize_ - 1, 0, text);
    if (text != statusText_) {
        statusText_ = text;
        if (onStatusChange_)
            onStatusChange_();
    }
}
