/*
 * Turns the bytes of text files into QString and back. DecodeTextFile tries the byte-order marks
 * first, then strict UTF-8, and last Windows-1252, which has a character for every byte value and
 * so always gives a result. The two encoders are independent of each other and return bytes
 * without a mark, so a caller that wants one must add it.
 */
#include "TextCodec.h"

#include <QStringDecoder>

namespace {

// The 32 characters Windows-1252 puts at 0x80..0x9F; the rest match Latin-1.
// Undefined positions keep the C1 control of the same value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Halving the size rounds down, so 5 bytes give 2 units and the fifth byte is never read.
// Surrogates are copied unpaired or not, without a check.
QString decodeUtf16(const char *data, qsizetype size, bool bigEndian)
{
    const qsizetype units = size / 2;
    QString out(units, Qt::Uninitialized);
    auto *dst = reinterpret_cast<char16_t *>(out.data());
    const auto *src = reinterpret_cast<const unsigned char *>(data);
    for (qsizetype i = 0; i < units; ++i) {
        // The bytes 41 00 in little-endian order give lo 0x41 and hi 0x00, so U+0041; bigEndian
        // swaps the two offsets.
        const unsigned lo = src[2 * i + (bigEndian ? 1 : 0)];
        const unsigned hi = src[2 * i + (bigEndian ? 0 : 1)];
        dst[i] = char16_t(lo | (hi << 8));
    }
    return out;
}

QString decodeCp1252(const char *data, qsizetype size)
{
    QString out(size, Qt::Uninitialized);
    auto *dst = reinterpret_cast<char16_t *>(out.data());
    const auto *src = reinterpret_cast<const unsigned char *>(data);
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char c = src[i];
        // Byte 0x80 takes entry 0, U+20AC, while 0xE9 lies outside the table and stays U+00E9.
        dst[i] = (c >= 0x80 && c < 0xA0) ? kCp1252High[c - 0x80] : char16_t(c);
    }
    return out;
}

} // namespace

QString DecodeTextFile(const QByteArray &bytes)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE)
        return decodeUtf16(bytes.constData() + 2, n - 2, false);
    if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF)
        return decodeUtf16(bytes.constData() + 2, n - 2, true);
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return QString::fromUtf8(bytes.constData() + 3, n - 3);

    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeCp1252(bytes.constData(), n);
}

QByteArray EncodeUnixText(const QString &text)
{
    QString lf = text;
    // CR LF must go first: replacing lone CRs before it would turn each CR LF into two line ends.
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lf.replace(u'\r', u'\n');
    return lf.toUtf8();
}

QByteArray EncodeUtf16LE(const QString &text)
{
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        dst[2 * i] = u & 0xFF;
        dst[2 * i + 1] = u >> 8;
    }
    return out;
}
