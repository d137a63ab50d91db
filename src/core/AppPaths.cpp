/*
 * Decides where the program's files live. The constructor settles once whether the program runs
 * portable, with its files beside it, or keeps them in the user's XDG folders, and the path
 * methods then branch on that flag. Outside portable mode, asking for the settings file to write,
 * the recovery list, the languages folder or the result page also makes the missing folder; the
 * other methods only work out a path.
 */
#include "AppPaths.h"

#include "BuildConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kSettingsName = QStringLiteral("settings.ini");
const QString kFolderName = QStringLiteral("tessapart");

// An empty folder stays empty, since adding a separator would turn it into the root folder.
QString withSeparator(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(QDir::separator()))
        return folder;
    return folder + u'/';
}

// A folder below the user's XDG folder of that kind, ending in a separator.
QString userFolder(QStandardPaths::StandardLocation location, const QString &below)
{
    return withSeparator(QStandardPaths::writableLocation(location) + u'/' + below);
}

// Returns fileName after making its folder when it is missing.
QString withFolderMade(const QString &fileName)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    return fileName;
}

// Canonical paths see through symbolic links and "..". They are empty for a missing path, so two
// missing folders don't count as the same.
bool sameFolder(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

AppPaths::AppPaths(const QString &programDir)
    : AppPaths(programDir, QString::fromUtf16(kDataFolderFromProgram),
               QString::fromUtf16(kDocFolderFromProgram))
{
}

AppPaths::AppPaths(const QString &programDir, const QString &dataFromProgram,
                   const QString &docFromProgram)
    : m_programDir(withSeparator(programDir))
{
    const QDir program(m_programDir);
    // A relative path is taken from the program's folder: /opt/t/bin/ with ../share/t gives
    // /opt/t/share/t/. cleanPath drops a trailing separator, so it is put back last.
    m_dataDir = withSeparator(QDir::cleanPath(program.absoluteFilePath(dataFromProgram)));
    m_docDir = withSeparator(QDir::cleanPath(program.absoluteFilePath(docFromProgram)));

    // Writing settings.ini replaces it through a new file in the same folder:
    // both the file and the folder must be writable.
    const QFileInfo folder(m_programDir);
    const QFileInfo settings(m_programDir + kSettingsName);
    const bool folderWritable = folder.isDir() && folder.isWritable();
    // An existing settings.ini beside the program decides by being writable, whatever the data
    // folder. Without one, a data folder marks an installed program, which isn't portable even if
    // its folder is writable. m_dataDir must be set by now.
    if (settings.exists())
        m_portable = folderWritable && settings.isFile() && settings.isWritable();
    else
        m_portable = folderWritable && !QFileInfo(m_dataDir).isDir();
}

QString AppPaths::settingsFileToRead() const
{
    if (m_portable)
        return m_programDir + kSettingsName;
    const QString own = userFolder(QStandardPaths::GenericConfigLocation, kFolderName) + kSettingsName;
    const QString beside = m_programDir + kSettingsName;
    // The file beside the program serves only until the user has one of their own. With neither
    // present, the user's path is returned although nothing is there yet.
    if (!QFileInfo::exists(own) && QFileInfo(beside).isFile())
        return beside;
    return own;
}

QString AppPaths::settingsFileToWrite() const
{
    if (m_portable)
        return m_programDir + kSettingsName;
    return withFolderMade(userFolder(QStandardPaths::GenericConfigLocation, kFolderName) + kSettingsName);
}

QString AppPaths::recoveryListFile() const
{
    const QString settings = settingsFileToWrite();
    // Cuts the 12 characters of settings.ini off the end, which leaves the folder with its
    // separator.
    return settings.left(settings.size() - kSettingsName.size()) + QStringLiteral("recovered-list.txt");
}

QString AppPaths::ownLanguagesDir() const
{
    if (m_portable)
        return m_programDir + QStringLiteral("languages/");
    return userFolder(QStandardPaths::GenericDataLocation, kFolderName + QStringLiteral("/languages"));
}

QString AppPaths::languagesDir() const
{
    if (m_portable)
        return ownLanguagesDir();
    const QString dir = ownLanguagesDir();
    QDir().mkpath(dir);
    return dir;
}

QStringList AppPaths::sharedLanguagesDirs() const
{
    QStringList candidates;
    if (!m_portable)
        candidates << m_programDir + QStringLiteral("languages/");
    candidates << m_dataDir + QStringLiteral("languages/");

    const QString own = ownLanguagesDir();
    QStringList out;
    for (const QString &dir : std::as_const(candidates)) {
        // The user's own folder is left out here because ownLanguagesDir() already names it.
        if (!QFileInfo(dir).isDir() || sameFolder(dir, own))
            continue;
        bool listed = false;
        // Both candidates can lead to one folder, for instance through a link; the first, beside
        // the program, then keeps its place.
        for (const QString &seen : std::as_const(out))
            listed = listed || sameFolder(dir, seen);
        if (!listed)
            out << dir;
    }
    return out;
}

QString AppPaths::resultPageFile() const
{
    if (m_portable)
        return m_programDir + QStringLiteral("out.htm");
    return withFolderMade(userFolder(QStandardPaths::GenericCacheLocation, kFolderName) + QStringLiteral("out.htm"));
}

// Unlike resultPageFile(), makes no folder, so one who creates the catalog must see to that first.
QString AppPaths::catalogFile() const
{
    if (m_portable)
        return m_programDir + QStringLiteral("catalog.sqlite");
    return userFolder(QStandardPaths::GenericDataLocation, kFolderName) + QStringLiteral("catalog.sqlite");
}

QString AppPaths::readmeFile() const
{
    const QString beside = m_programDir + QStringLiteral("README.md");
    // With no README.md in either place, the path beside the program is returned, so the result
    // may name a missing file.
    if (QFileInfo::exists(beside) || !QFileInfo::exists(m_docDir + QStringLiteral("README.md")))
        return beside;
    return m_docDir + QStringLiteral("README.md");
}
