// The table glyphs and toolbar pictures, drawn once on first use. The glyphs
// are drawn pixel-exact (no antialiasing) because the table's hot spots (the
// check box left of x = 16, the open/close box between x = 34 and 46) are
// measured against them.
#include "Glyphs.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>

namespace {

// Colours may be built at program start, whereas pixmaps need the application object and are
// therefore made later, inside Glyph.
const QColor Outline(0x40, 0x40, 0x40);
const QColor RedCrossColor(0xD0, 0x20, 0x20);

// A page with a folded top-right corner inside (x, y, w, h).
QPolygon pagePolygon(int x, int y, int w, int h, int fold)
{
    // The far edges are x + w and y + h themselves, so an outlined page is one pixel wider and
    // higher than w and h: x = 3 with w = 10 covers the columns 3 to 13.
    return QPolygon({QPoint(x, y), QPoint(x + w - fold, y), QPoint(x + w, y + fold), QPoint(x + w, y + h),
                     QPoint(x, y + h)});
}

void drawPage(QPainter &p, int x, int y, int w, int h, const QColor &fill, const QColor &line)
{
    p.setPen(line);
    p.setBrush(fill);
    p.drawPolygon(pagePolygon(x, y, w, h, 3));
    // These two lines close the cut corner to a small triangle, the folded flap. For the file
    // glyph they run from (10, 1) down to (10, 4) and on to (13, 4).
    p.drawLine(x + w - 3, y, x + w - 3, y + 3);
    p.drawLine(x + w - 3, y + 3, x + w, y + 3);
}

// (x, y) is the top-left end of the strokes, which span 4 pixels each way. The cross is a mark
// laid over another picture, so it has to be drawn after it.
void drawSmallCross(QPainter &p, int x, int y)
{
    p.setPen(QPen(RedCrossColor, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(x, y, x + 4, y + 4);
    p.drawLine(x, y + 4, x + 4, y);
}

// The outline adds one pixel to the size of r: QRect(2, 2, 11, 11) covers 2 to 13 in both
// directions.
void drawBox(QPainter &p, const QRect &r, const QColor &fill)
{
    p.setPen(Outline);
    p.setBrush(fill);
    p.drawRect(r);
}

// Both directions fill the same area, x 4 to 12 and y 5 to 11, so the arrow does not shift when
// the sort order flips.
void drawTriangle(QPainter &p, bool up)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x70, 0x70, 0x70));
    if (up)
        p.drawPolygon(QPolygon({QPoint(4, 11), QPoint(12, 11), QPoint(8, 5)}));
    else
        p.drawPolygon(QPolygon({QPoint(4, 5), QPoint(12, 5), QPoint(8, 11)}));
}

void drawFolder(QPainter &p)
{
    const QColor line(0xA8, 0x7A, 0x10);
    p.setPen(line);
    p.setBrush(QColor(0xF0, 0xC0, 0x40));
    p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(6, 3), QPoint(7, 4), QPoint(14, 4), QPoint(14, 13),
                            QPoint(1, 13)}));
    p.setBrush(QColor(0xFA, 0xD8, 0x6A));
    // The front is drawn over the back in the same line colour. It ends at x = 14 and y = 13 like
    // the back, so the two outlines meet at the right and the bottom.
    p.drawRect(1, 6, 13, 7);
}

void drawStack(QPainter &p)
{
    const QColor line(0x50, 0x60, 0x70);
    // Painted from back to front, since each page covers most of the one before. Every step goes 2
    // pixels left and 2 down and takes a lighter fill, which leaves a strip of the rear pages
    // visible at the top and right.
    drawPage(p, 6, 1, 8, 10, QColor(0xC8, 0xD4, 0xE0), line);
    drawPage(p, 4, 3, 8, 10, QColor(0xDC, 0xE6, 0xF0), line);
    drawPage(p, 2, 5, 8, 10, Qt::white, line);
}

