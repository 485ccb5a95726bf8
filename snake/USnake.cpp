#include "USnake.h"

#include "Keys.h"
#include "Random.h"

#include <algorithm>

namespace {

// The light grey of the grid lines.
constexpr tk::Color GridColor = 0xF0F0F0;
// Sprite sheets have four directions across and six sprite rows down.
constexpr int SheetColumns = 4;
constexpr int SheetRows = 6;

}  // namespace

TSnakeList::TSnakeList(const tk::Canvas& sheet, std::int32_t boardLeft, std::int32_t boardTop, std::int32_t boardRight,
                       std::int32_t boardBottom) {
    sheet_.SetOnChange([this] { SheetChanged(); });
    sheet_.Assign(sheet);
    boardLeft_ = boardLeft;
    boardTop_ = boardTop;
    boardRight_ = boardRight;
    boardBottom_ = boardBottom;
    ForgetScreen(LookUnknown);
    crashCount_ = 0;
    // The window starts the game when it has drawn the board.
    timer_.SetEnabled(false);
    timer_.SetOnTimer([this] { TimerTick(&timer_); });
    showGrid_ = true;
    Reset();
}

TSnakeList::~TSnakeList() {
    timer_.SetEnabled(false);
    Cells.clear();
    canvas_ = nullptr;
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
    // Cells drawn from the old sheet no longer match the new one.
    composedValid_ = false;
    ForgetScreen(LookUnknown);
}

void TSnakeList::SetCanvas(tk::Canvas* canvas) {
    canvas_ = canvas;
    ForgetScreen(LookUnknown);
    shownCanvas_ = canvas;
}

void TSnakeList::Reset() {
    DrawingScope scope(*this);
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
    DrawingScope scope(*this);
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
    DrawingScope scope(*this);
    Step();
    if (Cells.front().X == Cells.back().X && Cells.front().Y == Cells.back().Y) {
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
    }
    DrawStatus();
}

// Drawing on the borrowed canvas; without one there is nothing to draw.
//
// The drawing steps below keep the order of the game's drawing, but on a cell
// they only work out what it is to show (erased, grid lines over it, a sprite
// keyed over it); the canvas is painted once per step, and only where that
// differs from what the cell shows. Everything a cell can show in a game is
// an opaque copy of a tile made once per sheet: a sprite over the background,
// with or without grid lines under it.

int TSnakeList::CellIndex(std::int32_t x, std::int32_t y) const {
    if (x < boardLeft_ || x >= boardRight_ || y < boardTop_ || y >= boardBottom_)
        return -1;
    return (y - boardTop_) * (boardRight_ - boardLeft_) + (x - boardLeft_);
}

void TSnakeList::ForgetScreen(Look look) {
    const std::size_t cells = static_cast<std::size_t>(std::max(0, boardRight_ - boardLeft_)) *
                              static_cast<std::size_t>(std::max(0, boardBottom_ - boardTop_));
    shown_.assign(cells, look);
    pending_.assign(cells, look);
    outerShown_ = false;
    outerPending_ = false;
    statusShown_.reset();
}

void TSnakeList::CheckScreen() {
    const tk::Color brush = canvas_->BrushColor();
    if (canvas_ != shownCanvas_ || brush != shownBrush_) {
        ForgetScreen(LookUnknown);
        shownCanvas_ = canvas_;
        shownBrush_ = brush;
    }
    if (!composedValid_ || composedBrush_ != brush)
        ComposeSprites();
}

void TSnakeList::ComposeSprites() {
    const tk::Canvas& sheet = sheet_.Bitmap();
    const int t = tileSize_;
    const tk::Color brush = canvas_->BrushColor();
    for (int base = 0; base < 2; ++base) {
        tk::Canvas& composed = composed_[base];
        composed.SetSize((SheetColumns + 1) * t, SheetRows * t);
        composed.FillRect({0, 0, composed.Width(), composed.Height()}, brush);
        for (int row = 0; row < SheetRows; ++row) {
            for (int column = 0; column <= SheetColumns; ++column) {
                const int x = column * t;
                const int y = row * t;
                if (base == 1) {
                    composed.FillRect({x, y, x + t, y + 1}, GridColor);
                    composed.FillRect({x, y, x + 1, y + t}, GridColor);
                }
                if (column < SheetColumns)
                    composed.DrawKeyed(x, y, sheet, {x, y, x + t, y + t}, tk::clKey);
            }
        }
    }
    for (int sprite = 0; sprite < 2 * SheetColumns * SheetRows; ++sprite) {
        spriteX_[sprite] = (sprite / SheetRows) % SheetColumns * t;
        spriteY_[sprite] = sprite % SheetRows * t;
    }
    composedBrush_ = brush;
    composedValid_ = true;
}

