// The main window: the toolbar, the work area (the element table, and the
// Result, Settings and Assistant tabs), the menus and the status line.
//
// TMain owns the element list, the commands and the pages, and connects them
// in one place (MainWiring.cpp). The pages and the grids know the list, never
// the window: they show what the one refresh, Up, hands them, and report what
// the user did by signals. Widgets and commands carry their fixed names as
// objectName(), which are also the keys of the language files; that is how
// tests and the localization find them.
//
// Files: MainForm.cpp start-up and shut-down; MainWiring.cpp the connections
// and the window's own commands; MainMenus.cpp, MainToolBar.cpp where the
// commands are offered; MainRefresh.cpp Up; MainResult.cpp the report;
// MainDrop.cpp dropped files; MainLanguage.cpp the localization.
#pragma once

#include "AppPaths.h"
#include "Elements.h"
#include "LocalizedWindow.h"
#include "MainCommands.h"
#include "MainPrompts.h"
#include "ListFigures.h"
#include "QtTranslation.h"
#include "Settings.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
class TAbout;
class TAssistantPage;
class TRecentListsMenu;
class TOptions;
class TResultPage;
class TSettingsPage;
class TWorkArea;
struct TWriteDisksChoice;

class TMain : public QMainWindow, public TLocalizedWindow {
    Q_OBJECT
public:
    // settings: the program's settings, owned by its start-up and shared with
    // the Options dialog; the window starts them afresh and reads settings.ini
    // into them. appDir: the program's folder (settings.ini, languages/,
    // out.htm); empty means the folder of the executable.
    explicit TMain(TSettings &settings, const QString &appDir = QString(), QWidget *parent = nullptr);
    ~TMain() override;

    QList<QObject *> LocalizedElements() const override;

    // The dialogs are created after the main window (start-up order).
    void SetDialogs(TAbout *about, TOptions *options);
    // Shows the window in the show state read from settings.ini.
    void ShowWithPlacement();

    // The element list the window shows and its commands change.
    TElements &Elements() { return *m_elements; }
    const TElements &Elements() const { return *m_elements; }
    // What the last planning run of the list found: its method and, on a
    // medium, every disk's exact image (nothing after a run in bytes).
    const TPlanResult &LastRun() const { return m_lastRun; }
    // The questions the window asks; tests answer them.
    TMainPrompts Prompts;

    // The one refresh of the window: every change of the list, the
    // selection, the cursor, the check marks, the disk numbers or the
    // settings ends here.
    void Up();

    // What a file manager or the command line hands over: paths added as a
    // drop adds them, a list file opened as "Open elements list..." opens it.
    // A file error is shown as every command shows it.
    void addPaths(const QStringList &paths);
    void openListFile(const QString &fileName);

    // The system asks the program to end (SIGTERM, SIGHUP; MainEnding.cpp):
    // the work running is cancelled as Cancel does, open questions and
    // dialogs are answered as by Escape, a changed list is kept as the
    // recovery copy instead of asking to save it, and the window closes
    // (its settings written as it goes).
    void endSession();
    // At start: when the last run was ended that way with a changed list,
    // asks "Restore the list you were working on?" and opens the copy as a
    // changed list of the file it came from; either way the copy goes. The
    // language is applied first, so that the question speaks it.
    void offerRecoveredList();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Start-up after the parts exist, and shut-down.
    void FormCreate();
    void FormDestroy();
    // The window's rectangle and show state as settings.ini keeps them.
    TWindowPlacement currentPlacement() const;
    // Writes settings.ini when a setting changed since it was read or
    // written (MainForm.cpp); every refresh ends here.
    void keepSettings();

    // Creation by concern, in the order the elements are created.
    void createToolBar();
    void createPages();
    void createMenus();
    void createStatusBar();
    void startLocalization();
    // Every connection between the parts (MainWiring.cpp).
    void connectParts();

    // Appends named elements to the window's fixed element order.
    template <typename T> T *Own(T *element)
    {
        m_elementOrder.append(element);
        return element;
    }
    QAction *command(TMainCommands::Command c) const { return m_commands->action(c); }
    QAction *menuEntry(QMenu *menu, const char *name, QAction *command, const QString &caption = QString());
    QMenu *subMenu(QMenu *parent, const char *name, const QString &caption);
    void separator(QMenu *menu, const char *name);
    // File > "Recent lists", placed after "Open elements list..." (MainRecentLists.cpp).
    void createRecentListsMenu(QMenu *file);

