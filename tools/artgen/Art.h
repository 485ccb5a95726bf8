#pragma once

// The artwork generator: every picture of resources/ is drawn by code here,
// so any of them can be made again. Each program's pictures come from its own
// source file, which registers a maker with REGISTER_ART.

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace art {

struct Maker {
    QString program;                               // folder under resources/
    std::function<void(const QString& dir)> make;  // writes the pictures into dir
};

std::vector<Maker>& Makers();

struct Registrar {
    Registrar(const QString& program, std::function<void(const QString& dir)> make) {
        Makers().push_back({program, std::move(make)});
    }
};

// Writes image as an uncompressed 24-bit BMP (bottom-up rows, padded to four bytes).
void WriteBmp24(const QImage& image, const QString& path);
// Writes image as PNG (for icons used by the desktop).
void WritePng(const QImage& image, const QString& path);
// Writes a program icon: MAINICON.bmp (32 x 32, the About picture),
// icon-<size>.png at 16, 32, 48, 64, 128 and 256 pixels, icon.ico and
// icon.icns for Windows and macOS, all from one
// drawing function that paints into a square of the given size.
void WriteIconSet(const QString& dir, const std::function<QImage(int size)>& draw);

}  // namespace art

#define ART_CONCAT2(a, b) a##b
#define ART_CONCAT(a, b) ART_CONCAT2(a, b)
#define REGISTER_ART(program, fn) static ::art::Registrar ART_CONCAT(artRegistrar_, __LINE__)(program, fn)
