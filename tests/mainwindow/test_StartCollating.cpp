// "Start collating" end to end: real files in a temporary folder, the disk
// size typed into the window, F9, and the result on the Result tab.
#include "Elements.h"
#include "CustomDiskSize.h"
#include "MainWindowFixture.h"
#include "Settings.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include "ReportView.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

class StartCollating : public MainWindowTest {
protected:
    // Files of 5, 4, 3, 3, 3 and 2 bytes for disks of 10 bytes, one larger
    // than a disk, one empty, and one of 7 bytes that the user unchecked.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The language is applied at the first tick after start; it may blank the view.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !named<QTimer>("Timer1")->isActive(); }));

        const std::map<QString, int> sizes = {{"a5", 5}, {"b4", 4}, {"c3a", 3}, {"c3b", 3}, {"c3c", 3},
                                              {"d2", 2}, {"e11", 11}, {"u7", 7},  {"z0", 0}};
        for (const auto &[name, size] : sizes)
            list().Add(makeFile(name, size));
        element("u7")->Checked = false;
        m_main->Up();

        // A disk of 10 bytes: the custom entry, then the size typed in.
        typeCustomDiskSize(m_main.get(), QStringLiteral("10"));
        ASSERT_EQ(list().DiskCapacity, 10);
    }

    TElement *element(const QString &name)
    {
        for (int i = 0; i < list().Count(); ++i) {
            if (list().GetElement(i)->GetFullName() == filePath(name))
                return list().GetElement(i);
        }
        ADD_FAILURE() << "no element " << name.toStdString();
        static TElement none;
        return &none;
    }
    int disk(const QString &name) { return element(name)->DiskNo; }
};

using StartCollatingWithoutElements = MainWindowTest;

} // namespace

TEST_F(StartCollating, F9MeasuresCollatesSortsAndShowsTheResult)
{
    TMain &m = *m_main;
    key(Qt::Key_F9);

    const std::map<QString, int> expected = {{"a5", 1}, {"c3a", 1}, {"d2", 1}, {"b4", 2},  {"c3b", 2},
                                              {"c3c", 2}, {"e11", -2}, {"u7", 0}, {"z0", -3}};
    for (const auto &[name, diskNo] : expected)
        EXPECT_EQ(disk(name), diskNo) << name.toStdString();
    EXPECT_EQ(element("b4")->Bytes, 4);
    EXPECT_EQ(names(), (QStringList{"z0", "e11", "u7", "a5", "c3a", "d2", "b4", "c3b", "c3c"}));
    EXPECT_EQ(testsupport::named<QTabWidget>(&m, "PageControl1")->currentIndex(), 0);
    EXPECT_EQ(testsupport::named<QTabWidget>(&m, "PageControl1")->currentWidget(), testsupport::named<QWidget>(&m, "tbsResult"));

    const QString f = filePath(QString());
    const QString shown = testsupport::named<TReportView>(&m, "OutWB")->toPlainText();
    const QStringList lines = shown.split(u'\n', Qt::SkipEmptyParts);
    const QStringList expectedLines = {
        "Elements count: ", "9",
        "Elements total size: ", "0.00 MB",
        "Disk size: ", "0.00 MB",
        "Disks count: ", "2",
        "Disk #1 ", f + "a5", f + "c3a", f + "d2",
        "Summary size (occupancy percentage):", "0.00 MB (100.00%)",
        "Disk #2 ", f + "b4", f + "c3b", f + "c3c",
        "Summary size (occupancy percentage):", "0.00 MB (100.00%)",
        "Oversized elements:", f + "e11",
        "Summary size:", "0.00 MB",
        // z0 is checked and empty: on no disk, and said so.
        "Empty elements (on no disk):", f + "z0",
        "Elements count:", "1",
    };
    EXPECT_EQ(lines, expectedLines) << shown.toStdString();
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(StartCollating, FastMethodIsUsedWhenChosen)
{
    TMain &m = *m_main;
    m_settings.FastMethod = true;
    testsupport::named<QAction>(&m, "actStart")->trigger();
    m_settings.FastMethod = false;
    // The first-fit walk of the fast method needs a third disk for this list.
    list().CalcDisks();
    EXPECT_EQ(list().UsedDiskCount, 3);
    EXPECT_TRUE(testsupport::named<TReportView>(&m, "OutWB")->toPlainText().contains(QStringLiteral("Disk #3")));
}

TEST_F(StartCollating, DiskLimitAndZeroCount)
{
    struct Case {
        bool unlimited;
        const char *count;
        int disks;
        int diskOfB4;
    };
    const Case cases[] = {
        {false, "1", 1, 0},  // one disk made, the rest left unplaced
        {false, "0", 2, 2},  // a count of 0 sets no limit
        {true, "1", 2, 2},   // the count is ignored while "Unlimited" is on
    };
    TMain &m = *m_main;
    for (const Case &c : cases) {
        if (testsupport::named<QAction>(&m, "actUnlimDisks")->isChecked() != c.unlimited)
            testsupport::named<QAction>(&m, "actUnlimDisks")->trigger();
        testsupport::named<QLineEdit>(&m, "edtDisksCount")->setText(QString::fromLatin1(c.count));
        key(Qt::Key_F9);
        list().CalcDisks();
        EXPECT_EQ(list().UsedDiskCount, c.disks) << c.count;
        EXPECT_EQ(disk("b4"), c.diskOfB4) << c.count;
        EXPECT_EQ(disk("a5"), 1);
        EXPECT_TRUE(testsupport::named<TReportView>(&m, "OutWB")->toPlainText().contains(QStringLiteral("Disks count: \n%1").arg(c.disks)))
            << testsupport::named<TReportView>(&m, "OutWB")->toPlainText().toStdString();
    }
}

TEST_F(StartCollating, NothingTakingPartKeepsThePreviousResult)
{
    TMain &m = *m_main;
    key(Qt::Key_F9);
    const QString previous = testsupport::named<TReportView>(&m, "OutWB")->toPlainText();
    ASSERT_TRUE(previous.contains(QStringLiteral("Disk #1")));

    // Grow a file, uncheck everything, and start again from the Settings tab.
    makeFile("a5", 6);
    for (int i = 0; i < list().Count(); ++i)
        list().GetElement(i)->Checked = false;
    m.Up();
    testsupport::named<QTabWidget>(&m, "PageControl1")->setCurrentWidget(testsupport::named<QWidget>(&m, "tbsSettings"));
    key(Qt::Key_F9);

    EXPECT_EQ(testsupport::named<QTabWidget>(&m, "PageControl1")->currentWidget(), testsupport::named<QWidget>(&m, "tbsSettings"));
    EXPECT_EQ(testsupport::named<TReportView>(&m, "OutWB")->toPlainText(), previous);
    EXPECT_EQ(element("a5")->Bytes, 6); // measured all the same
    EXPECT_FALSE(list().Distributable);
}

TEST_F(StartCollatingWithoutElements, NothingHappens)
{
    TMain &m = *m_main;
    testsupport::named<QTabWidget>(&m, "PageControl1")->setCurrentWidget(testsupport::named<QWidget>(&m, "tbsSettings"));
    const QString shown = testsupport::named<TReportView>(&m, "OutWB")->toPlainText();
    key(Qt::Key_F9);
    EXPECT_EQ(testsupport::named<QTabWidget>(&m, "PageControl1")->currentWidget(), testsupport::named<QWidget>(&m, "tbsSettings"));
    EXPECT_EQ(testsupport::named<TReportView>(&m, "OutWB")->toPlainText(), shown);
}

#include "moc_MainWindowFixture.cpp"
