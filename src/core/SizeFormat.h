// The two ways the program shows a size, with the digit grouping and decimal
// separator of the user's locale (QLocale::system()). No widgets needed.
#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

// Mebibytes with two decimals and grouped integer digits ("1,234.50"), plus
// " MB" when withUnit. A value that rounds to zero shows without a sign.
QString FormatSizeMB(qint64 bytes, bool withUnit);

// The whole byte count with grouped digits ("4,699,500,000"), a leading "-"
// when negative, plus " B" when withUnit.
QString FormatSizeBytes(qint64 bytes, bool withUnit);

// A percentage in the pattern "0.00": two decimals, the locale's decimal
// separator, no digit groups; a value that rounds to zero shows without a sign.
QString FormatPercent(double percent);

// The same with the separators of a given locale.
QString FormatSizeMB(qint64 bytes, bool withUnit, const QLocale &locale);
QString FormatSizeBytes(qint64 bytes, bool withUnit, const QLocale &locale);
