#include "SizeFormat.h"

#include <QLocale>

#include <cmath>

namespace {

// Digits of magnitude in groups of three joined by the locale's separator.
// Every locale groups by three here: the display patterns fix the grouping.
QString groupedDigits(quint64 magnitude, const QString &separator)
{
    const QString digits = QString::number(magnitude);
    QString text;
    text.reserve(digits.size() + digits.size() / 3 * separator.size());
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += separator;
        text += digits[i];
    }
    return text;
}

quint64 magnitudeOf(qint64 value)
{
    return value < 0 ? quint64(0) - quint64(value) : quint64(value);
}

} // namespace

QString FormatSizeMB(qint64 bytes, bool withUnit)
{
    return FormatSizeMB(bytes, withUnit, QLocale::system());
}

QString FormatPercent(double percent)
{
    if (std::fabs(percent) < 0.005)
        percent = 0.0;
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(percent, 'f', 2);
}

QString FormatSizeBytes(qint64 bytes, bool withUnit)
{
    return FormatSizeBytes(bytes, withUnit, QLocale::system());
}

QString FormatSizeMB(qint64 bytes, bool withUnit, const QLocale &locale)
{
    // Hundredths of a mebibyte, rounded. bytes * 100 / 2^20 never lies exactly
    // half-way between two hundredths, so the rounding direction does not matter.
    const unsigned __int128 scaled = (unsigned __int128)magnitudeOf(bytes) * 100u + (1u << 19);
    const quint64 hundredths = quint64(scaled >> 20);
    QString text = groupedDigits(hundredths / 100, locale.groupSeparator());
    text += locale.decimalPoint();
    text += QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    if (bytes < 0 && hundredths > 0)
        text.prepend(QLatin1Char('-'));
    if (withUnit)
        text += QLatin1String(" MB");
    return text;
}

QString FormatSizeBytes(qint64 bytes, bool withUnit, const QLocale &locale)
{
    QString text = groupedDigits(magnitudeOf(bytes), locale.groupSeparator());
    if (bytes < 0)
        text.prepend(QLatin1Char('-'));
    if (withUnit)
        text += QLatin1String(" B");
    return text;
}
