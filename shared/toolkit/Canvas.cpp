#include "Canvas.h"

#include "Fonts.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tk {

namespace {

std::function<void(const testing::DrawnText&)>& TextRecorder() {
    static std::function<void(const testing::DrawnText&)> recorder;
    return recorder;
}

}  // namespace

void testing::RouteTextTo(std::function<void(const DrawnText&)> recorder) {
    TextRecorder() = std::move(recorder);
}

QRgb ToQRgb(Color c) {
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

Color FromQRgb(QRgb q) {
    return RGB(qRed(q), qGreen(q), qBlue(q));
}

int PointsToPixels(int points) {
    // MulDiv rounding: half away from zero.
    const long long scaled = static_cast<long long>(points) * 96;
    return static_cast<int>(scaled >= 0 ? (scaled + 36) / 72 : (scaled - 36) / 72);
}

Canvas::Canvas() = default;

Canvas::Canvas(int width, int height) {
    SetSize(width, height);
}

Canvas::Canvas(QImage image) : image_(image.convertToFormat(QImage::Format_RGB32)) {}

void Canvas::SetSize(int width, int height) {
    image_ = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image_.fill(ToQRgb(clWhite));
    Changed();
}

void Canvas::Changed() {
    if (updateDepth_ > 0) {
        changedInUpdate_ = true;
        return;
    }
    if (onChange_)
        onChange_();
}

void Canvas::EndUpdate() {
    if (updateDepth_ == 0 || --updateDepth_ > 0)
        return;
    if (changedInUpdate_) {
        changedInUpdate_ = false;
        Changed();
    }
}

void Canvas::FillClipped(int left, int top, int right, int bottom, Color c) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, Width());
    bottom = std::min(bottom, Height());
    if (left >= right || top >= bottom)
        return;
    const QRgb q = ToQRgb(c);
    // bits() detaches once; scanLine() would check for sharing on every row.
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(line + left, line + right, q);
    }
}

void Canvas::FillRect(const Rect& r) {
    FillClipped(r.Left, r.Top, r.Right, r.Bottom, brush_);
    Changed();
}

void Canvas::FillRect(const Rect& r, Color c) {
    FillClipped(r.Left, r.Top, r.Right, r.Bottom, c);
    Changed();
}

void Canvas::Rectangle(const Rect& r) {
    if (r.Right <= r.Left || r.Bottom <= r.Top)
        return;
    FillClipped(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1, brush_);
    FillClipped(r.Left, r.Top, r.Right, r.Top + 1, pen_);
    FillClipped(r.Left, r.Bottom - 1, r.Right, r.Bottom, pen_);
    FillClipped(r.Left, r.Top, r.Left + 1, r.Bottom, pen_);
    FillClipped(r.Right - 1, r.Top, r.Right, r.Bottom, pen_);
    Changed();
}

void Canvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void Canvas::LineTo(int x, int y) {
    // Bresenham from the pen position; the end point is left unpainted so that
    // lines joined end to start never paint a pixel twice.
    int x0 = penX_;
    int y0 = penY_;
    const int dx = std::abs(x - x0);
    const int dy = -std::abs(y - y0);
    const int sx = x0 < x ? 1 : -1;
    const int sy = y0 < y ? 1 : -1;
    int err = dx + dy;
    const QRgb q = ToQRgb(pen_);
    const int w = Width();
    const int h = Height();
    uchar* bits = w > 0 && h > 0 ? image_.bits() : nullptr;
    const qsizetype stride = image_.bytesPerLine();
    while (x0 != x || y0 != y) {
        if (x0 >= 0 && y0 >= 0 && x0 < w && y0 < h)
            reinterpret_cast<QRgb*>(bits + y0 * stride)[x0] = q;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    penX_ = x;
    penY_ = y;
    Changed();
}

Color Canvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return 0;
    return FromQRgb(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
}

void Canvas::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return;
    reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ToQRgb(c);
    Changed();
}

namespace {

// The pixels of an image with the sizes a copy is clipped to, read once per
// copy rather than once per block.
struct Pixels {
    uchar* bits;
    qsizetype stride;
    int width;
    int height;
};

// Clips a copy of a w x h block from (sx, sy) in src to (dx, dy) in dest.
// Returns false when nothing is left.
inline bool ClipCopy(int& dx, int& dy, int& sx, int& sy, int& w, int& h, const Pixels& dest, const Pixels& src) {
    // A start left of or above its image moves both starts on and shortens the run.
    const auto clipStart = [](int& start, int& otherStart, int& length) {
        if (start < 0) {
            otherStart -= start;
            length += start;
            start = 0;
        }
    };
    clipStart(sx, dx, w);
    clipStart(sy, dy, h);
    clipStart(dx, sx, w);
    clipStart(dy, sy, h);
    w = std::min({w, src.width - sx, dest.width - dx});
    h = std::min({h, src.height - sy, dest.height - dy});
    return w > 0 && h > 0;
}

// Copies a w x h block from (sx, sy) in src to (dx, dy) in dest, clipped to
// both; src and dest do not overlap. False when nothing was left to copy.
inline bool CopyBlock(const Pixels& dest, int dx, int dy, const Pixels& src, int sx, int sy, int w, int h) {
    if (!ClipCopy(dx, dy, sx, sy, w, h, dest, src))
        return false;
    const uchar* from = src.bits + sy * src.stride + sx * static_cast<int>(sizeof(QRgb));
    uchar* to = dest.bits + dy * dest.stride + dx * static_cast<int>(sizeof(QRgb));
    const int bytes = w * static_cast<int>(sizeof(QRgb));
    constexpr int Chunk = 4 * sizeof(QRgb);
    if (bytes >= Chunk) {
        // Rows of tiles are short: copied in place, four pixels at a time,
        // the last four ending at the row's end (overlapping the one before
        // when the width is no multiple of four), rather than through a
        // library call per row.
        const int last = bytes - Chunk;
        for (int row = 0; row < h; ++row, from += src.stride, to += dest.stride) {
            for (int at = 0; at < last; at += Chunk) std::memcpy(to + at, from + at, Chunk);
            std::memcpy(to + last, from + last, Chunk);
        }
    } else {
        for (int row = 0; row < h; ++row, from += src.stride, to += dest.stride) std::memcpy(to, from, bytes);
    }
    return true;
}

Pixels PixelsOf(QImage& image) {
    return {image.bits(), image.bytesPerLine(), image.width(), image.height()};
}

Pixels PixelsOf(const QImage& image) {
    // Only read through: the const_cast never reaches a write.
    return {const_cast<uchar*>(image.constBits()), image.bytesPerLine(), image.width(), image.height()};
}

}  // namespace

