#pragma once

#include "Canvas.h"

#include <QFrame>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include <functional>

namespace tk {

// Shows a canvas at one image pixel per device-independent pixel; whole-pixel
// scaling on high-density screens keeps pixel art sharp. Repaints whenever
// the canvas changes. The canvas is borrowed.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);
    void SetCanvas(Canvas* canvas);
    Canvas* GetCanvas() const { return canvas_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Canvas* canvas_ = nullptr;
};

// A plain panel with a raised one-pixel bevel, a colour, a tag and a click handler.
class Panel : public QFrame {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);
    Color GetColor() const { return color_; }
    void SetColor(Color c);
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    // The handler gets the clicked panel, as a click event gets its sender.
    void SetOnClick(std::function<void(Panel*)> handler) { onClick_ = std::move(handler); }
    // Runs the click handler as a click would.
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Color color_ = clWhite;
    int tag_ = 0;
    std::function<void(Panel*)> onClick_;
};

// Gives a control the name its form design gives it, by which tests and
// accessibility tools find it; returns the control.
template <class Control>
Control* Named(Control* control, const QString& designName) {
    control->setObjectName(designName);
    return control;
}

// An icon of a small picture that high-density screens show doubled or
// tripled by whole pixels instead of smoothing it.
QIcon PixelArtIcon(const QPixmap& picture);

// Centres a top-level window on the screen it is on, or over another window,
// always keeping its frame (title bar included) inside the screen's available
// area.
void CenterOnScreen(QWidget* window);
void CenterOver(QWidget* window, const QWidget* over);

// Where the top-left corner of a window frame of the given size goes:
// centred on target, then moved just as far as needed to lie inside area. A
// frame larger than the area starts at the area's top-left corner, so that
// its title bar and menu can still be reached.
QPoint PlaceFrame(const QSize& frame, const QRect& target, const QRect& area);

// Gives a top-level window a fixed size inside its frame, a menu bar included
// (no resizing by the user).
void SetFixedClientSize(QWidget* window, int width, int height);

}  // namespace tk
