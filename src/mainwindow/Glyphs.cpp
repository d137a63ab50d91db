// Placeholder pictures; the element-table work replaces them with drawn ones.
#include "Glyphs.h"

#include <QPainter>

#include <array>

const QPixmap &Glyph(TGlyph glyph)
{
    // Filled on the first call, because a QPixmap needs a running QGuiApplication; later calls
    // return references into the same array.
    static std::array<QPixmap, GlyphCount> glyphs = [] {
        std::array<QPixmap, GlyphCount> g;
        for (QPixmap &p : g) {
            p = QPixmap(GlyphSize, GlyphSize);
            p.fill(Qt::transparent);
        }
        return g;
    }();
    // There is no range check, so glyph must be below GlyphCount.
    return glyphs[size_t(glyph)];
}

// The argument is unnamed because the result does not depend on it: each call returns a
// transparent 32 by 32 icon.
QIcon ToolBarIcon(TToolPicture)
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    return QIcon(p);
}
