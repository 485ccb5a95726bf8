#include "solver.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace {

constexpr std::uint8_t Waiting = 0;
constexpr std::uint8_t Expanded = 1;
constexpr std::uint8_t Dropped = 2;

constexpr int Permutations = 362880;  // 9!
constexpr int BlankShift = 40;
constexpr std::uint64_t BoardMask = (std::uint64_t{1} << 36) - 1;

constexpr std::array<std::uint32_t, 9> Factorials = {1, 1, 2, 6, 24, 120, 720, 5040, 40320};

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

std::uint64_t Pack(const TMove::TCells& cells) {
    std::uint64_t packed = 0;
    for (int i = 0; i < 9; ++i) packed |= static_cast<std::uint64_t>(cells[i]) << (4 * i);
    return packed;
}

TMove::TCells Unpack(std::uint64_t packed) {
    TMove::TCells cells{};
    for (int i = 0; i < 9; ++i) cells[i] = static_cast<std::int32_t>((packed >> (4 * i)) & 15u);
    return cells;
}

// Bits set in a nine-bit mask; a table, as the portable popcount is a library call.
constexpr std::array<std::uint8_t, 512> BitCount = [] {
    std::array<std::uint8_t, 512> table{};
    for (unsigned m = 0; m < 512; ++m) table[m] = static_cast<std::uint8_t>(std::popcount(m));
    return table;
}();

// Lehmer rank of a permutation of 0..8: a dense index for duplicate detection.
std::uint32_t Rank(std::uint64_t packed) {
    std::uint32_t rank = 0;
    std::uint32_t used = 0;
    for (int i = 0; i < 9; ++i) {
        const unsigned v = (packed >> (4 * i)) & 15u;
        const unsigned smallerUnused = v - BitCount[used & ((1u << v) - 1u)];
        rank += smallerUnused * Factorials[8 - i];
        used |= 1u << v;
    }
    return rank;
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

const std::uint64_t SwappedGoalCells = Pack({1, 2, 3, 4, 5, 6, 8, 7, 0});
// Cells 0 to 7 holding 1 to 8; cell 8 is not examined.
constexpr std::uint64_t GoalLowCells = 0x87654321u;

}  // namespace

TSolver::TSolver() = default;

TSolver::~TSolver() {
    // The worker uses the members below; it must be gone before they are.
    TerminateAndWait();
}

void TSolver::SetStart(const TMove& position) {
    StartPosition = std::make_unique<TMove>(position.Cells);
}

void TSolver::Execute() {
    Outcome = soNoSolution;
    // A board that is not a permutation of 0..8 is never produced by play; it
    // would index outside the key table, so it is refused as unsolvable.
    if (!StartPosition || !IsPermutation(StartPosition->Cells))
        return;
    Search();
    nodes_ = {};
    byRank_ = {};
    buckets_ = {};
    bucketHeads_ = {};
}