    // The window's own commands.
    void showRightPanel();
    void showLeftPanel();
    void saveResultAsHtml();
    void saveResultAsText();
    void showResultInBrowser();
    void refreshResult();
    void showOptions();
    void showAbout();
    void saveLocalization();
    void showAdvancedMenu();
    void showCollatedResult();
    // Once the list, the disk size or the medium no longer is what the last
    // run planned (PlanStamp.h), its result goes: the Result tab, the
    // status line's disks and medium, and "Write disks..." (MainResult.cpp).
    void dropOutdatedResult();
    // The status line's medium panel: whether every disk of the last run on
    // a medium fits, in red when not; empty after a run in bytes (MainResult.cpp).
    void showMediumStatus();
    // File > "Write disks...": the dialog, then the job with its progress (MainWriteDisks.cpp).
    void writeDisks();
    // Whether disks are being written now.
    bool writing() const;
    // The archive's entries in the Tools menu and their commands: "Find in
    // archive...", "Discs...", "Check a disc...", "Repair disc images..."
    // (MainArchive.cpp), and the catalog file they and the writer use.
    void createArchiveMenu(QMenu *tools);
    // The catalog file's row in Options: its default and its file dialog.
    void connectCatalogOption(TOptions *options);
    // With parity images after a run on a medium: false when they would not
    // fit the medium and the user chose not to write (MainArchive.cpp).
    bool confirmParityFits(const TWriteDisksChoice &choice);
    void connectArchive();
    QString catalogFile() const;
    void findInArchive();
    void showDiscs();
    void checkDisc();
    void repairImages();
    // Tools > "Join split files..." (MainJoin.cpp); from Find, one file.
    void joinSplitFiles(const QString &onlyFile = {}, const QStringList &discNames = {});
    QString joinFromDialog(const class TJoinFilesDialog &dialog);
    // Before writing in another layout than the last run on a medium was
    // measured in: false when disks no longer fit and the user chose not to
    // write them. Else the disks' sizes in the written layout replace the
    // measured ones, in the report and the status line.
    bool confirmWriteLayout(const TWriteDisksChoice &choice);

    // While long work runs (MainBusy.cpp): every command, the toolbar, the
    // menus and the work area are disabled and the work area does not paint
    // (the work changes the list it would read); the status line says what
    // is going on. A close asked for meanwhile cancels the work and closes
    // once it has ended.
    void setBusy(bool busy);
    bool busy() const;
    // The same for any work: task is the status line's text; the work area
    // stops painting only when the work changes the list it would read.
    void setWindowBusy(bool busy, const QString &task, bool workChangesList);
    // What the list holds and, after a run, the disks used and the last
    // disk's fill, for the list panel of the status line.
    void showListStatus(const TListFigures &figures);
    // The title: the list file's name and a modified mark before the
    // window's own title (MainTitle.cpp).
    void updateTitle();

    // The report of the current disk table, and writing it to a file (MainResult.cpp).
    QString generateResult(bool html) const;
    void writeResultFile(const QString &fileName, bool html) const;
    // Runs work (building the report, writing it) on the worker with the
    // progress dialog, so that a report of any length never stops the window;
    // directly when other work is running already (MainReportWork.cpp).
    void runReportWork(const std::function<void()> &work) const;
    // The report built on the worker and shown in the Result tab.
    void showReportPage();

    // Language (MainLanguage.cpp): the deferred first load, and what a
    // loaded language changes beyond the captions.
    void loadFirstLanguage();
    void languageChanged(int index);

    void changeEvent(QEvent *event) override;

    std::unique_ptr<TElements> m_elements;
    TPlanResult m_lastRun; // the last planning run of m_elements; the commands make it
    QList<QObject *> m_elementOrder;
    TWindowPlacement m_placement;
    bool m_destroyed = false;
    // The window's own title as the language gives it; shown behind the list
    // file's name.
    QString m_baseTitle;
    bool m_settingTitle = false;

    TMainCommands *m_commands = nullptr;
    QToolBar *m_toolBar = nullptr;
    TWorkArea *m_workArea = nullptr;
    TResultPage *m_resultPage = nullptr;
    TSettingsPage *m_settingsPage = nullptr;
    TAssistantPage *m_assistantPage = nullptr;
    QMenu *m_languagesMenu = nullptr;
    QMenu *m_advancedMenu = nullptr;
    QMenu *m_contextMenu = nullptr;
    QStatusBar *m_statusBar = nullptr;
    TRecentListsMenu *m_recentLists = nullptr;
    TQtTranslation m_qtTranslation; // Qt's own texts in the chosen language
    QLabel *m_selectionStatus = nullptr;
    QLabel *m_currentStatus = nullptr;
    QLabel *m_mediumStatus = nullptr;
    QLabel *m_listStatus = nullptr;
    QList<QAction *> m_disabledWhileBusy;
    bool m_closeWhenIdle = false;
    // The system asked the program to end: nothing is asked any more.
    bool m_ending = false;
    QTimer *m_endTimer = nullptr;
    // Writes the changed list as the recovery copy; nothing when unchanged.
    void keepRecoveryCopy();
    // One step of ending: closes what is open, then the window.
    void endStep();
    void closeWriteSummary();
    // The progress of "Write disks..." while disks are written (MainWriteDisks.cpp).
    class TWriteDisksProgress *m_writeProgress = nullptr;
    QTimer *m_languageTimer = nullptr;
    // What the result on screen was made for; empty when none is shown.
    std::optional<TPlanStamp> m_shownPlan;
    // The disk table and the list's figures as the last refresh counted them
    // (countFigures). prepareRefresh counts them on the worker at the end of
    // long work that changed the list; the refresh that follows it (every
    // such command ends with one) then only shows them.
    TListFigures m_figures;
    bool m_figuresReady = false;
    void countFigures();
    void prepareRefresh();
    TAbout *m_aboutDialog = nullptr;
    TOptions *m_optionsDialog = nullptr;
    TSettings &m_settings;
    TSettings m_keptSettings; // as settings.ini holds them
    bool m_settingsUnwritable = false;
    // The disk-size presets, the Custom row from settings.ini.
    TDiskSizePresets m_diskSizes{};
    // Where settings.ini, the language files and out.htm live, decided once
    // at start from the program's folder.
    AppPaths m_paths;
};
