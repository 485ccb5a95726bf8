/*
 * Paints every picture from vector shapes and hands the results to the art writer. MakeTallycard,
 * registered below under the name "tallycard", drives it all: it draws the back, then one face per
 * entry of the suit table, then passes the icon painter on as a function. Back and faces both
 * start from BlankCard; a face then gets its index twice, once turned round, and after that a big
 * ace symbol, pips or a court figure depending on rank. DrawSuit serves indices, pips, courts and
 * icon alike. The helpers share one painter, so each sets the pen and brush it needs, and turns of
 * the coordinates are wrapped in save and restore.
 */
#include "Art.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

// Tallycard's pictures: the card back (100), the thirteen faces (101 to 113,
// one fixed suit per rank), 71 x 96 each, and the program icon. They are
// shown stretched to about twice their size, so lines are at least one pixel
// wide and the indices large.

namespace {

constexpr int CardWidth = 71;
constexpr int CardHeight = 96;

const QColor Ink(0, 0, 0);
const QColor Red(204, 0, 0);
const QColor Paper(255, 255, 255);
const QColor Gold(232, 184, 40);
const QColor Blue(40, 70, 160);
const QColor Skin(250, 214, 170);

enum class Suit { Hearts, Spades, Diamonds, Clubs };

// The rank runs from 1 for the ace to 13 for the king; it picks the artwork and, added to 100,
// also names the bitmap.
struct Face {
    int rank;
    Suit suit;
};

// The suit of each rank, as the table's pictures have always shown them.
const Face Faces[] = {{1, Suit::Hearts},   {2, Suit::Spades}, {3, Suit::Spades}, {4, Suit::Diamonds},
                      {5, Suit::Hearts},   {6, Suit::Clubs},  {7, Suit::Hearts}, {8, Suit::Clubs},
                      {9, Suit::Diamonds}, {10, Suit::Clubs}, {11, Suit::Clubs}, {12, Suit::Diamonds},
                      {13, Suit::Diamonds}};

bool IsRed(Suit s) {
    return s == Suit::Hearts || s == Suit::Diamonds;
}

QPainterPath Circle(double cx, double cy, double r) {
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), r, r);
    return p;
}

// Closing the subpath joins the last point to the first, so callers list each corner once.
QPainterPath Polygon(std::initializer_list<QPointF> points) {
    QPainterPath p;
    p.addPolygon(QPolygonF(QList<QPointF>(points)));
    p.closeSubpath();
    return p;
}

// The suit's symbol in the unit square, pointing up.
QPainterPath SuitShape(Suit suit) {
    switch (suit) {
        case Suit::Diamonds: return Polygon({{0.5, 0.0}, {0.92, 0.5}, {0.5, 1.0}, {0.08, 0.5}});
        case Suit::Hearts:
            // The parts are merged with united rather than just added to one path: a painter path
            // fills by the odd-even rule, so overlapping parts would leave holes. Here the two
            // circles overlap between x 0.48 and 0.52.
            return Circle(0.27, 0.3, 0.25)
                .united(Circle(0.73, 0.3, 0.25))
                .united(Polygon({{0.03, 0.38}, {0.97, 0.38}, {0.5, 1.0}}));
        case Suit::Spades:
            return Circle(0.27, 0.6, 0.23)
                .united(Circle(0.73, 0.6, 0.23))
                .united(Polygon({{0.05, 0.56}, {0.5, 0.0}, {0.95, 0.56}}))
                .united(Polygon({{0.5, 0.6}, {0.28, 1.0}, {0.72, 1.0}}));
        case Suit::Clubs:
            return Circle(0.5, 0.26, 0.22)
                .united(Circle(0.25, 0.58, 0.22))
                .united(Circle(0.75, 0.58, 0.22))
                .united(Circle(0.5, 0.5, 0.13))
                .united(Polygon({{0.5, 0.5}, {0.3, 1.0}, {0.7, 1.0}}));
    }
    return {};
}

