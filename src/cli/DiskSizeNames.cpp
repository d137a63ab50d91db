#include "DiskSizeNames.h"

#include "Settings.h"

namespace {

// Row of DiskSizePresets for each name, in the presets' order.
constexpr const char *kNames[] = {"cd650", "cd700", "cd800", "dvd5", "dvd9"};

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
