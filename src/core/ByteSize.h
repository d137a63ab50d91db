// The one reader of sizes that people type: a byte count, or a number with a
// unit. Used wherever the program takes a size as text (the command line's
// --size, the window's custom disk size).
//
// Accepted, with blanks allowed around the text and between number and unit:
//   digits                 bytes: "734003200"
//   number + K M G T P E   powers of 1000, "B" after the letter optional:
//                          "700M", "4.7G", "25GB", "700 MB"
//   number + KiB ... EiB   powers of 1024: "700MiB", "25GiB"
//   number + B             bytes again: "512 B"
// Units are read without regard to case. A number with a unit may have a
// decimal point ("4.7G"); the result is rounded down to a whole byte. A byte
// count without a unit (or with "B") must be whole. The decimal point is ".",
// whatever the locale, and digit groups are not read here: a caller that shows
// grouped digits removes its separators first.
//
// Refused: an empty text, signs, anything that is not one of the forms above,
// a value beyond the signed 64-bit range, and 0 unless the caller allows it.
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

enum class ByteSizeError {
    None,
    Empty,        // nothing but blanks
    Negative,     // starts with "-"
    NotANumber,   // no digits where the number must be, or a stray character
    UnknownUnit,  // a unit that is none of the above
    NotWhole,     // a fraction of a byte without a unit
    TooLarge,     // beyond 9,223,372,036,854,775,807 bytes
    Zero,         // 0 where a size is required
};

enum class ZeroSize { Refused, Allowed };

struct ByteSizeResult {
    qint64 bytes = 0;
    ByteSizeError error = ByteSizeError::None;
    bool ok() const { return error == ByteSizeError::None; }
};

ByteSizeResult parseByteSize(QStringView text, ZeroSize zero = ZeroSize::Refused);

// An English sentence for the error, naming the text as typed, for the
// command line. The window shows its own texts from the string table.
QString byteSizeErrorText(ByteSizeError error, QStringView text);
