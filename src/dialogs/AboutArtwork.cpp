/*
 * Paints the picture back to front with fixed coordinates: background, title band, file sheets, an
 * arrow, three disks and a panel. Only the background and the band follow the widget's size; the
 * rest is laid out for the size hint. The helpers leave their own pen and brush in the painter, so
 * each later step sets those it needs.
 */
#include "AboutArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kBackground(237, 237, 234);

// A disk seen from above, its ring filled to fill (0..1) in colour, the rest
// of the ring left pale: the program's idea in one picture.
void paintDisk(QPainter &p, const QPointF &centre, qreal radius, qreal fill, const QColor &colour)
{
    const QRectF outer(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QRadialGradient face(centre, radius);
    face.setColorAt(0.0, QColor(250, 250, 248));
    face.setColorAt(1.0, QColor(214, 218, 222));
    p.setPen(QPen(QColor(150, 158, 166), 1.2));
    p.setBrush(face);
    p.drawEllipse(outer);

    const qreal ring = radius * 0.28;
    // The pen is centred on its path, so half its width is taken off to leave a rim of 3: radius
    // 38 gives a ring 10.64 wide on a track of radius 29.68, reaching out to 35.
    const QRectF track = outer.adjusted(ring / 2 + 3, ring / 2 + 3, -ring / 2 - 3, -ring / 2 - 3);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(226, 229, 232), ring, Qt::SolidLine, Qt::FlatCap));
    p.drawEllipse(track);
    p.setPen(QPen(colour, ring, Qt::SolidLine, Qt::FlatCap));
    // Angles are sixteenths of a degree, counted counter-clockwise from three o'clock: 90 * 16
    // starts at the top and the negative span runs clockwise. A fill of 0.71 spans 4089 of 5760.
    // The flat caps keep the ends from reaching past that.
    p.drawArc(track, 90 * 16, -int(fill * 360 * 16));

    const qreal hole = radius * 0.16;
    p.setPen(QPen(QColor(150, 158, 166), 1.2));
    // Painted in the background colour, the circle looks like a hole.
    p.setBrush(kBackground);
    p.drawEllipse(centre, hole, hole);
}

// A file sheet with a folded corner.
void paintSheet(QPainter &p, const QRectF &r, const QColor &colour)
{
    const qreal fold = r.width() * 0.3;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(QPen(colour.darker(140), 1.2));
    p.setBrush(colour);
    p.drawPath(sheet);
    p.setBrush(colour.lighter(130));
    // The flap covers the triangle beside the cut corner, in a lighter shade, so the sheet looks
    // folded over.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    p.drawPath(corner);
}

} // namespace

TAboutArtwork::TAboutArtwork(QWidget *parent) : QWidget(parent)
{
    // Qt does not clear the area before painting, so paintEvent must cover the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TAboutArtwork::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = width();

    p.fillRect(rect(), kBackground);

    // Title band.
    QLinearGradient band(0, 0, w, 0);
    band.setColorAt(0.0, QColor(0x3d, 0x6f, 0x9e));
    band.setColorAt(1.0, QColor(0x5d, 0x9c, 0xb8));
    p.fillRect(QRectF(0, 0, w, 96), band);
    p.fillRect(QRectF(0, 96, w, 3), QColor(0xe0, 0xa2, 0x3a));

    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(24, 0, w - 48, 96), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tessapart"));

    // Files flowing onto three disks filled to different degrees.
    const QColor sheets[] = {QColor(0x8c, 0xb8, 0xdc), QColor(0xf0, 0xc4, 0x6c), QColor(0x9c, 0xcf, 0x8f),
                             QColor(0xe6, 0x9a, 0x8c)};
    // Sheets 26 wide start 22 apart, at 28, 50, 72 and 94, so each later one overlaps the one
    // before by 4; odd ones sit 14 lower.
    for (int i = 0; i < 4; ++i)
        paintSheet(p, QRectF(28 + i * 22, 124 + (i % 2) * 14, 26, 34), sheets[i]);
    p.setPen(QPen(QColor(150, 158, 166), 2, Qt::DashLine, Qt::RoundCap));
    p.drawLine(QPointF(132, 146), QPointF(176, 146));
    p.setBrush(QColor(150, 158, 166));
    p.setPen(Qt::NoPen);
    // The tip is at 184 and the base at 174, so the line ending at 176 runs into the head without
    // a gap.
    const QPointF head[] = {{184, 146}, {174, 140}, {174, 152}};
    p.drawPolygon(head, 3);

    paintDisk(p, QPointF(238, 146), 38, 0.92, QColor(0x3d, 0x6f, 0x9e));
    paintDisk(p, QPointF(332, 146), 38, 0.71, QColor(0x5d, 0x9c, 0xb8));
    paintDisk(p, QPointF(76, 262), 50, 0.38, QColor(0xe0, 0xa2, 0x3a));

    // The panel the version, the link and the button lie on.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(225, 228, 230));
    p.drawRoundedRect(QRectF(138, 196, 274, 104), 6, 6);
}