void TSnakeList::PaintEdges(std::int32_t x, std::int32_t y) {
    const int t = tileSize_;
    canvas_->FillRect({x * t, y * t, x * t + t, y * t + 1}, GridColor);
    canvas_->FillRect({x * t, y * t, x * t + 1, y * t + t}, GridColor);
}

std::pair<int, tk::Canvas::BlockCopy> TSnakeList::SpriteCopy(Look content, std::int32_t x, std::int32_t y) const {
    const int sprite = content - LookSprite;
    const int t = tileSize_;
    return {sprite >= SheetColumns * SheetRows ? 1 : 0, {x * t, y * t, spriteX_[sprite], spriteY_[sprite]}};
}

void TSnakeList::PaintCell(int index, std::int32_t x, std::int32_t y) {
    const Look want = pending_[index];
    const Look was = shown_[index];
    shown_[index] = want;
    const int t = tileSize_;
    const tk::Rect target{x * t, y * t, x * t + t, y * t + t};
    const Look content = want & ~LookEdges;
    const bool edges = (want & LookEdges) != 0;
    if (content == LookUnknown) {
        // Only grid lines can have been drawn over a cell whose picture is not known.
        if (edges && !(was & LookEdges))
            PaintEdges(x, y);
        return;
    }
    if (content == LookBlank) {
        if (edges)
            canvas_->CopyRect(target, composed_[1], {SheetColumns * t, 0, SheetColumns * t + t, t});
        else
            canvas_->FillRect(target);
        return;
    }
    const auto [base, copy] = SpriteCopy(content, x, y);
    canvas_->CopyRect(target, composed_[base], {copy.srcX, copy.srcY, copy.srcX + t, copy.srcY + t});
    if (edges)
        PaintEdges(x, y);
}

void TSnakeList::Flush() {
    if (!canvas_)
        return;
    // Cells that become a sprite tile are copied from the composed sheets in
    // one call per sheet, then get their grid lines; the rest are painted one
    // by one. Cells do not overlap, so their order does not matter.
    const int t = tileSize_;
    for (auto& copies : spriteCopies_) copies.clear();
    edgedSprites_.clear();
    int index = 0;
    for (std::int32_t y = boardTop_; y < boardBottom_; ++y)
        for (std::int32_t x = boardLeft_; x < boardRight_; ++x, ++index) {
            const Look want = pending_[index];
            if (want == shown_[index])
                continue;
            const Look content = want & ~LookEdges;
            if (content < LookSprite) {
                PaintCell(index, x, y);
                continue;
            }
            shown_[index] = want;
            const auto [base, copy] = SpriteCopy(content, x, y);
            spriteCopies_[base].push_back(copy);
            if (want & LookEdges)
                edgedSprites_.push_back({x, y});
        }
    for (int base = 0; base < 2; ++base) canvas_->CopyBlocks(composed_[base], t, t, spriteCopies_[base]);
    for (const auto& [x, y] : edgedSprites_) PaintEdges(x, y);
    if (outerPending_ && !outerShown_) {
        canvas_->FillRect({boardRight_ * t, boardTop_ * t, boardRight_ * t + 1, boardBottom_ * t}, GridColor);
        canvas_->FillRect({boardLeft_ * t, boardBottom_ * t, boardRight_ * t, boardBottom_ * t + 1}, GridColor);
        outerShown_ = true;
    }
    outerPending_ = false;
}

void TSnakeList::DrawOffBoard(const TSnake& cell, bool erase) {
    // Outside the board nothing is recorded: paint what waits first, then this
    // at once, over whatever lies there (the frame, the outer grid lines).
    Flush();
    const int t = tileSize_;
    if (erase) {
        canvas_->FillRect({cell.X * t, cell.Y * t, cell.X * t + t, cell.Y * t + t});
    } else {
        const int sx = cell.Direction * t;
        const int sy = cell.SpriteRow * t;
        canvas_->DrawKeyed(cell.X * t, cell.Y * t, sheet_.Bitmap(), {sx, sy, sx + t, sy + t}, tk::clKey);
    }
    outerShown_ = false;
    statusShown_.reset();
}

void TSnakeList::EraseCells() {
    if (!canvas_)
        return;
    DrawingScope scope(*this);
    for (const TSnake& cell : Cells) {
        const int index = CellIndex(cell.X, cell.Y);
        if (index >= 0)
            pending_[index] = LookBlank;
        else
            DrawOffBoard(cell, true);
    }
}

