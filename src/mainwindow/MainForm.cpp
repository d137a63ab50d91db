/*
 * Builds the main window, brings its settings in and writes them back, and runs its commands. The
 * constructor creates the actions first, then the controls that show them, and FormCreate fills
 * those from the language and settings files. A one-shot timer puts off applying the language
 * until the event loop runs. Dialogs go through the replaceable functions in Prompts, and
 * RunCommand reports a command's exception through Prompts.Error. The destructor calls
 * FormDestroy, which saves the settings and the window placement.
 */
#include "MainForm.h"

#include "FileError.h"
#include "MainGrid.h"
#include "SizeFormat.h"
#include "StringTable.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSlider>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>

namespace {

// "Label|pattern|Label|pattern" into the toolkit's "Label (pattern);;..." form.
// The label already names the pattern, so it is used as it stands.
QString toQtFilter(const QString &filter)
{
    // Parts are taken in pairs, and a last label without a pattern is dropped. "Text
    // (*.txt)|*.txt|All (*.*)|*.*" becomes "Text (*.txt);;All (*.*)".
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts.at(i);
        const QString pattern = parts.at(i + 1).split(u';', Qt::SkipEmptyParts).join(u' ').simplified();
        // Only a label without a parenthesis gets the pattern added: "Pages|*.htm;*.html" becomes
        // "Pages (*.htm *.html)", with spaces because Qt separates patterns that way.
        if (!label.contains(u'('))
            label += QStringLiteral(" (%1)").arg(pattern);
        out << label;
    }
    return out.join(QStringLiteral(";;"));
}

// Returns an empty string when the user cancels, which the list commands take as "no file chosen".
QString runFileDialog(QWidget *parent, const TFileDialogRequest &r, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, r.Title, r.Folder);
    dialog.setAcceptMode(mode);
    // The open dialog does not insist on an existing file either: a new name
    // becomes the list file that the next save creates.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(toQtFilter(r.Filter));
    dialog.setDefaultSuffix(r.DefaultSuffix);
    // The Qt option is worded as a negative, hence the inverted flag.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.ConfirmOverwrite);
    if (!r.FileName.isEmpty())
        dialog.selectFile(r.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// The window's fonts are asked for by name; where a system lacks them, a
// sans-serif of about the same width stands in, so that sizes still fit
// their columns.
void installFontSubstitutes()
{
    const QStringList standIns{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                               QStringLiteral("DejaVu Sans")};
    // A family that already has substitutes keeps them, so system settings win and a second window
    // adds nothing twice.
    for (const char *family : {"Tahoma", "MS Sans Serif", "Arial"})
        if (QFont::substitutes(QString::fromLatin1(family)).isEmpty())
            QFont::insertSubstitutions(QString::fromLatin1(family), standIns);
}

TMainPrompts defaultPrompts()
{
    TMainPrompts p;
    p.OpenFile = [](QWidget *parent, const TFileDialogRequest &r) {
        return runFileDialog(parent, r, QFileDialog::AcceptOpen);
    };
    p.SaveFile = [](QWidget *parent, const TFileDialogRequest &r) {
        return runFileDialog(parent, r, QFileDialog::AcceptSave);
    };
    p.Folder = [](QWidget *parent, const QString &title) {
        return QFileDialog::getExistingDirectory(parent, title, QDir::rootPath());
    };
    p.YesNo = [](QWidget *parent, const QString &question) {
        // Escape or closing the box counts as No, because No is the box's only button with a
        // rejecting role.
        return QMessageBox::question(parent, QStringLiteral("Tessapart"), question,
                                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::No;
    };
    p.Error = [](QWidget *parent, const QString &message) {
        QMessageBox::critical(parent, QStringLiteral("Tessapart"), message);
    };
    return p;
}

} // namespace

TMain::TMain(const QString &appDir, QWidget *parent)
    : QMainWindow(parent), Prompts(defaultPrompts()), m_elements(std::make_unique<TElements>()),
      m_paths(appDir.isEmpty() ? QCoreApplication::applicationDirPath() : appDir)
{
    setObjectName(QStringLiteral("Main"));
    installFontSubstitutes();
    Settings = TSettings();
    Settings.AppDir = appDir.isEmpty() ? QCoreApplication::applicationDirPath() : appDir;
    // Either kind of slash counts as an ending, so "C:/App/" is left alone while "/opt/app" gains
    // a separator.
    if (!Settings.AppDir.endsWith(QDir::separator()) && !Settings.AppDir.endsWith(u'/'))
        Settings.AppDir += QDir::separator();

    // The window's elements, in the order the language files list them.
    CreateActions();
    CreateToolBar();
    CreatePanels();
    CreateResultTab();
    CreateSettingsTab();
    CreateAssistantTab();
    CreateMenus();
    CreateStatusBar();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(1);
    // The timer is only prepared here; FormCreate starts it as its last step. RunCommand shows an
    // error from reading a language file instead of letting it reach the event loop.
    connect(Timer1, &QTimer::timeout, this, [this] { RunCommand([this] { Timer1Timer(); }); });

    resize(740, 600);
    setMinimumSize(420, 300);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(0, 0), size());
        // Centres the window on the area left free by task bars. A saved placement, applied later
        // in FormCreate, overrides this position.
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }

    // Comes after all the Create calls, when the controls exist, and before FormCreate starts the
    // localization.
    RegisterLocalizedWindow(this);
    FormCreate();
}

