#pragma once

#include "moves.h"

#include <string>

// "1 2 3 / 4 5 6 / 7 8 _" to cells: digits in row-major order, '_' the blank.
inline TMove::TCells Cells(const std::string& text) {
    TMove::TCells cells{};
    int i = 0;
    for (char c : text) {
        if (c == '_')
            cells.at(i++) = 0;
        else if (c >= '0' && c <= '9')
            cells.at(i++) = c - '0';
    }
    return cells;
}

inline std::string Text(const TMove::TCells& cells) {
    std::string s;
    for (int i = 0; i < 9; ++i) {
        s += cells[i] == 0 ? '_' : static_cast<char>('0' + cells[i]);
        if (i == 2 || i == 5)
            s += " / ";
        else if (i != 8)
            s += ' ';
    }
    return s;
}
