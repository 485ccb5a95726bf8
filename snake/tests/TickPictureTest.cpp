// A tick paints only the cells that change. Over long seeded games the board's
// picture must stay exactly the one the plain drawing gives, which erases
// every cell, draws every grid line and every cell pixel by pixel again on
// every tick.
#include "Random.h"
#include "Resources.h"
#include "SnakeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <vector>

namespace {

constexpr tk::Color Grid = 0xF0F0F0;

// The game's drawing done the plain way, on a canvas of its own.
class PlainPicture {
public:
    explicit PlainPicture(tk::Canvas& canvas) : canvas_(canvas) {}

    // Leaves only the frame, one pixel outside the cells. With bounds 1, 2, 39, 29 and 10-pixel
    // tiles the corners are (9, 19) and (392, 292), the latter one past the last black pixel at
    // (391, 291).
    void Prepare(const TSnakeList& board) {
        canvas_.FillRect({0, 0, canvas_.Width(), canvas_.Height()});
        const int t = board.TileSize();
        canvas_.Rectangle({board.BoardLeft() * t - 1, board.BoardTop() * t - 1, board.BoardRight() * t + 2,
                           board.BoardBottom() * t + 2});
    }

    // Clears whole tiles, and with them the grid lines on their left and top edges, so GridLines
    // has to run after this.
    void Erase(const TSnakeList& board, const std::vector<TSnake>& cells) {
        const int t = board.TileSize();
        for (const TSnake& c : cells) canvas_.FillRect({c.X * t, c.Y * t, c.X * t + t, c.Y * t + t});
    }

    void GridLines(const TSnakeList& board) {
        const int t = board.TileSize();
        canvas_.SetPenColor(Grid);
        for (int a = board.BoardLeft(); a <= board.BoardRight(); ++a) {
            canvas_.MoveTo(a * t, board.BoardTop() * t);
            canvas_.LineTo(a * t, board.BoardBottom() * t);
        }
        for (int c = board.BoardTop(); c <= board.BoardBottom(); ++c) {
            canvas_.MoveTo(board.BoardLeft() * t, c * t);
            canvas_.LineTo(board.BoardRight() * t, c * t);
        }
        // The pen colour stays set on the canvas and Prepare sets none of its own, so a later
        // frame relies on black being put back here.
        canvas_.SetPenColor(tk::clBlack);
    }

    // Direction picks the sheet's column and SpriteRow its row. Going from the last item to the
    // first puts the head on top when it shares a cell with the food, whose pixels then show
    // through the head's key pixels.
    void Cells(TSnakeList& board, const std::vector<TSnake>& cells) {
        const int t = board.TileSize();
        const tk::Canvas& sheet = board.Sheet().Bitmap();
        for (int i = static_cast<int>(cells.size()) - 1; i >= 0; --i) {
            const TSnake& c = cells[i];
            canvas_.SetTransparentText(true);
            for (int sx = 0; sx < t; ++sx)
                for (int sy = 0; sy < t; ++sy) {
                    const tk::Color p = sheet.Pixel(c.Direction * t + sx, c.SpriteRow * t + sy);
                    if (p != tk::clKey)
                        canvas_.SetPixel(c.X * t + sx, c.Y * t + sy, p);
                }
        }
    }

    // Blanks everything inside the bounds, snake and food included, so the cells have to be drawn
    // again afterwards.
    void HideGrid(const TSnakeList& board) {
        const int t = board.TileSize();
        canvas_.FillRect(
            {board.BoardLeft() * t, board.BoardTop() * t, board.BoardRight() * t, board.BoardBottom() * t});
    }

    void Failed(const TSnakeList& board) {
        const int t = board.TileSize();
        canvas_.SetFontSize(30);
        const int w = canvas_.TextWidth(QStringLiteral("failed!"));
        const int h = canvas_.TextHeight(QStringLiteral("W"));
        canvas_.TextOut((board.BoardRight() * t) / 2 - h, (board.BoardBottom() * t) / 2 - w / 2,
                        QStringLiteral("failed!"));
    }