TMain::~TMain()
{
    FormDestroy();
}

void TMain::FormCreate()
{
    // 1. The application-wide mouse hook of the splitter slider.
    qApp->installEventFilter(this);
    // 2.
    PageControl1->setCurrentIndex(0);
    // 3. AppDir is known since construction.
    // 4.-6. Localization.
    LocalizationStartUp();

    // 7.-10. settings.ini.
    LoadSettingsFile(m_paths.settingsFileToRead(), Settings, m_placement);
    {
        // Blocked so that loading the setting does not look like the user moving the slider. The
        // slider works in tens: a SplitterPos of 375 sets it to 37.
        const QSignalBlocker block(TrackBar1);
        TrackBar1->setValue(Settings.SplitterPos / 10);
    }
    if (m_placement.Left || m_placement.Top || m_placement.Right || m_placement.Bottom) {
        const QRect now = geometry();
        // Each edge missing from the settings falls back to the present window. With the window at
        // left 500 and 740 wide, a saved Left of 100 alone gives a right edge of 1240 and so a
        // width of 1140.
        const int left = m_placement.Left.value_or(now.left());
        const int top = m_placement.Top.value_or(now.top());
        const int right = m_placement.Right.value_or(now.left() + now.width());
        const int bottom = m_placement.Bottom.value_or(now.top() + now.height());
        setGeometry(QRect(left, top, qMax(0, right - left), qMax(0, bottom - top)));
    }

    // 11.
    actUnlimDisks->setChecked(Settings.UnlimitedDisks);
    // 12.
    DiskSizePresets = BuildDiskSizePresets(LocalText(QStringLiteral("Custom")), Settings.CustomDiskSize);
    {
        // Clearing and refilling the box changes its current index, which must not reach the
        // handlers as a choice of the user.
        const QSignalBlocker block(CDBdisksizes);
        CDBdisksizes->clear();
        for (const TDiskSize &p : DiskSizePresets)
            CDBdisksizes->addItem(p.Name);
        // 13.
        if (Settings.DiskProfile < 0 || Settings.DiskProfile >= CDBdisksizes->count())
            Settings.DiskProfile = 0;
        CDBdisksizes->setCurrentIndex(Settings.DiskProfile);
    }
    // 14. The list exists since construction. 15.
    setAcceptDrops(true);
    // Files dropped on the edit fields or the result view are the window's
    // drop too: those controls would otherwise take them as text.
    for (QWidget *w : {static_cast<QWidget *>(CDEdisksize), static_cast<QWidget *>(edtDisksCount),
                       static_cast<QWidget *>(edtSetDisk), static_cast<QWidget *>(OutWB),
                       OutWB->viewport()})
        w->setAcceptDrops(false);
    // 16.
    m_elements->DiskCapacity = DiskSizePresets[CDBdisksizes->currentIndex()].Bytes;
    // 17. Runs the field's change handler like any text change.
    CDEdisksize->setText(FormatSizeBytes(m_elements->DiskCapacity, false));
    // 18.
    edtDisksCount->setText(QString::number(Settings.DiskCount));
    // 19.
    QFont gridFont(QStringLiteral("Tahoma"));
    gridFont.setPixelSize(11);
    MainGrid->setFont(gridFont);
    // 20.
    ListDialogFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // 21.
    setWindowTitle(QStringLiteral("Tessapart"));
    // 22.
    PageControl1->setCurrentIndex(2);
    // 23.
    Timer1->start();
}