void TSnakeList::DrawCells() {
    if (!canvas_)
        return;
    DrawingScope scope(*this);
    // Food first and head last, so that the head shows on a shared cell.
    for (int i = Count() - 1; i >= 0; --i) {
        const TSnake& cell = Cells[i];
        canvas_->SetTransparentText(true);
        const int index = CellIndex(cell.X, cell.Y);
        if (index < 0) {
            DrawOffBoard(cell, false);
            continue;
        }
        Look& look = pending_[index];
        const bool known = cell.Direction < SheetColumns && cell.SpriteRow >= 0 && cell.SpriteRow < SheetRows;
        if (known && (look == LookBlank || look == (LookBlank | LookEdges))) {
            const int base = look == LookBlank ? 0 : 1;
            look = static_cast<Look>(LookSprite + (base * SheetColumns + cell.Direction) * SheetRows + cell.SpriteRow);
            continue;
        }
        // A sprite over another sprite (the head on the food) goes on at once,
        // over what the cell shows by then.
        PaintCell(index, cell.X, cell.Y);
        const int t = tileSize_;
        const int sx = cell.Direction * t;
        const int sy = cell.SpriteRow * t;
        canvas_->DrawKeyed(cell.X * t, cell.Y * t, sheet_.Bitmap(), {sx, sy, sx + t, sy + t}, tk::clKey);
        shown_[index] = LookUnknown;
        pending_[index] = LookUnknown;
    }
}

void TSnakeList::DrawGrid() {
    if (!canvas_)
        return;
    DrawingScope scope(*this);
    // The lines lie on every cell's top and left edge, and the last two along
    // the board's right and bottom edge, end points excluded.
    for (Look& look : pending_) look |= LookEdges;
    outerPending_ = true;
    canvas_->SetPenColor(tk::clBlack);
}

void TSnakeList::SetShowGrid(bool value) {
    if (showGrid_ && value)
        return;
    DrawingScope scope(*this);
    showGrid_ = value;
    if (canvas_) {
        if (value) {
            DrawGrid();
        } else {
            // The fill of the playing area covers exactly its cells, not the last two lines.
            std::fill(pending_.begin(), pending_.end(), LookBlank);
        }
    }
    DrawCells();
}

void TSnakeList::DrawFrame() {
    if (!canvas_)
        return;
    canvas_->Rectangle({boardLeft_ * tileSize_ - 1, boardTop_ * tileSize_ - 1, boardRight_ * tileSize_ + 2,
                        boardBottom_ * tileSize_ + 2});
    // The frame's fill has cleared every cell and the outer grid lines.
    ForgetScreen(LookBlank);
    shownCanvas_ = canvas_;
    shownBrush_ = canvas_->BrushColor();
}

void TSnakeList::DrawFailed() {
    if (!canvas_)
        return;
    Flush();
    canvas_->SetFontSize(30);
    const QString text = QStringLiteral("failed!");
    const int w = canvas_->TextWidth(text);
    const int h = canvas_->TextHeight(QStringLiteral("W"));
    // Across by the text's height and down by half its width: that is where the game has always put it.
    canvas_->TextOut((boardRight_ * tileSize_) / 2 - h, (boardBottom_ * tileSize_) / 2 - w / 2, text);
    // The text lies over cells and grid lines alike.
    ForgetScreen(LookUnknown);
}

void TSnakeList::DrawStatus() {
    if (!canvas_)
        return;
    canvas_->SetFontSize(10);
    const int h = canvas_->TextHeight(QStringLiteral("W"));
    const int score = (Count() - 3) * 5;
    const int length = Count() - 2;
    StatusLook look{QString::asprintf("Score:%d  length:%d Prompt: Arrow keys:Control direction  Enter:Pause/Continue",
                                      score, length),
                    canvas_->FontName(),
                    canvas_->FontSize(),
                    canvas_->FontColor(),
                    canvas_->BrushColor(),
                    canvas_->TransparentText(),
                    canvas_->Width()};
    if (look.text != statusText_) {
        statusText_ = look.text;
        if (onStatusChange_)
            onStatusChange_();
    }
    // The strip is the same picture whenever these are the same: nothing else
    // draws on it while it lies above the frame.
    if (statusShown_ && *statusShown_ == look)
        return;
    Flush();
    // With 10-pixel tiles the line runs on past the board's right edge; the
    // strip is cleared as far as the image goes, or each new score would be
    // printed over the old line's tail.
    canvas_->FillRect({0, 0, std::max(boardRight_ * tileSize_, canvas_->Width()), h});
    canvas_->TextOut(boardLeft_ * tileSize_ - 1, 0, look.text);
    if (h <= boardTop_ * tileSize_ - 1)
        statusShown_ = look;
    else
        statusShown_.reset();
}
