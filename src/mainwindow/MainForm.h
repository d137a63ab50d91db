// The main window: the element table on the left, the Result, Settings and
// Assistant tabs on the right, the toolbar, the menus and the status line.
//
// TMain is split by concern over several files (MainForm.cpp: start-up and
// shut-down; MainActions.cpp, MainMenus.cpp, MainToolBar.cpp: commands and
// where they are offered; MainLayout.cpp: panels, splitter, slider;
// MainCommands.cpp, ListCommands.cpp: element commands; MainRefresh.cpp: Up;
// SettingsTab.cpp, ResultView.cpp, AssistantPanel.cpp: the three tabs;
// LanguageStartup.cpp: the connection to the localization). Widgets and
// commands carry their fixed names as objectName(), which are also the keys
// of the language files.
#pragma once

#include "AppPaths.h"
#include "Elements.h"
#include "LocalizedWindow.h"
#include "Settings.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QStatusBar;
class QTabWidget;
class QTextBrowser;
class QTimer;
class QToolBar;
class QToolButton;
class TAbout;
class TAssistantChart;
class TDiskGrid;
class TMainGrid;
class TOptions;

// What a file dialog is asked for; the answer is a file name, empty on cancel.
struct TFileDialogRequest {
    QString Title;
    QString Folder;        // initial folder
    QString Filter;        // "Label|pattern|Label|pattern"
    QString DefaultSuffix; // without the dot
    QString FileName;      // proposed name (save dialogs)
    bool ConfirmOverwrite = false;
};

// The questions the window asks the user. Tests replace them; by default they
// are the toolkit's dialogs and message boxes.
struct TMainPrompts {
    std::function<QString(QWidget *, const TFileDialogRequest &)> OpenFile;
    std::function<QString(QWidget *, const TFileDialogRequest &)> SaveFile;
    std::function<QString(QWidget *, const QString &title)> Folder;
    std::function<bool(QWidget *, const QString &question)> YesNo;
    std::function<void(QWidget *, const QString &message)> Error;
};

class TMain : public QMainWindow, public TLocalizedWindow {
    Q_OBJECT
public:
    // appDir: the program's folder (settings.ini, languages/, out.htm); empty
    // means the folder of the executable.
    explicit TMain(const QString &appDir = QString(), QWidget *parent = nullptr);
    ~TMain() override;

    QList<QObject *> LocalizedElements() const override;

    // The dialogs are created after the main window (start-up order).
    void SetDialogs(TAbout *about, TOptions *options);
    // Shows the window in the show state read from settings.ini.
    void ShowWithPlacement();

    TElements &Elements() { return *m_elements; }
    TMainPrompts Prompts;

    // The one refresh of the window (MainRefresh.cpp).
    void Up();
    // The report of the current disk table (ResultView.cpp).
    QString GenerateResult(bool html) const;

    // Figures for the Assistant chart, recomputed by every Up.
    qint64 WithCurrentBytes = 0;
    float SelectedFraction = 0.0f;
    float CurrentFraction = 0.0f;
    float WithCurrentFraction = 0.0f;

    // Window state of the element table.
    bool IgnoreNextMouseDown = false;
    int WheelStep = 1;
    bool DiskEntryFromTable = false;

    QString ListFileName; // the list file last opened or saved

    // ---- Commands -------------------------------------------------------
    QAction *actClear, *actAddFromFolder, *actOpenList, *actSaveList, *actSaveListAs, *actStart,
        *actGetSize, *actRefreshElements, *actSaveResultAsHTML, *actSaveResultAsText, *actExit,
        *actSelectAll, *actInvertSelection, *actClearSelection, *actRemoveSelected, *actResetDisksSets,
        *actRemoveMissing, *actRemoveEmpty, *actCheckCurrent, *actCheckSelected, *actCheckAll,
        *actUncheckSelected, *actUncheckWithDisk, *actUncheckAll, *actGroupSelected, *actUngroupSelected,
        *actAutosetDisk, *actSortByName, *actSortBySize, *actSortByDisk, *actShowRightPanel,
        *actShowLeftPanel, *actResultInBrowser, *actRefreshResult, *actOptions, *actSaveLocalization,
        *actShowAdvanced, *actAbout, *actExecute, *actSetDisk, *actUnlimDisks;

