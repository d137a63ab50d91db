// The texts the disk writers and the archive give a user (messages of a
// failed disk, of a disk kept from an earlier run, of the catalog, a check or
// a repair), from the string table: placeholders %0, %1, ... With no localization installed (a test, a tool)
// the built-in English text is used, so that a message is never empty: an
// empty message means a cancel to the writers.
#pragma once

#include <QString>
#include <QStringList>

QString writeText(const char *key, const QStringList &args = {});

// The system's text for an errno value.
QString systemReason(int error);
