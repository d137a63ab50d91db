// Pictures of what a test drew, kept for a person to look at.
#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

namespace testsupport {

// Saves what widget draws as NAME.png in the folder that TESSAPART_KEEP_SHOTS
// names; nothing when it is not set.
inline void keepShot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("TESSAPART_KEEP_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace testsupport
