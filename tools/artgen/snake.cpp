/*
 * Turns six colour styles into six snake sprite sheets and draws the program's icon. For each
 * style, Sheet asks the tile functions for one tile of each kind, facing up. A tile function
 * starts from a Blank tile, describes its shape as a Mask, lets Paint fill and outline it, and
 * only then sets single pixels for details, because Paint would overwrite them. Face turns the
 * head, body and tail tiles for the other directions, while collision frames and food go into the
 * sheet unturned. The icon takes a separate path, with QPainter curves scaled to the requested
 * size.
 */
#include "Art.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

namespace {

// Sprite sheets: 4 columns (left, up, right, down) by 6 rows (head, two body
// stripes, tail, four collision frames, food). Everything is drawn facing up
// and turned for the other three columns; magenta is where the board shows.

const QColor Key(255, 0, 255);
const QColor White(255, 255, 255);

// Shape selects the masks for head, body and tail. Only Band runs on across tile borders; Bead and
// Block segments are closed and carry their own full outline.
enum class Shape { Band, Bead, Block };
enum class Food { Apple, Egg, Diamond, Orange, Coin, Cherries };

// The entries of Styles are filled by position, so the order of these fields must match them. The
// side length also selects the level of detail: from 16 pixels on, tiles get wider insets and
// finer patterns.
struct Style {
    int tile;
    Shape shape;
    QColor outline;
    QColor stripeA;
    QColor stripeB;
    QColor mark;  // the pattern on the stripes
    QColor head;
    QColor eye;
    QColor pupil;
    QColor tail;
    Food food;
};

using Mask = std::function<bool(int x, int y)>;

QImage Blank(int t) {
    QImage image(t, t, QImage::Format_RGB32);
    image.fill(Key);
    return image;
}

// Fills the pixels of the mask, with the outline colour on its border. Open
// ends (the front or back edge of a tile) let the shape run on into the next cell.
void Paint(QImage& image, const Mask& inside, const QColor& fill, const QColor& outline, bool openTop = false,
           bool openBottom = false) {
    // The mask is asked only about pixels within the tile; this wrapper answers for neighbours
    // beyond it. Past the left and right edges nothing is ever inside, so the sides get an outline
    // even when top and bottom are open.
    const int t = image.width();
    auto in = [&](int x, int y) {
        if (y < 0)
            return openTop;
        if (y >= t)
            return openBottom;
        if (x < 0 || x >= t)
            return false;
        return inside(x, y);
    };
    for (int y = 0; y < t; ++y) {
        for (int x = 0; x < t; ++x) {
            if (!inside(x, y))
                continue;
            // A pixel belongs to the border if one of its four direct neighbours lies outside.
            // Diagonal neighbours don't count, which keeps the outline one pixel thin at steps.
            const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
            image.setPixelColor(x, y, edge ? outline : fill);
        }
    }
}

// The middle in pixel coordinates. With an even side it falls between two pixels: 10 gives 4.5, so
// columns 4 and 5 are equally far from it and shapes come out symmetrical.
double Centre(int t) {
    return (t - 1) / 2.0;
}

Mask Circle(int t, double radius, double cx, double cy) {
    Q_UNUSED(t);
    // Captures by value, because the mask is called after this function has returned.
    return [=](int x, int y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

// The free margin on each side of a band. A 16 pixel tile keeps columns 2 to 13, a 10 pixel tile
// columns 1 to 8; head and tail use the same margin so that they line up with the body.
int Inset(const Style& s) {
    return s.tile >= 16 ? 2 : 1;
}

// The body of one cell, facing up; returns whether it runs into its neighbours.
Mask BodyMask(const Style& s, bool& open) {
    const int t = s.tile;
    const int in = Inset(s);
    switch (s.shape) {
        case Shape::Band: open = true; return [=](int x, int) { return x >= in && x <= t - 1 - in; };
        // The radius reaches the outermost pixels: at 10 pixels it is 4.6 around 4.5, which
        // includes columns 0 and 9 in the two middle rows, so beads in adjoining cells touch.
        case Shape::Bead: open = false; return Circle(t, t / 2.0 - 0.4, Centre(t), Centre(t));
        case Shape::Block:
            open = false;
            return [=](int x, int y) {
                const bool square = x >= 1 && x <= t - 2 && y >= 1 && y <= t - 2;
                // Large blocks get clipped corners.
                const bool corner = t >= 16 && (x == 1 || x == t - 2) && (y == 1 || y == t - 2);
                return square && !corner;
            };
    }
    // Reached only if the shape is none of the listed values; the empty mask then paints nothing.
    return [](int, int) { return false; };
}

QImage BodyTile(const Style& s, const QColor& fill, const QColor& mark) {
    const int t = s.tile;
    QImage image = Blank(t);
    bool open = false;
    const Mask body = BodyMask(s, open);
    Paint(image, body, fill, s.outline, open, open);
    const double c = Centre(t);
    for (int y = 0; y < t; ++y) {
        for (int x = 0; x < t; ++x) {
            // The pattern must not cover the border, which is recognised by its colour. A fill
            // equal to the outline colour would therefore get no pattern at all.
            if (!body(x, y) || image.pixelColor(x, y) == s.outline)
                continue;
            const double dx = std::abs(x - c);
            const double dy = std::abs(y - c);
            bool marked = false;
            if (s.shape == Shape::Band)
                marked = t >= 16 ? dx + dy <= 3.0 : dy <= 0.5;  // a diamond patch, or a cross band
            else if (s.shape == Shape::Bead)
                marked = (x - c + 1.5) * (x - c + 1.5) + (y - c + 1.5) * (y - c + 1.5) <= (t >= 16 ? 4.0 : 1.0);
            else
                marked = t >= 16 ? (dx <= 2.5 && dy <= 2.5 && (dx >= 1.5 || dy >= 1.5)) : (dx <= 0.5 && dy <= 0.5);
            if (marked)
                image.setPixelColor(x, y, mark);
        }
    }
    return image;
}

QImage HeadTile(const Style& s) {
    const int t = s.tile;
    const int in = Inset(s);
    const double c = Centre(t);
    QImage image = Blank(t);
    switch (s.shape) {
        case Shape::Band: {
            // A rounded snout in front, the neck open towards the body.
            const double r = c - in + 0.5;
            const Mask m = [=](int x, int y) {
                if (x < in || x > t - 1 - in)
                    return false;
                return y >= c || (x - c) * (x - c) + (y - c) * (y - c) <= r * r;
            };
            Paint(image, m, s.head, s.outline, false, true);
            break;
        }
        // Slightly larger than a body bead. At 10 pixels the radius of 4.8 takes in pixels at a
        // squared distance of 22.5, which the body's 4.6 leaves out.
        case Shape::Bead: Paint(image, Circle(t, t / 2.0 - 0.2, c, c), s.head, s.outline); break;
        case Shape::Block:
            Paint(image, [=](int x, int y) { return x >= 0 && x <= t - 1 && y >= 1 && y <= t - 1; }, s.head, s.outline);
            break;
    }
    // Eyes towards the front, so each turn of the head is plain to see.
    const int eyeY = t >= 16 ? 3 : 2;
    if (t >= 16) {
        // Each eye is a 2 x 2 block, at columns 4 and 10 in a 16 pixel tile. The pupils sit in the
        // outer upper corners, columns 4 and 11, so the face is mirrored about its middle.
        for (int side : {4, t - 6}) {
            image.setPixelColor(side, eyeY, s.eye);
            image.setPixelColor(side + 1, eyeY, s.eye);
            image.setPixelColor(side, eyeY + 1, s.eye);
            image.setPixelColor(side + 1, eyeY + 1, s.eye);
            image.setPixelColor(side == 4 ? side : side + 1, eyeY, s.pupil);
        }
        // The tongue.
        image.setPixelColor(t / 2 - 1, 0, QColor(230, 20, 40));
        image.setPixelColor(t / 2, 0, QColor(230, 20, 40));
    } else {
        image.setPixelColor(2, eyeY, s.eye);
        image.setPixelColor(t - 3, eyeY, s.eye);
        image.setPixelColor(2, eyeY + 1, s.pupil);
        image.setPixelColor(t - 3, eyeY + 1, s.pupil);
    }
    return image;
}

QImage TailTile(const Style& s) {
    const int t = s.tile;
    const int in = Inset(s);
    const double c = Centre(t);
    QImage image = Blank(t);
    switch (s.shape) {
        case Shape::Band: {
            // Joined to the body in front, narrowing to a tip behind.
            const double half = c - in + 0.5;
            const Mask m = [=](int x, int y) { return std::abs(x - c) <= half * (1.0 - double(y) / t) + 0.2; };
            Paint(image, m, s.tail, s.outline, true, false);
            break;
        }
        // Smaller than a body bead and moved half a pixel forward, towards the segment it follows.
        case Shape::Bead: Paint(image, Circle(t, t / 2.0 - 1.6, c, c - 0.5), s.tail, s.outline); break;
        case Shape::Block:
            // Narrower than a body block by one pixel at the sides and behind, but starting at the
            // same front row.
            Paint(image, [=](int x, int y) { return x >= 2 && x <= t - 3 && y >= 1 && y <= t - 3; }, s.tail, s.outline);
            break;
    }
    return image;
}

// The four frames of a collision, in the order they are shown: a flash, a
// burn, ashes and bones.
QImage CrashTile(const Style& s, int frame) {
    const int t = s.tile;
    QImage image = Blank(t);
    bool open = false;
    Mask body = BodyMask(s, open);
    if (open) {
        // A band would show its heading; the frames are drawn once for every heading.
        const int in = Inset(s);
        body = [=](int x, int y) { return x >= in && x <= t - 1 - in && y >= in && y <= t - 1 - in; };
        open = false;
    }
    static const QColor fills[] = {QColor(255, 240, 120), QColor(240, 120, 40), QColor(150, 150, 150),
                                   QColor(70, 70, 70)};
    static const QColor outlines[] = {QColor(220, 0, 0), QColor(140, 0, 0), QColor(80, 80, 80), QColor(30, 30, 30)};
    Paint(image, body, fills[frame], outlines[frame], open, open);
    const QColor detail = frame == 3 ? QColor(220, 220, 220) : QColor(60, 20, 0);
    // Frames 1 and 2 get one diagonal stroke, frame 3 a pale cross; the flash stays plain. Testing
    // the mask keeps the strokes off the magenta around the shape.
    if (frame >= 1) {
        for (int i = 2; i < t - 2; ++i) {
            if (body(i, i))
                image.setPixelColor(i, i, detail);
            if (frame == 3 && body(t - 1 - i, i))
                image.setPixelColor(t - 1 - i, i, detail);
        }
    }
    return image;
}

QImage FoodTile(const Style& s) {
    const int t = s.tile;
    const double c = Centre(t);
    QImage image = Blank(t);
    const bool big = t >= 16;
    switch (s.food) {
        case Food::Apple:
        case Food::Orange: {
            const bool apple = s.food == Food::Apple;
            Paint(image, Circle(t, t * 0.38, c, c + 0.5), apple ? QColor(220, 30, 30) : QColor(250, 150, 20),
                  apple ? QColor(130, 0, 0) : QColor(180, 90, 0));
            image.setPixelColor(int(c), 0, QColor(110, 60, 20));
            image.setPixelColor(int(c) + 1, 0, QColor(40, 160, 40));
            if (big)
                image.setPixelColor(int(c) + 2, 1, QColor(40, 160, 40));
            image.setPixelColor(int(c) - (big ? 2 : 1), int(c) - (big ? 1 : 0), White);
            break;
        }
        case Food::Egg:
            Paint(
                image,
                [=](int x, int y) {
                    const double dx = (x - c) / (t * 0.30);
                    const double dy = (y - c - 0.3) / (t * 0.42);
                    return dx * dx + dy * dy <= 1.0;
                },
                QColor(250, 240, 200), QColor(160, 140, 100));
            break;
        case Food::Diamond:
            Paint(
                image,
                [=](int x, int y) {
                    // Distances here are whole numbers, so a 10 pixel tile keeps 3 and 4: a ring
                    // two steps thick. Its middle stays magenta, so the board shows through.
                    const double d = std::abs(x - c) + std::abs(y - c);
                    return d <= t / 2.0 - 0.5 && d >= t / 2.0 - 2.5;
                },
                QColor(40, 60, 40), QColor(40, 60, 40));
            break;
        case Food::Coin:
            Paint(image, Circle(t, t * 0.42, c, c), QColor(250, 200, 30), QColor(170, 120, 0));
            for (int y = 4; y < t - 4; ++y) image.setPixelColor(int(c), y, QColor(170, 120, 0));
            break;
        case Food::Cherries: {
            const double r = big ? 3.2 : 2.2;
            Paint(image, Circle(t, r, c - r, t - 1 - r), QColor(210, 0, 40), QColor(120, 0, 20));
            // The right cherry sits one pixel higher and is painted second, so its outline lies on
            // top where the two meet.
            Paint(image, Circle(t, r, c + r, t - 1 - r - 1), QColor(210, 0, 40), QColor(120, 0, 20));
            const QColor stem(40, 140, 30);
            for (int y = 0; y < t - 1 - int(2 * r); ++y) {
                image.setPixelColor(int(c), y, stem);
                // The second stem leaves the first at row 2 and moves one column right every two
                // rows: in a 16 pixel tile, from column 8 at row 2 to column 11 at row 8.
                if (y > 1)
                    image.setPixelColor(std::min(t - 1, int(c) + 1 + (y - 1) / 2), y, stem);
            }
            break;
        }
    }
    return image;
}

// Turns a tile drawn facing up to face the given direction (0 left, 1 up, 2 right, 3 down).
QImage Face(const QImage& up, int direction) {
    const int t = up.width();
    QImage out(t, t, QImage::Format_RGB32);
    // Works backwards from each target pixel to its source, so every pixel is set exactly once and
    // none needs a prior fill. Facing left, for example, target column 0 reads source row 0, which
    // puts the front of the tile on the left.
    for (int y = 0; y < t; ++y) {
        for (int x = 0; x < t; ++x) {
            int sx = x, sy = y;
            switch (direction) {
                case 0:
                    sx = t - 1 - y;
                    sy = x;
                    break;
                case 2:
                    sx = y;
                    sy = t - 1 - x;
                    break;
                case 3:
                    sx = t - 1 - x;
                    sy = t - 1 - y;
                    break;
                default: break;
            }
            out.setPixel(x, y, up.pixel(sx, sy));
        }
    }
    return out;
}

QImage Sheet(const Style& s) {
    const int t = s.tile;
    QImage sheet(4 * t, 6 * t, QImage::Format_RGB32);
    sheet.fill(Key);
    QPainter p(&sheet);
    // The second stripe uses the first stripe's colour as its pattern, which ties the two body
    // tiles together.
    const QImage rows[4] = {HeadTile(s), BodyTile(s, s.stripeA, s.mark), BodyTile(s, s.stripeB, s.stripeA),
                            TailTile(s)};
    for (int row = 0; row < 4; ++row)
        for (int dir = 0; dir < 4; ++dir) p.drawImage(dir * t, row * t, Face(rows[row], dir));
    // In this row the columns stand for the steps of the collision, not for directions.
    for (int frame = 0; frame < 4; ++frame) p.drawImage(frame * t, 4 * t, CrashTile(s, frame));
    p.drawImage(0, 5 * t, FoodTile(s));
    p.fillRect(t, 5 * t, 3 * t, t, White);  // never drawn
    p.end();
    return sheet;
}

// The position in this table sets the file number, so reordering entries changes which picture
// each SNAKE file holds.
const Style Styles[6] = {
    // 1: garden snake
    {10, Shape::Band, QColor(0, 90, 0), QColor(60, 180, 60), QColor(150, 220, 90), QColor(30, 120, 30),
     QColor(40, 150, 40), QColor(255, 230, 0), QColor(0, 0, 0), QColor(90, 190, 70), Food::Apple},
    // 2: coral beads
    {10, Shape::Bead, QColor(20, 20, 20), QColor(220, 30, 30), QColor(250, 210, 40), QColor(255, 140, 140),
     QColor(40, 40, 40), QColor(255, 255, 255), QColor(220, 30, 30), QColor(220, 30, 30), Food::Egg},
    // 3: pocket-game blocks
    {10, Shape::Block, QColor(30, 45, 30), QColor(60, 85, 55), QColor(120, 140, 90), QColor(170, 190, 140),
     QColor(30, 45, 30), QColor(190, 210, 160), QColor(190, 210, 160), QColor(90, 110, 70), Food::Diamond},
    // 4: python
    {16, Shape::Band, QColor(70, 40, 10), QColor(200, 160, 90), QColor(150, 100, 40), QColor(120, 70, 20),
     QColor(125, 85, 35), QColor(255, 220, 0), QColor(0, 0, 0), QColor(180, 140, 80), Food::Orange},
    // 5: sea snake
    {16, Shape::Bead, QColor(0, 40, 110), QColor(40, 120, 220), QColor(90, 200, 230), QColor(230, 245, 255),
     QColor(20, 80, 180), QColor(255, 255, 255), QColor(0, 0, 60), QColor(60, 150, 225), Food::Coin},
    // 6: neon
    {16, Shape::Block, QColor(60, 0, 90), QColor(150, 40, 220), QColor(120, 230, 40), QColor(230, 200, 255),
     QColor(110, 20, 170), QColor(120, 255, 60), QColor(20, 0, 40), QColor(130, 60, 190), Food::Cherries},
};

// A green snake curled round a red apple.
QImage SnakeIcon(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, size > 32);
    // Coordinates are given on a 32 x 32 grid and scaled by this unit; at 16 pixels it is 0.5, so
    // the 6 unit pen is 3 pixels wide.
    const double u = size / 32.0;
    QPainterPath path;
    path.moveTo(6 * u, 26 * u);
    path.cubicTo(2 * u, 14 * u, 14 * u, 14 * u, 16 * u, 20 * u);
    path.cubicTo(18 * u, 27 * u, 30 * u, 26 * u, 26 * u, 12 * u);
    path.lineTo(22 * u, 7 * u);
    p.setPen(QPen(QColor(0, 90, 0), 6 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    // The same path again with a narrower pen: 4 units over 6 leaves a dark rim of one unit on
    // both sides.
    p.setPen(QPen(QColor(60, 180, 60), 4 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0));
    p.drawEllipse(QPointF(22.5 * u, 7.5 * u), 1.0 * u, 1.0 * u);
    p.setBrush(QColor(220, 30, 30));
    p.drawEllipse(QPointF(9 * u, 8 * u), 5 * u, 5 * u);
    p.setBrush(QColor(40, 160, 40));
    p.drawEllipse(QPointF(11 * u, 2.5 * u), 2 * u, 1.2 * u);
    return image;
}

void MakeSnake(const QString& dir) {
    // The count of 6 must match the size of Styles. Files are numbered from 1, SNAKE1.bmp to
    // SNAKE6.bmp.
    for (int i = 0; i < 6; ++i) art::WriteBmp24(Sheet(Styles[i]), dir + QStringLiteral("/SNAKE%1.bmp").arg(i + 1));
    art::WriteIconSet(dir, SnakeIcon);
}

}  // namespace

REGISTER_ART("snake", MakeSnake);
