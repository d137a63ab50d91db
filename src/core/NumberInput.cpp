/*
 * Reads numbers digit by digit against an upper limit, for fields that take a leading number and
 * for those that must be all digits. Both readers share append(), which tests the limit before it
 * changes the value.
 */
#include "NumberInput.h"

#include <QLocale>

namespace NumberInput {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Appends digit to value unless the result would pass largest.
bool append(qint64 &value, QChar digit, qint64 largest)
{
    const int d = digit.unicode() - u'0';
    // Compared before multiplying, so the product cannot overflow. With largest 25 and value 2,
    // digit 5 gives 20 / 10 = 2 and passes; digit 6 gives 19 / 10 = 1 and is refused.
    if (value > (largest - d) / 10)
        return false;
    value = value * 10 + d;
    return true;
}

} // namespace

std::optional<qint64> leading(QStringView text, qint64 largest, Overflow overflow)
{
    qint64 value = 0;
    for (const QChar c : text) {
        if (!isDigit(c))
            break;
        // Clamp ends the reading here; the remaining digits are not looked at.
        if (!append(value, c, largest))
            return overflow == Overflow::Clamp ? std::optional<qint64>(largest) : std::nullopt;
    }
    return value;
}

std::optional<qint64> whole(QStringView text, qint64 largest)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (!isDigit(c) || !append(value, c, largest))
            return std::nullopt;
    }
    return value;
}

QString groupSeparators()
{
    return QStringLiteral("\u00A0") + QLocale::system().groupSeparator();
}

QString withoutGroupSeparators(QStringView text)
{
    const QString separators = groupSeparators();
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!separators.contains(c))
            out += c;
    }
    return out;
}

} // namespace NumberInput
