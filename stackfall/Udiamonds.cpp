/*
 * Runs the falling-block game: it keeps a board of cells, moves one piece at a time over it, and
 * draws every change on the borrowed canvas as it happens. The timer drives Tick, which erases the
 * piece, lowers it, removes full rows, redraws the board and, after a landing, brings the next
 * piece; HandleKey makes the player's moves between ticks. The two paths meet in piece_ and
 * board_, and Falling going to 0 is how one step tells the next that the piece is done. Blocked is
 * the one collision test behind moves, turns, failure and the predicted landing. The text methods
 * put the same state into words and change nothing.
 */
#include "Udiamonds.h"

#include "Keys.h"
#include "Random.h"

#include <QStringList>

#include <algorithm>

// Unused rows and columns of a box are normal, so a box may overlap a wall with its empty cells:
// the bar of kind 1 stands in board column 1 when its X is 0.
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
    // Reads Kind, which the initializer list has already set; a kind outside 0..7 makes at()
    // throw.
    LoadShape();
    Falling = 1;
}

void TDiamonds::LoadShape() {
    Cells = Shapes.at(Kind);
}

// Cell (r, c) goes to (c, 2 - r). For the T pointing up, the point at (0, 1) goes to (1, 2) and
// the centre stays, so it then points right.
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
    // Registered before the sheet is assigned, because PictureChanged alone sets tileSize_ and
    // imageCount_, and NewPiece below needs the tile count.
    picture_.SetOnChange([this] { PictureChanged(); });
    picture_.Assign(bitmap);
    // The clock stays off until SetRunning or Restart, so the owner can set handlers and a canvas
    // before the first tick.
    timer_.SetEnabled(false);
    timer_.SetInterval(500);
    timer_.SetOnTimer([this] { Tick(); });
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    // One more than right and bottom, so that the wall column and the floor row are valid indexes.
    // With 1, 2, 15, 20 this gives 21 rows of 16 cells, and an interior of columns 1 to 14 and
    // rows 2 to 19.
    board_.assign(bottom + 1, std::vector<Cell>(right + 1, Cell::Empty));
    // The walls must stand before NewPiece, which tests the new piece against the board.
    ResetBoard();
    NewPiece();
}

