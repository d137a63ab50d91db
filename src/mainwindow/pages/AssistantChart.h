// The Assistant tab's chart: the disk size, the selection, the current
// element and the selection with the current element toggled, as four fill
// bars. Every paint reads the element list and the figures the window's
// refresh handed it last.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "AssistantFigures.h"

class QPainter;
class TElements;

class TAssistantChart : public QWidget {
    Q_OBJECT
public:
    // list outlives the chart.
    explicit TAssistantChart(const TElements &list, QWidget *parent = nullptr);

    // The figures the next paint shows; repaints.
    void SetFigures(const TAssistantFigures &figures);
    const TAssistantFigures &Figures() const { return m_figures; }

    // Bar and disk-row colours.
    static const QColor PaleGrey;   // disk-size bar
    static const QColor GreyBlue;   // selection up to 100 %
    static const QColor SteelBlue;  // current element up to 100 %
    static const QColor PaleGreen;  // below 90 %
    static const QColor BrightGreen; // from 90 % to 100 %
    static const QColor LightRed;   // above 100 %

    // The colour of a filling: pale green below 0.9, light red above 1.0,
    // bright green between. The single-precision fill is compared in double,
    // so the float nearest to 0.9 (just below it) still counts as below 0.9.
    static QColor FillColour(float fill);
    // fill x 100 with exactly two decimals, the user's decimal separator and
    // no thousands grouping, for example "99.30".
    static QString Percent(float fill);
    // Width in pixels of the filled part of a bar whose inner span is span:
    // span x fraction (fraction limited to at most 1.0) rounded to the
    // nearest integer, halves to even. Zero or negative means nothing is filled.
    static int FilledWidth(int span, float fraction);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Draws one bar at the running top m_y in the current fill colour and
    // moves m_y to the next bar.
    void DrawFillBar(QPainter &canvas, const QString &label, const QString &value, float fraction);

    const TElements &m_list;
    TAssistantFigures m_figures;
    QColor m_fill;
    int m_y = 0;
};
