#pragma once

#include <vector>

namespace lightingtest {

// What a click switches on a corner, an edge and an inner cell, in the order
// it switches them: no wrap-around at the grid's edges.
struct ClickCase {
    int cell;
    std::vector<int> switched;
};

inline const ClickCase kClickCases[] = {
    {1, {1, 6, 2}},     {5, {5, 10, 4}},        {21, {21, 16, 22}},        {25, {25, 20, 24}},
    {6, {6, 1, 11, 7}}, {20, {20, 15, 25, 19}}, {13, {13, 8, 18, 14, 12}}, {3, {3, 8, 4, 2}},
};

// One click on each of these cells, in any order, turns the all-white board all black.
inline const std::vector<int> kSolution = {2, 3, 5, 7, 8, 9, 13, 14, 15, 16, 17, 19, 20, 21, 22};

}  // namespace lightingtest
