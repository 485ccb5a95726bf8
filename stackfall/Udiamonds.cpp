#include "Udiamonds.h"

#include "Keys.h"
#include "Random.h"

#include <algorithm>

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

// Opens a game step's drawing; the outermost one paints what the step changed
// and asks the surface's widget for one repaint.
class TDispGroup::DrawingScope {
public:
    explicit DrawingScope(TDispGroup& game) : game_(game) {
        if (game_.ScopeDepth_++ == 0 && game_.Canvas) {
            canvas_ = game_.Canvas;
            canvas_->BeginUpdate();
            game_.CheckScreen();
        }
    }
    ~DrawingScope() {
        if (--game_.ScopeDepth_ > 0)
            return;
        game_.Flush();
        if (canvas_)
            canvas_->EndUpdate();
    }
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;

private:
    TDispGroup& game_;
    tk::Canvas* canvas_ = nullptr;
};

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
    ForgetScreen();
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
    DrawingScope scope(*this);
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
    DrawingScope scope(*this);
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
    DrawingScope scope(*this);
    for (std::int32_t row = Top_; row < Bottom_; ++row) ClearRow(row);
    ResetBoard();
    // Not drawn now: the next tick lowers it and draws it there.
    NewPiece();
    SetRunning(true);
}

void TDispGroup::SetShowGrid(bool value) {
    if (value && ShowGrid_)
        return;
    DrawingScope scope(*this);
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
//
// Outside a game step each operation paints at once. Within one (a tick, a
// key, the grid command, Restart) the operations keep their order but only
// work out what each cell is to show; the step paints, at its end, the cells
// where that differs from what they show. Cells do not overlap, so painting
// them one by one gives the picture the operations in order would give. The
// failure text, which lies across cells, paints everything that waits first.

int TDispGroup::CellIndex(std::int32_t col, std::int32_t row) const {
    const std::int32_t left = Left_ - 1;
    const std::int32_t top = Top_ - 1;
    if (col < left || col > Right_ || row < top || row > Bottom_)
        return -1;
    return (row - top) * (Right_ - left + 1) + (col - left);
}

tk::Rect TDispGroup::CellRect(std::int32_t col, std::int32_t row) const {
    const std::int32_t t = TileSize_;
    return {col * t, row * t, col * t + t, row * t + t};
}

void TDispGroup::ForgetScreen() {
    const std::size_t cells = static_cast<std::size_t>(std::max(0, Right_ - Left_ + 2)) *
                              static_cast<std::size_t>(std::max(0, Bottom_ - Top_ + 2));
    Shown_.assign(cells, Look{});
    Pending_.assign(cells, Look{});
    ScoreShown_.reset();
}

void TDispGroup::CheckScreen() {
    if (Canvas == ShownCanvas_ && Canvas->BrushColor() == ShownBrush_)
        return;
    ForgetScreen();
    ShownCanvas_ = Canvas;
    ShownBrush_ = Canvas->BrushColor();
}

void TDispGroup::PaintEdges(std::int32_t col, std::int32_t row) {
    // The grid's lines run on the cells' left and top edges: the vertical
    // ones from Top to Bottom, the horizontal ones from Left to Right, each
    // without its end point.
    const std::int32_t t = TileSize_;
    if (col >= Left_ && col < Right_ && row >= Top_ && row <= Bottom_)
        Canvas->FillRect({col * t, row * t, col * t + t, row * t + 1}, GridColor);
    if (col >= Left_ && col <= Right_ && row >= Top_ && row < Bottom_)
        Canvas->FillRect({col * t, row * t, col * t + 1, row * t + t}, GridColor);
}

void TDispGroup::PaintCell(int index) {
    const Look want = Pending_[index];
    const Look was = Shown_[index];
    Shown_[index] = want;
    const std::int32_t width = Right_ - Left_ + 2;
    const std::int32_t col = Left_ - 1 + index % width;
    const std::int32_t row = Top_ - 1 + index / width;
    const tk::Rect cell = CellRect(col, row);
    const std::int32_t t = TileSize_;
    const tk::Rect source{(want.Tile % 4) * t, (want.Tile / 4) * t, (want.Tile % 4) * t + t, (want.Tile / 4) * t + t};
    switch (want.Kind) {
        case LookUnknown:
            // Only grid lines can have been drawn over a cell whose picture is not known.
            if (want.Edges && !was.Edges)
                PaintEdges(col, row);
            return;
        case LookBlank: Canvas->FillRect(cell); break;
        case LookTile: Canvas->CopyRect(cell, Picture.Bitmap(), source); break;
        case LookKeyedBlank:
            Canvas->FillRect(cell);
            Canvas->DrawKeyed(cell.Left, cell.Top, Picture.Bitmap(), source);
            break;
        case LookKeyedGrid:
            Canvas->FillRect(cell);
            PaintEdges(col, row);
            Canvas->DrawKeyed(cell.Left, cell.Top, Picture.Bitmap(), source);
            break;
        default: break;
    }
    if (want.Edges)
        PaintEdges(col, row);
}

void TDispGroup::Flush() {
    if (!Canvas) {
        ScorePending_.clear();
        return;
    }
    for (std::size_t i = 0; i < Pending_.size(); ++i)
        if (!(Pending_[i] == Shown_[i]))
            PaintCell(static_cast<int>(i));
    if (ScorePending_.empty())
        return;
    const std::vector<QString> lines = std::move(ScorePending_);
    ScorePending_.clear();
    // A later line hides an earlier one that is no wider (the same font, the
    // same place, an opaque box), so only the last one needs drawing.
    const QString& last = lines.back();
    bool hidden = true;
    for (std::size_t i = 0; i + 1 < lines.size() && hidden; ++i)
        hidden = lines[i] == last || Canvas->TextWidth(lines[i]) <= Canvas->TextWidth(last);
    if (!hidden) {
        for (const QString& line : lines) WriteScore(line);
        return;
    }
    if (!(ScoreShown_ && *ScoreShown_ == LookOfText(last)))
        WriteScore(last);
}

void TDispGroup::PictureChanged() {
    TileSize_ = Picture.Bitmap().Width() / 4;
    ImageCount_ = (Picture.Bitmap().Height() / TileSize_) * 4;
    const tk::Canvas& sheet = Picture.Bitmap();
    TileKeyed_.assign(static_cast<std::size_t>(std::max(0, ImageCount_)), false);
    for (std::int32_t n = 0; n < ImageCount_; ++n)
        for (std::int32_t y = 0; y < TileSize_ && !TileKeyed_[n]; ++y)
            for (std::int32_t x = 0; x < TileSize_ && !TileKeyed_[n]; ++x)
                TileKeyed_[n] = sheet.Pixel((n % 4) * TileSize_ + x, (n / 4) * TileSize_ + y) == tk::clKey;
    // Cells drawn from the old sheet no longer match the new one.
    ForgetScreen();
}

void TDispGroup::DrawTile(std::int32_t image, std::int32_t col, std::int32_t row, bool keyed) {
    if (!Canvas)
        return;
    CheckScreen();
    const int index = CellIndex(col, row);
    const bool known = index >= 0 && image >= 0 && image < ImageCount_;
    if (known) {
        Look& pending = Pending_[index];
        Look next;
        // A keyed tile without key pixels is an opaque one.
        if (!keyed || !TileKeyed_[image])
            next = {LookTile, static_cast<std::int16_t>(image), false};
        else if (pending == Look{LookBlank, 0, false} && Deferring())
            next = {LookKeyedBlank, static_cast<std::int16_t>(image), false};
        else if (pending == Look{LookBlank, 0, true} && Deferring())
            next = {LookKeyedGrid, static_cast<std::int16_t>(image), false};
        if (next.Kind != LookUnknown && Deferring()) {
            pending = next;
            return;
        }
        // Keyed over a picture not recorded: it goes on at once, over what the cell shows.
        if (Deferring())
            PaintCell(index);
        Shown_[index] = next;
        pending = next;
    } else {
        if (Deferring())
            Flush();
        ScoreShown_.reset();
        if (index >= 0)
            Shown_[index] = Pending_[index] = Look{};
    }
    const std::int32_t t = TileSize_;
    const tk::Rect source{(image % 4) * t, (image / 4) * t, (image % 4) * t + t, (image / 4) * t + t};
    if (keyed)
        Canvas->DrawKeyed(col * t, row * t, Picture.Bitmap(), source);
    else
        Canvas->CopyRect(CellRect(col, row), Picture.Bitmap(), source);
}

void TDispGroup::ClearCell(std::int32_t col, std::int32_t row) {
    if (!Canvas)
        return;
    CheckScreen();
    const int index = CellIndex(col, row);
    if (index >= 0) {
        Pending_[index] = {LookBlank, 0, false};
        if (Deferring())
            return;
        Shown_[index] = Pending_[index];
    } else {
        if (Deferring())
            Flush();
        ScoreShown_.reset();
    }
    Canvas->FillRect(CellRect(col, row));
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
    // The window draws the walls on a surface it has just cleared; what the
    // interior shows is its business until the game draws there.
    if (!Canvas || Deferring())
        return;
    for (std::int32_t row = Top_; row < Bottom_; ++row)
        for (std::int32_t col = Left_; col < Right_; ++col) {
            const int index = CellIndex(col, row);
            Shown_[index] = Pending_[index] = Look{};
        }
}

void TDispGroup::DrawGrid() {
    if (!Canvas)
        return;
    CheckScreen();
    for (std::int32_t row = Top_; row <= Bottom_; ++row)
        for (std::int32_t col = Left_; col <= Right_; ++col) {
            const int index = CellIndex(col, row);
            Pending_[index].Edges = true;
            if (!Deferring())
                Shown_[index].Edges = true;
        }
    if (!Deferring()) {
        const std::int32_t t = TileSize_;
        for (std::int32_t c = Left_; c <= Right_; ++c)
            Canvas->FillRect({c * t, Top_ * t, c * t + 1, Bottom_ * t}, GridColor);
        for (std::int32_t r = Top_; r <= Bottom_; ++r)
            Canvas->FillRect({Left_ * t, r * t, Right_ * t, r * t + 1}, GridColor);
    }
    // Where the line routine would have left the pen.
    if (Left_ <= Right_ || Top_ <= Bottom_)
        Canvas->MoveTo(Right_ * TileSize_, Bottom_ * TileSize_);
    Canvas->SetPenColor(tk::clBlack);
}

void TDispGroup::DrawBoard(std::int32_t image) {
    for (std::int32_t row = Top_; row < Bottom_; ++row)
        for (std::int32_t col = Left_; col < Right_; ++col)
            if (Board[row][col] == 1)
                DrawTile(image, col, row, false);
    DrawScore();
}

TDispGroup::TextLook TDispGroup::LookOfText(const QString& text) const {
    return {text,
            Canvas->FontName(),
            Canvas->FontSize(),
            Canvas->FontColor(),
            Canvas->BrushColor(),
            Canvas->TransparentText()};
}

void TDispGroup::WriteScore(const QString& text) {
    // Left is taken as a pixel here, so the line starts at x = 1 in board row 0.
    Canvas->TextOut(Left_, 0, text);
    // Nothing else draws on the line while it stays above the top wall.
    if (Canvas->TextHeight(text) <= (Top_ - 1) * TileSize_)
        ScoreShown_ = LookOfText(text);
    else
        ScoreShown_.reset();
}

void TDispGroup::DrawScore() {
    if (!Canvas)
        return;
    CheckScreen();
    const QString text = QString::asprintf("Score:%d", Score);
    // A deferred line reaches the canvas at the end of this same step.
    if (text != ScoreText_) {
        ScoreText_ = text;
        if (OnScoreChange_)
            OnScoreChange_();
    }
    if (Deferring() && Canvas->TextHeight(text) <= (Top_ - 1) * TileSize_) {
        ScorePending_.push_back(text);
        return;
    }
    if (Deferring())
        Flush();
    WriteScore(text);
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
    for (std::int32_t row = Top_; row < Bottom_; ++row) ClearRow(row);
}

void TDispGroup::DrawFailure() {
    if (!Canvas)
        return;
    CheckScreen();
    Flush();
    const int normalSize = Canvas->FontSize();
    Canvas->SetFontSize(20);
    // Measured without the "!" and placed about x = 112, as the game always has.
    const int halfWidth = Canvas->TextWidth(QStringLiteral("Fail")) / 2;
    const int x = (Right_ / 2) * TileSize_ - halfWidth;
    const int y = (Bottom_ / 2) * TileSize_;
    const QString text = QStringLiteral("Fail!");
    const tk::Rect box{x, y, x + Canvas->TextWidth(text), y + Canvas->TextHeight(text)};
    Canvas->TextOut(x, y, text);
    Canvas->SetFontSize(normalSize);
    // The cells under the text, and a pixel around it, show something of their own now.
    const std::int32_t t = std::max(1, TileSize_);
    for (std::int32_t row = (box.Top - 1) / t; row <= (box.Bottom + 1) / t; ++row)
        for (std::int32_t col = (box.Left - 1) / t; col <= (box.Right + 1) / t; ++col) {
            const int index = CellIndex(col, row);
            if (index >= 0)
                Shown_[index] = Pending_[index] = Look{};
        }
    ScoreShown_.reset();
}
