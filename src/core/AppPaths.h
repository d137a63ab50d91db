// Where the program keeps its files: settings.ini, the language files and
// out.htm.
//
// A portable copy (the build folder, a copy in a folder of the user's) keeps
// everything next to the program: settings.ini, languages/ and out.htm in the
// program's folder. That is the case when the program's folder
//   - holds a settings.ini that the user can write (file and folder), or
//   - holds no settings.ini, is writable by the user and is not the program
//     folder of an installation (one with the install's data folder beside it,
//     kDataFolderFromProgram; so even root running an installed copy never
//     writes into /usr/bin).
// Any other copy is installed and keeps the user's files in the XDG folders
// (QStandardPaths, so $XDG_CONFIG_HOME and friends are honoured):
//   settings.ini               $XDG_CONFIG_HOME/tessapart/
//   recovered-list.txt         $XDG_CONFIG_HOME/tessapart/ (a list kept at an ending by the system)
//   English.ini, own languages $XDG_DATA_HOME/tessapart/languages/
//   out.htm                    $XDG_CACHE_HOME/tessapart/
// The languages shipped with the installation (its data folder, and a
// languages/ folder beside a read-only copy) are offered as well; a user's
// file of the same name wins. A settings.ini beside a copy the user cannot
// write is read as the starting point while the user has none of their own
// and is never written.
//
// The decision is taken from the program's folder as it is when the object is
// made; the window makes one at start and keeps it for the run, so a folder
// made read-only meanwhile gives the usual write error at exit rather than a
// silent move to another folder.
#pragma once

#include <QString>
#include <QStringList>

class AppPaths {
public:
    // programDir: the folder of the executable, with or without a trailing
    // separator. dataFromProgram and docFromProgram: the installation's data
    // and documentation folders relative to programDir (the build's own by
    // default).
    explicit AppPaths(const QString &programDir);
    AppPaths(const QString &programDir, const QString &dataFromProgram, const QString &docFromProgram);

    bool isPortable() const { return m_portable; }
    // The program's folder, ending in a separator.
    QString programDir() const { return m_programDir; }

    // settings.ini as read at start: the user's own file; in an installed copy
    // without one, a settings.ini beside the program when there is one.
    QString settingsFileToRead() const;
    // settings.ini as written at exit. Its folder exists on return (created
    // when missing; a folder that cannot be made fails the write later).
    QString settingsFileToWrite() const;
    // The copy of a changed list kept when the system ended the program
    // (recovered-list.txt), in settings.ini's folder: the user's own, so a
    // copy beside a program the user cannot write is never used.
    QString recoveryListFile() const;
    // The user's languages folder, ending in a separator: English.ini and the
    // user's translations are written here. Exists on return in an installed
    // copy (created when missing).
    QString languagesDir() const;
    // The same folder without making it (a reader that only looks).
    QString ownLanguagesDir() const;
    // Folders of shipped language files, read only, each ending in a
    // separator, in the order they are searched after languagesDir(). Only
    // folders that exist and are not languagesDir() are listed.
    QStringList sharedLanguagesDirs() const;
    // out.htm, the report opened in the browser. Its folder exists on return.
    QString resultPageFile() const;
    // The archive's catalog: catalog.sqlite beside the program (portable),
    // else in $XDG_DATA_HOME/tessapart/. Its folder is made when the catalog
    // is first written.
    QString catalogFile() const;
    // README.md: the one beside the program when there is one, else the
    // installation's documentation folder.
    QString readmeFile() const;

private:
    QString m_programDir;
    QString m_dataDir; // the installation's data folder, ending in a separator
    QString m_docDir;  // the installation's documentation folder, same
    bool m_portable = true;
};