    // ---- Widgets --------------------------------------------------------
    QToolBar *_ToolBar = nullptr;
    QToolButton *btnClearList, *btnAddFromFolder, *btnOpenList, *btnSaveList, *btnRemoveSelected,
        *btnGetSize, *btnStartCollating;
    QWidget *Panel_Left = nullptr, *Panel_Center = nullptr, *Panel_Right = nullptr;
    TMainGrid *MainGrid = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tbsResult = nullptr, *tbsSettings = nullptr, *tbsAssistant = nullptr;
    QTextBrowser *OutWB = nullptr;
    QGroupBox *grpDiskSize = nullptr, *grpDisks = nullptr;
    QComboBox *CDBdisksizes = nullptr;
    QLineEdit *CDEdisksize = nullptr, *edtDisksCount = nullptr, *edtSetDisk = nullptr;
    QCheckBox *chkUnlimDisks = nullptr;
    QFrame *Panel_Assistant = nullptr, *Bevel1 = nullptr, *Bevel2 = nullptr;
    TAssistantChart *PaintBox_Assistant = nullptr;
    QLabel *lblSetDisk = nullptr, *_lblDiskCount = nullptr, *_BackLabel = nullptr;
    QPushButton *btnAutosetDisk = nullptr, *btnSetDisk = nullptr;
    TDiskGrid *DiskGrid = nullptr;
    QSlider *TrackBar1 = nullptr;
    QStatusBar *StatusBar = nullptr;
    QLabel *StatusPanel0 = nullptr, *StatusPanel1 = nullptr;
    QMenu *mniLanguages = nullptr, *mniAdvanced = nullptr, *PopupMenu = nullptr;
    QTimer *Timer1 = nullptr;

    // Element-list file dialogs (OpenDialog1, SaveDialog1).
    QString ListDialogFolder;
    QString ListDialogFilter = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*");

    // ---- Handlers (one per command) -------------------------------------
    void actClearExecute();
    void actAddFromFolderExecute();
    void actOpenListExecute();
    void actSaveListExecute();
    void actSaveListAsExecute();
    void actStartExecute();
    void actGetSizeExecute();
    void actRefreshElementsExecute();
    void actSaveResultAsHTMLExecute();
    void actSaveResultAsTextExecute();
    void actExitExecute();
    void actSelectAllExecute();
    void actInvertSelectionExecute();
    void actClearSelectionExecute();
    void actRemoveSelectedExecute();
    void actResetDisksSetsExecute();
    void actRemoveMissingExecute();
    void actRemoveEmptyExecute();
    void actCheckCurrentExecute();
    void actCheckSelectedExecute();
    void actCheckAllExecute();
    void actUncheckSelectedExecute();
    void actUncheckWithDiskExecute();
    void actUncheckAllExecute();
    void actGroupSelectedExecute();
    void actUngroupSelectedExecute();
    void actAutosetDiskExecute();
    void actSortByNameExecute();
    void actSortBySizeExecute();
    void actSortByDiskExecute();
    void actShowRightPanelExecute();
    void actShowLeftPanelExecute();
    void actResultInBrowserExecute();
    void actRefreshResultExecute();
    void actOptionsExecute();
    void actSaveLocalizationExecute();
    void actShowAdvancedExecute();
    void actAboutExecute();
    void actExecuteExecute();
    void actSetDiskExecute();
    void actUnlimDisksExecute();

    // Files dropped on the window, in the order given.
    void AddDroppedPaths(const QStringList &paths);

    // Result view (ResultView.cpp).
    void ShowBlankPage();
    void LoadHtmlIntoView(const QString &html);
    void WriteResultFile(const QString &fileName, bool html) const;

    // Layout (MainLayout.cpp).
    void Reposition();

    // Settings tab (SettingsTab.cpp): placement of its controls at the tab's width.
    void tbsSettingsResize();

    // Assistant tab (AssistantPanel.cpp): placement of its controls at the
    // tab's width, Enter in the set-disk edit (true when the key was taken)
    // and leaving that edit.
    void tbsAssistantResize();
    bool edtSetDiskKeyPress(QKeyEvent *event);
    void edtSetDiskExit();

    // Language (LanguageStartup.cpp).
    void Timer1Timer();
    void LanguageChanged(int index);

    // Runs a command, showing a file error in the error box; the command ends there.
    void RunCommand(const std::function<void()> &command);

    TAbout *AboutDialog = nullptr;
    TOptions *OptionsDialog = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();

    // Creation by concern, in the order the elements are created.
    void CreateActions();
    void CreateToolBar();
    void CreatePanels();
    void CreateResultTab();
    void CreateSettingsTab();
    void CreateAssistantTab();
    void CreateMenus();
    void CreateStatusBar();
    void LocalizationStartUp();

    // Appends a named element to the window's fixed element order.
    template <typename T> T *Own(T *element)
    {
        m_elementOrder.append(element);
        return element;
    }
    QAction *NewAction(const char *name, const QString &caption, const QKeySequence &shortcut,
                       void (TMain::*handler)());
    QAction *MenuEntry(QMenu *menu, const char *name, QAction *command, const QString &caption = QString());
    QMenu *SubMenu(QMenu *parent, const char *name, const QString &caption);
    void Separator(QMenu *menu, const char *name);

    // The mouse hook that shows the splitter slider (MainLayout.cpp).
    void CustomEvent(QEvent *event);

    std::unique_ptr<TElements> m_elements;
    QList<QObject *> m_elementOrder;
    TWindowPlacement m_placement;
    bool m_destroyed = false;
    // Where settings.ini, the language files and out.htm live, decided once
    // at start from the program's folder.
    AppPaths m_paths;
};