// Draws the suit symbol into the box centred at (cx, cy); upside down when flipped.
void DrawSuit(QPainter& p, Suit suit, double cx, double cy, double w, double h, bool flipped = false) {
    // The transform issued last acts first on a point: the unit square is scaled to w by h,
    // shifted so its middle lies on the origin, turned if flipped, then moved to the centre. For a
    // 12 by 13 pip at (22.5, 18) the tip (0.5, 0) becomes (0, -6.5) and lands at (22.5, 11.5), or
    // at (22.5, 24.5) when flipped.
    p.save();
    p.translate(cx, cy);
    if (flipped)
        p.rotate(180);
    p.translate(-w / 2, -h / 2);
    p.scale(w, h);
    // An outline would be scaled along with the shape, and a pen one unit wide would be as broad
    // as the whole symbol.
    p.setPen(Qt::NoPen);
    p.setBrush(IsRed(suit) ? Red : Ink);
    p.drawPath(SuitShape(suit));
    p.restore();
}

QString RankText(int rank) {
    switch (rank) {
        case 1: return QStringLiteral("A");
        case 11: return QStringLiteral("J");
        case 12: return QStringLiteral("Q");
        case 13: return QStringLiteral("K");
        default: return QString::number(rank);
    }
}

// The rank and a small suit in the top-left corner; the painter may be turned
// round to draw the bottom-right one.
void DrawIndex(QPainter& p, const Face& face) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    if (face.rank == 10)
        font.setStretch(QFont::Condensed);
    p.setFont(font);
    p.setPen(IsRed(face.suit) ? Red : Ink);
    const QString text = RankText(face.rank);
    // The box spans x 1 to 14, so the text centres on 7.5, the same axis as the small suit beneath
    // it. That suit covers y 17 to 26, just below the box's end at 16.
    const QRectF box(1, 2, 13, 14);
    if (face.rank == 10) {
        // Two digits side by side would crowd the pips: set them tight.
        font.setLetterSpacing(QFont::AbsoluteSpacing, -1.5);
        // The painter holds its own copy of the font, so the tighter spacing takes effect only
        // once the font is set again.
        p.setFont(font);
    }
    p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
    DrawSuit(p, face.suit, 7.5, 21.5, 9, 9);
}

// Pip centres in the unit square of the pip field, as on ordinary cards.
std::vector<QPointF> PipLayout(int rank) {
    // Left, middle and right columns; y runs from 0 at the top row to 1 at the bottom. Ranks
    // without a layout, the ace and the courts, give an empty list.
    const double l = 0.0, m = 0.5, r = 1.0;
    switch (rank) {
        case 2: return {{m, 0}, {m, 1}};
        case 3: return {{m, 0}, {m, 0.5}, {m, 1}};
        case 4: return {{l, 0}, {r, 0}, {l, 1}, {r, 1}};
        case 5: return {{l, 0}, {r, 0}, {m, 0.5}, {l, 1}, {r, 1}};
        case 6: return {{l, 0}, {r, 0}, {l, 0.5}, {r, 0.5}, {l, 1}, {r, 1}};
        case 7: return {{l, 0}, {r, 0}, {m, 0.25}, {l, 0.5}, {r, 0.5}, {l, 1}, {r, 1}};
        case 8: return {{l, 0}, {r, 0}, {m, 0.25}, {l, 0.5}, {r, 0.5}, {m, 0.75}, {l, 1}, {r, 1}};
        case 9:
            return {{l, 0}, {r, 0}, {l, 1.0 / 3}, {r, 1.0 / 3}, {m, 0.5}, {l, 2.0 / 3}, {r, 2.0 / 3}, {l, 1}, {r, 1}};
        case 10:
            return {{l, 0},       {r, 0},       {m, 1.0 / 6}, {l, 1.0 / 3}, {r, 1.0 / 3},
                    {l, 2.0 / 3}, {r, 2.0 / 3}, {m, 5.0 / 6}, {l, 1},       {r, 1}};
        default: return {};
    }
}

