#include "Udiamonds.h"

#include "Keys.h"
#include "Random.h"

const std::array<TMatrix, 8> Shapes = {{
    {},
    {{{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}},
    {{{1, 1, 0}, {0, 1, 0}, {0, 1, 0}}},
    {{{0, 1, 1}, {0, 1, 0}, {0, 1, 0}}},
    {{{0, 1, 0}, {1, 1, 1}, {0, 0, 0}}},
    {{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
    {{{0, 0, 1}, {0, 1, 1}, {0, 1, 0}}},
    {{{1, 1, 0}, {1, 1, 0}, {0, 0, 0}}},
}};

// ---------------------------------------------------------------------------
// TDiamonds

TDiamonds::TDiamonds(std::int32_t imageIndex, std::int32_t x, std::int32_t y, std::int32_t kind)
    : Kind(kind), X(x), Y(y), ImageIndex(imageIndex) {
    LoadShape();
    Falling = 1;
}

void TDiamonds::LoadShape() {
    Cells = Shapes.at(Kind);
}

TMatrix TDiamonds::Rotated(const TMatrix& source) {
    TMatrix result{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) result[c][2 - r] = source[r][c];
    return result;
}

// ---------------------------------------------------------------------------
// TDispGroup: rules

TDispGroup::TDispGroup(const tk::Canvas& bitmap, std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom) {
    // Once per game; Restart keeps the stream going.
    tk::Random::Randomize();
    Picture.SetOnChange([this] { PictureChanged(); });
    Picture.Assign(bitmap);
    Timer.SetEnabled(false);
    Timer.SetInterval(500);
    Timer.SetOnTimer([this] { Tick(); });
    Left_ = left;
    Top_ = top;
    Right_ = right;
    Bottom_ = bottom;
    Board.assign(bottom + 1, std::vector<std::int32_t>(right + 1, 0));
    ResetBoard();
    NewPiece();
}

TDispGroup::~TDispGroup() {
    Timer.SetEnabled(false);
}

std::uint32_t TDispGroup::Interval() const {
    return Timer.Interval();
}

void TDispGroup::SetInterval(std::uint32_t ms) {
    // A new interval restarts the period, so an unchanged one is left alone.
    if (ms != Timer.Interval())
        Timer.SetInterval(ms);
}

bool TDispGroup::Running() const {
    return Timer.Enabled();
}

void TDispGroup::SetRunning(bool running) {
    if (running != Timer.Enabled())
        Timer.SetEnabled(running);
}

void TDispGroup::ResetBoard() {
    for (std::int32_t row = Top_ - 1; row <= Bottom_; ++row)
        for (std::int32_t col = Left_ - 1; col <= Right_; ++col) {
            const bool wall = col == Left_ - 1 || col == Right_ || row == Top_ - 1 || row == Bottom_;
            Board[row][col] = wall ? 1 : 0;
        }
}

void TDispGroup::NewPiece() {
    const std::int32_t x = (Right_ + Left_) / 2 - 1;
    // The kind is drawn before the tile.
    const std::int32_t kind = tk::Random::Next(7) + 1;
    const std::int32_t image = tk::Random::Next(ImageCount_ - 5) + 4;
    Piece = std::make_unique<TDiamonds>(image, x, Top_, kind);
    CheckPlace();
}

void TDispGroup::CheckPlace() {
    TDiamonds& p = *Piece;
    bool blocked = false;
    for (int i = 2; i >= 0 && !blocked; --i)
        for (int j = 0; j < 3 && !blocked; ++j) blocked = Blocked(p.Cells[i][j], p.Y + i, p.X + j);
    if (!blocked)
        return;
    p.Falling = 0;
    p.ImageIndex = 1;
    Timer.SetEnabled(false);
    DrawFailure();
}

void TDispGroup::MoveDown() {
    TDiamonds& p = *Piece;
    bool blocked = false;
    for (int i = 2; i >= 0 && !blocked; --i)
        for (int j = 0; j < 3 && !blocked; ++j) {
            // Box rows below the floor are empty and have nothing under them to test.
            if (p.Y + i + 1 > Bottom_)
                continue;
            blocked = Blocked(p.Cells[i][j], p.Y + i + 1, p.X + j);
        }
    if (blocked) {
        p.Falling = 0;
        p.ImageIndex = 1;
        FixPiece();
    } else if (p.Falling > 0) {
        ++p.Y;
    }
}

void TDispGroup::MoveLeft() {
    TDiamonds& p = *Piece;
    bool blocked = false;
    for (int c = 0; c < 3 && !blocked; ++c)
        for (int r = 0; r < 3 && !blocked; ++r) {
            const std::int32_t target = p.X + c - 1;
            if (target < 0)
                continue;
            blocked = Blocked(p.Cells[r][c], p.Y + r, target);
        }
    if (!blocked && p.Falling > 0)
        --p.X;
}

void TDispGroup::MoveRight() {
    TDiamonds& p = *Piece;
    bool blocked = false;
    for (int c = 2; c >= 0 && !blocked; --c)
        for (int r = 0; r < 3 && !blocked; ++r) {
            const std::int32_t target = p.X + c + 1;
            if (target > Right_)
                continue;
            blocked = Blocked(p.Cells[r][c], p.Y + r, target);
        }
    if (!blocked && p.Falling > 0)
        ++p.X;
}

void TDispGroup::Rotate() {
    TDiamonds& p = *Piece;
    // Tested on a copy: a refused turn leaves the piece as it was, and there is
    // no kicking away from walls.
    const TMatrix turned = TDiamonds::Rotated(p.Cells);
    bool blocked = false;
    for (int i = 0; i < 3 && !blocked; ++i)
        for (int j = 0; j < 3 && !blocked; ++j) blocked = Blocked(turned[i][j], p.Y + i, p.X + j);
    // The square would drift one column on turning, so it never turns.
    if (!blocked && p.Kind != 7)
        p.Cells = turned;
}

void TDispGroup::FixPiece() {
    const TDiamonds& p = *Piece;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (p.Cells[i][j] == 1)
                Board[p.Y + i][p.X + j] = 1;
    DrawBoard(1);
}

void TDispGroup::ClearFullRows() {
    std::int32_t lines = 0;
    // Top to bottom: removing a row shifts only rows already scanned.
    for (std::int32_t row = Piece->Y; row <= Piece->Y + 2; ++row) {
        if (row >= Bottom_)
            continue;
        bool full = true;
        for (std::int32_t c = Left_; c < Right_ && full; ++c) full = Board[row][c] != 0;
        if (!full)
            continue;
        DrawRow(2, row);
        ++lines;
        for (std::int32_t c = Left_; c < Right_; ++c) Board[row][c] = 2;
        // The top interior row has nothing above it in the field and keeps its cells.
        for (std::int32_t r = row; r >= Top_ + 1; --r)
            for (std::int32_t c = Left_; c < Right_; ++c) {
                ClearCell(c, r);
                Board[r][c] = Board[r - 1][c];
            }
    }
    Score += 15 * lines;
}

void TDispGroup::Tick() {
    ErasePiece();
    MoveDown();
    if (ShowGrid_)
        DrawGrid();
    DrawPiece();
    ClearFullRows();
    DrawBoard(1);
    if (Piece->Falling == 0) {
        NewPiece();
        if (Piece->Falling > 0)
            DrawPiece();
    }
}

void TDispGroup::HandleKey(std::uint16_t key) {
    if (Piece->Falling <= 0)
        return;
    switch (key) {
        case tk::VK_LEFT:
            ErasePiece();
            MoveLeft();
            DrawPiece();
            break;
        case tk::VK_RIGHT:
            ErasePiece();
            MoveRight();
            DrawPiece();
            break;
        case tk::VK_UP:
        case tk::VK_SPACE:
            ErasePiece();
            Rotate();
            DrawPiece();
            break;
        case tk::VK_DOWN:
            ErasePiece();
            MoveDown();
            DrawPiece();
            break;
        default: break;
    }
}

void TDispGroup::Restart() {
    for (std::int32_t row = Top_; row < Bottom_; ++row) ClearRow(row);
    ResetBoard();
    // Not drawn now: the next tick lowers it and draws it there.
    NewPiece();
    SetRunning(true);
}

void TDispGroup::SetShowGrid(bool value) {
    if (value && ShowGrid_)
        return;
    ShowGrid_ = value;
    if (ShowGrid_)
        DrawGrid();
    else
        ClearInterior();
    DrawPiece();
    DrawBoard(1);
}

// ---------------------------------------------------------------------------
// TDispGroup: drawing

void TDispGroup::PictureChanged() {
    TileSize_ = Picture.Bitmap().Width() / 4;
    ImageCount_ = (Picture.Bitmap().Height() / TileSize_) * 4;
}

void TDispGroup::DrawTile(std::int32_t image, std::int32_t col, std::int32_t row, bool keyed) {
    if (!Canvas)
        return;
    const std::int32_t t = TileSize_;
    const tk::Rect source{(image % 4) * t, (image / 4) * t, (image % 4) * t + t, (image / 4) * t + t};
    if (keyed)
        Canvas->DrawKeyed(col * t, row * t, Picture.Bitmap(), source);
    else
        Canvas->CopyRect({col * t, row * t, col * t + t, row * t + t}, Picture.Bitmap(), source);
}

void TDispGroup::ClearCell(std::int32_t col, std::int32_t row) {
    if (!Canvas)
        return;
    const std::int32_t t = TileSize_;
    Canvas->FillRect({col * t, row * t, col * t + t, row * t + t});
}

void TDispGroup::ErasePiece() {
    const TDiamonds& p = *Piece;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (p.Cells[i][j] == 1)
                ClearCell(p.X + j, p.Y + i);
}

void TDispGroup::DrawPiece() {
    const TDiamonds& p = *Piece;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (p.Cells[i][j] == 1)
                DrawTile(p.ImageIndex, p.X + j, p.Y + i, true);
}

void TDispGroup::DrawWalls() {
    for (std::int32_t row = Top_ - 1; row <= Bottom_; ++row)
        for (std::int32_t col = Left_ - 1; col <= Right_; ++col)
            if (col == Left_ - 1 || col == Right_ || row == Top_ - 1 || row == Bottom_)
                DrawTile(0, col, row, false);
}

void TDispGroup::DrawGrid() {
    if (!Canvas)
        return;
    const std::int32_t t = TileSize_;
    Canvas->SetPenColor(GridColor);
    for (std::int32_t c = Left_; c <= Right_; ++c) {
        Canvas->MoveTo(c * t, Top_ * t);
        Canvas->LineTo(c * t, Bottom_ * t);
    }
    for (std::int32_t r = Top_; r <= Bottom_; ++r) {
        Canvas->MoveTo(Left_ * t, r * t);
        Canvas->LineTo(Right_ * t, r * t);
    }
    Canvas->SetPenColor(tk::clBlack);
}

void TDispGroup::DrawBoard(std::int32_t image) {
    for (std::int32_t row = Top_; row < Bottom_; ++row)
        for (std::int32_t col = Left_; col < Right_; ++col)
            if (Board[row][col] == 1)
                DrawTile(image, col, row, false);
    DrawScore();
}

void TDispGroup::DrawScore() {
    if (!Canvas)
        return;
    // Left is taken as a pixel here, so the line starts at x = 1 in board row 0.
    Canvas->TextOut(Left_, 0, QString::asprintf("Score:%d", Score));
}

void TDispGroup::ClearRow(std::int32_t row) {
    for (std::int32_t col = Left_; col < Right_; ++col) ClearCell(col, row);
}

void TDispGroup::DrawRow(std::int32_t image, std::int32_t row) {
    for (std::int32_t col = Left_; col < Right_; ++col) DrawTile(image, col, row, false);
}

void TDispGroup::ClearInterior() {
    if (!Canvas)
        return;
    const std::int32_t t = TileSize_;
    Canvas->FillRect({Left_ * t, Top_ * t, Right_ * t, Bottom_ * t});
}

void TDispGroup::DrawFailure() {
    if (!Canvas)
        return;
    const int normalSize = Canvas->FontSize();
    Canvas->SetFontSize(20);
    // Measured without the "!" and placed about x = 112, as the game always has.
    const int halfWidth = Canvas->TextWidth(QStringLiteral("Fail")) / 2;
    Canvas->TextOut((Right_ / 2) * TileSize_ - halfWidth, (Bottom_ / 2) * TileSize_, QStringLiteral("Fail!"));
    Canvas->SetFontSize(normalSize);
}
