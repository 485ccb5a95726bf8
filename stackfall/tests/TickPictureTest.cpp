// A tick paints only the cells that change. Over long seeded games the
// surface must stay exactly the picture the plain drawing gives: every step
// of the tick painted as it comes, tile by tile and pixel by pixel.
#include "Fixtures.h"
#include "Keys.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

// The standard sheet with key-coloured pixels along the left edge and in
// part of the top edge of every falling-piece tile, where grid lines and
// whatever lies beneath show through.
tk::Canvas KeyedSheet() {
    tk::Canvas sheet = fixtures::StandardSheet();
    for (int n = 4; n < 16; ++n)
        for (int i = 0; i < 16; ++i) {
            sheet.SetPixel((n % 4) * 16, (n / 4) * 16 + i, tk::clKey);
            if (i % 3 == 0)
                sheet.SetPixel((n % 4) * 16 + i, (n / 4) * 16, tk::clKey);
        }
    return sheet;
}

// The game's drawing and the rules of one tick, done the plain way on a
// surface of its own.
class PlainField {
public:
    PlainField(tk::Canvas& surface, const tk::Canvas& sheet) : s_(surface), sheet_(sheet) {}

    void Clear(int col, int row) { s_.FillRect({col * 16, row * 16, col * 16 + 16, row * 16 + 16}); }

    void Tile(int n, int col, int row, bool keyed) {
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y) {
                const tk::Color p = sheet_.Pixel((n % 4) * 16 + x, (n / 4) * 16 + y);
                if (!keyed || p != tk::clKey)
                    s_.SetPixel(col * 16 + x, row * 16 + y, p);
            }
    }

    void Piece(const TDiamonds& p, bool erase) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (p.Cells[i][j] == 1) {
                    if (erase)
                        Clear(p.X + j, p.Y + i);
                    else
                        Tile(p.ImageIndex, p.X + j, p.Y + i, true);
                }
    }

    void Walls() {
        for (int row = 1; row <= 20; ++row)
            for (int col = 0; col <= 15; ++col)
                if (col == 0 || col == 15 || row == 1 || row == 20)
                    Tile(0, col, row, false);
    }

    void GridLines() {
        s_.SetPenColor(TDispGroup::GridColor);
        for (int c = 1; c <= 15; ++c) {
            s_.MoveTo(c * 16, 32);
            s_.LineTo(c * 16, 320);
        }
        for (int r = 2; r <= 20; ++r) {
            s_.MoveTo(16, r * 16);
            s_.LineTo(240, r * 16);
        }
        s_.SetPenColor(tk::clBlack);
    }

    void Board(const Grid& board, int score) {
        for (int row = 2; row < 20; ++row)
            for (int col = 1; col < 15; ++col)
                if (board[row][col] == Cell::Solid)
                    Tile(1, col, row, false);
        s_.TextOut(1, 0, QString::asprintf("Score:%d", score));
    }

    void Interior() {
        for (int row = 2; row < 20; ++row)
            for (int col = 1; col < 15; ++col) Clear(col, row);
    }

    void Failure() {
        const int size = s_.FontSize();
        s_.SetFontSize(20);
        s_.TextOut(112 - s_.TextWidth(QStringLiteral("Fail")) / 2, 160, QStringLiteral("Fail!"));
        s_.SetFontSize(size);
    }

    // One tick, from the game as it was before it (board, piece, score) to
    // the piece the game made next; returns the board and score the plain
    // rules give, for comparison with the game's.
    std::pair<Grid, int> Tick(Grid b, TDiamonds p, int score, bool grid, const TDiamonds& next) {
        Piece(p, true);
        bool blocked = false;
        for (int i = 2; i >= 0 && !blocked; --i)
            for (int j = 0; j < 3 && !blocked; ++j)
                if (p.Y + i + 1 <= 20)
                    blocked = p.Cells[i][j] + static_cast<int>(b[p.Y + i + 1][p.X + j]) > 1;
        if (blocked) {
            p.Falling = 0;
            p.ImageIndex = 1;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    if (p.Cells[i][j] == 1)
                        b[p.Y + i][p.X + j] = Cell::Solid;
            Board(b, score);
        } else if (p.Falling > 0) {
            ++p.Y;
        }
        if (grid)
            GridLines();
        Piece(p, false);
        int lines = 0;
        for (int row = p.Y; row <= p.Y + 2; ++row) {
            bool full = row < 20;
            for (int c = 1; c <= 14 && full; ++c) full = b[row][c] != Cell::Empty;
            if (!full)
                continue;
            for (int c = 1; c <= 14; ++c) Tile(2, c, row, false);
            ++lines;
            for (int c = 1; c <= 14; ++c) b[row][c] = Cell::FullRow;
            for (int r = row; r >= 3; --r)
                for (int c = 1; c <= 14; ++c) {
                    Clear(c, r);
                    b[r][c] = b[r - 1][c];
                }
        }
        score += 15 * lines;
        Board(b, score);
        if (p.Falling == 0) {
            if (next.Falling > 0)
                Piece(next, false);
            else
                Failure();
        }
        return {b, score};
    }

private:
    tk::Canvas& s_;
    const tk::Canvas& sheet_;
};

std::string FirstDifference(const tk::Canvas& a, const tk::Canvas& b) {
    for (int y = 0; y < a.Height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.Image().constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.Image().constScanLine(y));
        for (int x = 0; x < a.Width(); ++x)
            if ((rowA[x] & 0xFFFFFF) != (rowB[x] & 0xFFFFFF)) {
                std::ostringstream out;
                out << "pixel " << x << "," << y << " (cell " << x / 16 << "," << y / 16 << ") is " << std::hex
                    << a.Pixel(x, y) << ", plainly drawn " << b.Pixel(x, y);
                return out.str();
            }
    }
    return {};
}

