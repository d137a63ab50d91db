// Size texts: digits, grouping, decimals and the locale's separators.
#include "SizeFormat.h"
#include "../model/PrintQString.h"

#include <QLocale>

#include <gtest/gtest.h>

TEST(SizeFormat, MegabytesWithTwoDecimals)
{
    // A fixed locale keeps the expected separators independent of the machine.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // A megabyte is 1048576 bytes, so 0.005 MB is 5242.88 bytes: 5237 rounds down to 0.00 and 5243
    // up to 0.01. A negative size that rounds to zero loses its sign. Both ends of qint64 come out
    // as 2^63 / 2^20 = 8,796,093,022,208.
    const std::pair<qint64, const char *> cases[] = {
        {734003200, "700.00 MB"},
        {0, "0.00 MB"},
        {1536, "0.00 MB"},
        {5767168, "5.50 MB"},
        {5237, "0.00 MB"},
        {5243, "0.01 MB"},
        {1048575, "1.00 MB"},
        {Q_INT64_C(4699500000), "4,481.79 MB"},
        {Q_INT64_C(1099511627776000), "1,048,576,000.00 MB"},
        {-1, "0.00 MB"},
        {-5767168, "-5.50 MB"},
        {std::numeric_limits<qint64>::max(), "8,796,093,022,208.00 MB"},
        {std::numeric_limits<qint64>::min(), "-8,796,093,022,208.00 MB"},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(FormatSizeMB(bytes, true, english), QString::fromUtf8(text)) << bytes;
    // Without the unit the space before it goes as well.
    EXPECT_EQ(FormatSizeMB(5767168, false, english), QStringLiteral("5.50"));
}

TEST(SizeFormat, BytesInGroupsOfThree)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The sign takes no part in the grouping. The smallest qint64 has no positive counterpart in
    // its type, so it cannot simply be negated and formatted.
    const std::pair<qint64, const char *> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {Q_INT64_C(4699500000), "4,699,500,000"},
        {-1, "-1"},
        {-1234567, "-1,234,567"},
        {std::numeric_limits<qint64>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(FormatSizeBytes(bytes, false, english), QString::fromUtf8(text)) << bytes;
    EXPECT_EQ(FormatSizeBytes(1000, true, english), QStringLiteral("1,000 B"));
}

TEST(SizeFormat, TheLocaleGivesTheSeparators)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);   // U+00A0 and ","
    const QLocale german(QLocale::German, QLocale::Germany);    // "." and ","
    const QLocale french(QLocale::French, QLocale::France);     // U+202F and ","
    // The separators are written as escapes because they look like plain spaces. An escape takes
    // exactly four hex digits, so the 699 after 00A0 is text.
    EXPECT_EQ(FormatSizeBytes(Q_INT64_C(4699500000), false, russian), QStringLiteral("4\u00A0699\u00A0500\u00A0000"));
    EXPECT_EQ(FormatSizeMB(Q_INT64_C(4699500000), true, russian), QStringLiteral("4\u00A0481,79 MB"));
    EXPECT_EQ(FormatSizeBytes(1000, false, german), QStringLiteral("1.000"));
    EXPECT_EQ(FormatSizeMB(5767168, true, german), QStringLiteral("5,50 MB"));
    EXPECT_EQ(FormatSizeBytes(1234567, false, french), QStringLiteral("1\u202F234\u202F567"));
}

TEST(SizeFormat, TheTwoArgumentFormsUseTheSystemLocale)
{
    // The system locale differs between machines, so the short forms are compared with the long
    // ones and not with fixed texts.
    const QLocale system = QLocale::system();
    for (const qint64 bytes : {Q_INT64_C(0), Q_INT64_C(1000), Q_INT64_C(4699500000), Q_INT64_C(-5767168)}) {
        EXPECT_EQ(FormatSizeBytes(bytes, false), FormatSizeBytes(bytes, false, system));
        EXPECT_EQ(FormatSizeMB(bytes, true), FormatSizeMB(bytes, true, system));
    }
}

TEST(SizeFormat, PercentagesWithTwoDecimalsAndNoGroups)
{
    // FormatPercent takes no locale, so the expected texts are built with the system's decimal
    // point.
    const QString point = QLocale::system().decimalPoint();
    struct Case {
        double percent;
        QString text;
    };
    // Values above 100 are not capped, and 123456 stays without a group separator. The tiny
    // negative value rounds to zero and must show no minus sign.
    const Case cases[] = {
        {0.0, "0" + point + "00"},
        {99.304, "99" + point + "30"},
        {120.5, "120" + point + "50"},
        {123456.0, "123456" + point + "00"},
        {-0.000002, "0" + point + "00"}, // a hand-set disk of an unmeasured element
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatPercent(c.percent), c.text) << c.percent;
}
