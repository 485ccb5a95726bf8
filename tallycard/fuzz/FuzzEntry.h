#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Runs the checker and the evaluator on one input, as the expression box
// would hand it over, and checks them against each other and against the
// plain reading of the rules. Returns an empty text when every check holds,
// otherwise what went wrong.
std::string TallycardFuzzCheck(const std::uint8_t* data, std::size_t size);
