// "Options..." and "About..." from the main window's menus: both dialogs are
// modal, and the window refreshes after Options closes, whatever the result.
#include "MainWindowParts.h"
#include "KeepShot.h"
#include "ProgramWindows.h"

#include "OptionsForm.h"
#include "RadioGroup.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Each test gets a new fixture, so settings stored by one test cannot reach the next.
// ProgramWindows supplies the window and dialog pointers the tests use directly.
class DialogCommands : public ::testing::Test, protected ProgramWindows {
protected:
    void SetUp() override
    {
        makeWindows(m_dir.path());
        main->show();
        QApplication::setActiveWindow(main.get());
        waitForLanguage();
        for (const char *name : {"a.txt", "b.txt", "c.txt"}) {
            const QString path = m_dir.filePath(QString::fromLatin1(name));
            testsupport::writeFile(path, "x");
            main->Elements().Add(path);
        }
        // The files went straight into the element list, so the window is refreshed by hand before
        // a test reads its status panel.
        main->Up();
    }
    void TearDown() override { closeWindows(); }

    // Chooses the menu entry; while its dialog is open, act runs on it.
    void runFromMenu(const char *entry, QDialog *dialog, const std::function<void()> &act)
    {
        // Triggering the entry blocks until the dialog closes, so the timer is queued first and
        // fires inside the dialog's own event loop. For the same reason act must close the dialog,
        // or trigger() would not return.
        bool modal = false;
        QTimer::singleShot(0, dialog, [&] {
            modal = QApplication::activeModalWidget() == dialog;
            act();
        });
        main->findChild<QAction *>(QString::fromLatin1(entry))->trigger();
        EXPECT_TRUE(modal) << entry;
        EXPECT_FALSE(dialog->isVisible()) << entry;
    }

    QTemporaryDir m_dir;
};

TEST_F(DialogCommands, OptionsStoresOnDoneOnlyAndTheWindowRefreshesEitherWay)
{
    ASSERT_EQ(testsupport::named<QLabel>(main.get(), "StatusPanel0")->text(), QStringLiteral("Selected: 0 of 3"));
    struct Case {
        bool done;
        bool expectedFast, expectedTable;
    };
    // The Cancel round has to come first: it expects both settings still false, and a Done round
    // before it would have left them true.
    const Case cases[] = {{false, false, false}, {true, true, true}};
    for (const Case &c : cases) {
        // A change the window has not shown yet: only a refresh shows it.
        main->Elements().SelectAll();
        runFromMenu("mniOptions", options.get(), [&] {
            options->rdgMethod->SetItemIndex(1);
            options->chkShortNamesTable->setChecked(true);
            (c.done ? options->btnDone : options->btnCancel)->click();
        });
        EXPECT_EQ(settings.FastMethod, c.expectedFast);
        EXPECT_EQ(settings.ShortNamesInTable, c.expectedTable);
        // This setting is not touched in the dialog, so it would show up if the two short-name
        // check boxes were mixed up.
        EXPECT_FALSE(settings.ShortNamesInResult);
        EXPECT_EQ(testsupport::named<QLabel>(main.get(), "StatusPanel0")->text(), QStringLiteral("Selected: 3 of 3"));
        // Brings the panel back to none selected, so "3 of 3" in the next round cannot be left
        // over from this one.
        main->Elements().SelectNone();
        main->Up();
    }
}

// The archive's catalog file: chosen in Options, kept in settings.ini as
// [archive] catalog; empty again, the usual place, which the field shows.
TEST_F(DialogCommands, OptionsChooseTheCatalogFile)
{
    const QString chosen = m_dir.filePath(QStringLiteral("discs/my catalog.sqlite"));
    QString shownDefault;
    runFromMenu("mniOptions", options.get(), [&] {
        // Read while the dialog is open and checked after it has closed, as is the version in the
        // About test.
        shownDefault = options->edtCatalog->placeholderText();
        EXPECT_TRUE(options->edtCatalog->text().isEmpty());
        options->edtCatalog->setText(chosen);
        testsupport::keepShot(options.get(), QStringLiteral("options"));
        options->btnDone->click();
    });
    EXPECT_TRUE(shownDefault.endsWith(QStringLiteral("catalog.sqlite"))) << shownDefault.toStdString();
    EXPECT_EQ(settings.CatalogFile, chosen);
    const QString ini = QString::fromUtf8(testsupport::readFile(m_dir.filePath(QStringLiteral("settings.ini"))));
    // The raw text is searched instead of parsing the file, which also pins the CRLF line end and
    // catalog as the first key under its section.
    EXPECT_TRUE(ini.contains(QStringLiteral("[archive]\r\ncatalog=") + chosen)) << ini.toStdString();

    // The second opening shows that the field is filled from the stored setting, and that an
    // emptied field clears the setting on Done.
    runFromMenu("mniOptions", options.get(), [&] {
        EXPECT_EQ(options->edtCatalog->text(), chosen);
        options->edtCatalog->clear();
        options->btnDone->click();
    });
    EXPECT_TRUE(settings.CatalogFile.isEmpty());
}

TEST_F(DialogCommands, AboutShowsTheVersionAndCloses)
{
    QString version;
    runFromMenu("mniAbout", about.get(), [&] {
        version = about->_lblVersion->text();
        QTest::mouseClick(about->btnClose, Qt::LeftButton);
    });
    EXPECT_EQ(version, QStringLiteral("Current version: 0.4.0.0"));
}

} // namespace