TDispGroup::~TDispGroup() {
    // The tick handler holds this, so the timer is stopped before the members go.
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

// left_ and top_ are the first interior column and row, while right_ and bottom_ are already wall.
// Loops over the interior therefore run up to but not including right_ and bottom_.
bool TDispGroup::IsWall(std::int32_t col, std::int32_t row) const {
    return col == left_ - 1 || col == right_ || row == top_ - 1 || row == bottom_;
}

void TDispGroup::ResetBoard() {
    for (std::int32_t row = top_ - 1; row <= bottom_; ++row)
        for (std::int32_t col = left_ - 1; col <= right_; ++col)
            board_[row][col] = IsWall(col, row) ? Cell::Solid : Cell::Empty;
}

void TDispGroup::NewPiece() {
    // Centres the box: with walls at 0 and 15, (15 + 1) / 2 - 1 = 7, so it covers columns 7 to 9.
    const std::int32_t x = (right_ + left_) / 2 - 1;
    // The kind is drawn before the tile.
    const std::int32_t kind = tk::Random::Next(7) + 1;
    // Needs a sheet of more than five tiles. With 12 tiles the draw is from 7 values, giving tiles
    // 4 to 10.
    const std::int32_t image = tk::Random::Next(imageCount_ - 5) + FirstPieceTile;
    piece_ = std::make_unique<TDiamonds>(image, x, top_, kind);
    CheckPlace();
}

bool TDispGroup::Blocked(const TMatrix& cells, std::int32_t x, std::int32_t y) const {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const std::int32_t row = y + i;
            const std::int32_t col = x + j;
            // Skipping cells off the board keeps the index valid when an empty box column hangs
            // past a wall. A bar at X = 0 tried at X = -1 has its left column skipped, and its
            // middle column is still stopped by the wall in column 0.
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
    // Ends the game without writing the piece into the board. With Falling at 0 HandleKey ignores
    // keys, and Tick does not draw the piece over the failure text.
    p.Falling = 0;
    p.ImageIndex = SettledTile;
    timer_.SetEnabled(false);
    DrawFailure();
    if (onFail_)
        onFail_();
}

void TDispGroup::MoveDown() {
    TDiamonds& p = *piece_;
    // A failed piece that ticks run on again is done but still lands, and
    // with that enters the board, when something lies under it.
    if (Blocked(p.Cells, p.X, p.Y + 1)) {
        // Falling stays 0 until Tick replaces the piece. When a Down key causes the landing, row
        // removal and the next piece wait for the next tick, which finds the piece still blocked
        // and fixes it again with the same result.
        p.Falling = 0;
        p.ImageIndex = SettledTile;
        FixPiece();
    } else if (p.Falling > 0) {
        ++p.Y;
    }
}

void TDispGroup::MoveLeft() {
    TDiamonds& p = *piece_;
    // Blocked also covers the side walls, since they are Solid cells; a refused move simply
    // changes nothing.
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
    // Falling is not tested here, unlike in the sideways moves; HandleKey has done that before it
    // calls.
    if (!Blocked(turned, p.X, p.Y) && p.Kind != SquareKind)
        p.Cells = turned;
}

void TDispGroup::FixPiece() {
    const TDiamonds& p = *piece_;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (p.Cells[i][j] == 1)
                board_[p.Y + i][p.X + j] = Cell::Solid;
    // Repaints the landed cells with the settled tile, so the piece loses its own look here.
    DrawBoard(SettledTile);
}

void TDispGroup::ClearFullRows() {
    // Only the three rows of the piece's box are scanned, as a landing cannot fill another row.
    std::int32_t lines = 0;
    // Top to bottom: removing a row shifts only rows already scanned.
    for (std::int32_t row = piece_->Y; row <= piece_->Y + 2; ++row) {
        // The floor is Solid all across and would count as full. A T pointing up that lies on the
        // floor has Y = 18, so its empty box row falls on floor row 20.
        if (row >= bottom_)
            continue;
        bool full = true;
        for (std::int32_t c = left_; c < right_ && full; ++c) full = board_[row][c] != Cell::Empty;
        if (!full)
            continue;
        DrawRow(FullRowTile, row);
        ++lines;
        // The marks last only in the top interior row; in a lower row the copying below overwrites
        // them.
        for (std::int32_t c = left_; c < right_; ++c) board_[row][c] = Cell::FullRow;
        // The top interior row has nothing above it in the field and keeps its cells.
        for (std::int32_t r = row; r >= top_ + 1; --r)
            for (std::int32_t c = left_; c < right_; ++c) {
                // Each row takes the one above it, from the removed row upwards, so no row is
                // overwritten before it is copied: with row 19 full, 19 takes 18, and so on until
                // 3 takes 2. Only pixels are cleared here; DrawBoard in Tick paints the moved
                // blocks.
                ClearCell(c, r);
                board_[r][c] = board_[r - 1][c];
            }
    }
    // Tick divides the gain by 15 to get the row count back, so both places must use the same
    // value.
    score_ += 15 * lines;
}

void TDispGroup::Tick() {
    const tk::UpdateScope repaint(*canvas_);
    // Must come before MoveDown, because erasing goes by the piece's present cells and position.
    ErasePiece();
    MoveDown();
    // Erasing cells also wipes the grid lines on them, so the grid is redrawn each step. It goes
    // under the piece, and DrawBoard later covers the lines that cross settled blocks.
    if (showGrid_)
        DrawGrid();
    DrawPiece();
    const std::int32_t scoreBefore = score_;
    ClearFullRows();
    // Also true for a piece that a Down key landed since the last tick. The rows are already
    // removed, so the handler sees the final stack; a gain of 30 means 2 rows.
    if (piece_->Falling == 0 && onLanding_)
        onLanding_((score_ - scoreBefore) / 15);
    DrawBoard(SettledTile);
    if (piece_->Falling == 0) {
        NewPiece();
        // NewPiece may have failed the piece and stopped the timer; then neither drawing nor an
        // arrival follows.
        if (piece_->Falling > 0) {
            DrawPiece();
            if (onNewPiece_)
                onNewPiece_();
        }
    }
}

void TDispGroup::MovePiece(void (TDispGroup::*move)()) {
    // The cells are erased before the move and drawn after it, wherever the piece then is; a
    // refused move just repaints it in place.
    ErasePiece();
    (this->*move)();
    DrawPiece();
}

void TDispGroup::HandleKey(std::uint16_t key) {
    // Tests Falling, not Running, so a stopped timer does not by itself block the keys.
    if (piece_->Falling <= 0)
        return;
    const tk::UpdateScope repaint(*canvas_);
    switch (key) {
        case tk::VK_LEFT: MovePiece(&TDispGroup::MoveLeft); break;
        case tk::VK_RIGHT: MovePiece(&TDispGroup::MoveRight); break;
        case tk::VK_UP:
        case tk::VK_SPACE: MovePiece(&TDispGroup::Rotate); break;
        // Steps one row, and lands the piece if that row is taken.
        case tk::VK_DOWN: MovePiece(&TDispGroup::MoveDown); break;
        default: break;
    }
}

void TDispGroup::Restart() {
    const tk::UpdateScope repaint(*canvas_);
    // Wipes the pixels only; ResetBoard empties the cells. Score, interval and grid setting carry
    // over.
    for (std::int32_t row = top_; row < bottom_; ++row) ClearRow(row);
    ResetBoard();
    // Not drawn now: the next tick lowers it and draws it there.
    NewPiece();
    // Needed because a pause or a failure has left the timer off.
    SetRunning(true);
}

void TDispGroup::SetShowGrid(bool value) {
    // Only a repeated "show" is skipped; hiding always clears and redraws the interior.
    if (value && showGrid_)
        return;
    const tk::UpdateScope repaint(*canvas_);
    showGrid_ = value;
    if (showGrid_)
        DrawGrid();
    else
        ClearInterior();
    // Clearing the interior wipes the piece and the blocks, and new grid lines cross them, so both
    // are painted again in either case.
    DrawPiece();
    DrawBoard(SettledTile);
}

// ---------------------------------------------------------------------------
// TDispGroup: in words

namespace {

// "column 8" or "columns 7 to 9".
QString Span(const char* what, int from, int to) {
    if (from == to)
        return QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(from);
    return QStringLiteral("%1s %2 to %3").arg(QLatin1String(what)).arg(from).arg(to);
}

}  // namespace

std::vector<int> TDispGroup::Heights() const {
    std::vector<int> heights;
    for (std::int32_t col = left_; col < right_; ++col) {
        int height = 0;
        // The first taken cell from the top decides, so holes beneath it count as height. With the
        // floor in row 20, a block in row 19 gives 1 and one in row 2 gives 18.
        for (std::int32_t row = top_; row < bottom_; ++row)
            if (board_[row][col] != Cell::Empty) {
                height = bottom_ - row;
                break;
            }
        heights.push_back(height);
    }
    return heights;
}

QString TDispGroup::ShapeText() const {
    const TMatrix& m = piece_->Cells;
    const bool middleColumn = m[0][1] && m[1][1] && m[2][1];
    const bool middleRow = m[1][0] && m[1][1] && m[1][2];
    // The one cell off the line of three, for the shapes that have one.
    int offRow = -1, offCol = -1;
    // For kind 2 as it arrives, the middle column is the line and (0, 0) is left over: "L upright,
    // foot at top left". After one turn the middle row is the line and (0, 2) is left over: "L
    // lying, foot up at right".
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (m[r][c] && !(middleColumn ? c == 1 : middleRow && r == 1)) {
                offRow = r;
                offCol = c;
            }
    const auto side = [](int index, const char* low, const char* high) {
        return QLatin1String(index == 0 ? low : high);
    };
    // Cells in both the top and the bottom box row mean three rows tall. A lying bar fills only
    // the middle row, and a lying S or Z leaves an outer row empty.
    const bool upright = m[0][0] + m[0][1] + m[0][2] > 0 && m[2][0] + m[2][1] + m[2][2] > 0;
    switch (piece_->Kind) {
        case 1: return upright ? QStringLiteral("bar upright") : QStringLiteral("bar lying");
        case 2:
        case 3: {
            const QString name = piece_->Kind == 2 ? QStringLiteral("L") : QStringLiteral("J");
            // SetPiece can bring cells that match no known rotation; the bare name is then all
            // that can be said.
            if (offRow < 0 || (!middleColumn && !middleRow))
                return name;
            if (middleColumn)
                return QStringLiteral("%1 upright, foot at %2 %3")
                    .arg(name, side(offRow, "top", "bottom"), side(offCol, "left", "right"));
            return QStringLiteral("%1 lying, foot %2 at %3")
                .arg(name, side(offRow, "up", "down"), side(offCol, "left", "right"));
        }
        case 4: {
            if (offRow < 0)
                return QStringLiteral("T");
            // The leftover cell is the point of the T; in the middle row its column tells left
            // from right.
            const char* point = offRow == 0 ? "up" : offRow == 2 ? "down" : offCol == 0 ? "left" : "right";
            return QStringLiteral("T pointing %1").arg(QLatin1String(point));
        }
        case 5: return upright ? QStringLiteral("S upright") : QStringLiteral("S lying");
        case 6: return upright ? QStringLiteral("Z upright") : QStringLiteral("Z lying");
        case SquareKind: return QStringLiteral("square");
        default: return QStringLiteral("piece");
    }
}

namespace {

// The rows (top to bottom) and columns (left to right) of the box the cells
// take; none when the box is empty.
struct Extent {
    // Starts inside out, so the first cell found sets all four limits and an empty box leaves last
    // at -1.
    int top = 3, bottom = -1, first = 3, last = -1;
    explicit Extent(const TMatrix& cells) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                if (cells[r][c]) {
                    top = std::min(top, r);
                    bottom = std::max(bottom, r);
                    first = std::min(first, c);
                    last = std::max(last, c);
                }
    }
    bool Empty() const { return last < 0; }
};

}  // namespace

