#include "Art.h"

#include <QFont>
#include <QPainter>

namespace {

// The cell of the missing square in each animation frame: the gap walks like
// the blank of the puzzle.
constexpr int MissingSquare[8] = {4, 1, 0, 3, 4, 7, 8, 5};

// A 48 x 48 animation frame: a black outline and a 3 x 3 block of blue squares, one left out.
QImage AnimationFrame(int missing) {
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    const QRgb black = qRgb(0, 0, 0);
    for (int x = 2; x <= 45; ++x) {
        image.setPixel(x, 3, black);
        image.setPixel(x, 44, black);
    }
    for (int y = 3; y <= 44; ++y) {
        image.setPixel(2, y, black);
        image.setPixel(45, y, black);
    }
    const int columns[3][2] = {{4, 15}, {18, 29}, {32, 43}};
    const int rows[3][2] = {{5, 16}, {19, 29}, {32, 42}};
    for (int cell = 0; cell < 9; ++cell) {
        if (cell == missing)
            continue;
        for (int y = rows[cell / 3][0]; y <= rows[cell / 3][1]; ++y)
            for (int x = columns[cell % 3][0]; x <= columns[cell % 3][1]; ++x) image.setPixel(x, y, qRgb(0, 0, 255));
    }
    return image;
}

// The digit's shape in true/false pixels, drawn without smoothing.
QImage DigitMask(int digit, int size) {
    QImage mask(size, size, QImage::Format_RGB32);
    mask.fill(qRgb(255, 255, 255));
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(26);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(qRgb(0, 0, 0));
    // Up and to the left of centre, leaving room for the shadow.
    p.drawText(QRect(-1, -2, size, size), Qt::AlignCenter, QString::number(digit));
    return mask;
}

// Tile picture v: a bold green digit outlined in cyan with a grey shadow down
// and to the right, on white (the colour the button makes transparent).
QImage TilePicture(int digit) {
    const int size = 32;
    const QImage mask = DigitMask(digit, size);
    auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < size && y < size && qRed(mask.pixel(x, y)) < 128;
    };
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) near = near || inside(x + dx, y + dy);
            if (inside(x, y))
                image.setPixel(x, y, qRgb(0, 128, 0));
            else if (near)
                image.setPixel(x, y, qRgb(0, 255, 255));
            else if (inside(x - 2, y - 2) || inside(x - 3, y - 3))
                image.setPixel(x, y, qRgb(128, 128, 128));
        }
    return image;
}

// The program's icon: the puzzle board with its blank in the corner.
QImage SliderIcon(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(qRgb(192, 192, 192));
    QPainter p(&image);
    const double cell = size / 3.0;
    const double gap = std::max(1.0, size / 32.0);
    for (int k = 0; k < 8; ++k) {
        const QRectF r((k % 3) * cell + gap, (k / 3) * cell + gap, cell - 2 * gap, cell - 2 * gap);
        p.fillRect(r, QColor(0, 128, 0));
        if (size >= 32) {
            QFont font(QStringLiteral("Liberation Sans"));
            font.setBold(true);
            font.setPixelSize(static_cast<int>(cell * 0.7));
            p.setFont(font);
            p.setPen(QColor(255, 255, 255));
            p.drawText(r, Qt::AlignCenter, QString::number(k + 1));
        }
    }
    return image;
}

void MakeSlider(const QString& dir) {
    for (int v = 1; v <= 8; ++v) art::WriteBmp24(TilePicture(v), dir + QStringLiteral("/%1.bmp").arg(v));
    for (int f = 1; f <= 8; ++f)
        art::WriteBmp24(AnimationFrame(MissingSquare[f - 1]), dir + QStringLiteral("/ANI%1.bmp").arg(f));
    art::WriteIconSet(dir, SliderIcon);
}

}  // namespace

REGISTER_ART("slider", MakeSlider);
