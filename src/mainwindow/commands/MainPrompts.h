// The questions the main window asks the user. Tests replace them; by default
// they are the toolkit's dialogs and message boxes.
#pragma once

#include <QString>

#include <functional>

class QWidget;

// What a file dialog is asked for; the answer is a file name, empty on cancel.
struct TFileDialogRequest {
    QString Title;
    QString Folder;        // initial folder; one that does not exist gives the default (DialogFolders.h)
    QString Filter;        // "Label|pattern|Label|pattern"
    QString DefaultSuffix; // without the dot
    QString FileName;      // proposed name (save dialogs)
    bool ConfirmOverwrite = false;
};

// The answers to "Save the changed list first?".
enum class TSaveChoice { Save, Discard, Cancel };

struct TMainPrompts {
    std::function<QString(QWidget *, const TFileDialogRequest &)> OpenFile;
    std::function<QString(QWidget *, const TFileDialogRequest &)> SaveFile;
    // startFolder: where the dialog opens (an existing folder).
    std::function<QString(QWidget *, const QString &title, const QString &startFolder)> Folder;
    std::function<bool(QWidget *, const QString &question)> YesNo;
    std::function<void(QWidget *, const QString &message)> Error;
    std::function<TSaveChoice(QWidget *, const QString &question)> SaveChanges;

    // The toolkit's file dialogs and message boxes.
    static TMainPrompts standard();
};