    // Three items, the fewest a board starts with, mean score 0 and length 1. After one meal there
    // are four: (4 - 3) * 5 = 5 points and length 2.
    void Status(const TSnakeList& board) {
        canvas_.SetFontSize(10);
        const int h = canvas_.TextHeight(QStringLiteral("W"));
        canvas_.FillRect({0, 0, canvas_.Width(), h});
        canvas_.TextOut(
            board.BoardLeft() * board.TileSize() - 1, 0,
            QString::asprintf("Score:%d  length:%d Prompt: Arrow keys:Control direction  Enter:Pause/Continue",
                              (board.Count() - 3) * 5, board.Count() - 2));
    }

private:
    tk::Canvas& canvas_;
};

// Copies the cells, head first and food last, so that the old positions can still be erased after
// the board has moved on.
std::vector<TSnake> CellsOf(const TSnakeList& board) {
    std::vector<TSnake> cells;
    for (int i = 0; i < board.Count(); ++i) cells.push_back(board.Items(i));
    return cells;
}

// Empty when both pictures are the same, else the first pixel that differs.
std::string FirstDifference(const tk::Canvas& a, const tk::Canvas& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return "sizes differ";
    for (int y = 0; y < a.Height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.Image().constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.Image().constScanLine(y));
        for (int x = 0; x < a.Width(); ++x)
            if ((rowA[x] & 0xFFFFFF) != (rowB[x] & 0xFFFFFF)) {
                std::ostringstream out;
                out << "pixel " << x << "," << y << " is " << std::hex << a.Pixel(x, y) << ", plainly drawn "
                    << b.Pixel(x, y);
                return out.str();
            }
    }
    return {};
}

// Plays one game on two canvases: the board paints canvas_, and each event repeats the expected
// effect on reference_ through plain_. An event that makes the board draw needs its plain
// counterpart here, or the next comparison fails.
class Game {
public:
    Game(std::uint64_t seed, std::vector<tk::Canvas> sheets)
        : sheets_(std::move(sheets)), rng_(seed), plain_(reference_) {
        // The board places its food with tk::Random, so the seed has to be fixed before NewBoard
        // builds the first board.
        tk::Random::FixSeed(seed);
        NewBoard();
    }

    // One player's action or tick; returns what it was.
    std::string Event() {
        // Of 1000 rolls, 3 start a new game, 5 restart, 32 toggle the grid, 5 show it, 5 change
        // the style, 100 turn at random and 850 tick. After a crash the turn range falls through:
        // a roll of 120 then ticks.
        const int roll = Pick(1000);
        if (roll < 3) {
            NewBoard();
            return "new game";
        }
        if (roll < 8) {
            // Reset replaces the cells, so the old ones are copied first; they are all that has to
            // be erased.
            const std::vector<TSnake> cells = CellsOf(*board_);
            board_->Reset();
            plain_.Erase(*board_, cells);
            return "restart";
        }
        if (roll < 40) {
            const bool value = !board_->ShowGrid();
            board_->SetShowGrid(value);
            if (value)
                plain_.GridLines(*board_);
            else
                plain_.HideGrid(*board_);
            // Needed both ways: new grid lines run over the cells, and hiding the grid blanks
            // them.
            plain_.Cells(*board_, CellsOf(*board_));
            return value ? "grid on" : "grid off";
        }
        if (roll < 45) {
            // Showing a grid that is shown already draws nothing.
            const bool shown = board_->ShowGrid();
            board_->SetShowGrid(true);
            if (!shown) {
                plain_.GridLines(*board_);
                plain_.Cells(*board_, CellsOf(*board_));
            }
            return "grid on again";
        }
        if (roll < 50) {
            // A style change: a new sheet of the same tile size and a fresh board picture.
            board_->Sheet().Assign(sheets_[Pick(static_cast<int>(sheets_.size()))]);
            canvas_.FillRect({0, 0, canvas_.Width(), canvas_.Height()});
            board_->DrawFrame();
            plain_.Prepare(*board_);
            return "style";
        }
        if (roll < 150 && board_->CrashCount() == 0) {
            // Key codes 37 to 40 are left, up, right and down, matching directions 0 to 3. A turn
            // paints nothing, so the reference is left alone.
            board_->TurnByKey(static_cast<std::uint16_t>(37 + Pick(4)));
            return "any turn";
        }
        if (board_->CrashCount() == 0)
            board_->TurnByKey(Steer());
        Tick();
        return "tick";
    }