void TSolver::Search() {
    nodes_.clear();
    // Enough for most searches without growing; untouched pages cost nothing.
    nodes_.reserve(1 << 16);
    byRank_.assign(Permutations, -1);
    buckets_.assign(64, {});
    bucketHeads_.assign(64, 0);
    lowestBucket_ = 0;
    closedCount_ = 0;
    openCount_ = 0;

    const int startBlank = StartPosition->BlankIndex();
    Node start{};
    start.cells = Pack(StartPosition->Cells) | (static_cast<std::uint64_t>(startBlank) << BlankShift);
    start.parent = -1;
    start.depth = 0;
    start.distance = static_cast<std::int8_t>(StartPosition->Distance());
    // The start enters without the duplicate test.
    {
        const std::size_t sum = static_cast<std::size_t>(start.depth + start.distance);
        nodes_.push_back(start);
        byRank_[Rank(start.cells)] = 0;
        buckets_[sum].push_back(0);
        lowestBucket_ = sum;
        ++openCount_;
    }
    StartPosition.reset();

    bool swappedGoal = false;
    int head = Head();
    while (head >= 0 && !swappedGoal && (nodes_[head].cells & 0xFFFFFFFFu) != GoalLowCells && !Terminated()) {
        Node& expanded = nodes_[head];
        expanded.state = Expanded;
        ++bucketHeads_[expanded.depth + expanded.distance];
        --openCount_;
        ++closedCount_;
        // A key keeps pointing at its first expanded position, as a search of
        // the expanded list from its start would find it.
        std::int32_t& slot = byRank_[Rank(expanded.cells)];
        if (slot == head || nodes_[slot].state != Expanded)
            slot = head;

        const Node parent = expanded;  // nodes_ may grow below
        const int blank = static_cast<int>((parent.cells >> BlankShift) & 15u);
        const std::uint64_t board = parent.cells & BoardMask;
        const auto& neighbours = BlankNeighbours(blank);
        // Successors first, then the key lookups: the table lines load meanwhile.
        Node successors[4];
        std::uint32_t ranks[4];
        int count = 0;
        for (; count < 4 && neighbours[count] >= 0; ++count) {
            const int n = neighbours[count];
            const std::uint64_t tile = (board >> (4 * n)) & 15u;
            const std::uint64_t moved = (board & ~(std::uint64_t{15} << (4 * n))) | (tile << (4 * blank));
            Node& s = successors[count];
            s.cells = moved | (static_cast<std::uint64_t>(n) << BlankShift);
            s.parent = head;
            s.depth = static_cast<std::int16_t>(parent.depth + 1);
            s.distance =
                static_cast<std::int8_t>(parent.distance - CellDistance[tile - 1][n] + CellDistance[tile - 1][blank]);
            s.state = Waiting;
            ranks[count] = Rank(moved);
            __builtin_prefetch(&byRank_[ranks[count]]);
        }
        for (int i = 0; i < count; ++i) {
            if ((successors[i].cells & BoardMask) == SwappedGoalCells)
                swappedGoal = true;
            AddToOpen(successors[i], ranks[i]);
        }
        const std::size_t bytes = nodes_.capacity() * sizeof(Node) + byRank_.capacity() * sizeof(std::int32_t);
        if (bytes > peakBytes_)
            peakBytes_ = bytes;
        if (ReportProgress)
            Synchronize([this] { ShowProgress(); });
        head = Head();
    }

    std::size_t bucketBytes = 0;
    for (const auto& b : buckets_) bucketBytes += b.capacity() * sizeof(std::int32_t);
    peakBytes_ = std::max(peakBytes_,
                          nodes_.capacity() * sizeof(Node) + byRank_.capacity() * sizeof(std::int32_t) + bucketBytes);

    // Termination is looked at first: a request that comes as the goal reaches
    // the head still breaks the search off.
    if (Terminated())
        Outcome = soBroken;
    else if (head >= 0 && !swappedGoal) {
        Outcome = soSolved;
        BuildSolution(head);
    }
}

bool TSolver::AddToOpen(const Node& s, std::uint32_t rank) {
    std::int32_t& slot = byRank_[rank];
    if (slot >= 0) {
        Node& found = nodes_[slot];
        if (s.depth >= found.depth)
            return false;
        if (found.state == Waiting) {
            found.state = Dropped;
            --openCount_;
        }
    }
    const auto index = static_cast<std::int32_t>(nodes_.size());
    nodes_.push_back(s);
    // An expanded position keeps the key: it is found before any waiting one.
    if (slot < 0 || nodes_[slot].state != Expanded)
        slot = index;
    const auto sum = static_cast<std::size_t>(s.depth + s.distance);
    if (sum >= buckets_.size()) {
        buckets_.resize(sum + 16);
        bucketHeads_.resize(sum + 16, 0);
    }
    buckets_[sum].push_back(index);
    if (sum < lowestBucket_)
        lowestBucket_ = sum;
    ++openCount_;
    return true;
}

// The first waiting node in the order of the open list, or -1 when none waits.
int TSolver::Head() {
    if (openCount_ == 0)
        return -1;
    for (std::size_t f = lowestBucket_; f < buckets_.size(); ++f) {
        auto& bucket = buckets_[f];
        std::size_t& h = bucketHeads_[f];
        while (h < bucket.size() && nodes_[bucket[h]].state != Waiting) ++h;
        if (h < bucket.size()) {
            lowestBucket_ = f;
            return bucket[h];
        }
    }
    return -1;
}

void TSolver::BuildSolution(int goal) {
    // Every entry is a plain copy of its cells: the search nodes are gone once
    // Execute returns, so no entry may point at them.
    for (int n = goal; n >= 0 && (n == goal || nodes_[n].parent >= 0); n = nodes_[n].parent)
        Solution.push_back(std::make_unique<TMove>(Unpack(nodes_[n].cells)));
    std::reverse(Solution.begin(), Solution.end());
}

void TSolver::ShowProgress() {
    if (ToGoLabel)
        ToGoLabel(QString::number(openCount_));
    if (EvaluatedLabel)
        EvaluatedLabel(QString::number(closedCount_));
}
