#pragma once

#include "Resources.h"

#include <gtest/gtest.h>
#include <QIcon>
#include <QImage>

// Whether a tile's icon shows the picture of tile v on the button face: the
// picture's white (its bottom-left colour) transparent, every other pixel as drawn.
inline ::testing::AssertionResult ShowsTilePicture(const QIcon& icon, int v) {
    const QImage shown = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage drawn = tk::LoadBitmapResource(v).Image();
    if (shown.size() != QSize(32, 32) || drawn.size() != QSize(32, 32))
        return ::testing::AssertionFailure() << "sizes " << shown.width() << " and " << drawn.width();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb d = drawn.pixel(x, y) | 0xFF000000u;
            const QRgb expected = d == qRgb(255, 255, 255) ? qRgba(0, 0, 0, 0) : d;
            if (shown.pixel(x, y) != expected)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y;
        }
    return ::testing::AssertionSuccess();
}
