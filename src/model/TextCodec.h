// Decoding of text files written by this program or by others: the list file
// and the language files share it.
#pragma once

#include <QByteArray>
#include <QString>

// Decodes a whole file. A byte-order mark selects UTF-16LE (FF FE), UTF-16BE
// (FE FF) or UTF-8 (EF BB BF) and is skipped. Without a mark the bytes are read
// as UTF-8 when they are valid UTF-8, otherwise as Windows-1252, the code page
// such files come from. A UTF-16 text with an odd number of bytes loses its
// incomplete last byte. Never fails.
QString DecodeTextFile(const QByteArray &bytes);

// UTF-16LE bytes of a text, without a byte-order mark.
QByteArray EncodeUtf16LE(const QString &text);

// How the program writes its text files (list files, text reports): as it
// always did, or in the form line-oriented Unix tools read. DecodeTextFile
// reads both.
enum class TTextForm {
    Utf16Crlf, // byte-order mark FF FE, UTF-16LE, CR LF line ends
    Utf8Lf,    // UTF-8 without a byte-order mark, LF line ends
};

// UTF-8 bytes of a text whose line ends, CR LF or a lone CR, become LF.
QByteArray EncodeUnixText(const QString &text);
