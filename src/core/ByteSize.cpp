/*
 * Turns typed text into a byte count in one pass from left to right: blanks are cut, the whole
 * digits and the decimals are gathered as integers, and what remains must be a unit. The parts are
 * combined in 128-bit integers, so no floating-point rounding can shift a result. The first check
 * that fails decides the error, which makes the order of the checks part of the behaviour.
 * byteSizeErrorText then turns that error into a message from the string table.
 */
#include "ByteSize.h"

#include "StringTable.h"

#include <limits>

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
// More decimals than this cannot change a whole byte of any unit up to EiB
// (2^60 < 10^18), and keep every product below within 128 bits.
constexpr int kMaxDecimals = 18;

bool isDigit(QChar c)
{
    // Compares with ASCII digits only, because the parser subtracts '0' to get the value; digits
    // of other scripts would give wrong numbers.
    return c >= u'0' && c <= u'9';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimmed(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

// The multiplier of a unit, 0 when the text names none. "" and "B" are bytes.
__int128 unitFactor(QStringView unit)
{
    const QString u = unit.toString().toUpper();
    if (u.isEmpty() || u == QLatin1String("B"))
        return 1;
    static const char prefixes[] = "KMGTPE";
    for (int i = 0; prefixes[i]; ++i) {
        const QChar p = QLatin1Char(prefixes[i]);
        __int128 decimal = 1, binary = 1;
        // Runs i + 1 times, so K (i = 0) gives 1000 or 1024 and G (i = 2) gives 1000^3 or 1024^3.
        for (int k = 0; k <= i; ++k) {
            decimal *= 1000;
            binary *= 1024;
        }
        if (u == QString(p) || u == QString(p) + u'B')
            return decimal;
        if (u == QString(p) + QLatin1String("IB"))
            return binary;
    }
    return 0;
}

} // namespace

ByteSizeResult parseByteSize(QStringView text, ZeroSize zero)
{
    const QStringView t = trimmed(text);
    if (t.isEmpty())
        return {0, ByteSizeError::Empty};
    if (t.front() == u'-')
        return {0, ByteSizeError::Negative};

    // Whole part: any number of digits; beyond the range it can only be too large.
    qsizetype i = 0;
    __int128 whole = 0;
    bool overflow = false;
    while (i < t.size() && isDigit(t[i])) {
        whole = whole * 10 + (t[i].unicode() - u'0');
        // Too many digits are only noted here and reported after the unit is checked, so an
        // overlong number with an unknown unit counts as UnknownUnit.
        if (whole > kMax) {
            overflow = true;
            whole = __int128(kMax) + 1; // stays beyond, never wraps
        }
        ++i;
    }
    const bool haveWhole = i > 0;

    __int128 fraction = 0, scale = 1;
    int decimals = 0;
    bool haveFraction = false;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) {
            haveFraction = true;
            if (decimals < kMaxDecimals) {
                fraction = fraction * 10 + (t[i].unicode() - u'0');
                // Fraction and scale grow together: ".75" ends as 75 over 100. Digits past the
                // limit are read but not counted.
                scale *= 10;
                ++decimals;
            }
            ++i;
        }
        if (!haveFraction)
            return {0, ByteSizeError::NotANumber}; // "7." and "."
    }
    if (!haveWhole && !haveFraction)
        return {0, ByteSizeError::NotANumber};

    while (i < t.size() && isBlank(t[i]))
        ++i;
    const QStringView unit = t.mid(i);
    for (QChar c : unit) {
        const char16_t u = c.unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')))
            return {0, ByteSizeError::NotANumber}; // "1.2.3", "7 8", "5G4", "+5"
    }
    const __int128 factor = unitFactor(unit);
    if (factor == 0)
        return {0, ByteSizeError::UnknownUnit};
    // "1.5" and "1.5B" stop here, while "1.0" passes as one byte.
    if (factor == 1 && fraction != 0)
        return {0, ByteSizeError::NotWhole};

    if (overflow)
        return {0, ByteSizeError::TooLarge};
    // whole < 2^63 and factor <= 2^60: the product stays within 128 bits, and
    // so does fraction (< 10^18) times factor.
    const __int128 bytes = whole * factor + fraction * factor / scale;
    // "4.7G" gives 4 * 10^9 + 7 * 10^9 / 10 = 4,700,000,000. "8EiB" is 2^63, one more than kMax,
    // and is refused here although its digits alone were in range.
    if (bytes > kMax)
        return {0, ByteSizeError::TooLarge};
    // Tests the result and not the digits, so "0.0001K", a tenth of a byte rounded down to 0,
    // counts as zero too.
    if (bytes == 0 && zero == ZeroSize::Refused)
        return {0, ByteSizeError::Zero};
    return {qint64(bytes), ByteSizeError::None};
}

QString byteSizeErrorText(ByteSizeError error, QStringView text)
{
    const QString quoted = u'"' + text.toString() + u'"';
    switch (error) {
    case ByteSizeError::None:
        return QString();
    case ByteSizeError::Empty:
        return MessageText(QStringLiteral("SizeNone"));
    case ByteSizeError::Negative:
        return MessageText(QStringLiteral("SizeNegative"), {quoted});
    case ByteSizeError::NotANumber:
        return MessageText(QStringLiteral("SizeNotANumber"), {quoted});
    case ByteSizeError::UnknownUnit:
        return MessageText(QStringLiteral("SizeUnknownUnit"), {quoted});
    case ByteSizeError::NotWhole:
        return MessageText(QStringLiteral("SizeNotWhole"), {quoted});
    case ByteSizeError::TooLarge:
        return MessageText(QStringLiteral("SizeTooLarge"), {quoted});
    case ByteSizeError::Zero:
        return MessageText(QStringLiteral("SizeZero"), {quoted});
    }
    // Reached only by a value that is not one of the enumerators; the switch returns for each of
    // those.
    return QString();
}
