/*
 * Draws the icon of the lighting program at whatever size WriteIconSet asks for, and registers the
 * maker that main calls.
 */
#include "Art.h"

#include <QPainter>

namespace {

// A 5 x 5 board of panels, a cross of them switched by one click.
QImage LightingIcon(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(QColor(32, 48, 96));
    QPainter p(&image);
    const double cell = size / 5.0;
    // The gap never drops below one pixel, so panels stay apart at 16, where size / 32 is only
    // 0.5.
    const double gap = std::max(1.0, size / 32.0);
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col) {
            const bool lit = (row == 2 && col >= 1 && col <= 3) || (col == 2 && row >= 1 && row <= 3);
            const QRectF r(col * cell + gap / 2, row * cell + gap / 2, cell - gap, cell - gap);
            p.fillRect(r, lit ? QColor(0, 0, 0) : QColor(255, 255, 255));
            // The grey lower and right edges are left out of the small icons.
            if (!lit && size >= 48) {
                p.fillRect(QRectF(r.left(), r.bottom() - gap, r.width(), gap), QColor(160, 160, 160));
                p.fillRect(QRectF(r.right() - gap, r.top(), gap, r.height()), QColor(160, 160, 160));
            }
        }
    }
    return image;
}

void MakeLighting(const QString& dir) {
    art::WriteIconSet(dir, LightingIcon);
}

}  // namespace

REGISTER_ART("lighting", MakeLighting);
