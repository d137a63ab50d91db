// One language the Languages menu offers: the built-in one or a language file.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

struct TLanguage {
    QString Language; // display name, shown in the Languages menu
    QString FileName; // name of the language file without folder
    QString Author;
    QString ISO;      // language code, for example "en"
    // The entry of the Languages submenu (a QAction) that stands for this
    // language; null until the menu is built or after the menu is gone.
    QPointer<QObject> MenuItem;
    // The folder its file is read from, ending in a separator: the languages
    // folder or one of the shared ones. Empty stands for the languages folder.
    QString Folder;
};
