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
    picture_.SetOnChange([this] { PictureChanged(); });
    picture_.Assign(bitmap);
    timer_.SetEnabled(false);
    timer_.SetInterval(500);
    timer_.SetOnTimer([this] { Tick(); });
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    board_.assign(bottom + 1, std::vector<Cell>(right + 1, Cell::Empty));
    ForgetScreen();
    ResetBoard();
    NewPiece();
}

TDispGroup::~TDispGroup() {
    timer_.SetEnabled(false);
}

std::uint32_t TDispGroup::Interval() const {
    return timer_.Interval();
}

void TDispGroup::SetInterval(std::uint32_t ms) {
    // A new interval restarts the period, so an unchanged one is left alone.
    if (ms != timer_.Interval())
        timer_.SetInterval(ms);
}

bool TDispGroup::Running() const {
    return timer_.Enabled();
}

void TDispGroup::SetRunning(bool running) {
    if (running != timer_.Enabled())
        timer_.SetEnabled(running);
}

bool TDispGroup::IsWall(std::int32_t col, std::int32_t row) const {
    return col == left_ - 1 || col == right_ || row == top_ - 1 || row == bottom_;
}

void TDispGroup::ResetBoard() {
    for (std::int32_t row = top_ - 1; row <= bottom_; ++row)
        for (std::int32_t col = left_ - 1; col <= right_; ++col)
            board_[row][col] = IsWall(col, row) ? Cell::Solid : Cell::Empty;
}

void TDispGroup::NewPiece() {
    const std::int32_t x = (right_ + left_) / 2 - 1;
    // The kind is drawn before the tile.
    const std::int32_t kind = tk::Random::Next(7) + 1;
    const std::int32_t image = tk::Random::Next(imageCount_ - 5) + FirstPieceTile;
    piece_ = std::make_unique<TDiamonds>(image, x, top_, kind);
    CheckPlace();
}

bool TDispGroup::Blocked(const TMatrix& cells, std::int32_t x, std::int32_t y) const {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const std::int32_t row = y + i;
            const std::int32_t col = x + j;
            if (row < 0 || row > bottom_ || col < 0 || col > right_)
                continue;
            // A full row blocks even the empty cells of the box.
            const Cell under = board_[row][col];
            if (under == Cell::FullRow || (cells[i][j] == 1 && under != Cell::Empty))
                return true;
        }
    return false;
}

void TDispGroup::CheckPlace() {
    TDiamonds& p = *piece_;
    if (!Blocked(p.Cells, p.X, p.Y))
        return;
    p.Falling = 0;
    p.ImageIndex = SettledTile;
    timer_.SetEnabled(false);
    DrawFailure();
}

void TDispGroup::MoveDown() {
    TDiamonds& p = *piece_;
    // A failed piece that ticks run on again is done but still lands, and
    // with that enters the board, when something lies under it.
    if (Blocked(p.Cells, p.X, p.Y + 1)) {
        p.Falling = 0;
        p.ImageIndex = SettledTile;
        FixPiece();
    } else if (p.Falling > 0) {
        ++p.Y;
    }
}

void TDispGroup::MoveLeft() {
    TDiamonds& p = *piece_;
    if (!Blocked(p.Cells, p.X - 1, p.Y) && p.Falling > 0)
        --p.X;
}

void TDispGroup::MoveRight() {
    TDiamonds& p = *piece_;
    if (!Blocked(p.Cells, p.X + 1, p.Y) && p.Falling > 0)
        ++p.X;
}

void TDispGroup::Rotate() {
    TDiamonds& p = *piece_;
    // Tested on a copy: a refused turn leaves the piece as it was, and there is
    // no kicking away from walls.
    const TMatrix turned = TDiamonds::Rotated(p.Cells);
    if (!Blocked(turned, p.X, p.Y) && p.Kind != SquareKind)
        p.Cells = turned;
}

void TDispGroup::FixPiece() {
    const TDiamonds& p = *piece_;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (p.Cells[i][j] == 1)
                board_[p.Y + i][p.X + j] = Cell::Solid;
    DrawBoard(SettledTile);
}

void TDispGroup::ClearFullRows() {
    std::int32_t lines = 0;
    // Top to bottom: removing a row shifts only rows already scanned.
    for (std::int32_t row = piece_->Y; row <= piece_->Y + 2; ++row) {
        if (row >= bottom_)
            continue;
        bool full = true;
        for (std::int32_t c = left_; c < right_ && full; ++c) full = board_[row][c] != Cell::Empty;
        if (!full)
            continue;
        DrawRow(FullRowTile, row);
        ++lines;
        for (std::int32_t c = left_; c < right_; ++c) board_[row][c] = Cell::FullRow;
        // The top interior row has nothing above it in the field and keeps its cells.
        for (std::int32_t r = row; r >= top_ + 1; --r)
            for (std::int32_t c = left_; c < right_; ++c) {
                ClearCell(c, r);
                board_[r][c] = board_[r - 1][c];
            }
    }
    score_ += 15 * lines;
}