void Canvas::CopyRect(const Rect& dest, const Canvas& src, const Rect& srcRect) {
    if (dest.Width() != srcRect.Width() || dest.Height() != srcRect.Height()) {
        // Stretched copy: nearest neighbour keeps pixel art crisp.
        if (dest.Width() <= 0 || dest.Height() <= 0 || srcRect.Width() <= 0 || srcRect.Height() <= 0)
            return;
        const QImage part = src.image_.copy(srcRect.Left, srcRect.Top, srcRect.Width(), srcRect.Height());
        QPainter p(&image_);
        p.drawImage(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), part);
        p.end();
        Changed();
        return;
    }
    int dx = dest.Left, dy = dest.Top, sx = srcRect.Left, sy = srcRect.Top;
    int w = srcRect.Width(), h = srcRect.Height();
    if (&src == this) {
        // Overlapping copies within one canvas go through a copy of the source.
        const Canvas copy(src.image_.copy());
        CopyRect(dest, copy, srcRect);
        return;
    }
    if (CopyBlock(PixelsOf(image_), dx, dy, PixelsOf(src.image_), sx, sy, w, h))
        Changed();
}

void Canvas::CopyBlocks(const Canvas& src, int w, int h, const std::vector<BlockCopy>& blocks) {
    if (blocks.empty())
        return;
    if (&src == this) {
        const Canvas copy(src.image_.copy());
        CopyBlocks(copy, w, h, blocks);
        return;
    }
    const Pixels dest = PixelsOf(image_);
    const Pixels from = PixelsOf(src.image_);
    bool copied = false;
    for (const BlockCopy& b : blocks) copied |= CopyBlock(dest, b.destX, b.destY, from, b.srcX, b.srcY, w, h);
    if (copied)
        Changed();
}

void Canvas::DrawKeyed(int x, int y, const Canvas& src, const Rect& srcRect, Color key) {
    int dx = x, dy = y, sx = srcRect.Left, sy = srcRect.Top;
    int w = srcRect.Width(), h = srcRect.Height();
    const Pixels dest = PixelsOf(image_);
    const Pixels source = PixelsOf(src.image_);
    if (!ClipCopy(dx, dy, sx, sy, w, h, dest, source))
        return;
    const QRgb keyRgb = ToQRgb(key) & 0xFFFFFF;
    for (int row = 0; row < h; ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(source.bits + (sy + row) * source.stride) + sx;
        auto* to = reinterpret_cast<QRgb*>(dest.bits + (dy + row) * dest.stride) + dx;
        // Branch-free so that the compiler can blend whole vectors of pixels.
        for (int col = 0; col < w; ++col) {
            const QRgb pixel = from[col] | 0xFF000000;
            to[col] = (pixel & 0xFFFFFF) != keyRgb ? pixel : to[col];
        }
    }
    Changed();
}

QFont Canvas::Font() const {
    if (families_.isEmpty() || familiesFontName_ != fontName_) {
        families_ = InstalledFamilies({fontName_});
        familiesFontName_ = fontName_;
    }
    QFont font(families_);
    font.setPixelSize(std::max(1, PointsToPixels(fontSize_)));
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

const QFontMetrics& Canvas::Metrics() const {
    if (!metrics_ || metricsFontName_ != fontName_ || metricsFontSize_ != fontSize_) {
        metrics_.emplace(Font());
        metricsFontName_ = fontName_;
        metricsFontSize_ = fontSize_;
    }
    return *metrics_;
}

int Canvas::TextWidth(const QString& text) const {
    return Metrics().horizontalAdvance(text);
}

int Canvas::TextHeight(const QString& text) const {
    Q_UNUSED(text);
    return Metrics().height();
}

void Canvas::TextOut(int x, int y, const QString& text) {
    if (image_.isNull())
        return;
    const QFont font = Font();
    const QFontMetrics& metrics = Metrics();
    if (!transparentText_)
        FillClipped(x, y, x + metrics.horizontalAdvance(text), y + metrics.height(), brush_);
    if (const auto& recorder = TextRecorder()) {
        recorder({this, x, y, text, fontName_, fontSize_, fontColor_});
        Changed();
        return;
    }
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font);
    painter.setPen(QColor(ToQRgb(fontColor_)));
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
    painter.end();
    Changed();
}

}  // namespace tk