class Game {
public:
    Game(std::uint64_t seed, const tk::Canvas& sheet) : sheet_(sheet), rng_(seed), plain_(reference_, sheet_) {
        tk::Random::FixSeed(seed);
        NewGame();
    }

    std::string Event() {
        const int roll = Pick(1000);
        // A failed game mostly gives way to a new one soon; some play on after "Fail!".
        if (roll < 4 || (game_->Piece().Falling == 0 && !game_->Running() && roll < 150)) {
            NewGame();
            return "new game";
        }
        if (roll < 10) {
            game_->Restart();
            plain_.Interior();
            return "restart";
        }
        if (roll < 30) {
            const bool value = !game_->ShowGrid();
            game_->SetShowGrid(value);
            if (value)
                plain_.GridLines();
            else
                plain_.Interior();
            plain_.Piece(game_->Piece(), false);
            plain_.Board(game_->Board(), game_->Score());
            return "grid";
        }
        if (roll < 700) {
            static const std::uint16_t keys[] = {tk::VK_LEFT,  tk::VK_RIGHT, tk::VK_UP,
                                                 tk::VK_SPACE, tk::VK_DOWN,  tk::VK_RETURN};
            const std::uint16_t key = roll < 600 ? Steer() : keys[Pick(6)];
            const TDiamonds before = game_->Piece();
            game_->HandleKey(key);
            if (before.Falling > 0 && key != tk::VK_RETURN) {
                plain_.Piece(before, true);
                if (key == tk::VK_DOWN && game_->Piece().Falling == 0)
                    plain_.Board(game_->Board(), game_->Score());
                plain_.Piece(game_->Piece(), false);
            }
            return "key " + std::to_string(key);
        }
        if (roll < 740) {
            // The player's luck: the falling piece becomes a line over the hole.
            // Nothing is drawn for that; the old piece's picture stays until
            // it is painted over, on both surfaces alike.
            const TDiamonds& p = game_->Piece();
            bool free = p.Falling > 0;
            for (int i = 0; i < 3 && free; ++i) free = game_->Board()[p.Y + i][hole_] == Cell::Empty;
            if (free)
                game_->SetPiece(std::make_unique<TDiamonds>(p.ImageIndex, hole_ - 1, p.Y, 1));
            return "a line";
        }
        const auto board = game_->Board();
        const TDiamonds piece = game_->Piece();
        const int score = game_->Score();
        game_->Tick();
        const auto [plainBoard, plainScore] = plain_.Tick(board, piece, score, game_->ShowGrid(), game_->Piece());
        if (plainBoard != game_->Board() || plainScore != game_->Score())
            return "tick: the plain rules disagree with the game's";
        rows_ += (plainScore - score) / 15;
        return "tick";
    }

    std::string Difference() const { return FirstDifference(surface_, reference_); }
    int RowsRemoved() const { return rows_; }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // Left or right until the piece's lowest cell stands over the stack's hole, then down.
    std::uint16_t Steer() const {
        const TDiamonds& p = game_->Piece();
        int lowest = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (p.Cells[i][j] == 1)
                    lowest = i * 3 + j;
        const int col = p.X + lowest % 3;
        if (col < hole_)
            return tk::VK_RIGHT;
        if (col > hole_)
            return tk::VK_LEFT;
        return tk::VK_DOWN;
    }

    void NewGame() {
        game_.reset();
        game_ = std::make_unique<TDispGroup>(sheet_, 1, 2, 15, 20);
        game_->SetCanvas(&surface_);
        // Most games start on a stack of rows that lack one cell in the same
        // column, some of them one more elsewhere, so that the steered pieces
        // remove rows often, several in one tick and not always adjacent ones.
        hole_ = 1 + Pick(14);
        if (Pick(4) != 0)
            for (int row = 12 + Pick(6); row <= 19; ++row) {
                const int other = Pick(3) == 0 ? 1 + Pick(14) : hole_;
                for (int col = 1; col <= 14; ++col)
                    game_->SetCell(col, row, col == hole_ || col == other ? Cell::Empty : Cell::Solid);
            }
        for (tk::Canvas* s : {&surface_, &reference_}) s->FillRect({0, 0, s->Width(), s->Height()});
        game_->DrawWalls();
        game_->DrawBoard(1);
        game_->DrawPiece();
        plain_.Walls();
        plain_.Board(game_->Board(), game_->Score());
        plain_.Piece(game_->Piece(), false);
    }

    tk::Canvas sheet_;
    std::mt19937_64 rng_;
    tk::Canvas surface_{256, 336};
    tk::Canvas reference_{256, 336};
    PlainField plain_;
    std::unique_ptr<TDispGroup> game_;
    int rows_ = 0;
    int hole_ = 1;
};

TEST(TickPicture, EveryStepOfLongSeededGamesLooksAsThePlainDrawingWouldDrawIt) {
    for (const bool keyed : {false, true}) {
        const tk::Canvas sheet = keyed ? KeyedSheet() : fixtures::StandardSheet();
        for (std::uint64_t seed : {11u, 12u}) {
            SCOPED_TRACE(testing::Message() << (keyed ? "keyed sheet" : "standard sheet") << ", seed " << seed);
            Game game(seed, sheet);
            ASSERT_EQ(game.Difference(), "") << "at the start";
            for (int event = 0; event < 2000; ++event) {
                const std::string what = game.Event();
                ASSERT_EQ(game.Difference(), "") << "after event " << event << ", " << what;
            }
            EXPECT_GT(game.RowsRemoved(), 10) << "the games should have removed rows";
        }
    }
}

}  // namespace
