#include "solver.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

namespace {

// The rules of moves.h in the packed form the search keeps, derived here and
// nowhere else. The neighbours of the blank are used as moves.h gives them.

// The goal test looks at cells 0 to 7: the low 32 bits of a packed board.
constexpr std::uint64_t GoalTestMask = (std::uint64_t{1} << (4 * 8)) - 1;
constexpr std::uint64_t GoalLowCells = PackCells(GoalCells) & GoalTestMask;
static_assert(IsGoalCells(GoalCells) && !IsGoalCells(SwappedGoalCells));
constexpr std::uint64_t SwappedGoalBoard = PackCells(SwappedGoalCells);
// TileDistance by tile (row 0 unused) and cell.
constexpr std::array<std::array<std::int8_t, 9>, 9> PackedTileDistance = [] {
    std::array<std::array<std::int8_t, 9>, 9> table{};
    for (int v = 1; v <= 8; ++v)
        for (int k = 0; k < 9; ++k) table[v][k] = static_cast<std::int8_t>(TileDistance(v, k));
    return table;
}();

// The board with the tile at cell n moved into the blank's cell.
constexpr std::uint64_t SlidePacked(std::uint64_t board, int blank, int n) {
    const std::uint64_t tile = (board >> (4 * n)) & 15u;
    return (board & ~(std::uint64_t{15} << (4 * n))) | (tile << (4 * blank));
}

// A hint that a table line is wanted soon; nothing where the compiler offers none.
inline void Prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

bool IsPermutation(const TCells& cells) {
    unsigned seen = 0;
    for (int v : cells) {
        if (v < 0 || v > 8)
            return false;
        seen |= 1u << v;
    }
    return seen == 0x1FFu;
}

TCells Unpack(std::uint64_t packed) {
    TCells cells{};
    for (int i = 0; i < 9; ++i) cells[i] = static_cast<std::int32_t>((packed >> (4 * i)) & 15u);
    return cells;
}

constexpr std::uint8_t Waiting = 0;
constexpr std::uint8_t Expanded = 1;
constexpr std::uint8_t Dropped = 2;

constexpr std::uint32_t TileOrders = PositionsPerClass / 9;
constexpr int CameFromShift = 36;
constexpr std::uint64_t NoCell = 15;
constexpr int BlankShift = 40;
constexpr int IndexShift = 44;
constexpr std::uint64_t BoardMask = (std::uint64_t{1} << 36) - 1;

// Sixteen bytes: a hard search holds tens of thousands of them.
struct Node {
    // Four bits a cell, cell 0 in the low bits; in bits 36 to 39 the cell
    // the blank left by the move that made the board (NoCell for the start),
    // the blank's cell in bits 40 to 43 and the board's PositionIndex from
    // bit 44.
    std::uint64_t cells;
    std::int32_t parent;  // index in the node pool; -1 for the start
    std::int16_t depth;
    std::int8_t distance;
    std::uint8_t state;  // waiting, expanded or dropped from the open list
};

// A key table entry names the node a position leads to (its first expanded
// node, else its waiting one) together with that node's depth and state, so
// that the duplicate rule is settled without a look into the node pool.
// Every node in a search has a depth of at most 32: with the Manhattan
// estimate an expanded position has its shortest depth, at most 31, and no
// search leaves its class. And there are fewer than 2^24 nodes: a position is
// expanded once and takes at most four successors.
constexpr std::uint32_t NoEntry = 0xFFFFFFFFu;
constexpr std::uint32_t EntryNodeMask = (1u << 24) - 1;

std::uint32_t MakeEntry(std::int32_t node, int depth, std::uint8_t state) {
    return static_cast<std::uint32_t>(node) | static_cast<std::uint32_t>(depth) << 24 |
           static_cast<std::uint32_t>(state) << 30;
}
std::int32_t EntryNode(std::uint32_t entry) {
    return static_cast<std::int32_t>(entry & EntryNodeMask);
}
int EntryDepth(std::uint32_t entry) {
    return static_cast<int>((entry >> 24) & 63u);
}
bool EntryExpanded(std::uint32_t entry) {
    return (entry >> 30) == Expanded;
}

// Depth + Distance stays below 32 + 32.
constexpr std::size_t BucketCount = 72;

constexpr std::size_t BytesPerNode = sizeof(Node) + sizeof(std::int32_t);
// With the key table, two megabytes: enough nodes for every solvable board.
constexpr std::size_t InitialNodes =
    ((std::size_t{2} << 20) - PositionsPerClass * sizeof(std::uint32_t)) / BytesPerNode;

// The key table and the node pool, kept from one search to the next: every
// search needs the whole key table and about as many nodes, and fresh memory
// costs more to fault in than a dozen expansions. Left uninitialised, the
// pool is faulted in only as far as a search uses it: a search fills the key
// table before it reads it, and writes every node and link before it reads them.
struct SearchTables {
    explicit SearchTables(std::size_t nodeCount)
        : capacity(nodeCount),
          keys(std::make_unique_for_overwrite<std::uint32_t[]>(PositionsPerClass)),
          next(std::make_unique_for_overwrite<std::int32_t[]>(nodeCount)),
          nodes(std::make_unique_for_overwrite<Node[]>(nodeCount)) {}