void TDispGroup::Tick() {
    DrawingScope scope(*this);
    ErasePiece();
    MoveDown();
    if (showGrid_)
        DrawGrid();
    DrawPiece();
    ClearFullRows();
    DrawBoard(SettledTile);
    if (piece_->Falling == 0) {
        NewPiece();
        if (piece_->Falling > 0)
            DrawPiece();
    }
}

void TDispGroup::MovePiece(void (TDispGroup::*move)()) {
    ErasePiece();
    (this->*move)();
    DrawPiece();
}

void TDispGroup::HandleKey(std::uint16_t key) {
    if (piece_->Falling <= 0)
        return;
    DrawingScope scope(*this);
    switch (key) {
        case tk::VK_LEFT: MovePiece(&TDispGroup::MoveLeft); break;
        case tk::VK_RIGHT: MovePiece(&TDispGroup::MoveRight); break;
        case tk::VK_UP:
        case tk::VK_SPACE: MovePiece(&TDispGroup::Rotate); break;
        case tk::VK_DOWN: MovePiece(&TDispGroup::MoveDown); break;
        default: break;
    }
}

void TDispGroup::Restart() {
    DrawingScope scope(*this);
    for (std::int32_t row = top_; row < bottom_; ++row) ClearRow(row);
    ResetBoard();
    // Not drawn now: the next tick lowers it and draws it there.
    NewPiece();
    SetRunning(true);
}

void TDispGroup::SetShowGrid(bool value) {
    if (value && showGrid_)
        return;
    DrawingScope scope(*this);
    showGrid_ = value;
    if (showGrid_)
        DrawGrid();
    else
        ClearInterior();
    DrawPiece();
    DrawBoard(SettledTile);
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
    const std::int32_t left = left_ - 1;
    const std::int32_t top = top_ - 1;
    if (col < left || col > right_ || row < top || row > bottom_)
        return -1;
    return (row - top) * (right_ - left + 1) + (col - left);
}

tk::Rect TDispGroup::CellRect(std::int32_t col, std::int32_t row) const {
    const std::int32_t t = tileSize_;
    return {col * t, row * t, col * t + t, row * t + t};
}

tk::Rect TDispGroup::TileRect(std::int32_t image) const {
    // Four tiles a row on the sheet, numbered left to right, top to bottom.
    const std::int32_t t = tileSize_;
    return {(image % 4) * t, (image / 4) * t, (image % 4) * t + t, (image / 4) * t + t};
}

void TDispGroup::ForgetScreen() {
    const std::size_t cells = static_cast<std::size_t>(std::max(0, right_ - left_ + 2)) *
                              static_cast<std::size_t>(std::max(0, bottom_ - top_ + 2));
    shown_.assign(cells, Look{});
    pending_.assign(cells, Look{});
    scoreShown_.reset();
}

void TDispGroup::CheckScreen() {
    if (canvas_ == shownCanvas_ && canvas_->BrushColor() == shownBrush_)
        return;
    ForgetScreen();
    shownCanvas_ = canvas_;
    shownBrush_ = canvas_->BrushColor();
}

void TDispGroup::PaintEdges(std::int32_t col, std::int32_t row) {
    // The grid's lines run on the cells' left and top edges: the vertical
    // ones from Top to Bottom, the horizontal ones from Left to Right, each
    // without its end point.
    const std::int32_t t = tileSize_;
    if (col >= left_ && col < right_ && row >= top_ && row <= bottom_)
        canvas_->FillRect({col * t, row * t, col * t + t, row * t + 1}, GridColor);
    if (col >= left_ && col <= right_ && row >= top_ && row < bottom_)
        canvas_->FillRect({col * t, row * t, col * t + 1, row * t + t}, GridColor);
}

void TDispGroup::PaintCell(int index) {
    const Look want = pending_[index];
    const Look was = shown_[index];
    shown_[index] = want;
    const std::int32_t width = right_ - left_ + 2;
    const std::int32_t col = left_ - 1 + index % width;
    const std::int32_t row = top_ - 1 + index / width;
    const tk::Rect cell = CellRect(col, row);
    const tk::Rect source = TileRect(want.tile);
    switch (want.kind) {
        case LookUnknown:
            // Only grid lines can have been drawn over a cell whose picture is not known.
            if (want.edges && !was.edges)
                PaintEdges(col, row);
            return;
        case LookBlank: canvas_->FillRect(cell); break;
        case LookTile: canvas_->CopyRect(cell, picture_.Bitmap(), source); break;
        case LookKeyedBlank:
            canvas_->FillRect(cell);
            canvas_->DrawKeyed(cell.Left, cell.Top, picture_.Bitmap(), source);
            break;
        case LookKeyedGrid:
            canvas_->FillRect(cell);
            PaintEdges(col, row);
            canvas_->DrawKeyed(cell.Left, cell.Top, picture_.Bitmap(), source);
            break;
        default: break;
    }
    if (want.edges)
        PaintEdges(col, row);
}

