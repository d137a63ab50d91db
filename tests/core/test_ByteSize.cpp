// Sizes as people type them: bytes, decimal and binary units, and what is refused.
#include "ByteSize.h"

#include <gtest/gtest.h>

namespace {

// Feeds typed sizes to parseByteSize() and compares error, byte count and ok() with a table of
// expected results. Accepted texts cover plain bytes, powers of 1000 and powers of 1024; refused
// ones each name the precise error. Two further tests cover the switch that permits zero and the
// messages that byteSizeErrorText() builds from an error and the text.
struct Case {
    const char *text;
    qint64 bytes;
    ByteSizeError error;
};

// The largest accepted size; one byte more is TooLarge, so 7EiB passes while 8EiB, exactly 2^63,
// does not.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

} // namespace

TEST(ByteSize, AcceptedAndRefusedTexts)
{
    using E = ByteSizeError;
    // A fraction needs a unit larger than a byte: 4.7 and 1.5 B are NotWhole, while 0.1kib is
    // 102.4 bytes and becomes 102. Zero is judged after this rounding down, so 0.0001K is refused
    // as Zero. Units ignore case, and only the "i" selects powers of 1024.
    const Case cases[] = {
        // plain bytes
        {"734003200", 734003200, E::None},
        {"1", 1, E::None},
        {"  42\t", 42, E::None},
        {"000700", 700, E::None},
        {"512 B", 512, E::None},
        {"512b", 512, E::None},
        {"9223372036854775807", kMax, E::None},
        // powers of 1000
        {"700M", 700000000, E::None},
        {"700 MB", 700000000, E::None},
        {"700mb", 700000000, E::None},
        {"4.7G", Q_INT64_C(4700000000), E::None},
        {"4.7 GB", Q_INT64_C(4700000000), E::None},
        {"25GB", Q_INT64_C(25000000000), E::None},
        {"1.5k", 1500, E::None},
        {"2T", Q_INT64_C(2000000000000), E::None},
        {".5M", 500000, E::None},
        {"9.223372036854775807E", kMax, E::None},
        {"0.0015K", 1, E::None}, // 1.5 bytes, rounded down
        // powers of 1024
        {"700MiB", 734003200, E::None},
        {"25GiB", Q_INT64_C(26843545600), E::None},
        {"1 KiB", 1024, E::None},
        {"1.5GiB", Q_INT64_C(1610612736), E::None},
        {"4.7GiB", Q_INT64_C(5046586572), E::None}, // 5046586572.8
        {"7EiB", Q_INT64_C(8070450532247928832), E::None},
        {"0.1kib", 102, E::None},
        // refused
        {"", 0, E::Empty},
        {"   ", 0, E::Empty},
        {"0", 0, E::Zero},
        {"0 GB", 0, E::Zero},
        {"0.0001K", 0, E::Zero}, // a tenth of a byte
        {"-1", 0, E::Negative},
        {"-700M", 0, E::Negative},
        {"+5", 0, E::NotANumber},
        {"9223372036854775808", 0, E::TooLarge},
        {"99999999999999999999999999", 0, E::TooLarge},
        {"8EiB", 0, E::TooLarge},
        {"9.3E", 0, E::TooLarge},
        {"9223372036854775807K", 0, E::TooLarge},
        {"4.7", 0, E::NotWhole},
        {"1.5 B", 0, E::NotWhole},
        {"700X", 0, E::UnknownUnit},
        {"700 MBytes", 0, E::UnknownUnit},
        {"25GIBB", 0, E::UnknownUnit},
        {"M", 0, E::NotANumber},
        {".", 0, E::NotANumber},
        {"7.", 0, E::NotANumber},
        {"1.2.3", 0, E::NotANumber},
        {"7 8", 0, E::NotANumber},
        {"5G4", 0, E::NotANumber},
        {"1e9", 0, E::NotANumber},
        {"0x10", 0, E::NotANumber},
        {"1,000", 0, E::NotANumber},
        {"cd700", 0, E::NotANumber},
        {"\xd9\xa7", 0, E::NotANumber}, // ARABIC-INDIC DIGIT SEVEN is no digit here
        {"7\xc2\xb5", 0, E::NotANumber}, // a letter outside ASCII
    };
    for (const Case &c : cases) {
        // The table holds UTF-8 bytes, so the rows outside ASCII must be decoded as such.
        const QString text = QString::fromUtf8(c.text);
        const ByteSizeResult r = parseByteSize(text);
        EXPECT_EQ(r.error, c.error) << '"' << c.text << '"';
        // A refused text must also report 0 bytes, never a partial value.
        EXPECT_EQ(r.bytes, c.bytes) << '"' << c.text << '"';
        EXPECT_EQ(r.ok(), c.error == E::None) << '"' << c.text << '"';
    }
}

TEST(ByteSize, ZeroOnlyWhereAllowed)
{
    EXPECT_EQ(parseByteSize(u"0", ZeroSize::Allowed).error, ByteSizeError::None);
    EXPECT_EQ(parseByteSize(u"0 MiB", ZeroSize::Allowed).bytes, 0);
    // A minus sign is refused even before a zero that would be allowed without it.
    EXPECT_EQ(parseByteSize(u"-0", ZeroSize::Allowed).error, ByteSizeError::Negative);
    EXPECT_EQ(parseByteSize(u"0").error, ByteSizeError::Zero);
}

TEST(ByteSize, MessagesNameTheText)
{
    EXPECT_EQ(byteSizeErrorText(ByteSizeError::Zero, u"0"), QStringLiteral("\"0\" is no size: it must be 1 byte or more"));
    EXPECT_EQ(byteSizeErrorText(ByteSizeError::TooLarge, u"8EiB"),
              QStringLiteral("\"8EiB\" is too large: at most 9223372036854775807 bytes"));
    // Success has no message.
    EXPECT_EQ(byteSizeErrorText(ByteSizeError::None, u"1"), QString());
    // For these errors only the quoted text is required, so the rest of the wording may change
    // without breaking the test.
    for (ByteSizeError e : {ByteSizeError::Negative, ByteSizeError::NotANumber, ByteSizeError::UnknownUnit,
                            ByteSizeError::NotWhole})
        EXPECT_TRUE(byteSizeErrorText(e, u"x y").contains(QStringLiteral("\"x y\"")));
}