    std::string Difference() const { return FirstDifference(canvas_, reference_); }
    int Longest() const { return longest_; }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // Towards the food, never straight back, so that the snake grows long.
    std::uint16_t Steer() {
        const TSnake& head = board_->Items(0);
        const TSnake& food = board_->Items(board_->Count() - 1);
        static const int dx[] = {-1, 0, 1, 0};
        static const int dy[] = {0, -1, 0, 1};
        int best = head.Direction;
        int bestDistance = 1 << 30;
        // Keeps the step with the smallest horizontal plus vertical distance to the food; on a tie
        // the lower direction wins. Heading up from (10, 10) with food at (14, 8), left gives 7,
        // up 5 and right 5, so the snake goes on up. Walls and its own body are ignored, so games
        // reach crashes too.
        for (int d = 0; d < 4; ++d) {
            if (d == (head.Direction + 2) % 4)
                continue;
            const int distance = std::abs(food.X - head.X - dx[d]) + std::abs(food.Y - head.Y - dy[d]);
            if (distance < bestDistance) {
                best = d;
                bestDistance = distance;
            }
        }
        return static_cast<std::uint16_t>(37 + best);
    }

    void NewBoard() {
        // Without this the new board would be built while the old one still exists.
        board_.reset();
        board_ = std::make_unique<TSnakeList>(sheets_[Pick(static_cast<int>(sheets_.size()))], 1, 2, 39, 29);
        board_->SetCanvas(&canvas_);
        canvas_.FillRect({0, 0, canvas_.Width(), canvas_.Height()});
        board_->DrawFrame();
        plain_.Prepare(*board_);
        const std::vector<TSnake> before = CellsOf(*board_);
        board_->Step();
        PlainStep(before, CellsOf(*board_));
    }

    // Erases the cells in before and paints those in drawn. From a crash count of 4 on it does
    // neither, but a shown grid is still drawn, over the snake left on the board.
    void PlainStep(const std::vector<TSnake>& before, const std::vector<TSnake>& drawn) {
        const int crash = board_->CrashCount();
        if (crash < 4)
            plain_.Erase(*board_, before);
        if (board_->ShowGrid())
            plain_.GridLines(*board_);
        if (crash < 4)
            plain_.Cells(*board_, drawn);
    }

    void Tick() {
        const std::vector<TSnake> before = CellsOf(*board_);
        board_->TimerTick(&board_->Timer());
        std::vector<TSnake> drawn = CellsOf(*board_);
        if (drawn.size() == before.size() + 1) {
            // Eaten after the drawing: the cells as they were drawn had the
            // food under the head and the old tail still a tail.
            drawn.pop_back();
            // When 3 items have become 4, n is 3 here. drawn[1], the old tail, takes its tail row
            // back from drawn[2], the new tail; drawn[2] then becomes the food lying in the head's
            // cell.
            const std::size_t n = drawn.size();
            drawn[n - 2].SpriteRow = drawn[n - 1].SpriteRow;
            drawn[n - 1] = TSnake(drawn[0].X, drawn[0].Y, 5, 0);
        }
        PlainStep(before, drawn);
        if (board_->CrashCount() == 5)
            plain_.Failed(*board_);
        plain_.Status(*board_);
        longest_ = std::max(longest_, board_->Count() - 2);
    }

    std::vector<tk::Canvas> sheets_;
    std::mt19937_64 rng_;
    tk::Canvas canvas_{400, 300};
    tk::Canvas reference_{400, 300};
    PlainPicture plain_;
    // Declared after canvas_, so it is destroyed first, while the canvas it was given still
    // exists.
    std::unique_ptr<TSnakeList> board_;
    int longest_ = 0;
};

TEST(SnakeTickPicture, EveryTickOfLongSeededGamesLooksAsThePlainDrawingWouldDrawIt) {
    // The test sheet has key pixels on the cells' grid edges and under the
    // head; the program's three 10-pixel sheets are the pictures players see.
    std::vector<tk::Canvas> sheets = {snaketest::TestSheet()};
    for (const char* name : {"snake1", "snake2", "snake3"}) sheets.push_back(tk::LoadBitmapResource(name));
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Game game(seed, sheets);
        ASSERT_EQ(game.Difference(), "") << "at the start";
        // Comparing after every event, not just at the end, catches a wrong pixel before later
        // drawing covers it, and names the event behind it.
        for (int event = 0; event < 2000; ++event) {
            const std::string what = game.Event();
            ASSERT_EQ(game.Difference(), "") << "after event " << event << ", " << what;
        }
        // A length above 5 takes at least five meals in one game, so the eating branch in Tick has
        // been compared too.
        EXPECT_GT(game.Longest(), 5) << "the games should have let the snake grow";
    }
}

}  // namespace
