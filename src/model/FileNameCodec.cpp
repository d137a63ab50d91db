/*
 * Decoding tries a UTF-8 sequence at each position and turns a byte that starts none into an
 * escape. Encoding converts the text between escapes with toUtf8 and writes each escape as its raw
 * byte. Both have a shortcut for the usual name: pure ASCII when decoding, text without escapes
 * when encoding. EncodeFileName, HasUndecodedBytes and ShownFileName must agree on what an escape
 * is: a unit in the escape range that does not follow a high surrogate.
 */
#include "FileNameCodec.h"

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// Bytes below 0x80 are valid on their own and never escaped, so the range starts at 0xDC80.
bool isEscape(char16_t u)
{
    return u >= 0xDC80 && u <= 0xDCFF;
}

// Length of the valid UTF-8 sequence starting at s[0] (1..4), or 0 when the
// bytes there do not start one: overlong forms, surrogates and code points
// above U+10FFFF are not valid.
int validSequence(const unsigned char *s, qsizetype left, char32_t &code)
{
    const unsigned char b0 = s[0];
    int length;
    char32_t min;
    if (b0 < 0x80) {
        code = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        code = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        code = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        code = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (left < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((s[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (s[i] & 0x3F);
    }
    // Rejects by value what the lead byte lets through: E0 80 80 gives 0, below 0x800, and ED A0
    // 80 gives the surrogate 0xD800.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString DecodeFileName(const char *bytes, qsizetype size)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes);
    qsizetype ascii = 0;
    while (ascii < size && s[ascii] < 0x80)
        ++ascii;
    if (ascii == size)
        return QString::fromLatin1(bytes, size);

    QString out;
    out.reserve(size);
    out.append(QLatin1StringView(bytes, ascii));
    for (qsizetype i = ascii; i < size;) {
        char32_t code;
        const int length = validSequence(s + i, size - i, code);
        if (length == 0) {
            // Only one byte is consumed, so the scan can pick up valid text right after it: E2 82
            // 41 becomes U+DCE2, U+DC82 and "A".
            out.append(QChar(char16_t(kEscapeBase + s[i])));
            ++i;
            continue;
        }
        if (code < 0x10000) {
            out.append(QChar(char16_t(code)));
        } else {
            out.append(QChar(QChar::highSurrogate(code)));
            out.append(QChar(QChar::lowSurrogate(code)));
        }
        i += length;
    }
    return out;
}

QString DecodeFileName(const QByteArray &bytes)
{
    return DecodeFileName(bytes.constData(), bytes.size());
}

QByteArray EncodeFileName(const QString &text)
{
    if (!HasUndecodedBytes(text))
        return text.toUtf8();
    QByteArray out;
    // Three bytes per unit is the most UTF-8 needs; a surrogate pair takes four for two units.
    out.reserve(text.size() * 3);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // A low surrogate right after a high one is half of a pair, not an escape.
        if (!isEscape(u) || (i > 0 && text.at(i - 1).isHighSurrogate()))
            continue;
        out.append(QStringView(text).mid(runStart, i - runStart).toUtf8());
        out.append(char(u - kEscapeBase));
        runStart = i + 1;
    }
    // The text after the last escape, which the loop leaves unwritten.
    out.append(QStringView(text).mid(runStart).toUtf8());
    return out;
}

bool HasUndecodedBytes(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isEscape(text.at(i).unicode()) && (i == 0 || !text.at(i - 1).isHighSurrogate()))
            return true;
    return false;
}

QString ShownFileName(const QString &text)
{
    if (!HasUndecodedBytes(text))
        return text;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (isEscape(u) && (i == 0 || !text.at(i - 1).isHighSurrogate()))
            out += QStringLiteral("\\x")
                   + QString::number(unsigned(u - kEscapeBase), 16).toUpper().rightJustified(2, u'0');
        else
            out += QChar(u);
    }
    return out;
}
