#pragma once

#include "Canvas.h"

#include <QIcon>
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
