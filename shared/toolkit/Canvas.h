#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tk {

// A colour as the games store it: 0x00BBGGRR, red in the low byte.
using Color = std::uint32_t;

constexpr Color RGB(int r, int g, int b) {
    return Color(r & 0xFF) | (Color(g & 0xFF) << 8) | (Color(b & 0xFF) << 16);
}
constexpr int RedOf(Color c) {
    return int(c & 0xFF);
}
constexpr int GreenOf(Color c) {
    return int((c >> 8) & 0xFF);
}
constexpr int BlueOf(Color c) {
    return int((c >> 16) & 0xFF);
}

constexpr Color clBlack = 0x000000;
constexpr Color clWhite = 0xFFFFFF;
// Pure magenta: the key colour of every sprite and tile sheet.
constexpr Color clKey = 0xFF00FF;

QRgb ToQRgb(Color c);
Color FromQRgb(QRgb q);

// Left, top, right, bottom; right and bottom are outside the rectangle.
struct Rect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const Rect&) const = default;
};

// A drawing surface over a 32-bit image. Sizes of fonts are points at 96 dpi,
// so what is drawn never depends on the screen. Text is drawn without
// antialiasing so that every pixel is one of the colours asked for.
class Canvas {
public:
    Canvas();
    Canvas(int width, int height);  // filled white
    explicit Canvas(QImage image);  // converted to RGB32

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    bool IsEmpty() const { return image_.isNull(); }
    // New size; the contents become white.
    void SetSize(int width, int height);

    Color BrushColor() const { return brush_; }
    void SetBrushColor(Color c) { brush_ = c; }
    Color PenColor() const { return pen_; }
    void SetPenColor(Color c) { pen_ = c; }
    Color FontColor() const { return fontColor_; }
    void SetFontColor(Color c) { fontColor_ = c; }
    QString FontName() const { return fontName_; }
    void SetFontName(const QString& name) { fontName_ = name; }
    int FontSize() const { return fontSize_; }  // points
    void SetFontSize(int points) { fontSize_ = points; }
    bool TransparentText() const { return transparentText_; }
    void SetTransparentText(bool t) { transparentText_ = t; }

    // Fills r with the brush; right and bottom edges excluded.
    void FillRect(const Rect& r);
    // Fills r with c, leaving the brush as it is.
    void FillRect(const Rect& r, Color c);
    // One-pixel pen border on the edges of r (right and bottom excluded), brush inside.
    void Rectangle(const Rect& r);
    int PenX() const { return penX_; }
    int PenY() const { return penY_; }
    void MoveTo(int x, int y);
    // One-pixel line from the pen position to (x, y); (x, y) itself is not painted.
    void LineTo(int x, int y);

    // Off-canvas reads give 0; off-canvas writes are ignored.
    Color Pixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);

    // Copies src's rectangle srcRect onto dest (same size), clipped to both canvases.
    void CopyRect(const Rect& dest, const Canvas& src, const Rect& srcRect);
    // Many copies of w x h blocks from src at once, each as CopyRect makes it:
    // a board of tiles repainted in one call rather than a call per tile.
    struct BlockCopy {
        int destX, destY, srcX, srcY;
    };
    void CopyBlocks(const Canvas& src, int w, int h, const std::vector<BlockCopy>& blocks);
    // Copies srcRect of src with its top-left at (x, y), skipping pixels of the key colour.
    void DrawKeyed(int x, int y, const Canvas& src, const Rect& srcRect, Color key = clKey);

    // Draws text with its top-left corner at (x, y) in the font colour; unless
    // transparent, its box of TextWidth x TextHeight is filled with the brush first.
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

    const QImage& Image() const { return image_; }
    QImage& Image() { return image_; }

    // Called after every drawing operation, so that a widget showing this
    // canvas can repaint. Batches of changes coalesce in the widget.
    void SetChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }
    // Between these, the change handler runs once, at the outermost EndUpdate,
    // and only if something was drawn: a tick of many small drawings asks the
    // widget for one repaint, not hundreds.
    void BeginUpdate() { ++updateDepth_; }
    void EndUpdate();

private:
    void Changed();
    void FillClipped(int left, int top, int right, int bottom, Color c);
    QFont Font() const;
    // Metrics of the current font, made again only when its face or size changes.
    const QFontMetrics& Metrics() const;

    QImage image_;
    Color brush_ = clWhite;
    Color pen_ = clBlack;
    Color fontColor_ = clBlack;
    QString fontName_ = QStringLiteral("Arial");
    int fontSize_ = 8;
    bool transparentText_ = false;
    int penX_ = 0;
    int penY_ = 0;
    std::function<void()> onChange_;
    int updateDepth_ = 0;
    bool changedInUpdate_ = false;
    // The families asked for to show fontName_, and the name they were found for.
    mutable QStringList families_;
    mutable QString familiesFontName_;
    mutable std::optional<QFontMetrics> metrics_;
    mutable QString metricsFontName_;
    mutable int metricsFontSize_ = 0;
};

// Opens an update on a canvas for its lifetime: the drawing of one game step,
// however many operations it takes, asks the canvas's widget for one repaint.
class UpdateScope {
public:
    explicit UpdateScope(Canvas& canvas) : canvas_(canvas) { canvas_.BeginUpdate(); }
    ~UpdateScope() { canvas_.EndUpdate(); }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    Canvas& canvas_;
};

// A pixel size for a point size at 96 dpi, rounded as the original platform did.
int PointsToPixels(int points);

namespace testing {

// A text a canvas was asked to draw, with its top-left corner.
struct DrawnText {
    const Canvas* canvas;
    int x;
    int y;
    QString text;
    QString fontName;
    int fontSize;  // points
    Color color;
};

// While a recorder is set, every canvas hands its texts to it instead of
// rasterising their glyphs; an opaque text's box is still filled. Tests of
// whole pictures use it so that their pixels do not depend on the font
// engine, and check the texts by their words and place instead. An empty
// recorder draws the glyphs again.
void RouteTextTo(std::function<void(const DrawnText&)> recorder);

}  // namespace testing
}  // namespace tk