void DrawPips(QPainter& p, const Face& face) {
    // The pip field: x from 22 to 49, y from 18 to 78 (pip centres).
    const double left = 22.5, width = 26, top = 18, height = 60;
    for (const QPointF& at : PipLayout(face.rank)) {
        // For the seven's odd pip at (0.5, 0.25) this gives 22.5 + 13 = 35.5 and 18 + 15 = 33. The
        // field's middle is (35.5, 48), the exact centre of the card, which keeps the pips level
        // with the turned index.
        const double cx = left + at.x() * width;
        const double cy = top + at.y() * height;
        // Pips below the middle stand on their heads. The limit lies a little above 0.5 so that a
        // pip in the middle row stays upright.
        DrawSuit(p, face.suit, cx, cy, 12, 13, at.y() > 0.55);
    }
}

// Half a court figure, head up; drawn twice, the second turned round.
void DrawCourtHalf(QPainter& p, const Face& face, const QRectF& panel) {
    // Everything hangs from the panel's centre, (35.5, 48) for the panel DrawCourt passes: the
    // head then sits at y 27 and the king's crown peaks at 12, still inside the panel's top edge
    // at 10.5.
    const double cx = panel.center().x();
    const double mid = panel.center().y();
    const QColor robe = IsRed(face.suit) ? Red : Blue;
    p.setPen(QPen(Ink, 1));

    // Shoulders and robe down to the middle line.
    QPainterPath body;
    body.moveTo(cx - 15, mid);
    body.lineTo(cx - 13, mid - 10);
    // A quadratic curve reaches only halfway to its control point, so the collar peaks at mid -
    // 13, not mid - 16. The gold strip below starts half a pixel above that.
    body.quadTo(cx, mid - 16, cx + 13, mid - 10);
    body.lineTo(cx + 15, mid);
    body.closeSubpath();
    p.setBrush(robe);
    p.drawPath(body);
    p.setBrush(Gold);
    p.drawRect(QRectF(cx - 2.5, mid - 13.5, 5, 13.5));

    // Head.
    const double headY = mid - 21;
    p.setBrush(Skin);
    p.drawEllipse(QPointF(cx, headY), 6, 6.5);
    p.setPen(Ink);
    p.drawPoint(QPointF(cx - 2, headY - 1));
    p.drawPoint(QPointF(cx + 2, headY - 1));

    // What the rank wears on its head.
    p.setPen(QPen(Ink, 1));
    p.setBrush(Gold);
    const double top = headY - 6;
    if (face.rank == 13) {
        QPainterPath crown;
        crown.moveTo(cx - 7, top + 1);
        crown.lineTo(cx - 7, top - 7);
        crown.lineTo(cx - 3.5, top - 3);
        crown.lineTo(cx, top - 9);
        crown.lineTo(cx + 3.5, top - 3);
        crown.lineTo(cx + 7, top - 7);
        crown.lineTo(cx + 7, top + 1);
        crown.closeSubpath();
        p.drawPath(crown);
    } else if (face.rank == 12) {
        QPainterPath tiara;
        tiara.moveTo(cx - 7, top + 1);
        // The control point at top - 10 puts the arch's real peak at top - 4.5, which leaves room
        // for the jewel centred at top - 2.5.
        tiara.quadTo(cx, top - 10, cx + 7, top + 1);
        tiara.closeSubpath();
        p.drawPath(tiara);
        p.setBrush(robe);
        p.drawEllipse(QPointF(cx, top - 2.5), 1.6, 1.6);
    } else {
        // The jack, since CardFace sends only ranks above 10 here: a flat cap in the robe's colour
        // with a gold feather.
        p.setBrush(robe);
        p.drawRect(QRectF(cx - 7, top - 3, 14, 4));
        p.setBrush(Gold);
        QPainterPath feather;
        feather.moveTo(cx + 4, top - 3);
        feather.quadTo(cx + 12, top - 9, cx + 9, top - 1);
        feather.closeSubpath();
        p.drawPath(feather);
    }
    DrawSuit(p, face.suit, panel.left() + 6, panel.top() + 7, 7, 7);
}

