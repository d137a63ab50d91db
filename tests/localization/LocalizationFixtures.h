// Small windows that carry every kind of element language files know, and
// helpers for language files in temporary folders.
#pragma once

#include "ElementKind.h"
#include "InstalledLocalization.h"
#include "KTR_Local.h"
#include "RadioGroup.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <dirent.h>

#include <memory>
#include <ostream>

// Readable texts in test failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace fixtures {

template <class T>
T *named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

inline QAction *menuEntry(QAction *action, const char *name)
{
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("menuEntry", true);
    return action;
}

// A main window with one element of each kind, in a fixed order.
class TestMainWindow : public QMainWindow, public TLocalizedWindow {
public:
    TestMainWindow()
    {
        setObjectName(QStringLiteral("Main"));
        setWindowTitle(QStringLiteral("Test program"));

        toolBar = named(addToolBar(QStringLiteral("Tools bar")), "tlbMain");
        actOpen = named(new QAction(QStringLiteral("Open list..."), this), "actOpen");
        SetHint(actOpen, QStringLiteral("Open action hint"));
        btnOpen = named(new QToolButton(toolBar), "btnOpen");
        btnOpen->setText(QStringLiteral("Open list..."));
        SetHint(btnOpen, QStringLiteral("Open the list"));
        toolBar->addWidget(btnOpen);
        auto *separator = new QAction(this);
        separator->setSeparator(true);
        btnSep = named(new QToolButton(toolBar), "btnSep");
        btnSep->setDefaultAction(separator);
        toolBar->addWidget(btnSep);

        auto *central = new QWidget(this);
        auto *layout = new QVBoxLayout(central);
        pgcMain = named(new QTabWidget(central), "pgcMain");
        SetHint(pgcMain, QStringLiteral("Pages"));
        tbsResult = named(new QWidget, "tbsResult");
        pgcMain->addTab(tbsResult, QStringLiteral("Result"));
        layout->addWidget(pgcMain);
        rdgMethod = named(new TRadioGroup(central), "rdgMethod");
        rdgMethod->setTitle(QStringLiteral("Collating method"));
        rdgMethod->SetItems({QStringLiteral("Standard"), QStringLiteral("Fast")});
        SetHint(rdgMethod, QStringLiteral("How to collate"));
        layout->addWidget(rdgMethod);
        grpShortNames = named(new QGroupBox(QStringLiteral("Short names"), central), "grpShortNames");
        layout->addWidget(grpShortNames);
        chkUnlim = named(new QCheckBox(QStringLiteral("Unlimited"), central), "chkUnlim");
        SetHint(chkUnlim, QStringLiteral("No limit"));
        layout->addWidget(chkUnlim);
        btnDone = named(new QPushButton(QStringLiteral("Done"), central), "btnDone");
        layout->addWidget(btnDone);
        lblSetDisk = named(new QLabel(QStringLiteral("Set disk:"), central), "lblSetDisk");
        layout->addWidget(lblSetDisk);
        pnlLeft = named(new QFrame(central), "pnlLeft");
        pnlLeft->setProperty("panel", true);
        pnlLeft->setProperty("caption", QStringLiteral("Left"));
        SetHint(pnlLeft, QStringLiteral("Left panel"));
        layout->addWidget(pnlLeft);
        edtDisks = named(new QLineEdit(central), "edtDisks");
        SetHint(edtDisks, QStringLiteral("Number of disks"));
        layout->addWidget(edtDisks);
        lblVersion = named(new QLabel(QStringLiteral("1.0"), central), "_lblVersion");
        layout->addWidget(lblVersion);
        unnamed = new QLabel(QStringLiteral("no name"), central);
        layout->addWidget(unnamed);
        setCentralWidget(central);

        QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
        mniFile = menuEntry(file->menuAction(), "mniFile");
        SetHint(mniFile, QStringLiteral("File menu"));
        mniOpen = menuEntry(file->addAction(QStringLiteral("Open...")), "mniOpen");
        SetHint(mniOpen, QStringLiteral("Open menu hint"));
        mniN1 = menuEntry(file->addSeparator(), "N1");
        mniN2 = menuEntry(file->addAction(QStringLiteral("-")), "N2");
        mniCheckCurrent = menuEntry(file->addAction(QStringLiteral("Check/Uncheck current")), "mniCheckCurrent");
        mniUngroupSelected = menuEntry(file->addAction(QStringLiteral("Ungroup selected")), "mniUngroupSelected");
        popup = named(new QMenu(this), "pmnTable");
        mniCheckCurrent1 = menuEntry(popup->addAction(QStringLiteral("Check/Uncheck current")), "mniCheckCurrent1");
        mniUngroupSelected1 = menuEntry(popup->addAction(QStringLiteral("Ungroup selected")), "MniUngroupSelected1");
    }

    QList<QObject *> LocalizedElements() const override
    {
        return {btnOpen, btnSep, tbsResult, pgcMain, rdgMethod, grpShortNames, chkUnlim, btnDone,
                lblSetDisk, toolBar, pnlLeft, edtDisks, lblVersion, unnamed, actOpen, mniFile,
                mniOpen, mniN1, mniN2, mniCheckCurrent, mniUngroupSelected, popup,
                mniCheckCurrent1, mniUngroupSelected1};
    }