// A glyph without a case here would stay fully transparent, because Glyph clears the image and
// draws nothing else.
void drawGlyph(QPainter &p, TGlyph glyph)
{
    switch (glyph) {
    case TGlyph::File: {
        const QColor blue(0x2F, 0x6F, 0xB5);
        drawPage(p, 3, 1, 10, 14, QColor(0xDC, 0xEB, 0xFA), blue);
        p.setPen(blue);
        // Text lines at y = 6, 8, 10 and 12; the first lies below the folded corner, which ends at
        // y = 4.
        for (int y = 6; y <= 12; y += 2)
            p.drawLine(5, y, 11, y);
        break;
    }
    case TGlyph::Folder:
        drawFolder(p);
        break;
    case TGlyph::SortUp:
        drawTriangle(p, true);
        break;
    case TGlyph::SortDown:
        drawTriangle(p, false);
        break;
    // The four check states use the same rectangle and differ only in the fill, so a change of
    // state does not move the box.
    case TGlyph::CheckOff:
        drawBox(p, QRect(2, 2, 11, 11), Qt::white);
        break;
    case TGlyph::CheckOn:
        drawBox(p, QRect(2, 2, 11, 11), QColor(0x22, 0xAA, 0x22));
        break;
    case TGlyph::CheckLight:
        drawBox(p, QRect(2, 2, 11, 11), QColor(0x9E, 0xE6, 0x9E));
        break;
    case TGlyph::CheckGray:
        drawBox(p, QRect(2, 2, 11, 11), QColor(0xA0, 0xA0, 0xA0));
        break;
    case TGlyph::NotFound: {
        // A page whose lower edge is torn off.
        const QColor gray(0x80, 0x80, 0x80);
        p.setPen(gray);
        p.setBrush(QColor(0xD8, 0xD8, 0xD8));
        p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 11), QPoint(11, 13),
                                QPoint(9, 11), QPoint(7, 14), QPoint(5, 11), QPoint(3, 13)}));
        drawSmallCross(p, 10, 10);
        break;
    }
    case TGlyph::Group:
        drawStack(p);
        break;
    case TGlyph::GroupMissing:
        // The cross starts at x = 10, the right edge of the front page, and must come after the
        // stack to stay visible.
        drawStack(p);
        drawSmallCross(p, 10, 10);
        break;
    case TGlyph::Plus:
    case TGlyph::Minus:
        // The box covers x 3..13, inside the table's open/close hot spot.
        drawBox(p, QRect(3, 3, 10, 10), Qt::white);
        p.setPen(Qt::black);
        // The bar of both signs, from 5 to 11 and so centred on 8 in the box. The plus adds the
        // upright one through the same centre.
        p.drawLine(5, 8, 11, 8);
        if (glyph == TGlyph::Plus)
            p.drawLine(8, 5, 8, 11);
        break;
    }
}

// ---- Toolbar pictures (32 x 32, antialiased) ----------------------------

void drawBigPage(QPainter &p)
{
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1.5));
    p.setBrush(Qt::white);
    QPainterPath page;
    page.moveTo(7, 3);
    page.lineTo(20, 3);
    page.lineTo(26, 9);
    page.lineTo(26, 29);
    page.lineTo(7, 29);
    page.closeSubpath();
    p.drawPath(page);
    p.setBrush(QColor(0xE0, 0xE0, 0xE0));
    // The flap fills the cut corner and is painted last, over the edge of the page.
    p.drawPolygon(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}));
}

// Draws the back with its tab first and the front over it. Closed, the front is an upright rounded
// rectangle; open, its upper edge is shifted 4 units to the right of the lower one, so it seems to
// tilt forward and the back shows at its left.
void drawBigFolder(QPainter &p, bool open)
{
    const QColor line(0x9A, 0x6A, 0x08);
    p.setPen(QPen(line, 1.2));
    QLinearGradient back(0, 6, 0, 28);
    back.setColorAt(0, QColor(0xF2, 0xC4, 0x4A));
    back.setColorAt(1, QColor(0xD8, 0xA0, 0x20));
    p.setBrush(back);
    p.drawPolygon(QPolygonF({QPointF(2, 7), QPointF(11, 7), QPointF(14, 10), QPointF(29, 10), QPointF(29, 27),
                             QPointF(2, 27)}));
    QLinearGradient front(0, 12, 0, 28);
    front.setColorAt(0, QColor(0xFF, 0xE2, 0x80));
    front.setColorAt(1, QColor(0xF0, 0xB8, 0x30));
    p.setBrush(front);
    if (open)
        p.drawPolygon(QPolygonF({QPointF(6, 14), QPointF(31, 14), QPointF(27, 27), QPointF(2, 27)}));
    else
        p.drawRoundedRect(QRectF(2, 13, 27, 14), 1.5, 1.5);
}