QString TDispGroup::ArrivalText() const {
    const TDiamonds& p = *piece_;
    const Extent e(p.Cells);
    if (e.Empty())
        return ShapeText();
    // Turns board columns into the player's count. A bar arriving at X = 7 has its cells in box
    // column 1, so 7 + 1 - 1 + 1 gives "bar upright, column 8".
    return ShapeText() + QStringLiteral(", ") + Span("column", p.X + e.first - left_ + 1, p.X + e.last - left_ + 1);
}

QString TDispGroup::PieceText() const {
    const TDiamonds& p = *piece_;
    const Extent e(p.Cells);
    // This return also protects the search below: a piece without cells would never meet the
    // floor, and the loop would not end.
    if (e.Empty())
        return ShapeText();
    const int top = e.top, bottom = e.bottom;
    // Tries one row lower at a time until Blocked refuses. On an empty board an upright bar at Y =
    // 2 stops at 17, so it is told as rows 16 to 18, landing on rows 1 to 3.
    std::int32_t landY = p.Y;
    while (!Blocked(p.Cells, p.X, landY + 1)) ++landY;
    // Rows are said from the floor up, so the lower row comes first.
    const auto rows = [&](std::int32_t y) { return Span("row", bottom_ - (y + bottom), bottom_ - (y + top)); };
    return QStringLiteral("%1, %2, lands on %3").arg(ArrivalText(), rows(p.Y), rows(landY));
}

