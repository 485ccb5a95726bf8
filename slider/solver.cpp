#include "solver.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr std::uint8_t Waiting = 0;
constexpr std::uint8_t Expanded = 1;
constexpr std::uint8_t Dropped = 2;

constexpr std::uint32_t TileOrders = PositionsPerClass / 9;
constexpr int CameFromShift = 36;
constexpr std::uint64_t NoCell = 15;
constexpr int BlankShift = 40;
constexpr int IndexShift = 44;
constexpr std::uint64_t BoardMask = (std::uint64_t{1} << 36) - 1;

// Moves from cell a to cell b.
constexpr std::array<std::array<std::int8_t, 9>, 9> CellDistance = [] {
    std::array<std::array<std::int8_t, 9>, 9> table{};
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b) {
            const int rows = a / 3 > b / 3 ? a / 3 - b / 3 : b / 3 - a / 3;
            const int cols = a % 3 > b % 3 ? a % 3 - b % 3 : b % 3 - a % 3;
            table[a][b] = static_cast<std::int8_t>(rows + cols);
        }
    return table;
}();

TMove::TCells Unpack(std::uint64_t packed) {
    TMove::TCells cells{};
    for (int i = 0; i < 9; ++i) cells[i] = static_cast<std::int32_t>((packed >> (4 * i)) & 15u);
    return cells;
}

bool IsPermutation(const TMove::TCells& cells) {
    unsigned seen = 0;
    for (int v : cells) {
        if (v < 0 || v > 8)
            return false;
        seen |= 1u << v;
    }
    return seen == 0x1FFu;
}

const std::uint64_t SwappedGoalCells = PackCells({1, 2, 3, 4, 5, 6, 8, 7, 0});
// Cells 0 to 7 holding 1 to 8; cell 8 is not examined.
constexpr std::uint64_t GoalLowCells = 0x87654321u;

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

constexpr std::size_t LargePage = std::size_t{2} << 20;
constexpr std::size_t KeyTableBytes = PositionsPerClass * sizeof(std::uint32_t);
constexpr std::size_t BytesPerNode = sizeof(Node) + sizeof(std::int32_t);

// The key table and the node pool in one block of memory, kept from one
// search to the next: every search needs the whole key table and about as
// many nodes, and a fresh page costs more to fault in than a dozen
// expansions. Where the system offers large pages, the block is one of them
// (two megabytes), so a first search faults once instead of hundreds of times.
class SearchTables {
public:
    // Room for at least nodeCount nodes.
    explicit SearchTables(std::size_t nodeCount) {
        bytes_ = (KeyTableBytes + nodeCount * BytesPerNode + LargePage - 1) / LargePage * LargePage;
        capacity_ = (bytes_ - KeyTableBytes) / BytesPerNode / 16 * 16;
        block_ = static_cast<char*>(Allocate(bytes_));
        keys = reinterpret_cast<std::uint32_t*>(block_);
        next = reinterpret_cast<std::int32_t*>(block_ + KeyTableBytes);
        nodes = reinterpret_cast<Node*>(block_ + KeyTableBytes + capacity_ * sizeof(std::int32_t));
    }
    ~SearchTables() { Free(block_, bytes_); }
    SearchTables(const SearchTables&) = delete;
    SearchTables& operator=(const SearchTables&) = delete;

    std::size_t Capacity() const { return capacity_; }

    // Moves the first used nodes and the key table into a block twice the size.
    void Grow(std::size_t used) {
        SearchTables larger(2 * capacity_);
        std::memcpy(larger.keys, keys, KeyTableBytes);
        std::memcpy(larger.next, next, used * sizeof(std::int32_t));
        std::memcpy(static_cast<void*>(larger.nodes), nodes, used * sizeof(Node));
        std::swap(block_, larger.block_);
        std::swap(bytes_, larger.bytes_);
        std::swap(capacity_, larger.capacity_);
        keys = larger.keys;
        next = larger.next;
        nodes = larger.nodes;
        // larger now holds the old block and frees it.
    }

