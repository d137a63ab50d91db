// The disk sizes the command line knows by name: the window's presets.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// cd650, cd700, cd800, dvd5, dvd9 (without regard to case): the bytes of the
// window's preset of that row; nullopt for any other text.
std::optional<qint64> diskSizeByName(const QString &name);

// The size the window starts with when settings.ini holds none.
qint64 defaultDiskSize();