QString TDispGroup::HeightsText() const {
    QStringList heights;
    for (const int height : Heights()) heights << QString::number(height);
    return QStringLiteral("stack heights ") + heights.join(QStringLiteral(", "));
}

QString TDispGroup::LandingText(int rowsRemoved) const {
    const std::vector<int> heights = Heights();
    // max_element on an empty list gives no element to read, hence the 0.
    const int highest = heights.empty() ? 0 : *std::max_element(heights.begin(), heights.end());
    QString text = QStringLiteral("landed");
    if (rowsRemoved > 0)
        text +=
            rowsRemoved == 1 ? QStringLiteral(", 1 row removed") : QStringLiteral(", %1 rows removed").arg(rowsRemoved);
    return text + QStringLiteral(", stack %1 high").arg(highest);
}

// ---------------------------------------------------------------------------
// TDispGroup: drawing

tk::Rect TDispGroup::CellRect(std::int32_t col, std::int32_t row) const {
    const std::int32_t t = tileSize_;
    return {col * t, row * t, col * t + t, row * t + t};
}

tk::Rect TDispGroup::TileRect(std::int32_t image) const {
    // Four tiles a row on the sheet, numbered left to right, top to bottom.
    const std::int32_t t = tileSize_;
    // With 16-pixel tiles, tile 6 is column 2 of row 1: left 32, top 16, right 48, bottom 32.
    return {(image % 4) * t, (image / 4) * t, (image % 4) * t + t, (image / 4) * t + t};
}

