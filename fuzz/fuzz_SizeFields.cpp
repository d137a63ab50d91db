// The size fields: any byte count, as the program shows it (grouped bytes,
// mebibytes) and as settings.ini stores it (two signed 32-bit halves). The
// grouped form gives back the number; no value overflows on the way.
#include "FuzzSupport.h"
#include "IniFile.h"
#include "Settings.h"
#include "SizeFormat.h"

#include <QLocale>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 8)
        return 0;
    qint64 bytes = 0;
    std::memcpy(&bytes, data, sizeof bytes);
    const QLocale locales[] = {QLocale::c(), QLocale(QLocale::German), QLocale(QLocale::French)};
    const QLocale &locale = locales[data[size - 1] % 3];

    const QString grouped = FormatSizeBytes(bytes, false, locale);
    QString digits;
    for (const QChar c : grouped) {
        if (c.isDigit() || c == u'-')
            digits += c;
    }
    bool ok = false;
    fuzz::require(digits.toLongLong(&ok) == bytes && ok, "grouped bytes give back the number");
    fuzz::require(FormatSizeBytes(bytes, true, locale).endsWith(QStringLiteral(" B")), "unit B");
    const QString mb = FormatSizeMB(bytes, true, locale);
    fuzz::require(mb.endsWith(QStringLiteral(" MB")), "unit MB");

    if (bytes >= 0) {
        TSettings s;
        s.CustomDiskSize = bytes;
        IniFile ini;
        WriteSettings(ini, s, TWindowPlacement{});
        TSettings back;
        ReadSettings(ini, back);
        fuzz::require(back.CustomDiskSize == bytes, "the custom size survives its two halves");
    }
    return 0;
}