// Points downwards, with its tip at (21, 18). The open folder's front begins at y = 14, so the
// arrow reaches 4 units into it and has to be drawn after the folder.
void drawGreenArrow(QPainter &p)
{
    p.setPen(QPen(QColor(0x1A, 0x70, 0x1A), 1));
    p.setBrush(QColor(0x36, 0xB8, 0x36));
    p.drawPolygon(QPolygonF({QPointF(18, 1), QPointF(24, 1), QPointF(24, 9), QPointF(29, 9), QPointF(21, 18),
                             QPointF(13, 9), QPointF(18, 9)}));
}

void drawFloppy(QPainter &p)
{
    p.setPen(QPen(QColor(0x14, 0x22, 0x44), 1.2));
    p.setBrush(QColor(0x2C, 0x4C, 0x9C));
    p.drawPolygon(QPolygonF({QPointF(3, 3), QPointF(26, 3), QPointF(29, 6), QPointF(29, 29), QPointF(3, 29)}));
    // Label and shutter.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 3, 17, 11));
    p.setPen(QColor(0x90, 0xA0, 0xC0));
    // Gives lines at y = 6, 8 and 10, inside the label, which ends at y = 14.
    for (int y = 6; y <= 11; y += 2)
        p.drawLine(QPointF(9, y), QPointF(22, y));
    p.setPen(QPen(QColor(0x14, 0x22, 0x44), 1));
    p.setBrush(QColor(0xC8, 0xCC, 0xD4));
    p.drawRect(QRectF(9, 19, 14, 10));
    p.setBrush(QColor(0x2C, 0x4C, 0x9C));
    p.drawRect(QRectF(18, 21, 3, 6));
}

void drawRedCross(QPainter &p)
{
    // Both dark strokes come before the bright ones; a dark stroke drawn later would cut across
    // the bright one in the middle. The widths 8 and 5 leave a dark rim of 1.5 on each side.
    p.setPen(QPen(QColor(0x80, 0x10, 0x10), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 7), QPointF(25, 25));
    p.drawLine(QPointF(7, 25), QPointF(25, 7));
    p.setPen(QPen(QColor(0xE0, 0x30, 0x30), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 7), QPointF(25, 25));
    p.drawLine(QPointF(7, 25), QPointF(25, 7));
}

// The ring, the slant and the shading follow from the size of body, so one routine serves both
// weights. The mark does not: fontPixels has to be chosen to fit. It is scaled with the painter,
// so 7 becomes 14 device pixels at scale 2.
void drawWeight(QPainter &p, const QRectF &body, const QString &mark, int fontPixels)
{
    // The handle ring on top, then the trapezoid body with its mark.
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.4));
    p.setBrush(Qt::NoBrush);
    const qreal ring = body.width() / 4;
    // The ring's lower end lies a tenth of ring below the body's top, 0.475 units for a width of
    // 19. The body is painted afterwards and hides that part, so the handle seems to grow out of
    // it.
    p.drawEllipse(QPointF(body.center().x(), body.top() - ring * 0.6), ring * 0.8, ring * 0.7);
    QLinearGradient metal(body.left(), 0, body.right(), 0);
    metal.setColorAt(0, QColor(0x60, 0x66, 0x70));
    metal.setColorAt(0.5, QColor(0xA8, 0xB0, 0xBA));
    metal.setColorAt(1, QColor(0x50, 0x56, 0x60));
    p.setBrush(metal);
    // The slope on each side: a width of 19 gives 3.42, so the upper edge runs from 4.42 to 16.58
    // when the body starts at x = 1.
    const qreal inset = body.width() * 0.18;
    p.drawPolygon(QPolygonF({QPointF(body.left() + inset, body.top()), QPointF(body.right() - inset, body.top()),
                             QPointF(body.right(), body.bottom()), QPointF(body.left(), body.bottom())}));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(fontPixels);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(body.adjusted(0, 1, 0, 0), Qt::AlignCenter, mark);
}