void TDispGroup::PictureChanged() {
    // Must be set before the next line divides by it. A 64 x 48 sheet gives 16-pixel tiles and 12
    // of them; a partial row at the bottom is not counted.
    tileSize_ = picture_.Bitmap().Width() / 4;
    imageCount_ = (picture_.Bitmap().Height() / tileSize_) * 4;
}

void TDispGroup::DrawTile(std::int32_t image, std::int32_t col, std::int32_t row, bool keyed) {
    const tk::Rect source = TileRect(image);
    if (keyed)
        canvas_->DrawKeyed(col * tileSize_, row * tileSize_, picture_.Bitmap(), source);
    else
        canvas_->CopyRect(CellRect(col, row), picture_.Bitmap(), source);
}

void TDispGroup::ClearCell(std::int32_t col, std::int32_t row) {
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
}

void TDispGroup::DrawGrid() {
    // Each line lies on the top or left pixel edge of a cell and leaves its
    // end point unpainted.
    const std::int32_t t = tileSize_;
    canvas_->SetPenColor(GridColor);
    // Runs up to and including right_, so the closing line lies on the first pixel column of the
    // right wall.
    for (std::int32_t c = left_; c <= right_; ++c) {
        canvas_->MoveTo(c * t, top_ * t);
        canvas_->LineTo(c * t, bottom_ * t);
    }
    for (std::int32_t r = top_; r <= bottom_; ++r) {
        canvas_->MoveTo(left_ * t, r * t);
        canvas_->LineTo(right_ * t, r * t);
    }
    canvas_->SetPenColor(tk::clBlack);
}

void TDispGroup::DrawBoard(std::int32_t image) {
    for (std::int32_t row = top_; row < bottom_; ++row)
        for (std::int32_t col = left_; col < right_; ++col)
            if (board_[row][col] == Cell::Solid)
                DrawTile(image, col, row, false);
    DrawScore();
}

void TDispGroup::DrawScore() {
    const QString text = QString::asprintf("Score:%d", score_);
    // Left is taken as a pixel here, so the line starts at x = 1 in board row 0.
    canvas_->TextOut(left_, 0, text);
    // The text is stored before the handler runs, because the window reads ScoreText from inside
    // it. A new game starts with an empty text, so its first "Score:0" counts as a change.
    if (text != scoreText_) {
        scoreText_ = text;
        if (onScoreChange_)
            onScoreChange_();
    }
}

void TDispGroup::ClearRow(std::int32_t row) {
    for (std::int32_t col = left_; col < right_; ++col) ClearCell(col, row);
}

void TDispGroup::DrawRow(std::int32_t image, std::int32_t row) {
    for (std::int32_t col = left_; col < right_; ++col) DrawTile(image, col, row, false);
}

void TDispGroup::ClearInterior() {
    const std::int32_t t = tileSize_;
    canvas_->FillRect({left_ * t, top_ * t, right_ * t, bottom_ * t});
}

void TDispGroup::DrawFailure() {
    // The score line is drawn with the same canvas font, so the size is put back afterwards.
    const int normalSize = canvas_->FontSize();
    canvas_->SetFontSize(20);
    // Measured without the "!" and placed about x = 112, as the game always has.
    const int halfWidth = canvas_->TextWidth(QStringLiteral("Fail")) / 2;
    canvas_->TextOut((right_ / 2) * tileSize_ - halfWidth, (bottom_ / 2) * tileSize_, QStringLiteral("Fail!"));
    canvas_->SetFontSize(normalSize);
}
