// The commands of the main window: one named QAction each, created in the
// window's fixed element order (the language files walk it), with its caption
// and shortcut. Menus, the context menu, the toolbar and the buttons only show
// them.
//
// The commands on the list are handled here, each thin: one or a few list
// operations, the prompts where the user is asked, then the refresh callback
// (only when something changed where the operation reports it). The commands
// that act on the window's own parts (panels, result view, dialogs,
// languages) get their handler from the window through bind().
//
// Every handler runs through run(): a file error ends the command with the
// error box.
#pragma once

#include "ListHistory.h"
#include "MainPrompts.h"
#include "PlanRun.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QWidget;
class TElements;
class TWorkRunner;
struct TSettings;

class TMainCommands : public QObject {
    Q_OBJECT
public:
    // In the fixed order of the window's elements.
    enum Command {
        Clear, AddFromFolder, OpenList, SaveList, SaveListAs, Start, GetSize, RefreshElements,
        SaveResultAsHTML, SaveResultAsText, Exit, SelectAll, InvertSelection, ClearSelection,
        RemoveSelected, ResetDisksSets, RemoveMissing, RemoveEmpty, CheckCurrent, CheckSelected,
        CheckAll, UncheckSelected, UncheckWithDisk, UncheckAll, GroupSelected, UngroupSelected,
        AutosetDisk, SortByName, SortBySize, SortByDisk, ShowRightPanel, ShowLeftPanel,
        ResultInBrowser, RefreshResult, Options, SaveLocalization, ShowAdvanced, About, Execute,
        SetDisk, UnlimDisks, WriteDisks, Undo, Redo, ArchiveNew,
        FindInArchive, Discs, CheckDisc, RepairImages, JoinSplitFiles,
        CommandCount
    };

    // window: the actions' parent, where their shortcuts work, and the parent
    // of every prompt. list, lastRun (what "Start collating" last found),
    // prompts and settings outlive the commands.
    TMainCommands(QWidget *window, TElements &list, TPlanResult &lastRun, const TMainPrompts &prompts,
                  TSettings &settings, std::function<void()> refresh);

    QAction *action(Command command) const { return m_actions[command]; }
    // All actions in the fixed order.
    QList<QAction *> actions() const;

    // Makes handler the command's handler (the window's own commands).
    void bind(Command command, std::function<void()> handler);
    // Runs command; a file error (or any other exception) ends it with the error box.
    // Work the command settled on the worker is refreshed before it returns.
    void run(const std::function<void()> &command);

    // Files dropped on the window, in the order given.
    void addPaths(const QStringList &paths);
    // Reads fileName as the list, as "Open elements list..." does once a file
    // is chosen. Throws TFileError; a failed read keeps the list.
    void openListFile(const QString &fileName);
    // Gives the selection, or else the current element, the disk number at
    // the start of text. A number beyond the 32-bit range changes nothing.
    void setDiskFromText(const QString &text);

    // "Archive what's new": the list made to hold only what no good disc of
    // the catalog holds (ArchiveComparison.h), by path, size and time; the
    // status line counts what was left out. Undo brings the list back.
    // Throws TFileError when the catalog cannot be read.
    void archiveNew(const QString &catalogFile);

    // Called on the worker as the last step of long work that changed the
    // list and is followed by the refresh: counts there what the refresh
    // shows of the whole list, so that the window's thread does not.
    void setPrepareRefresh(std::function<void()> prepare) { m_prepareRefresh = std::move(prepare); }

    // Runs the long commands (measuring, collating, opening and saving the
    // list) off the window's thread with the progress dialog.
    TWorkRunner *runner() const { return m_runner; }

    // The list file last opened or saved; "Save elements list" writes it again.
    QString listFileName() const { return m_listFileName; }
    void setListFileName(const QString &fileName) { m_listFileName = fileName; }
    // The element-list file dialogs: the folder they open in, and their filter
    // ("Label|pattern|..."), which follows the language.
    // The folder is the one last used for list files (DialogFolders.h).
    QString listDialogFolder() const;
    void setListDialogFolder(const QString &folder);
    QString listDialogFilter() const { return m_listDialogFilter; }
    void setListDialogFilter(const QString &filter) { m_listDialogFilter = filter; }

    // The last run's result no longer describes the list: nothing to write,
    // no disks measured.
    void forgetRun();
    // Undo and redo of the list's content, and whether it changed since it
    // was opened, saved or cleared (ListHistory.h). recordChange is called by
    // the window's refresh after anything may have changed the list.
    void recordChange();
    bool listModified() const;
    // Asks to save a changed list (Save / Discard / Cancel) before it is
    // replaced or the window closes. True when the caller may go on: the list
    // is unchanged, was saved, or the user discarded it. Throws TFileError
    // when saving fails.
    bool settleChanges();

signals:
    // The list file name or the modified state may have changed.
    void listStateChanged();
    // A line for the status bar about what a command did.
    void statusMessage(const QString &text);
    // Collating left a distributable list: the result is ready to be shown.
    void collated();

private:
    void create(Command command, const char *name, const QString &caption, const char *shortcut);
    void handle(Command command, void (TMainCommands::*handler)());
    TFileDialogRequest listDialogRequest() const;
    // Measures the list through the runner (LongCommands.cpp); false when cancelled.
    bool measureList();
    // Writes the list file through the runner; throws TFileError.
    void saveListTo(const QString &name);
    // False when the list holds paths the list file cannot give back and the
    // user chose not to save it.
    bool confirmListLosses();
    // Runs add (given the progress callback to pass on) through the runner
    // (AddingCommands.cpp); false when cancelled, and then nothing was added.
    bool addThroughRunner(const std::function<bool(const std::function<bool(qint64, qint64)> &)> &add);

    void clearList();
    void addFromFolder();
    void openList();
    void saveList();
    void saveListAs();
    void startCollating();
    void getSize();
    void refreshElements();
    void selectAll();
    void invertSelection();
    void clearSelection();
    void removeSelected();
    void resetDisks();
    void removeMissing();
    void removeEmpty();
    void checkCurrent();
    void checkSelected();
    void checkAll();
    void uncheckSelected();
    void uncheckWithDisk();
    void uncheckAll();
    void groupSelected();
    void ungroupSelected();
    void autosetDisk();
    void sortByName();
    void sortBySize();
    void sortByDisk();
    void executeCurrent();
    void unlimitedDisks();
    void pinAssigned(int n);
    void undo();
    void redo();
    void updateHistoryActions();
    void markListSaved();
    // The last step of long work that changed the list, on the worker: the
    // history records the change and the window counts its figures; the
    // refresh that follows shows both (recordChange takes the record).
    void settleOnWorker();

    QWidget *m_window;
    TElements &m_list;
    TPlanResult &m_lastRun;
    const TMainPrompts &m_prompts;
    TSettings &m_settings;
    std::function<void()> m_refresh;
    std::function<void()> m_prepareRefresh;
    // What settleOnWorker recorded, for the next recordChange.
    struct Recorded {
        bool wasModified = false;
        bool newStep = false;
    };
    std::optional<Recorded> m_recorded;
    TWorkRunner *m_runner = nullptr;
    TListHistory m_history;
    std::array<QAction *, CommandCount> m_actions{};
    QString m_listFileName;
    QString m_listDialogFilter = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*");
};
