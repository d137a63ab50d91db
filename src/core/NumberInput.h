// The digit fields of the window (disk size, number of disks, disk number)
// read their text here. Only the ASCII digits 0-9 count as digits.
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace NumberInput {

// What a number above the field's largest value gives.
enum class Overflow {
    Clamp,  // the largest value: "more than can ever be used" means "all"
    Refuse, // no value: a wrapped or clipped number would mean something the user did not type
};

// The value of the decimal digits at the start of text; reading stops at the
// first other character, and a text without a leading digit gives 0.
std::optional<qint64> leading(QStringView text, qint64 largest, Overflow overflow);

// The value of a text of digits and nothing else; none for an empty text, any
// other character or a value above largest.
std::optional<qint64> whole(QStringView text, qint64 largest);

// The digit-group separators a size text may carry: the no-break space and
// the locale's own separator (the one the size formatter writes).
QString groupSeparators();

// text without the characters of groupSeparators().
QString withoutGroupSeparators(QStringView text);

} // namespace NumberInput
