#pragma once

// Digests of whole pictures, for tests that pin every step of long games to
// the pictures an earlier build drew: one line a step in a text file next to
// the test, the digest of the board's pixels and that of the texts drawn on
// it during the step. The pixels are taken with texts routed to a recorder
// (tk::testing::RouteTextTo), so that no digest depends on how one release
// of the font engine rasterises a glyph; the texts are pinned by their
// words, place, face, size and colour instead.

#include "Canvas.h"

#include <QImage>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tk::testing {

// A 64-bit FNV-1a, taken a value at a time.
class Fnv1a {
public:
    void Add(std::uint32_t value) { h_ = (h_ ^ value) * 0x100000001b3ull; }
    void Add(const QString& text) {
        Add(static_cast<std::uint32_t>(text.size()));
        for (const QChar c : text) Add(c.unicode());
    }
    // As 16 hex digits.
    std::string Hex() const {
        static constexpr char Digits[] = "0123456789abcdef";
        std::string text(16, '0');
        std::uint64_t h = h_;
        for (int i = 15; i >= 0; --i, h >>= 4) text[static_cast<std::size_t>(i)] = Digits[h & 15u];
        return text;
    }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

// The canvas's width, its height and the 24-bit colour of every pixel row
// by row.
inline std::string CanvasDigest(const tk::Canvas& canvas) {
    Fnv1a h;
    h.Add(static_cast<std::uint32_t>(canvas.Width()));
    h.Add(static_cast<std::uint32_t>(canvas.Height()));
    const QImage& image = canvas.Image();
    const int width = canvas.Width();
    for (int y = 0; y < canvas.Height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (const QRgb* pixel = row; pixel != row + width; ++pixel) h.Add(*pixel & 0xFFFFFF);
    }
    return h.Hex();
}

// For the lifetime of the recorder, texts are routed to it instead of being
// drawn; it keeps those of one canvas at a time.
class TextRecorder {
public:
    TextRecorder() {
        RouteTextTo([this](const DrawnText& text) { drawn_.push_back(text); });
    }
    ~TextRecorder() { RouteTextTo({}); }
    TextRecorder(const TextRecorder&) = delete;
    TextRecorder& operator=(const TextRecorder&) = delete;

    // The texts drawn on the canvas since the last call, in drawing order.
    std::vector<DrawnText> Take(const tk::Canvas& canvas) {
        std::vector<DrawnText> taken;
        for (const DrawnText& text : drawn_)
            if (text.canvas == &canvas)
                taken.push_back(text);
        drawn_.clear();
        return taken;
    }

private:
    std::vector<DrawnText> drawn_;
};

// Each text's corner, words, face, size and colour, in drawing order.
inline std::string TextsDigest(const std::vector<DrawnText>& texts) {
    Fnv1a h;
    h.Add(static_cast<std::uint32_t>(texts.size()));
    for (const DrawnText& text : texts) {
        h.Add(static_cast<std::uint32_t>(text.x));
        h.Add(static_cast<std::uint32_t>(text.y));
        h.Add(text.text);
        h.Add(text.fontName);
        h.Add(static_cast<std::uint32_t>(text.fontSize));
        h.Add(text.color);
    }
    return h.Hex();
}

// The texts as a reader of a failure wants them.
inline std::string Describe(const std::vector<DrawnText>& texts) {
    std::ostringstream out;
    for (const DrawnText& text : texts)
        out << "\n  \"" << text.text.toStdString() << "\" at " << text.x << "," << text.y << " in " << text.fontSize
            << " pt " << text.fontName.toStdString() << ", colour " << std::hex << text.color << std::dec;
    return texts.empty() ? std::string(" none") : out.str();
}

// One step of a game: the digest of the board's pixels and that of the texts
// drawn on it during the step.
struct StepDigest {
    std::string board;
    std::string texts;
    bool operator==(const StepDigest&) const = default;
};

// The steps of a file, one a line, the two digests apart by a space; none
// when it cannot be read.
inline std::vector<StepDigest> ReadDigests(const std::string& path) {
    std::vector<StepDigest> digests;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        StepDigest step;
        if (fields >> step.board >> step.texts)
            digests.push_back(step);
    }
    return digests;
}

// Writes the steps one a line; false when the file cannot be written.
inline bool WriteDigests(const std::string& path, const std::vector<StepDigest>& digests) {
    std::ofstream out(path, std::ios::trunc);
    for (const StepDigest& step : digests) out << step.board << ' ' << step.texts << '\n';
    return static_cast<bool>(out);
}

}  // namespace tk::testing
