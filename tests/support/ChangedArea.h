// Where two pictures of a widget differ, for tests that look at what is drawn.
#pragma once

#include <QImage>
#include <QRect>

namespace testsupport {

// The smallest rectangle holding every pixel in which the two pictures
// differ; the whole of both when their sizes differ; empty when they are alike.
inline QRect changedArea(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QRect(QPoint(0, 0), a.size().expandedTo(b.size()));
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    QRect area;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            if (p[col] != q[col])
                area |= QRect(col, row, 1, 1);
    }
    return area;
}

} // namespace testsupport
