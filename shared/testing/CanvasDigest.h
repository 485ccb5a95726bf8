#pragma once

// Digests of whole pictures, for tests that pin every step of long games to
// the pictures an earlier build drew: one digest a step, kept one a line in
// a text file next to the test.

#include "Canvas.h"

#include <QImage>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace tk::testing {

// A 64-bit FNV-1a, taken a value at a time over the canvas's width, its
// height and the 24-bit colour of every pixel row by row, as 16 hex digits.
inline std::string CanvasDigest(const tk::Canvas& canvas) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    constexpr std::uint64_t Prime = 0x100000001b3ull;
    h = (h ^ static_cast<std::uint32_t>(canvas.Width())) * Prime;
    h = (h ^ static_cast<std::uint32_t>(canvas.Height())) * Prime;
    const QImage& image = canvas.Image();
    const int width = canvas.Width();
    for (int y = 0; y < canvas.Height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (const QRgb* pixel = row; pixel != row + width; ++pixel) h = (h ^ (*pixel & 0xFFFFFF)) * Prime;
    }
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4) text[static_cast<std::size_t>(i)] = Digits[h & 15u];
    return text;
}

// The digests of a file, one a line; none when it cannot be read.
inline std::vector<std::string> ReadDigests(const std::string& path) {
    std::vector<std::string> digests;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            digests.push_back(line);
    return digests;
}

// Writes digests one a line; false when the file cannot be written.
inline bool WriteDigests(const std::string& path, const std::vector<std::string>& digests) {
    std::ofstream out(path, std::ios::trunc);
    for (const std::string& digest : digests) out << digest << '\n';
    return static_cast<bool>(out);
}

}  // namespace tk::testing
