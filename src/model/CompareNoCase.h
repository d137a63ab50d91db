// The one text comparison of the program for paths and names: locale-aware
// and blind to case (but not to accents). It serves duplicate detection and
// every name sort, so that they agree on which texts are equal.
//
// Backed by a single ICU collator for the language of QLocale::system() (the
// root rules when that is "C"), at secondary strength.
#pragma once

#include <QByteArray>
#include <QString>

// Negative when a sorts before b, 0 when they are equal ignoring case, positive otherwise.
int CompareNoCase(const QString &a, const QString &b);

// The collation key of a text: two keys compare (as byte strings) exactly as
// CompareNoCase compares their texts, so equal keys mean equal texts. Suited to
// hash lookups and to sorting many texts without repeated collator calls.
QByteArray CollationKey(const QString &text);

// Appends the bytes of CollationKey(text) to out. Many keys laid end to end in
// one array cost one allocation instead of one each.
void AppendCollationKey(const QString &text, QByteArray &out);