void DrawCourt(QPainter& p, const Face& face) {
    // The half-pixel offsets let a one-pixel pen cover whole pixels under antialiasing: an edge at
    // 14.5 fills 14 to 15. The panel's centre is also the card's.
    const QRectF panel(14.5, 10.5, 42, 75);
    p.setPen(QPen(IsRed(face.suit) ? Red : Ink, 1));
    p.setBrush(QColor(255, 246, 214));
    p.drawRect(panel);
    p.save();
    // Clips to the inner side of the frame's pen line, so the figures cannot paint over the frame.
    p.setClipRect(panel.adjusted(0.5, 0.5, -0.5, -0.5));
    DrawCourtHalf(p, face, panel);
    // Turns the second half about the panel's centre, so a point p goes to twice the centre minus
    // p: the suit at (20.5, 17.5) reappears at (50.5, 78.5).
    p.translate(panel.center());
    p.rotate(180);
    p.translate(-panel.center());
    DrawCourtHalf(p, face, panel);
    p.restore();
    p.setPen(QPen(IsRed(face.suit) ? Red : Ink, 1));
    // Drawn last, to cover the seam where the two robes meet.
    p.drawLine(QPointF(panel.left() + 1, panel.center().y()), QPointF(panel.right() - 1, panel.center().y()));
}

// A white card with a one-pixel black edge.
QImage BlankCard() {
    QImage image(CardWidth, CardHeight, QImage::Format_RGB32);
    image.fill(Paper);
    QPainter p(&image);
    p.setPen(Ink);
    // An outlined rectangle covers one pixel more than its width and height, hence the minus one:
    // columns 0 to 70 and rows 0 to 95.
    p.drawRect(0, 0, CardWidth - 1, CardHeight - 1);
    return image;
}

QImage CardFace(const Face& face) {
    QImage image = BlankCard();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    DrawIndex(p, face);
    p.save();
    // Moving to the far corner and turning half round maps (x, y) to (71 - x, 96 - y), so the same
    // index code fills the bottom-right corner.
    p.translate(CardWidth, CardHeight);
    p.rotate(180);
    DrawIndex(p, face);
    p.restore();
    if (face.rank == 1)
        DrawSuit(p, face.suit, CardWidth / 2.0, CardHeight / 2.0, 30, 32);
    else if (face.rank <= 10)
        DrawPips(p, face);
    else
        DrawCourt(p, face);
    // An image takes one painter at a time, so this one must end before the edge painter begins.
    p.end();
    // The edge stays exact whatever the smoothing did near it.
    QPainter edge(&image);
    edge.setPen(Ink);
    // The new painter starts without antialiasing, so these lines fall on whole pixels.
    edge.drawRect(0, 0, CardWidth - 1, CardHeight - 1);
    return image;
}

