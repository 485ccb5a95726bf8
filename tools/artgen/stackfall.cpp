// StackfallSimp: the tile sheet 101 and the program icon.

#include "Art.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <array>

namespace {

constexpr int Tile = 16;

// Centre colours of the sixteen tiles, in tile order.
const std::array<QColor, 16> TileColors = {
    QColor(212, 210, 198),  // wall
    QColor(184, 176, 184),  // settled block
    QColor(237, 36, 30),    // a full row being removed
    QColor(237, 121, 30),   // unused
    QColor(30, 162, 237),  QColor(72, 237, 30),   QColor(139, 30, 237),  QColor(239, 216, 28),
    QColor(76, 190, 183),  QColor(214, 30, 237),  QColor(255, 133, 147), QColor(99, 142, 0),
    QColor(56, 87, 211),   QColor(151, 139, 255), QColor(225, 134, 190), QColor(147, 229, 145),  // unused
};

QColor Lighter(const QColor& c) {
    return QColor((c.red() + 255) / 2, (c.green() + 255) / 2, (c.blue() + 255) / 2);
}

QColor Darker(const QColor& c, int percent) {
    return QColor(c.red() * percent / 100, c.green() * percent / 100, c.blue() * percent / 100);
}

void FillPixels(QImage& img, int left, int top, int right, int bottom, const QColor& c) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) img.setPixelColor(x, y, c);
}

// A flat block with a thin dark square outline three pixels in.
void DrawWallTile(QImage& img, int ox, int oy, const QColor& c) {
    FillPixels(img, ox, oy, ox + Tile, oy + Tile, c);
    const QColor line(110, 108, 100);
    for (int k = 3; k <= Tile - 4; ++k) {
        img.setPixelColor(ox + k, oy + 3, line);
        img.setPixelColor(ox + k, oy + Tile - 4, line);
        img.setPixelColor(ox + 3, oy + k, line);
        img.setPixelColor(ox + Tile - 4, oy + k, line);
    }
}

// A bevelled block: light rim top and left, dark rim bottom and right, and an
// inset square in the middle; the centre keeps the tile's own colour.
void DrawBlockTile(QImage& img, int ox, int oy, const QColor& c) {
    FillPixels(img, ox, oy, ox + Tile, oy + Tile, c);
    const QColor light = Lighter(c);
    const QColor dark = Darker(c, 55);
    const QColor inset = Darker(c, 80);
    for (int y = 0; y < Tile; ++y)
        for (int x = 0; x < Tile; ++x) {
            const bool bottomRight = x >= Tile - 2 || y >= Tile - 2;
            const bool topLeft = x < 2 || y < 2;
            // The corners where the rims meet split along the diagonal.
            if (topLeft && bottomRight)
                img.setPixelColor(ox + x, oy + y, x + y < Tile - 1 ? light : dark);
            else if (topLeft)
                img.setPixelColor(ox + x, oy + y, light);
            else if (bottomRight)
                img.setPixelColor(ox + x, oy + y, dark);
        }
    for (int k = 5; k <= 10; ++k) {
        img.setPixelColor(ox + k, oy + 5, inset);
        img.setPixelColor(ox + 5, oy + k, inset);
        img.setPixelColor(ox + k, oy + 10, light);
        img.setPixelColor(ox + 10, oy + k, light);
    }
}

QImage TileSheet() {
    QImage img(4 * Tile, 4 * Tile, QImage::Format_RGB32);
    for (int n = 0; n < 16; ++n) {
        const int ox = (n % 4) * Tile;
        const int oy = (n / 4) * Tile;
        if (n == 0)
            DrawWallTile(img, ox, oy, TileColors[0]);
        else
            DrawBlockTile(img, ox, oy, TileColors[n]);
    }
    return img;
}

// The icon: a stack of blocks with a T piece falling onto it, in the sixteen
// classic colours.
QImage Icon(int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(QColor(0, 0, 128));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    const double u = size / 8.0;
    auto block = [&](int col, int row, const QColor& c) {
        const QRectF r(col * u, row * u, u, u);
        p.fillRect(r, c);
        const double rim = u >= 8 ? u / 8 : 1;
        p.fillRect(QRectF(r.left(), r.top(), r.width(), rim), QColor(255, 255, 255));
        p.fillRect(QRectF(r.left(), r.top(), rim, r.height()), QColor(255, 255, 255));
        p.fillRect(QRectF(r.left(), r.bottom() - rim, r.width(), rim), QColor(0, 0, 0));
        p.fillRect(QRectF(r.right() - rim, r.top(), rim, r.height()), QColor(0, 0, 0));
    };
    // Falling T.
    block(3, 1, QColor(255, 255, 0));
    block(2, 2, QColor(255, 255, 0));
    block(3, 2, QColor(255, 255, 0));
    block(4, 2, QColor(255, 255, 0));
    // The stack.
    const QColor stack[] = {QColor(192, 192, 192), QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 255, 255)};
    for (int col = 0; col < 8; ++col) {
        block(col, 7, stack[col % 4]);
        if (col != 3)
            block(col, 6, stack[(col + 1) % 4]);
        if (col < 2 || col > 5)
            block(col, 5, stack[(col + 2) % 4]);
    }
    p.end();
    return img;
}

void MakeStackfall(const QString& dir) {
    QDir().mkpath(dir);
    art::WriteBmp24(TileSheet(), dir + QStringLiteral("/101.bmp"));
    art::WriteIconSet(dir, Icon);
}

}  // namespace

REGISTER_ART("stackfall", MakeStackfall);