    std::uint32_t* keys;  // PositionsPerClass entries, by PositionIndex
    std::int32_t* next;   // the next node of the same open-list bucket, or -1
    Node* nodes;

private:
    static void* Allocate(std::size_t bytes) {
#if defined(__linux__)
        void* mapped = mmap(nullptr, bytes + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        // Large pages must start on their own boundary.
        char* start = static_cast<char*>(mapped);
        char* aligned = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(start) + LargePage - 1) &
                                                ~std::uintptr_t{LargePage - 1});
        if (aligned > start)
            munmap(start, static_cast<std::size_t>(aligned - start));
        munmap(aligned + bytes, static_cast<std::size_t>(start + LargePage - aligned));
#ifdef MADV_HUGEPAGE
        madvise(aligned, bytes, MADV_HUGEPAGE);
#endif
        return aligned;
#else
        return ::operator new (bytes, std::align_val_t{64});
#endif
    }
    static void Free(char* block, std::size_t bytes) {
#if defined(__linux__)
        munmap(block, bytes);
#else
        (void)bytes;
        ::operator delete (block, std::align_val_t{64});
#endif
    }

    char* block_ = nullptr;
    std::size_t bytes_ = 0;
    std::size_t capacity_ = 0;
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
    // As many nodes as fill the first large page: enough for every solvable board.
    return std::make_unique<SearchTables>((LargePage - KeyTableBytes) / BytesPerNode);
}

void ReleaseTables(std::unique_ptr<SearchTables> tables) {
    IdleTables& idle = Idle();
    std::lock_guard lock(idle.mutex);
    if (!idle.tables || idle.tables->Capacity() < tables->Capacity())
        idle.tables = std::move(tables);
}

// The open list, the expanded positions and the key table of one search.
class AStar {
public:
    explicit AStar(SearchTables& tables) : t_(tables) {
        std::memset(t_.keys, 0xFF, KeyTableBytes);
        first_.fill(-1);
        last_.fill(-1);
    }

    // The start enters without the duplicate test.
    void AddStart(const Node& start) {
        const std::int32_t node = Append(start);
        t_.keys[start.cells >> IndexShift] = MakeEntry(node, start.depth, Waiting);
    }

    // The first waiting node in the order of the open list, or -1 when none waits.
    std::int32_t Head() {
        if (open == 0)
            return -1;
        for (std::size_t f = lowest_; f < BucketCount; ++f) {
            std::int32_t h = first_[f];
            while (h >= 0 && t_.nodes[h].state != Waiting) h = t_.next[h];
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
        Node& expanded = t_.nodes[head];
        expanded.state = Expanded;
        first_[static_cast<std::size_t>(expanded.depth + expanded.distance)] = t_.next[head];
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
            const std::uint64_t tile = (board >> (4 * n)) & 15u;
            const std::uint64_t moved = (board & ~(std::uint64_t{15} << (4 * n))) | (tile << (4 * blank));
            // Moving the blank back gives the board this one was made from,
            // which was expanded at a smaller depth: the duplicate rule would
            // drop it unseen. Only the swapped goal must still be noticed
            // there, as the start may be it.
            if (n == cameFrom && moved != SwappedGoalCells)
                continue;
            // A sideways move keeps the tiles' order: only the blank's part of the index changes.
            const std::uint32_t successorIndex = n == blank - 1   ? index - TileOrders
                                                 : n == blank + 1 ? index + TileOrders
                                                                  : PositionIndex(moved, n);
            __builtin_prefetch(&t_.keys[successorIndex]);
            Node& s = successors[count++];
            s.cells = moved | static_cast<std::uint64_t>(blank) << CameFromShift |
                      static_cast<std::uint64_t>(n) << BlankShift |
                      static_cast<std::uint64_t>(successorIndex) << IndexShift;
            s.parent = head;
            s.depth = static_cast<std::int16_t>(parent.depth + 1);
            s.distance =
                static_cast<std::int8_t>(parent.distance - CellDistance[tile - 1][n] + CellDistance[tile - 1][blank]);
            s.state = Waiting;
        }
        // A key keeps pointing at its first expanded position, as a search of
        // the expanded list from its start would find it. (Read after the
        // successors' table lines were asked for: the misses overlap.)
        std::uint32_t& entry = t_.keys[index];
        if (EntryNode(entry) == head || !EntryExpanded(entry))
            entry = MakeEntry(head, parent.depth, Expanded);
        bool swappedGoal = false;
        for (int i = 0; i < count; ++i) {
            if ((successors[i].cells & BoardMask) == SwappedGoalCells)
                swappedGoal = true;
            Offer(successors[i]);
        }
        // The next head is most often the next node of this bucket: ask for
        // its table line now.
        const std::int32_t following = first_[static_cast<std::size_t>(parent.depth + parent.distance)];
        if (following >= 0)
            __builtin_prefetch(&t_.keys[t_.nodes[following].cells >> IndexShift]);
        return swappedGoal;
    }

    std::uint64_t Cells(std::int32_t node) const { return t_.nodes[node].cells; }
    std::int32_t Parent(std::int32_t node) const { return t_.nodes[node].parent; }
    std::size_t UsedBytes() const { return KeyTableBytes + used_ * BytesPerNode; }

