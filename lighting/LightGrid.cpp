/*
 * Keeps 25 cells as 0 or 1 and works out a click's neighbours from the cell number alone.
 */
#include "LightGrid.h"

void TLightGrid::Clear() {
    states_.fill(0);
}

void TLightGrid::Change(int n) {
    states_[n] ^= 1;
}

std::vector<int> TLightGrid::Click(int n) {
    std::vector<int> switched{n};
    if (n > Columns)
        switched.push_back(n - Columns);
    if (n <= CellCount - Columns)
        switched.push_back(n + Columns);
    // Cells 5 to 25 in the right column leave 0; cell 6, in the left, leaves 1.
    if (n % Columns != 0)
        switched.push_back(n + 1);
    if (n % Columns != 1)
        switched.push_back(n - 1);
    for (int cell : switched) Change(cell);
    return switched;
}

bool TLightGrid::CheckWin() const {
    for (int n = 1; n <= CellCount; ++n) {
        if (states_[n] == 0)
            return false;
    }
    return true;
}