// Both weights stand on y = 29. The small one starts at x = 19, one unit before the large one
// ends, and is drawn second so that it stands in front.
void drawWeights(QPainter &p)
{
    drawWeight(p, QRectF(1, 12, 19, 17), QStringLiteral("100"), 7);
    drawWeight(p, QRectF(19, 18, 12, 11), QStringLiteral("10"), 6);
}

void drawCompactDisc(QPainter &p)
{
    const QPointF c(16, 16);
    p.setPen(QPen(QColor(0x70, 0x78, 0x80), 1));
    // The stops are fractions of the radius 15. The inner circle of 5.5 is painted over the shine,
    // so the colours show only from about 0.37 outwards.
    QRadialGradient shine(c, 15);
    shine.setColorAt(0.2, QColor(0xF4, 0xF4, 0xF8));
    shine.setColorAt(0.55, QColor(0xB8, 0xD8, 0xF0));
    shine.setColorAt(0.75, QColor(0xF0, 0xD0, 0xF0));
    shine.setColorAt(1, QColor(0xC8, 0xCC, 0xD0));
    p.setBrush(shine);
    p.drawEllipse(c, 14.5, 14.5);
    p.setBrush(QColor(0xE8, 0xE8, 0xEC));
    p.drawEllipse(c, 5.5, 5.5);
    // The hole is painted white, not left transparent.
    p.setBrush(Qt::white);
    p.drawEllipse(c, 2.5, 2.5);
}

void drawToolPicture(QPainter &p, TToolPicture picture)
{
    switch (picture) {
    case TToolPicture::BlankPage:
        drawBigPage(p);
        break;
    case TToolPicture::FolderWithArrow:
        drawBigFolder(p, true);
        drawGreenArrow(p);
        break;
    case TToolPicture::ClosedFolder:
        drawBigFolder(p, false);
        break;
    case TToolPicture::Floppy:
        drawFloppy(p);
        break;
    case TToolPicture::RedCross:
        drawRedCross(p);
        break;
    case TToolPicture::Weights:
        drawWeights(p);
        break;
    case TToolPicture::CompactDisc:
        drawCompactDisc(p);
        break;
    }
}

} // namespace

// The first call draws all the glyphs and later calls only look one up. That first call must come
// after the application object exists, because QPixmap needs it. The enum value is the index, so
// the values of TGlyph have to run from 0 to GlyphCount - 1 without gaps. The reference stays
// valid until the program ends.
const QPixmap &Glyph(TGlyph glyph)
{
    static const std::array<QPixmap, GlyphCount> glyphs = [] {
        std::array<QPixmap, GlyphCount> g;
        for (int i = 0; i < GlyphCount; ++i) {
            QImage image(GlyphSize, GlyphSize, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, and the glyphs do not paint their whole area.
            image.fill(Qt::transparent);
            QPainter p(&image);
            drawGlyph(p, TGlyph(i));
            p.end();
            g[size_t(i)] = QPixmap::fromImage(image);
        }
        return g;
    }();
    return glyphs[size_t(glyph)];
}

// Draws the picture anew at each call, so a caller that needs the icon repeatedly should keep it.
QIcon ToolBarIcon(TToolPicture picture)
{
    QIcon icon;
    // The shapes are laid out on a 32 x 32 grid and the painter is scaled, so the second pass
    // gives a true 64 x 64 drawing. Dense screens can use that one instead of an enlarged, blurred
    // small one.
    for (const int scale : {1, 2}) {
        QImage image(32 * scale, 32 * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(scale, scale);
        drawToolPicture(p, picture);
        p.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
