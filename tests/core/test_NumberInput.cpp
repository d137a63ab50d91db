// The one parser of the digit fields: leading digits with clamp or refuse,
// whole texts of digits, and the group separators a size text may carry.
#include "NumberInput.h"
#include "../model/PrintQString.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr qint64 Int32Max = std::numeric_limits<qint32>::max();
constexpr qint64 Int64Max = std::numeric_limits<qint64>::max();

} // namespace

TEST(NumberInput, LeadingDigits)
{
    struct Case {
        const char *text;
        std::optional<qint64> clamped, refused;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"0", 0, 0},
        {"7", 7, 7},
        {"0042", 42, 42},
        {"12abc34", 12, 12},
        {"12 34", 12, 12},
        {"-5", 0, 0},
        {"2147483647", Int32Max, Int32Max},
        {"2147483648", Int32Max, std::nullopt},
        {"99999999999999999999999999", Int32Max, std::nullopt},
        {"2147483647x9", Int32Max, Int32Max},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(NumberInput::leading(text, Int32Max, NumberInput::Overflow::Clamp), c.clamped) << c.text;
        EXPECT_EQ(NumberInput::leading(text, Int32Max, NumberInput::Overflow::Refuse), c.refused) << c.text;
    }
    // Digits of other scripts are no digits here.
    EXPECT_EQ(NumberInput::leading(QStringLiteral("\u0663"), Int32Max, NumberInput::Overflow::Refuse), 0);
}

TEST(NumberInput, WholeText)
{
    const std::pair<const char *, std::optional<qint64>> cases[] = {
        {"", std::nullopt},
        {"0", 0},
        {"650000000", 650000000},
        {"9223372036854775807", Int64Max},
        {"9223372036854775808", std::nullopt},
        {"12a", std::nullopt},
        {" 12", std::nullopt},
        {"-1", std::nullopt},
        {"1,000", std::nullopt},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(NumberInput::whole(QString::fromLatin1(text), Int64Max), value) << text;
    EXPECT_EQ(NumberInput::whole(QStringLiteral("2147483648"), Int32Max), std::nullopt);
}

TEST(NumberInput, GroupSeparatorsRemoved)
{
    // The tests run with the C.UTF-8 locale, whose group separator is ",".
    EXPECT_EQ(NumberInput::groupSeparators(), QStringLiteral("\u00A0,"));
    EXPECT_EQ(NumberInput::withoutGroupSeparators(QStringLiteral("4,699\u00A0500,000")),
              QStringLiteral("4699500000"));
    EXPECT_EQ(NumberInput::withoutGroupSeparators(QStringLiteral("1.5 x")), QStringLiteral("1.5 x"));
}