void TDispGroup::Flush() {
    if (!canvas_) {
        scorePending_.clear();
        return;
    }
    for (std::size_t i = 0; i < pending_.size(); ++i)
        if (!(pending_[i] == shown_[i]))
            PaintCell(static_cast<int>(i));
    if (scorePending_.empty())
        return;
    const std::vector<QString> lines = std::move(scorePending_);
    scorePending_.clear();
    // A later line hides an earlier one that is no wider (the same font, the
    // same place, an opaque box), so only the last one needs drawing.
    const QString& last = lines.back();
    bool hidden = true;
    for (std::size_t i = 0; i + 1 < lines.size() && hidden; ++i)
        hidden = lines[i] == last || canvas_->TextWidth(lines[i]) <= canvas_->TextWidth(last);
    if (!hidden) {
        for (const QString& line : lines) WriteScore(line);
        return;
    }
    if (!(scoreShown_ && *scoreShown_ == LookOfText(last)))
        WriteScore(last);
}

void TDispGroup::PictureChanged() {
    tileSize_ = picture_.Bitmap().Width() / 4;
    imageCount_ = (picture_.Bitmap().Height() / tileSize_) * 4;
    const tk::Canvas& sheet = picture_.Bitmap();
    tileKeyed_.assign(static_cast<std::size_t>(std::max(0, imageCount_)), false);
    for (std::int32_t n = 0; n < imageCount_; ++n) {
        const tk::Rect tile = TileRect(n);
        for (std::int32_t y = tile.Top; y < tile.Bottom && !tileKeyed_[n]; ++y)
            for (std::int32_t x = tile.Left; x < tile.Right && !tileKeyed_[n]; ++x)
                tileKeyed_[n] = sheet.Pixel(x, y) == tk::clKey;
    }
    // Cells drawn from the old sheet no longer match the new one.
    ForgetScreen();
}

void TDispGroup::DrawTile(std::int32_t image, std::int32_t col, std::int32_t row, bool keyed) {
    if (!canvas_)
        return;
    CheckScreen();
    const int index = CellIndex(col, row);
    const bool known = index >= 0 && image >= 0 && image < imageCount_;
    if (known) {
        Look& pending = pending_[index];
        Look next;
        // A keyed tile without key pixels is an opaque one.
        if (!keyed || !tileKeyed_[image])
            next = {LookTile, static_cast<std::int16_t>(image), false};
        else if (pending == Look{LookBlank, 0, false} && Deferring())
            next = {LookKeyedBlank, static_cast<std::int16_t>(image), false};
        else if (pending == Look{LookBlank, 0, true} && Deferring())
            next = {LookKeyedGrid, static_cast<std::int16_t>(image), false};
        if (next.kind != LookUnknown && Deferring()) {
            pending = next;
            return;
        }
        // Keyed over a picture not recorded: it goes on at once, over what the cell shows.
        if (Deferring())
            PaintCell(index);
        shown_[index] = next;
        pending = next;
    } else {
        if (Deferring())
            Flush();
        scoreShown_.reset();
        if (index >= 0)
            shown_[index] = pending_[index] = Look{};
    }
    const tk::Rect source = TileRect(image);
    if (keyed)
        canvas_->DrawKeyed(col * tileSize_, row * tileSize_, picture_.Bitmap(), source);
    else
        canvas_->CopyRect(CellRect(col, row), picture_.Bitmap(), source);
}

void TDispGroup::ClearCell(std::int32_t col, std::int32_t row) {
    if (!canvas_)
        return;
    CheckScreen();
    const int index = CellIndex(col, row);
    if (index >= 0) {
        pending_[index] = {LookBlank, 0, false};
        if (Deferring())
            return;
        shown_[index] = pending_[index];
    } else {
        if (Deferring())
            Flush();
        scoreShown_.reset();
    }
    canvas_->FillRect(CellRect(col, row));
}

void TDispGroup::ErasePiece() {
    const TDiamonds& p = *piece_;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (p.Cells[i][j] == 1)
                ClearCell(p.X + j, p.Y + i);
}

void TDispGroup::DrawPiece() {
    const TDiamonds& p = *piece_;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (p.Cells[i][j] == 1)
                DrawTile(p.ImageIndex, p.X + j, p.Y + i, true);
}