void TMain::FormDestroy()
{
    if (m_destroyed)
        return;
    // Set before the saving starts, so that a second call returns at once even if the first ended
    // in an error.
    m_destroyed = true;
    qApp->removeEventFilter(this);

    // For a maximized or minimized window this is the rectangle it returns to, so the saved size
    // is the restored one.
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    m_placement.Left = r.left();
    m_placement.Top = r.top();
    // Not r.right(), which for a QRect is one less than left plus width. Left 100 and width 740
    // are saved as 840, and FormCreate gets 840 - 100 = 740 back; with r.right() the window would
    // shrink by a pixel on each run.
    m_placement.Right = r.left() + r.width();
    m_placement.Bottom = r.top() + r.height();
    // The minimized state is tested first, so a window that is both minimized and maximized is
    // saved as 2. ShowWithPlacement reads the same numbers.
    m_placement.Cmd = (windowState() & Qt::WindowMinimized) ? 2 : (windowState() & Qt::WindowMaximized) ? 3 : 1;

    const QString fileName = m_paths.settingsFileToWrite();
    try {
        // A write error has to be caught here: this runs from the destructor, and an exception
        // leaving a destructor ends the program.
        SaveSettingsFile(fileName, Settings, m_placement);
    } catch (const TFileError &e) {
        if (Prompts.Error)
            Prompts.Error(this, e.message());
    }
}

void TMain::ShowWithPlacement()
{
    // Without a saved state the window is shown normally, as for 1.
    switch (m_placement.Cmd.value_or(1)) {
    case 2:
        showMinimized();
        break;
    case 3:
        showMaximized();
        break;
    default:
        show();
        break;
    }
}

// Call this before the event loop starts, because the first timer tick applies the language to the
// windows. With a null pointer the matching command opens no dialog.
void TMain::SetDialogs(TAbout *about, TOptions *options)
{
    AboutDialog = about;
    OptionsDialog = options;
}

QList<QObject *> TMain::LocalizedElements() const
{
    return m_elementOrder;
}

// An exception skips the rest of the command, including a refresh that would have followed, but
// changes made before it stay. Prompts.Error is tested first because calling an empty
// std::function would itself throw.
void TMain::RunCommand(const std::function<void()> &command)
{
    try {
        command();
    } catch (const TFileError &e) {
        if (Prompts.Error)
            Prompts.Error(this, e.message());
    } catch (const std::exception &e) {
        if (Prompts.Error)
            Prompts.Error(this, QString::fromLocal8Bit(e.what()));
    }
}

void TMain::closeEvent(QCloseEvent *event)
{
    // The Result tab is the one shown when the window comes back.
    PageControl1->setCurrentIndex(0);
    QMainWindow::closeEvent(event);
}
