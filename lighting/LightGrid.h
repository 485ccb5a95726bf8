#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The rules of the light grid, without any panel: 25 cells numbered 1 to 25
// row by row, five to a row, each white or black.
class TLightGrid {
public:
    static constexpr int CellCount = 25;
    static constexpr int Columns = 5;

    bool IsBlack(int n) const { return states_[n] == 1; }

    // Every cell white, as every game starts.
    void Clear();
    // Switches cell n (1 to 25) alone.
    void Change(int n);
    // A player's click on cell n: switches it and its up to four orthogonal
    // neighbours, with no wrap-around at the edges. Returns the switched
    // cells in the order they switched.
    std::vector<int> Click(int n);
    // True when all 25 cells are black.
    bool CheckWin() const;

private:
    // 0 white, 1 black; index 1 to 25 as the cells are numbered, entry 0 unused.
    std::array<std::uint8_t, CellCount + 1> states_{};
};
