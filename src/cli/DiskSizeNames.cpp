/*
 * Translates between command-line words and the engine's values purely by position: a name's index
 * in its array is the preset row, the entry of DiscMedia() or the value of CollateMethod. The
 * lookups scan these arrays and answer an unknown word with nullopt or nullptr. Each array must
 * therefore keep the order of what it mirrors.
 */
#include "DiskSizeNames.h"

#include "DiscMedium.h"
#include "Settings.h"

namespace {

// Row of DiskSizePresets for each name, in the presets' order.
constexpr const char *kNames[] = {"cd650", "cd700", "cd800", "dvd5", "dvd9"};

// Entry of DiscMedia() for each name, in its order.
constexpr const char *kMediumNames[] = {"cd74",  "cd80", "dvd-r", "dvd+r", "dvd-r-dl",
                                        "dvd+r-dl", "bd25", "bd50", "bd100", "bd128"};

constexpr const char *kMethodNames[] = {"standard", "fast", "ordered"};

} // namespace

std::optional<qint64> diskSizeByName(const QString &name)
{
    const TDiskSizePresets presets = BuildDiskSizePresets(QString(), 0);
    for (int row = 0; row < int(std::size(kNames)); ++row)
        if (name.compare(QLatin1String(kNames[row]), Qt::CaseInsensitive) == 0)
            return presets[std::size_t(row)].Bytes;
    return std::nullopt;
}

qint64 defaultDiskSize()
{
    const int row = TSettings().DiskProfile;
    return BuildDiskSizePresets(QString(), 0)[std::size_t(row)].Bytes;
}

const TDiscMedium *mediumByName(const QString &name)
{
    const std::span<const TDiscMedium> media = DiscMedia();
    static_assert(std::size(kMediumNames) == 10);
    // The second bound keeps the index inside DiscMedia() should it hold fewer entries than there
    // are names.
    for (std::size_t i = 0; i < std::size(kMediumNames) && i < media.size(); ++i)
        if (name.compare(QLatin1String(kMediumNames[i]), Qt::CaseInsensitive) == 0)
            return &media[i];
    return nullptr;
}

// Matches by address, not by content: medium must be an element of DiscMedia() itself, such as
// mediumByName points to; a copy yields an empty string.
QString mediumName(const TDiscMedium &medium)
{
    const std::span<const TDiscMedium> media = DiscMedia();
    for (std::size_t i = 0; i < std::size(kMediumNames) && i < media.size(); ++i)
        if (&media[i] == &medium)
            return QString::fromLatin1(kMediumNames[i]);
    return QString();
}

QStringList mediumNames()
{
    QStringList names;
    for (const char *name : kMediumNames)
        names << QString::fromLatin1(name);
    return names;
}

std::optional<CollateMethod> collateMethodByName(const QString &name)
{
    // The comparison minds case: "fast", at index 1, gives CollateMethod(1), while "Fast" gives
    // nullopt.
    for (std::size_t i = 0; i < std::size(kMethodNames); ++i)
        if (name == QLatin1String(kMethodNames[i]))
            return CollateMethod(i);
    return std::nullopt;
}

QString collateMethodName(CollateMethod method)
{
    return QString::fromLatin1(kMethodNames[std::size_t(method)]);
}
