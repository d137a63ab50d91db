// The mapping between file-system names (bytes) and the text the program
// holds. Names are UTF-8 on disk by convention only: any byte but "/" and 0
// is allowed. Valid UTF-8 decodes as usual; every byte of a sequence that is
// not valid UTF-8 becomes the lone surrogate U+DC00 + byte (U+DC80..U+DCFF),
// which valid UTF-8 can never produce, and encodes back to that same byte. So
// EncodeFileName(DecodeFileName(bytes)) == bytes for every name, and the text
// can serve lookups, measuring, the list file (UTF-16, which stores lone
// surrogates as they are) and comparisons without losing the name.
#pragma once

#include <QByteArray>
#include <QString>

QString DecodeFileName(const char *bytes, qsizetype size);
QString DecodeFileName(const QByteArray &bytes);

// The bytes the file system is given for text. Lone surrogates U+DC80..U+DCFF
// become the byte they stand for; any other lone surrogate (never produced by
// DecodeFileName) becomes U+FFFD, as a UTF-8 encoder would write it.
QByteArray EncodeFileName(const QString &text);

// True when text holds a byte that DecodeFileName could not decode.
bool HasUndecodedBytes(const QString &text);

// The text to show a person: each undecoded byte as "\xHH" (two upper-case
// hex digits), everything else unchanged. For display only: the result does
// not name the file any more.
QString ShownFileName(const QString &text);