    QToolBar *toolBar;
    QAction *actOpen;
    QToolButton *btnOpen;
    QToolButton *btnSep;
    QTabWidget *pgcMain;
    QWidget *tbsResult;
    TRadioGroup *rdgMethod;
    QGroupBox *grpShortNames;
    QCheckBox *chkUnlim;
    QPushButton *btnDone;
    QLabel *lblSetDisk;
    QFrame *pnlLeft;
    QLineEdit *edtDisks;
    QLabel *lblVersion;
    QLabel *unnamed;
    QAction *mniFile;
    QAction *mniOpen;
    QAction *mniN1;
    QAction *mniN2;
    QAction *mniCheckCurrent;
    QAction *mniUngroupSelected;
    QMenu *popup;
    QAction *mniCheckCurrent1;
    QAction *mniUngroupSelected1;
};

// A dialog with a single button.
class TestDialog : public QDialog, public TLocalizedWindow {
public:
    TestDialog()
    {
        setObjectName(QStringLiteral("Dialog"));
        setWindowTitle(QStringLiteral("About"));
        btnClose = named(new QPushButton(QStringLiteral("Close"), this), "btnClose");
    }
    QList<QObject *> LocalizedElements() const override { return {btnClose}; }
    QPushButton *btnClose;
};

// A window that states no elements: it takes no part in language files.
class EmptyWindow : public QWidget, public TLocalizedWindow {
public:
    EmptyWindow()
    {
        setObjectName(QStringLiteral("Empty"));
        setWindowTitle(QStringLiteral("Nothing"));
    }
    QList<QObject *> LocalizedElements() const override { return {}; }
};

// A language file as this program writes it: FF FE, then UTF-16LE.
inline QByteArray utf16File(const QString &text)
{
    return QByteArray("\xFF\xFE", 2) + testsupport::utf16le(text);
}

// The lines of an INI text joined with CR LF, each line ended.
inline QString crlf(const QStringList &lines)
{
    QString out;
    for (const QString &l : lines)
        out += l + QStringLiteral("\r\n");
    return out;
}

// The head of a language file of this program.
inline QString overSection(const QString &language, const QString &iso,
                           const QString &magic = QStringLiteral("KTRLOCAL01"),
                           const QString &application = QStringLiteral("Tessapart"))
{
    return crlf({QStringLiteral("[Over]"), QStringLiteral("Magic=") + magic,
                 QStringLiteral("Application=") + application,
                 QStringLiteral("Language=") + language, QStringLiteral("Author=Tester"),
                 QStringLiteral("ISO=") + iso, QString()});
}

// Names in the order the system's folder listing returns them.
inline QStringList readdirOrder(const QString &dir, const QString &suffix)
{
    QStringList out;
    DIR *d = opendir(QFile::encodeName(dir).constData());
    if (!d)
        return out;
    while (dirent *e = readdir(d)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            out << name;
    }
    closedir(d);
    return out;
}

// A file that exists and opens but cannot be read: reading a process's memory
// at address 0 fails, for every user including root (for whom no permission
// bit makes a file unreadable).
inline bool makeUnreadableFile(const QString &path)
{
    return QFile::link(QStringLiteral("/proc/self/mem"), path);
}

// Shows the window and waits (by event rounds, not by time) until the window
// system reports it active.
inline bool activate(QWidget *w)
{
    w->show();
    w->activateWindow();
    for (int round = 0; round < 1000 && QApplication::activeWindow() != w; ++round)
        QApplication::processEvents();
    return QApplication::activeWindow() == w;
}

// Every text the registered windows and the string table show now, by a
// readable name: window titles, captions, radio items, hints.
inline QMap<QString, QString> shownTexts()
{
    QMap<QString, QString> out;
    for (const TLngItem &item : installedLocalization().items())
        out.insert(QStringLiteral("table/") + item.Key, item.Text);
    for (QWidget *w : LocalizedWindows()) {
        const QString prefix = w->objectName() + u'/';
        out.insert(prefix, w->windowTitle());
        for (QObject *e : dynamic_cast<TLocalizedWindow *>(w)->LocalizedElements()) {
            const QString name = prefix + (e->objectName().isEmpty() ? QStringLiteral("(unnamed)")
                                                                     : e->objectName());
            out.insert(name, ElementCaption(e));
            out.insert(name + QStringLiteral("/hint"), GetHint(e));
            if (const auto *group = qobject_cast<TRadioGroup *>(e))
                out.insert(name + QStringLiteral("/items"), group->Items().join(u'|'));
            if (const auto *label = qobject_cast<QLabel *>(e))
                out.insert(name + QStringLiteral("/text"), label->text());
        }
    }
    return out;
}

// A test with its own languages folder (not yet created); the localization
// is fresh, with no hooks set, as for every test.
class LanguageFolderTest : public ::testing::Test {
protected:
    void SetUp() override { m_dir = m_tmp.filePath(QStringLiteral("languages")) + u'/'; }

    void init()
    {
        LocalInit(QStringLiteral("Tessapart"), m_dir, QStringLiteral("English"), QStringLiteral("en"));
    }
    QString path(const QString &name) const { return m_dir + name; }
    void writeLanguage(const QString &name, const QString &text)
    {
        testsupport::writeFile(path(name), utf16File(text));
    }

    QTemporaryDir m_tmp;
    QString m_dir;
};

} // namespace fixtures
