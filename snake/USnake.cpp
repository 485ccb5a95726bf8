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

// Opens a game step's drawing; the outermost one paints what the step changed
// and asks the canvas's widget for one repaint.
class TSnakeList::DrawingScope {
public:
    explicit DrawingScope(TSnakeList& list) : list_(list) {
        if (list_.FScopeDepth++ == 0 && list_.FCanvas) {
            canvas_ = list_.FCanvas;
            canvas_->BeginUpdate();
            list_.CheckScreen();
        }
    }
    ~DrawingScope() {
        if (--list_.FScopeDepth > 0)
            return;
        list_.Flush();
        if (canvas_)
            canvas_->EndUpdate();
    }
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;

private:
    TSnakeList& list_;
    tk::Canvas* canvas_ = nullptr;
};

TSnakeList::TSnakeList(const tk::Canvas& sheet, std::int32_t boardLeft, std::int32_t boardTop, std::int32_t boardRight,
                       std::int32_t boardBottom) {
    FSheet.SetOnChange([this] { SheetChanged(); });
    FSheet.Assign(sheet);
    FBoardLeft = boardLeft;
    FBoardTop = boardTop;
    FBoardRight = boardRight;
    FBoardBottom = boardBottom;
    ForgetScreen(LookUnknown);
    FCrashCount = 0;
    // The window starts the game when it has drawn the board.
    FTimer.SetEnabled(false);
    FTimer.SetOnTimer([this] { TimerTick(&FTimer); });
    FShowGrid = true;
    Reset();
}

TSnakeList::~TSnakeList() {
    FTimer.SetEnabled(false);
    Cells.clear();
    FCanvas = nullptr;
}

void TSnakeList::SetRunning(bool value) {
    if (value != FTimer.Enabled())
        FTimer.SetEnabled(value);
}

void TSnakeList::SetInterval(std::uint32_t value) {
    if (value != FTimer.Interval())
        FTimer.SetInterval(value);
}

void TSnakeList::SheetChanged() {
    FTileSize = FSheet.Bitmap().Width() / 4;
    // Cells drawn from the old sheet no longer match the new one.
    FComposedValid = false;
    ForgetScreen(LookUnknown);
}

void TSnakeList::SetCanvas(tk::Canvas* canvas) {
    FCanvas = canvas;
    ForgetScreen(LookUnknown);
    FShownCanvas = canvas;
}

void TSnakeList::Reset() {
    DrawingScope scope(*this);
    EraseCells();
    Cells.clear();
    // The head is built from the right bound in both coordinates, as the game always has.
    Cells.emplace_back(FBoardRight / 2, FBoardRight / 2, 0, 1);
    Cells.emplace_back(FBoardRight / 2, FBoardRight / 2, 3, 1);
    tk::Random::Randomize();
    // Row before column here; a new food in the tick draws them the other way round.
    const std::int32_t foodY = tk::Random::Next(FBoardBottom - FBoardTop) + FBoardTop;
    const std::int32_t foodX = tk::Random::Next(FBoardRight - FBoardLeft) + FBoardLeft;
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
        (head.Direction == 0 && head.X - 1 < FBoardLeft) || (head.Direction == 1 && head.Y - 1 < FBoardTop) ||
        (head.Direction == 2 && head.X + 2 > FBoardRight) || (head.Direction == 3 && head.Y + 2 > FBoardBottom);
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
        ++FCrashCount;
    if (FCrashCount >= 1 && FCrashCount <= 4) {
        SetInterval(500);
        for (int i = 1; i <= Count() - 2; ++i) {
            Cells[i].SpriteRow = 4;
            Cells[i].Direction = static_cast<std::uint8_t>(FCrashCount - 1);
        }
    }
}

void TSnakeList::Step() {
    DrawingScope scope(*this);
    CheckCrash();
    if (FCrashCount < 4)
        EraseCells();
    if (FCrashCount == 0)
        MoveSnake();
    if (FShowGrid)
        DrawGrid();
    if (FCrashCount < 4)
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
        const std::int32_t foodX = tk::Random::Next(FBoardRight - FBoardLeft) + FBoardLeft;
        const std::int32_t foodY = tk::Random::Next(FBoardBottom - FBoardTop) + FBoardTop;
        Cells.emplace_back(foodX, foodY, 5, 0);
        if (Interval() > 100u)
            SetInterval(Interval() - 20u);
    }
    if (FCrashCount == 5) {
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
    if (x < FBoardLeft || x >= FBoardRight || y < FBoardTop || y >= FBoardBottom)
        return -1;
    return (y - FBoardTop) * (FBoardRight - FBoardLeft) + (x - FBoardLeft);
}

