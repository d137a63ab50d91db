// What the command line knows by name: the window's disk-size presets, the
// real media and the collating methods.
#pragma once

#include "PlanRun.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// cd650, cd700, cd800, dvd5, dvd9 (without regard to case): the bytes of the
// window's preset of that row; nullopt for any other text.
std::optional<qint64> diskSizeByName(const QString &name);

// The size the window starts with when settings.ini holds none.
qint64 defaultDiskSize();

struct TDiscMedium;

// cd74, cd80, dvd-r, dvd+r, dvd-r-dl, dvd+r-dl, bd25, bd50, bd100, bd128
// (without regard to case), in the order of DiscMedia(); nullptr for any
// other text.
const TDiscMedium *mediumByName(const QString &name);
// The command-line name of medium: what --medium takes and the JSON report says.
QString mediumName(const TDiscMedium &medium);
QStringList mediumNames();

// standard, fast, ordered (exactly); nullopt for any other text.
std::optional<CollateMethod> collateMethodByName(const QString &name);
QString collateMethodName(CollateMethod method);