    int open = 0;
    int closed = 0;

private:
    // The duplicate rule; returns whether s was taken.
    bool Offer(const Node& s) {
        const auto index = static_cast<std::uint32_t>(s.cells >> IndexShift);
        const std::uint32_t entry = t_.keys[index];
        if (entry != NoEntry) {
            if (s.depth >= EntryDepth(entry))
                return false;
            if (!EntryExpanded(entry)) {
                t_.nodes[EntryNode(entry)].state = Dropped;
                --open;
            }
        }
        const std::int32_t node = Append(s);
        // An expanded position keeps the key: it is found before any waiting one.
        if (entry == NoEntry || !EntryExpanded(entry))
            t_.keys[index] = MakeEntry(node, s.depth, Waiting);
        return true;
    }

    std::int32_t Append(const Node& s) {
        if (used_ == t_.Capacity())
            t_.Grow(used_);
        const auto node = static_cast<std::int32_t>(used_++);
        t_.nodes[node] = s;
        t_.next[node] = -1;
        const auto f = static_cast<std::size_t>(s.depth + s.distance);
        if (first_[f] < 0)
            first_[f] = node;
        else
            t_.next[last_[f]] = node;
        last_[f] = node;
        if (f < lowest_)
            lowest_ = f;
        ++open;
        return node;
    }

    SearchTables& t_;
    std::size_t used_ = 0;
    // Waiting nodes by Depth + Distance, each bucket a list in insertion
    // order through next; nodes that left the open list are skipped at its head.
    std::array<std::int32_t, BucketCount> first_;
    std::array<std::int32_t, BucketCount> last_;
    std::size_t lowest_ = BucketCount;
};

}  // namespace

std::uint64_t PackCells(const TMove::TCells& cells) {
    std::uint64_t packed = 0;
    for (int i = 0; i < 9; ++i) packed |= static_cast<std::uint64_t>(cells[i]) << (4 * i);
    return packed;
}

TSolver::TSolver() = default;

TSolver::~TSolver() {
    // The worker uses the members below; it must be gone before they are.
    TerminateAndWait();
}

void TSolver::SetStart(const TMove& position) {
    StartPosition = std::make_unique<TMove>(position.Cells);
}

void TSolver::SetOnDone(std::function<void(TSolveOutcome outcome)> handler) {
    if (!handler) {
        SetOnTerminate(nullptr);
        return;
    }
    SetOnTerminate([this, handler = std::move(handler)](tk::WorkerThread*) { handler(outcome_); });
}

void TSolver::Execute() {
    outcome_ = soNoSolution;
    // A board that is not a permutation of 0..8 is never produced by play; it
    // would index outside the key table, so it is refused as unsolvable.
    if (!StartPosition || !IsPermutation(StartPosition->Cells))
        return;
    Search();
}

void TSolver::Search() {
    std::unique_ptr<SearchTables> tables = AcquireTables();
    AStar search(*tables);
    closedCount_ = 0;
    openCount_ = 0;

    const int startBlank = StartPosition->BlankIndex();
    const std::uint64_t startBoard = PackCells(StartPosition->Cells);
    Node start{};
    start.cells = startBoard | NoCell << CameFromShift | static_cast<std::uint64_t>(startBlank) << BlankShift |
                  static_cast<std::uint64_t>(PositionIndex(startBoard, startBlank)) << IndexShift;
    start.parent = -1;
    start.depth = 0;
    start.distance = static_cast<std::int8_t>(StartPosition->Distance());
    start.state = Waiting;
    search.AddStart(start);
    openCount_ = search.open;
    StartPosition.reset();

    const std::function<void()> showProgress = [this] { ShowProgress(); };
    bool swappedGoal = false;
    std::int32_t head = search.Head();
    while (head >= 0 && !swappedGoal && (search.Cells(head) & 0xFFFFFFFFu) != GoalLowCells && !Terminated()) {
        swappedGoal = search.Expand(head);
        closedCount_ = search.closed;
        openCount_ = search.open;
        if (ReportProgress)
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
        // Every entry is a plain copy of its cells: the nodes belong to the
        // next search once this one returns, so no entry may point at them.
        for (std::int32_t n = head; n >= 0 && (n == head || search.Parent(n) >= 0); n = search.Parent(n))
            solution_.push_back(std::make_unique<TMove>(Unpack(search.Cells(n) & BoardMask)));
        std::reverse(solution_.begin(), solution_.end());
    }
    ReleaseTables(std::move(tables));
}

void TSolver::ShowProgress() {
    if (onProgress_)
        onProgress_(closedCount_, openCount_);
}