void TSnakeList::ForgetScreen(Look look) {
    const std::size_t cells = static_cast<std::size_t>(std::max(0, FBoardRight - FBoardLeft)) *
                              static_cast<std::size_t>(std::max(0, FBoardBottom - FBoardTop));
    FShown.assign(cells, look);
    FPending.assign(cells, look);
    FOuterShown = false;
    FOuterPending = false;
    FStatusShown.reset();
}

void TSnakeList::CheckScreen() {
    const tk::Color brush = FCanvas->BrushColor();
    if (FCanvas != FShownCanvas || brush != FShownBrush) {
        ForgetScreen(LookUnknown);
        FShownCanvas = FCanvas;
        FShownBrush = brush;
    }
    if (!FComposedValid || FComposedBrush != brush)
        ComposeSprites();
}

void TSnakeList::ComposeSprites() {
    const tk::Canvas& sheet = FSheet.Bitmap();
    const int t = FTileSize;
    const tk::Color brush = FCanvas->BrushColor();
    for (int base = 0; base < 2; ++base) {
        tk::Canvas& composed = FComposed[base];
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
        FSpriteX[sprite] = (sprite / SheetRows) % SheetColumns * t;
        FSpriteY[sprite] = sprite % SheetRows * t;
    }
    FComposedBrush = brush;
    FComposedValid = true;
}

void TSnakeList::PaintEdges(std::int32_t x, std::int32_t y) {
    const int t = FTileSize;
    FCanvas->FillRect({x * t, y * t, x * t + t, y * t + 1}, GridColor);
    FCanvas->FillRect({x * t, y * t, x * t + 1, y * t + t}, GridColor);
}

void TSnakeList::PaintCell(int index, std::int32_t x, std::int32_t y) {
    const Look want = FPending[index];
    const Look was = FShown[index];
    FShown[index] = want;
    const int t = FTileSize;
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
            FCanvas->CopyRect(target, FComposed[1], {SheetColumns * t, 0, SheetColumns * t + t, t});
        else
            FCanvas->FillRect(target);
        return;
    }
    const int sprite = content - LookSprite;
    const int base = sprite >= SheetColumns * SheetRows ? 1 : 0;
    const int sx = FSpriteX[sprite];
    const int sy = FSpriteY[sprite];
    FCanvas->CopyRect(target, FComposed[base], {sx, sy, sx + t, sy + t});
    if (edges)
        PaintEdges(x, y);
}

void TSnakeList::Flush() {
    if (!FCanvas)
        return;
    int index = 0;
    for (std::int32_t y = FBoardTop; y < FBoardBottom; ++y)
        for (std::int32_t x = FBoardLeft; x < FBoardRight; ++x, ++index)
            if (FPending[index] != FShown[index])
                PaintCell(index, x, y);
    if (FOuterPending && !FOuterShown) {
        const int t = FTileSize;
        FCanvas->FillRect({FBoardRight * t, FBoardTop * t, FBoardRight * t + 1, FBoardBottom * t}, GridColor);
        FCanvas->FillRect({FBoardLeft * t, FBoardBottom * t, FBoardRight * t, FBoardBottom * t + 1}, GridColor);
        FOuterShown = true;
    }
    FOuterPending = false;
}

void TSnakeList::DrawOffBoard(const TSnake& cell, bool erase) {
    // Outside the board nothing is recorded: paint what waits first, then this
    // at once, over whatever lies there (the frame, the outer grid lines).
    Flush();
    const int t = FTileSize;
    if (erase) {
        FCanvas->FillRect({cell.X * t, cell.Y * t, cell.X * t + t, cell.Y * t + t});
    } else {
        const int sx = cell.Direction * t;
        const int sy = cell.SpriteRow * t;
        FCanvas->DrawKeyed(cell.X * t, cell.Y * t, FSheet.Bitmap(), {sx, sy, sx + t, sy + t}, tk::clKey);
    }
    FOuterShown = false;
    FStatusShown.reset();
}

void TSnakeList::EraseCells() {
    if (!FCanvas)
        return;
    DrawingScope scope(*this);
    for (const TSnake& cell : Cells) {
        const int index = CellIndex(cell.X, cell.Y);
        if (index >= 0)
            FPending[index] = LookBlank;
        else
            DrawOffBoard(cell, true);
    }
}