    // Moves the first used nodes into a pool twice the size.
    void Grow(std::size_t used) {
        auto largerNext = std::make_unique_for_overwrite<std::int32_t[]>(2 * capacity);
        auto largerNodes = std::make_unique_for_overwrite<Node[]>(2 * capacity);
        std::copy_n(next.get(), used, largerNext.get());
        std::copy_n(nodes.get(), used, largerNodes.get());
        next = std::move(largerNext);
        nodes = std::move(largerNodes);
        capacity *= 2;
    }

    std::size_t capacity;
    std::unique_ptr<std::uint32_t[]> keys;  // by PositionIndex
    std::unique_ptr<std::int32_t[]> next;   // the next node of the same open-list bucket, or -1
    std::unique_ptr<Node[]> nodes;
};

// The tables of the last search, waiting for the next one. A second search
// running at the same time makes its own.
struct IdleTables {
    std::mutex mutex;
    std::unique_ptr<SearchTables> tables;
};

IdleTables& Idle() {
    static IdleTables idle;
    return idle;
}

std::unique_ptr<SearchTables> AcquireTables() {
    IdleTables& idle = Idle();
    {
        std::lock_guard lock(idle.mutex);
        if (idle.tables)
            return std::move(idle.tables);
    }
    return std::make_unique<SearchTables>(InitialNodes);
}

void ReleaseTables(std::unique_ptr<SearchTables> tables) {
    IdleTables& idle = Idle();
    std::lock_guard lock(idle.mutex);
    if (!idle.tables || idle.tables->capacity < tables->capacity)
        idle.tables = std::move(tables);
}

// The open list, the expanded positions and the key table of one search.
class AStar {
public:
    explicit AStar(SearchTables& tables) : t_(tables), keys_(tables.keys.get()) {
        std::fill_n(keys_, PositionsPerClass, NoEntry);
        Refresh();
        first_.fill(-1);
        last_.fill(-1);
    }

    // The start enters without the duplicate test.
    void AddStart(const Node& start) {
        const std::int32_t node = Append(start);
        keys_[start.cells >> IndexShift] = MakeEntry(node, start.depth, Waiting);
    }

    // The first waiting node in the order of the open list, or -1 when none waits.
    std::int32_t Head() {
        if (open == 0)
            return -1;
        for (std::size_t f = lowest_; f < BucketCount; ++f) {
            std::int32_t h = first_[f];
            while (h >= 0 && nodes_[h].state != Waiting) h = next_[h];
            first_[f] = h;
            if (h >= 0) {
                lowest_ = f;
                return h;
            }
        }
        return -1;
    }