void TDispGroup::DrawWalls() {
    for (std::int32_t row = top_ - 1; row <= bottom_; ++row)
        for (std::int32_t col = left_ - 1; col <= right_; ++col)
            if (IsWall(col, row))
                DrawTile(WallTile, col, row, false);
    // The window draws the walls on a surface it has just cleared; what the
    // interior shows is its business until the game draws there.
    if (!canvas_ || Deferring())
        return;
    for (std::int32_t row = top_; row < bottom_; ++row)
        for (std::int32_t col = left_; col < right_; ++col) {
            const int index = CellIndex(col, row);
            shown_[index] = pending_[index] = Look{};
        }
}

void TDispGroup::DrawGrid() {
    if (!canvas_)
        return;
    CheckScreen();
    for (std::int32_t row = top_; row <= bottom_; ++row)
        for (std::int32_t col = left_; col <= right_; ++col) {
            const int index = CellIndex(col, row);
            pending_[index].edges = true;
            if (!Deferring())
                shown_[index].edges = true;
        }
    if (!Deferring()) {
        const std::int32_t t = tileSize_;
        for (std::int32_t c = left_; c <= right_; ++c)
            canvas_->FillRect({c * t, top_ * t, c * t + 1, bottom_ * t}, GridColor);
        for (std::int32_t r = top_; r <= bottom_; ++r)
            canvas_->FillRect({left_ * t, r * t, right_ * t, r * t + 1}, GridColor);
    }
    // Where the line routine would have left the pen.
    if (left_ <= right_ || top_ <= bottom_)
        canvas_->MoveTo(right_ * tileSize_, bottom_ * tileSize_);
    canvas_->SetPenColor(tk::clBlack);
}

void TDispGroup::DrawBoard(std::int32_t image) {
    for (std::int32_t row = top_; row < bottom_; ++row)
        for (std::int32_t col = left_; col < right_; ++col)
            if (board_[row][col] == Cell::Solid)
                DrawTile(image, col, row, false);
    DrawScore();
}

TDispGroup::TextLook TDispGroup::LookOfText(const QString& text) const {
    return {text,
            canvas_->FontName(),
            canvas_->FontSize(),
            canvas_->FontColor(),
            canvas_->BrushColor(),
            canvas_->TransparentText()};
}

void TDispGroup::WriteScore(const QString& text) {
    // Left is taken as a pixel here, so the line starts at x = 1 in board row 0.
    canvas_->TextOut(left_, 0, text);
    // Nothing else draws on the line while it stays above the top wall.
    if (canvas_->TextHeight(text) <= (top_ - 1) * tileSize_)
        scoreShown_ = LookOfText(text);
    else
        scoreShown_.reset();
}

void TDispGroup::DrawScore() {
    if (!canvas_)
        return;
    CheckScreen();
    const QString text = QString::asprintf("Score:%d", score_);
    // A deferred line reaches the canvas at the end of this same step.
    if (text != scoreText_) {
        scoreText_ = text;
        if (onScoreChange_)
            onScoreChange_();
    }
    if (Deferring() && canvas_->TextHeight(text) <= (top_ - 1) * tileSize_) {
        scorePending_.push_back(text);
        return;
    }
    if (Deferring())
        Flush();
    WriteScore(text);
}

void TDispGroup::ClearRow(std::int32_t row) {
    for (std::int32_t col = left_; col < right_; ++col) ClearCell(col, row);
}

void TDispGroup::DrawRow(std::int32_t image, std::int32_t row) {
    for (std::int32_t col = left_; col < right_; ++col) DrawTile(image, col, row, false);
}

void TDispGroup::ClearInterior() {
    if (!canvas_)
        return;
    for (std::int32_t row = top_; row < bottom_; ++row) ClearRow(row);
}

void TDispGroup::DrawFailure() {
    if (!canvas_)
        return;
    CheckScreen();
    Flush();
    const int normalSize = canvas_->FontSize();
    canvas_->SetFontSize(20);
    // Measured without the "!" and placed about x = 112, as the game always has.
    const int halfWidth = canvas_->TextWidth(QStringLiteral("Fail")) / 2;
    const int x = (right_ / 2) * tileSize_ - halfWidth;
    const int y = (bottom_ / 2) * tileSize_;
    const QString text = QStringLiteral("Fail!");
    const tk::Rect box{x, y, x + canvas_->TextWidth(text), y + canvas_->TextHeight(text)};
    canvas_->TextOut(x, y, text);
    canvas_->SetFontSize(normalSize);
    // The cells under the text, and a pixel around it, show something of their own now.
    const std::int32_t t = std::max(1, tileSize_);
    for (std::int32_t row = (box.Top - 1) / t; row <= (box.Bottom + 1) / t; ++row)
        for (std::int32_t col = (box.Left - 1) / t; col <= (box.Right + 1) / t; ++col) {
            const int index = CellIndex(col, row);
            if (index >= 0)
                shown_[index] = pending_[index] = Look{};
        }
    scoreShown_.reset();
}