void TSnakeList::DrawCells() {
    if (!FCanvas)
        return;
    DrawingScope scope(*this);
    // Food first and head last, so that the head shows on a shared cell.
    for (int i = Count() - 1; i >= 0; --i) {
        const TSnake& cell = Cells[i];
        FCanvas->SetTransparentText(true);
        const int index = CellIndex(cell.X, cell.Y);
        if (index < 0) {
            DrawOffBoard(cell, false);
            continue;
        }
        Look& look = FPending[index];
        const bool known = cell.Direction < SheetColumns && cell.SpriteRow >= 0 && cell.SpriteRow < SheetRows;
        if (known && (look == LookBlank || look == (LookBlank | LookEdges))) {
            const int base = look == LookBlank ? 0 : 1;
            look = static_cast<Look>(LookSprite + (base * SheetColumns + cell.Direction) * SheetRows + cell.SpriteRow);
            continue;
        }
        // A sprite over another sprite (the head on the food) goes on at once,
        // over what the cell shows by then.
        PaintCell(index, cell.X, cell.Y);
        const int t = FTileSize;
        const int sx = cell.Direction * t;
        const int sy = cell.SpriteRow * t;
        FCanvas->DrawKeyed(cell.X * t, cell.Y * t, FSheet.Bitmap(), {sx, sy, sx + t, sy + t}, tk::clKey);
        FShown[index] = LookUnknown;
        FPending[index] = LookUnknown;
    }
}

void TSnakeList::DrawGrid() {
    if (!FCanvas)
        return;
    DrawingScope scope(*this);
    // The lines lie on every cell's top and left edge, and the last two along
    // the board's right and bottom edge, end points excluded.
    for (Look& look : FPending) look |= LookEdges;
    FOuterPending = true;
    FCanvas->SetPenColor(tk::clBlack);
}

void TSnakeList::SetShowGrid(bool value) {
    if (FShowGrid && value)
        return;
    DrawingScope scope(*this);
    FShowGrid = value;
    if (FCanvas) {
        if (value) {
            DrawGrid();
        } else {
            // The fill of the playing area covers exactly its cells, not the last two lines.
            std::fill(FPending.begin(), FPending.end(), LookBlank);
        }
    }
    DrawCells();
}

void TSnakeList::DrawFrame() {
    if (!FCanvas)
        return;
    FCanvas->Rectangle({FBoardLeft * FTileSize - 1, FBoardTop * FTileSize - 1, FBoardRight * FTileSize + 2,
                        FBoardBottom * FTileSize + 2});
    // The frame's fill has cleared every cell and the outer grid lines.
    ForgetScreen(LookBlank);
    FShownCanvas = FCanvas;
    FShownBrush = FCanvas->BrushColor();
}

void TSnakeList::DrawFailed() {
    if (!FCanvas)
        return;
    Flush();
    FCanvas->SetFontSize(30);
    const QString text = QStringLiteral("failed!");
    const int w = FCanvas->TextWidth(text);
    const int h = FCanvas->TextHeight(QStringLiteral("W"));
    // Across by the text's height and down by half its width: that is where the game has always put it.
    FCanvas->TextOut((FBoardRight * FTileSize) / 2 - h, (FBoardBottom * FTileSize) / 2 - w / 2, text);
    // The text lies over cells and grid lines alike.
    ForgetScreen(LookUnknown);
}

void TSnakeList::DrawStatus() {
    if (!FCanvas)
        return;
    FCanvas->SetFontSize(10);
    const int h = FCanvas->TextHeight(QStringLiteral("W"));
    const int score = (Count() - 3) * 5;
    const int length = Count() - 2;
    StatusLook look{QString::asprintf("Score:%d  length:%d Prompt: Arrow keys:Control direction  Enter:Pause/Continue",
                                      score, length),
                    FCanvas->FontName(),
                    FCanvas->FontSize(),
                    FCanvas->FontColor(),
                    FCanvas->BrushColor(),
                    FCanvas->TransparentText(),
                    FCanvas->Width()};
    if (look.text != FStatusText) {
        FStatusText = look.text;
        if (FOnStatusChange)
            FOnStatusChange();
    }
    // The strip is the same picture whenever these are the same: nothing else
    // draws on it while it lies above the frame.
    if (FStatusShown && *FStatusShown == look)
        return;
    Flush();
    // With 10-pixel tiles the line runs on past the board's right edge; the
    // strip is cleared as far as the image goes, or each new score would be
    // printed over the old line's tail.
    FCanvas->FillRect({0, 0, std::max(FBoardRight * FTileSize, FCanvas->Width()), h});
    FCanvas->TextOut(FBoardLeft * FTileSize - 1, 0, look.text);
    if (h <= FBoardTop * FTileSize - 1)
        FStatusShown = look;
    else
        FStatusShown.reset();
}