    // Expands head, the node Head() returned; true when a successor is the swapped goal.
    bool Expand(std::int32_t head) {
        Node& expanded = nodes_[head];
        expanded.state = Expanded;
        first_[static_cast<std::size_t>(expanded.depth + expanded.distance)] = next_[head];
        --open;
        ++closed;
        const auto index = static_cast<std::uint32_t>(expanded.cells >> IndexShift);
        const Node parent = expanded;  // the pool may move below
        const int blank = static_cast<int>((parent.cells >> BlankShift) & 15u);
        const auto cameFrom = static_cast<int>((parent.cells >> CameFromShift) & 15u);
        const std::uint64_t board = parent.cells & BoardMask;
        const auto& neighbours = BlankNeighbours(blank);
        // Successors first, then the key lookups: the table lines load meanwhile.
        Node successors[4];
        int count = 0;
        for (int k = 0; k < 4 && neighbours[k] >= 0; ++k) {
            const int n = neighbours[k];
            const std::uint64_t moved = SlidePacked(board, blank, n);
            // Moving the blank back gives the board this one was made from,
            // which was expanded at a smaller depth: the duplicate rule would
            // drop it unseen. Only the swapped goal must still be noticed
            // there, as the start may be it.
            if (n == cameFrom && moved != SwappedGoalBoard)
                continue;
            const auto tile = static_cast<std::size_t>((board >> (4 * n)) & 15u);
            // A sideways move keeps the tiles' order: only the blank's part of the index changes.
            const std::uint32_t successorIndex = n == blank - 1   ? index - TileOrders
                                                 : n == blank + 1 ? index + TileOrders
                                                                  : PositionIndex(moved, n);
            Prefetch(&keys_[successorIndex]);
            Node& s = successors[count++];
            s.cells = moved | static_cast<std::uint64_t>(blank) << CameFromShift |
                      static_cast<std::uint64_t>(n) << BlankShift |
                      static_cast<std::uint64_t>(successorIndex) << IndexShift;
            s.parent = head;
            s.depth = static_cast<std::int16_t>(parent.depth + 1);
            s.distance = static_cast<std::int8_t>(parent.distance - PackedTileDistance[tile][n] +
                                                  PackedTileDistance[tile][blank]);
            s.state = Waiting;
        }
        // A key keeps pointing at its first expanded position, as a search of
        // the expanded list from its start would find it. (Read after the
        // successors' table lines were asked for: the misses overlap.)
        std::uint32_t& entry = keys_[index];
        if (EntryNode(entry) == head || !EntryExpanded(entry))
            entry = MakeEntry(head, parent.depth, Expanded);
        bool swappedGoal = false;
        for (int i = 0; i < count; ++i) {
            if ((successors[i].cells & BoardMask) == SwappedGoalBoard)
                swappedGoal = true;
            Offer(successors[i]);
        }
        // The next head is most often the next node of this bucket: ask for
        // its table line now.
        const std::int32_t following = first_[static_cast<std::size_t>(parent.depth + parent.distance)];
        if (following >= 0)
            Prefetch(&keys_[nodes_[following].cells >> IndexShift]);
        return swappedGoal;
    }

    std::uint64_t Cells(std::int32_t node) const { return nodes_[node].cells; }
    std::int32_t Parent(std::int32_t node) const { return nodes_[node].parent; }
    std::size_t UsedBytes() const { return PositionsPerClass * sizeof(std::uint32_t) + used_ * BytesPerNode; }

    int open = 0;
    int closed = 0;

private:
    // The duplicate rule; returns whether s was taken.
    bool Offer(const Node& s) {
        const auto index = static_cast<std::uint32_t>(s.cells >> IndexShift);
        const std::uint32_t entry = keys_[index];
        if (entry != NoEntry) {
            if (s.depth >= EntryDepth(entry))
                return false;
            if (!EntryExpanded(entry)) {
                nodes_[EntryNode(entry)].state = Dropped;
                --open;
            }
        }
        const std::int32_t node = Append(s);
        // An expanded position keeps the key: it is found before any waiting one.
        if (entry == NoEntry || !EntryExpanded(entry))
            keys_[index] = MakeEntry(node, s.depth, Waiting);
        return true;
    }

