#pragma once

#include "Canvas.h"

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

namespace tk {

// The program's own bitmap of that name, the case of the name ignored; an
// empty canvas when the program has none. Bitmaps are compiled into each
// program under the prefix /bitmaps, one file per bitmap named after it
// (SNAKE1.bmp, ANI3.bmp, 101.bmp, ...).
Canvas LoadBitmapResource(const QString& name);
// The bitmap resource of that number.
Canvas LoadBitmapResource(int number);
// The resource path of the bitmap of that name (case ignored); empty when the
// program has none.
QString BitmapResourcePath(const QString& name);
// The image in the file, read as the format its suffix names (bmp, png, ...);
// a null image when it is not one.
QImage ReadImage(const QString& path);
// The size of that image from its header alone; invalid when it is not one.
QSize ReadImageSize(const QString& path);
// True when the program carries a bitmap of that name (case ignored).
bool HasBitmapResource(const QString& name);

// A holder of a copy of a bitmap; its change handler runs before Assign returns.
class Picture {
public:
    void Assign(const Canvas& bitmap);
    const Canvas& Bitmap() const { return bitmap_; }
    Canvas& Bitmap() { return bitmap_; }
    void SetOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }

private:
    Canvas bitmap_;
    std::function<void()> onChange_;
};

}  // namespace tk
