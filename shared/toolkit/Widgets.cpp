#include "Widgets.h"

#include "Placement.h"

#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <cstring>

namespace tk {

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::SetCanvas(Canvas* canvas) {
    canvas_ = canvas;
    if (canvas_)
        canvas_->SetChangeHandler([this] { update(); });
    update();
}

QSize ImageView::sizeHint() const {
    return canvas_ ? canvas_->Image().size() : QSize(0, 0);
}

void ImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!canvas_ || canvas_->IsEmpty())
        return;
    // Pixel art: never smoothed when the screen scales it.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(0, 0), canvas_->Image());
}

Panel::Panel(QWidget* parent) : QFrame(parent) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Panel::SetColor(Color c) {
    if (c == color_)
        return;
    color_ = c;
    update();
}

void Panel::Click() {
    if (onClick_)
        onClick_(this);
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, QColor(ToQRgb(color_)));
    // The raised one-pixel bevel: light on the top and left, shadow on the right and bottom.
    const QColor light(255, 255, 255);
    const QColor shadow(160, 160, 160);
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), light);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), light);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), shadow);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), shadow);
}

void Panel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
    QFrame::mouseReleaseEvent(event);
}

namespace {

// Every pixel as a scale-by-scale block, written directly: a scaled pixmap
// goes the painter's general way, which costs many times more.
// The scale is a template argument so that each pixel's copies are plain
// stores: every icon of a window is enlarged at start-up. The image is marked
// as Scale device pixels to one of the picture's.
template <int Scale>
QImage BlockScaled(const QImage& picture) {
    const QImage source = picture.depth() == 32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    QImage big(source.size() * Scale, source.format());
    const auto width = static_cast<std::size_t>(source.width());
    const qsizetype stride = big.bytesPerLine();
    const uchar* fromLine = source.constBits();
    uchar* toLine = big.bits();
    for (int y = 0; y < source.height(); ++y, fromLine += source.bytesPerLine()) {
        const auto* from = reinterpret_cast<const quint32*>(fromLine);
        auto* first = reinterpret_cast<quint32*>(toLine);
        for (std::size_t x = 0; x < width; ++x)
            for (int k = 0; k < Scale; ++k) first[x * Scale + k] = from[x];
        toLine += stride;
        for (int k = 1; k < Scale; ++k, toLine += stride) std::memcpy(toLine, first, width * Scale * sizeof(quint32));
    }
    big.setDevicePixelRatio(Scale);
    return big;
}

}  // namespace

QIcon PixelArtIcon(const QPixmap& picture) {
    QIcon icon;
    if (picture.isNull())
        return icon;
    icon.addPixmap(picture);
    const QImage image = picture.toImage();
    icon.addPixmap(QPixmap::fromImage(BlockScaled<2>(image)));
    icon.addPixmap(QPixmap::fromImage(BlockScaled<3>(image)));
    return icon;
}

QPoint PlaceFrame(const QSize& frame, const QRect& target, const QRect& area) {
    const auto place = [](int targetFirst, int targetSize, int size, int first, int room) {
        const int centred = targetFirst + (targetSize - size) / 2;
        return std::max(std::min(centred, first + room - size), first);
    };
    return {place(target.left(), target.width(), frame.width(), area.left(), area.width()),
            place(target.top(), target.height(), frame.height(), area.top(), area.height())};
}

namespace {

QRect AvailableArea(const QWidget* window, const QRect& target) {
    QScreen* screen = QGuiApplication::screenAt(target.center());
    if (!screen)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect ScreenArea(const QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The window manager's frame around the window. On X11 it is known only once
// the manager has framed the window, some time after it was first shown;
// until then a title bar and borders as most managers draw them are assumed,
// so that a window placed before it is framed keeps its title bar on screen.
QMargins FrameMargins(const QWidget* window) {
    if (FrameKnown(window))
        return window->windowHandle()->frameMargins();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    const int border = 4;
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return {border, border + title, border, border};
}

// Returns where the frame's top-left corner was put.
QPoint Place(QWidget* window, const QRect& target) {
    const QRect area = AvailableArea(window, target);
    if (area.isEmpty())
        return window->frameGeometry().topLeft();
    const QMargins margins = FrameMargins(window);
    const QPoint frame = PlaceFrame(window->size().grownBy(margins), target, area);
    // Until the window exists a position is its frame's; afterwards it is
    // the frame's only where the frame is known, and otherwise the window's.
    // A framed window is also moved by its frame at the window system: the
    // widget alone may count a scaled frame a pixel short and move nothing.
    if (FrameKnown(window)) {
        window->move(frame);
        window->windowHandle()->setFramePosition(frame);
    } else if (window->testAttribute(Qt::WA_WState_Created))
        window->move(frame + QPoint(margins.left(), margins.top()));
    else
        window->move(frame);
    return frame;
}

}  // namespace

void CenterOnScreen(QWidget* window) {
    PlaceWhenFramed(window, [window] { return Place(window, ScreenArea(window)); });
}

void CenterOver(QWidget* window, const QWidget* over) {
    QPointer<const QWidget> target(over);
    PlaceWhenFramed(window,
                    [window, target] { return Place(window, target ? target->frameGeometry() : ScreenArea(window)); });
}

void SetFixedClientSize(QWidget* window, int width, int height) {
    window->setFixedSize(width, height);
}

}  // namespace tk