    std::int32_t Append(const Node& s) {
        if (used_ == capacity_) {
            t_.Grow(used_);
            Refresh();
        }
        const auto node = static_cast<std::int32_t>(used_++);
        nodes_[node] = s;
        next_[node] = -1;
        const auto f = static_cast<std::size_t>(s.depth + s.distance);
        if (first_[f] < 0)
            first_[f] = node;
        else
            next_[last_[f]] = node;
        last_[f] = node;
        if (f < lowest_)
            lowest_ = f;
        ++open;
        return node;
    }

    // The node pool's place, read again whenever it grows.
    void Refresh() {
        next_ = t_.next.get();
        nodes_ = t_.nodes.get();
        capacity_ = t_.capacity;
    }

    SearchTables& t_;
    std::uint32_t* keys_;
    std::int32_t* next_ = nullptr;
    Node* nodes_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    // Waiting nodes by Depth + Distance, each bucket a list in insertion
    // order through next; nodes that left the open list are skipped at its head.
    std::array<std::int32_t, BucketCount> first_;
    std::array<std::int32_t, BucketCount> last_;
    std::size_t lowest_ = BucketCount;
};

}  // namespace

TSolver::TSolver() = default;

TSolver::~TSolver() {
    // The worker uses the members below; it must be gone before they are.
    TerminateAndWait();
}

void TSolver::SetStart(const TMove& position) {
    StartPosition.emplace(position.Cells);
}

void TSolver::Execute() {
    outcome_ = soNoSolution;
    // A board that is not a permutation of 0..8 is never produced by play; it
    // would index outside the key table, so it is refused as unsolvable.
    if (!StartPosition || !IsPermutation(StartPosition->Cells))
        return;
    const TMove start = *StartPosition;
    StartPosition.reset();
    Search(start);
}

void TSolver::Search(const TMove& startPosition) {
    std::unique_ptr<SearchTables> tables = AcquireTables();
    AStar search(*tables);
    closedCount_ = 0;
    openCount_ = 0;

    const int startBlank = startPosition.BlankIndex();
    const std::uint64_t startBoard = PackCells(startPosition.Cells);
    Node start{};
    start.cells = startBoard | NoCell << CameFromShift | static_cast<std::uint64_t>(startBlank) << BlankShift |
                  static_cast<std::uint64_t>(PositionIndex(startBoard, startBlank)) << IndexShift;
    start.parent = -1;
    start.depth = 0;
    start.distance = static_cast<std::int8_t>(startPosition.Distance());
    start.state = Waiting;
    search.AddStart(start);
    openCount_ = search.open;

    // Set before the start, so the worker may read it unguarded.
    const bool watched = static_cast<bool>(onProgress_);
    const std::function<void()> showProgress = [this] { onProgress_(closedCount_, openCount_); };
    bool swappedGoal = false;
    std::int32_t head = search.Head();
    while (head >= 0 && !swappedGoal && (search.Cells(head) & GoalTestMask) != GoalLowCells && !Terminated()) {
        swappedGoal = search.Expand(head);
        closedCount_ = search.closed;
        openCount_ = search.open;
        if (watched)
            Synchronize(showProgress);
        head = search.Head();
    }
    peakBytes_ = search.UsedBytes();

    // Termination is looked at first: a request that comes as the goal reaches
    // the head still breaks the search off.
    if (Terminated()) {
        outcome_ = soBroken;
    } else if (head >= 0 && !swappedGoal) {
        outcome_ = soSolved;
        // Plain cells: the nodes belong to the next search once this one returns.
        for (std::int32_t n = head; n >= 0 && (n == head || search.Parent(n) >= 0); n = search.Parent(n))
            solution_.push_back(Unpack(search.Cells(n) & BoardMask));
        std::reverse(solution_.begin(), solution_.end());
    }
    ReleaseTables(std::move(tables));
}
