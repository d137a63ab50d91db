/*
 * Paints four labelled bars that compare byte totals with the capacity of a disk. SetFigures
 * stores the fractions and schedules a repaint; paintEvent then reads the byte totals from the
 * element list, picks a colour for each bar and calls DrawFillBar. The bars share m_y for the
 * position and m_fill for the colour, so both are set before the first call, and the order of the
 * calls is the order on screen. The static helpers hold the colour limits, the percent format and
 * the rounding, and TDiskGrid uses two of them for its rows.
 */
#include "AssistantChart.h"

#include "Elements.h"
#include "SizeFormat.h"
#include "StringTable.h"

#include <QPainter>

#include <cmath>

const QColor TAssistantChart::PaleGrey(0xE4, 0xED, 0xED);
const QColor TAssistantChart::GreyBlue(0xC6, 0xD7, 0xD7);
const QColor TAssistantChart::SteelBlue(0x77, 0xAA, 0xBB);
const QColor TAssistantChart::PaleGreen(0xC0, 0xDC, 0xC0);
const QColor TAssistantChart::BrightGreen(0x80, 0xEE, 0x80);
const QColor TAssistantChart::LightRed(0xEE, 0x80, 0x80);

namespace {

constexpr int Margin = 8;     // left and right margin of every bar
constexpr int BarTop = 14;    // the bar below its label
constexpr int BarBottom = 34; // exclusive
constexpr int BarPitch = 38;

// Exactly 1.0 does not count as above full, so a disk filled to the last byte keeps its normal
// colour, in step with FillColour.
bool aboveFull(float fraction)
{
    return double(fraction) > 1.0;
}

} // namespace

TAssistantChart::TAssistantChart(const TElements &list, QWidget *parent) : QWidget(parent), m_list(list)
{
    setObjectName(QStringLiteral("PaintBox_Assistant"));
    // The panel's background shows through; the chart paints only bars and texts.
    setAutoFillBackground(false);
    // The size is given in pixels because the bars and texts sit at fixed pixel offsets.
    QFont chartFont(QStringLiteral("MS Sans Serif"));
    chartFont.setPixelSize(11);
    setFont(chartFont);
}

void TAssistantChart::SetFigures(const TAssistantFigures &figures)
{
    m_figures = figures;
    update();
}

QColor TAssistantChart::FillColour(float fill)
{
    const double f = fill;
    if (f < 0.9)
        return PaleGreen;
    if (f > 1.0)
        return LightRed;
    return BrightGreen;
}

QString TAssistantChart::Percent(float fill)
{
    // No "-0.00" for the tiny negative fraction of "no current element".
    return FormatPercent(double(fill) * 100.0);
}

int TAssistantChart::FilledWidth(int span, float fraction)
{
    // The cap keeps an overfull bar inside its frame: 1.2 over a span of 260 gives 260, not 312. A
    // half goes to the even side: 0.5 of 261 is 130.5 and gives 130.
    const double f = std::min(double(fraction), 1.0);
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    return int(std::nearbyint(double(span) * f));
}

void TAssistantChart::paintEvent(QPaintEvent *)
{
    QPainter canvas(this);
    canvas.setFont(font());
    canvas.setPen(palette().color(QPalette::WindowText));

    const TElements &list = m_list;
    const qint64 selectedBytes = list.GetSelectedBytes();
    const qint64 currentBytes = list.GetCurrentBytes();
    const auto text = [](const char *key) { return LocalText(QString::fromLatin1(key)) + u':'; };
    const auto valueText = [](float fraction, qint64 bytes) {
        return Percent(fraction) + QStringLiteral("% [") + FormatSizeMB(bytes, true) + u']';
    };

    // Each paint starts again from the top; with a pitch of 38 the bars begin at 8, 46, 84 and
    // 122.
    m_y = Margin;
    m_fill = PaleGrey;
    // FilledWidth cuts the 100.0 to 1.0, so this bar is filled over its whole width.
    DrawFillBar(canvas, text("DiskSize"), FormatSizeMB(list.DiskCapacity, true), 100.0f);

    m_fill = aboveFull(m_figures.selectedFraction) ? LightRed : GreyBlue;
    DrawFillBar(canvas, text("SelectedSize"), valueText(m_figures.selectedFraction, selectedBytes),
                m_figures.selectedFraction);

    m_fill = aboveFull(m_figures.currentFraction) ? LightRed : SteelBlue;
    DrawFillBar(canvas, text("CurrentSize"), valueText(m_figures.currentFraction, currentBytes),
                m_figures.currentFraction);

    m_fill = FillColour(m_figures.withCurrentFraction);
    DrawFillBar(canvas, text("TotalSize"), valueText(m_figures.withCurrentFraction, m_figures.withCurrentBytes),
                m_figures.withCurrentFraction);
}

void TAssistantChart::DrawFillBar(QPainter &canvas, const QString &label, const QString &value, float fraction)
{
    const int w = width();
    const int y = m_y;
    const int filled = FilledWidth(w - 2 * Margin, fraction);
    if (filled > 0)
        canvas.fillRect(QRect(Margin, y + BarTop, filled, BarBottom - BarTop), m_fill);

    // The frame's outline runs on x = 8 and x = W - 9, y = Y + 14 and y = Y + 33.
    canvas.save();
    canvas.setPen(QPen(Qt::black, 0));
    canvas.setBrush(Qt::NoBrush);
    // The outline drawn by drawRect reaches one pixel past the given width and height, hence the -
    // 1: it ends on the same pixels as a completely filled bar.
    canvas.drawRect(QRect(Margin, y + BarTop, w - 2 * Margin - 1, BarBottom - BarTop - 1));
    canvas.restore();

    const QRect labelClip(Margin, y, w - 2 * Margin, 20);
    canvas.drawText(labelClip, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, label);

    const QRect valueClip(Margin, y + BarTop, w - 2 * Margin, BarBottom - BarTop);
    canvas.save();
    canvas.setClipRect(valueClip);
    canvas.drawText(QRect(Margin + 4, y + 18, qMax(0, w - Margin - 12), BarBottom - 18),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, value);
    canvas.restore();

    m_y += BarPitch;
}