// The back: a beach with a palm tree under a blue sky, in a white frame.
QImage CardBack() {
    QImage image = BlankCard();
    QPainter p(&image);
    const QRect scene(4, 4, CardWidth - 8, CardHeight - 8);
    p.setClipRect(scene);

    // The horizon is y 62: the gradient's end, the sky's height and the top of the sea all use it
    // and must move together.
    QLinearGradient sky(0, scene.top(), 0, 62);
    sky.setColorAt(0, QColor(30, 100, 215));
    sky.setColorAt(1, QColor(150, 205, 250));
    p.fillRect(QRect(scene.left(), scene.top(), scene.width(), 62 - scene.top()), sky);

    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 60));
    p.drawEllipse(QPointF(54, 17), 7, 7);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QPointF(16, 16), 6, 3.5);
    p.drawEllipse(QPointF(22, 14), 5, 4);
    p.drawEllipse(QPointF(27, 16.5), 5, 3);

    // Sea with a lighter line where the waves break, then the sand.
    p.fillRect(QRectF(scene.left(), 62, scene.width(), 9), QColor(0, 92, 170));
    p.fillRect(QRectF(scene.left(), 65, scene.width(), 1), QColor(120, 180, 230));
    QPainterPath sand;
    sand.moveTo(scene.left(), 72);
    // An integer rectangle's right and bottom name its last pixel, 66 and 91 here, so one is added
    // to reach the true edge.
    sand.quadTo(35, 66, scene.right() + 1, 71);
    sand.lineTo(scene.right() + 1, scene.bottom() + 1);
    sand.lineTo(scene.left(), scene.bottom() + 1);
    sand.closeSubpath();
    p.setBrush(QColor(236, 206, 140));
    p.drawPath(sand);

    // The palm: a leaning trunk of rings, fronds from its top, two coconuts.
    const QPointF foot(26, 86);
    const QPointF crown(38, 33);
    const QPointF bend(22, 56);
    for (int i = 0; i <= 14; ++i) {
        const double t = i / 14.0;
        // A quadratic curve from foot (t = 0) to crown (t = 1), pulled left by bend. Halfway, at i
        // = 7, it gives (27, 57.75) with radius 2.9. Later rings overlap earlier ones, and the
        // browns alternate.
        const QPointF at = (1 - t) * (1 - t) * foot + 2 * (1 - t) * t * bend + t * t * crown;
        const double radius = 3.6 - 1.4 * t;
        p.setBrush(i % 2 ? QColor(140, 92, 44) : QColor(112, 70, 32));
        p.drawEllipse(at, radius, radius * 0.8);
    }
    p.setPen(QPen(QColor(24, 120, 40), 3.2, Qt::SolidLine, Qt::RoundCap));
    // With a brush set, each open frond would be filled between its arch and the straight line
    // from crown to tip.
    p.setBrush(Qt::NoBrush);
    const double fronds[][2] = {{-28, 10}, {-20, -8}, {-6, -14}, {10, -12}, {24, -4}, {28, 12}, {-14, 16}, {16, 18}};
    for (const auto& f : fronds) {
        QPainterPath frond;
        frond.moveTo(crown);
        const QPointF end(crown.x() + f[0], crown.y() + f[1]);
        // Halfway along, and 8 above whichever is higher, crown or tip, so drooping and rising
        // fronds both arch. For {-28, 10} the tip is (10, 43) and the control point (24, 25).
        const QPointF control(crown.x() + f[0] * 0.5, crown.y() + std::min(f[1], 0.0) - 8);
        frond.quadTo(control, end);
        p.drawPath(frond);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 55, 20));
    p.drawEllipse(QPointF(36, 36), 2.2, 2.2);
    p.drawEllipse(QPointF(40.5, 37), 2.2, 2.2);
    p.end();
    return image;
}

// Two cards and the number 24.
QImage TallycardIcon(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(QColor(0, 110, 50));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, size >= 32);
    // Coordinates are laid out on a 32-unit square and scaled by s. The pen never gets thinner
    // than one pixel, so at size 16, where s is 0.5, outlines still show.
    const double s = size / 32.0;
    p.setPen(QPen(Ink, std::max(1.0, s)));
    p.setBrush(QColor(30, 100, 215));
    p.save();
    p.translate(16 * s, 17 * s);
    // A negative angle turns anticlockwise; restore ends the tilt, so the front card stands
    // upright over this one.
    p.rotate(-14);
    p.drawRect(QRectF(-10 * s, -13 * s, 19 * s, 25 * s));
    p.restore();
    p.setBrush(Paper);
    p.drawRect(QRectF(11 * s, 3 * s, 19 * s, 26 * s));
    DrawSuit(p, Suit::Hearts, 15.5 * s, 8 * s, 6 * s, 6 * s);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // Pixel sizes are whole numbers: 11 at size 32, while 5.5 rounds to 6 at size 16, and 6 is
    // also the floor for smaller icons.
    font.setPixelSize(std::max(6, int(std::lround(11 * s))));
    font.setStretch(QFont::Condensed);
    p.setFont(font);
    p.setPen(Red);
    p.drawText(QRectF(11 * s, 11 * s, 19 * s, 15 * s), Qt::AlignCenter, QStringLiteral("24"));
    return image;
}

// Faces are named by rank, not by their place in the table, so reordering the table leaves the
// file names unchanged.
void MakeTallycard(const QString& dir) {
    art::WriteBmp24(CardBack(), dir + QStringLiteral("/100.bmp"));
    for (const Face& face : Faces)
        art::WriteBmp24(CardFace(face), dir + QStringLiteral("/%1.bmp").arg(100 + face.rank));
    art::WriteIconSet(dir, TallycardIcon);
}

}  // namespace

REGISTER_ART("tallycard", MakeTallycard);
