#include "USnake.h"

#include "Keys.h"
#include "Random.h"

namespace {

// The light grey of the grid lines.
constexpr tk::Color GridColor = 0xF0F0F0;

}  // namespace

TSnakeList::TSnakeList(const tk::Canvas& sheet, std::int32_t boardLeft, std::int32_t boardTop, std::int32_t boardRight,
                       std::int32_t boardBottom) {
    FSheet.SetOnChange([this] { SheetChanged(); });
    FSheet.Assign(sheet);
    FBoardLeft = boardLeft;
    FBoardTop = boardTop;
    FBoardRight = boardRight;
    FBoardBottom = boardBottom;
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
}

void TSnakeList::Reset() {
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

void TSnakeList::EraseCells() {
    if (!FCanvas)
        return;
    for (const TSnake& cell : Cells)
        FCanvas->FillRect(
            {cell.X * FTileSize, cell.Y * FTileSize, cell.X * FTileSize + FTileSize, cell.Y * FTileSize + FTileSize});
}

void TSnakeList::DrawCells() {
    if (!FCanvas)
        return;
    const tk::Canvas& sheet = FSheet.Bitmap();
    // Food first and head last, so that the head shows on a shared cell.
    for (int i = Count() - 1; i >= 0; --i) {
        const TSnake& cell = Cells[i];
        FCanvas->SetTransparentText(true);
        const int sx = cell.Direction * FTileSize;
        const int sy = cell.SpriteRow * FTileSize;
        FCanvas->DrawKeyed(cell.X * FTileSize, cell.Y * FTileSize, sheet, {sx, sy, sx + FTileSize, sy + FTileSize},
                           tk::clKey);
    }
}

void TSnakeList::DrawGrid() {
    if (!FCanvas)
        return;
    // One-pixel rectangles in the pen's colour paint exactly the pixels of the
    // lines (their end points excluded) at a fraction of the cost per pixel.
    FCanvas->SetPenColor(GridColor);
    const tk::Color brush = FCanvas->BrushColor();
    FCanvas->SetBrushColor(GridColor);
    const std::int32_t left = FBoardLeft * FTileSize;
    const std::int32_t top = FBoardTop * FTileSize;
    const std::int32_t right = FBoardRight * FTileSize;
    const std::int32_t bottom = FBoardBottom * FTileSize;
    for (std::int32_t a = FBoardLeft; a <= FBoardRight; ++a)
        FCanvas->FillRect({a * FTileSize, top, a * FTileSize + 1, bottom});
    for (std::int32_t c = FBoardTop; c <= FBoardBottom; ++c)
        FCanvas->FillRect({left, c * FTileSize, right, c * FTileSize + 1});
    FCanvas->SetBrushColor(brush);
    FCanvas->SetPenColor(tk::clBlack);
}

void TSnakeList::SetShowGrid(bool value) {
    if (FShowGrid && value)
        return;
    FShowGrid = value;
    if (FCanvas) {
        if (value)
            DrawGrid();
        else
            FCanvas->FillRect(
                {FBoardLeft * FTileSize, FBoardTop * FTileSize, FBoardRight * FTileSize, FBoardBottom * FTileSize});
    }
    DrawCells();
}

void TSnakeList::DrawFrame() {
    if (!FCanvas)
        return;
    FCanvas->Rectangle({FBoardLeft * FTileSize - 1, FBoardTop * FTileSize - 1, FBoardRight * FTileSize + 2,
                        FBoardBottom * FTileSize + 2});
}

void TSnakeList::DrawFailed() {
    if (!FCanvas)
        return;
    FCanvas->SetFontSize(30);
    const QString text = QStringLiteral("failed!");
    const int w = FCanvas->TextWidth(text);
    const int h = FCanvas->TextHeight(QStringLiteral("W"));
    // Across by the text's height and down by half its width: that is where the game has always put it.
    FCanvas->TextOut((FBoardRight * FTileSize) / 2 - h, (FBoardBottom * FTileSize) / 2 - w / 2, text);
}

void TSnakeList::DrawStatus() {
    if (!FCanvas)
        return;
    FCanvas->SetFontSize(10);
    const int h = FCanvas->TextHeight(QStringLiteral("W"));
    FCanvas->FillRect({0, 0, FBoardRight * FTileSize, h});
    const int score = (Count() - 3) * 5;
    const int length = Count() - 2;
    FCanvas->TextOut(FBoardLeft * FTileSize - 1, 0,
                     QString::asprintf("Score:%d  length:%d Prompt: Arrow keys:Control direction  Enter:Pause/Continue",
                                       score, length));
}
