/*
 * Turns the desktop's refusal to open a URL into an exception, giving a local file by its path in
 * native form.
 */
#include "OpenWithSystem.h"

#include "FileError.h"
#include "StringTable.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

void OpenWithSystem(const QUrl &url)
{
    if (QDesktopServices::openUrl(url))
        return;
    const QString name = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    throw TFileError(LocalText(QStringLiteral("NoProgramFor")).replace(QStringLiteral("%0"), name));
}
