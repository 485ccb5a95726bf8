#include "Widgets.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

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

QIcon PixelArtIcon(const QPixmap& picture) {
    QIcon icon;
    if (picture.isNull())
        return icon;
    icon.addPixmap(picture);
    for (int scale : {2, 3}) {
        QPixmap big = picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        big.setDevicePixelRatio(scale);
        icon.addPixmap(big);
    }
    return icon;
}

void CenterOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize frame = window->frameGeometry().size();
    window->move(area.left() + (area.width() - frame.width()) / 2, area.top() + (area.height() - frame.height()) / 2);
}

void CenterOver(QWidget* window, const QWidget* over) {
    const QRect target = over->frameGeometry();
    const QSize frame = window->frameGeometry().size();
    window->move(target.left() + (target.width() - frame.width()) / 2,
                 target.top() + (target.height() - frame.height()) / 2);
}

void SetFixedClientSize(QWidget* window, int width, int height) {
    window->setFixedSize(width, height);
}

}  // namespace tk
