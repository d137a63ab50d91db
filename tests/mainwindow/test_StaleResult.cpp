// A result on screen describes the list on screen: once the list is cleared,
// another is opened, the run is undone, or the disk size or medium changes,
// the Result tab is drawn blank again, the status line names no disks and no
// medium, and "Write disks..." offers nothing. Sorting the list keeps it.
#include "MainWindowFixture.h"

#include "ReportView.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTimer>

namespace {

class StaleResult : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !named<QTimer>("Timer1")->isActive(); }));
        for (int i = 0; i < 3; ++i)
            list().Add(makeFile(QStringLiteral("f%1.bin").arg(i), 100000 * (i + 1)));
    }

    // Whether the Result tab's view is drawn as one colour: no report on it.
    bool drawnBlank()
    {
        QApplication::processEvents();
        const QImage image = named<TReportView>("OutWB")->viewport()->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != image.pixel(0, 0))
                    return false;
        return true;
    }

    // Chooses entry index of a combo box on the Settings tab with the keyboard.
    void choose(const char *name, int index)
    {
        named<QTabWidget>("PageControl1")->setCurrentWidget(named<QWidget>("tbsSettings"));
        auto *box = named<QComboBox>(name);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentIndex(), index);
    }

    QString mediumStatus() const { return named<QLabel>("StatusPanelMedium")->text(); }
    QString listStatus() const { return named<QLabel>("StatusList")->text(); }
};

} // namespace

TEST_F(StaleResult, GoesWhenItNoLongerDescribesTheList)
{
    const QString other = m_dir.filePath(QStringLiteral("other.txt"));
    testsupport::writeFile(other, makeFile(QStringLiteral("other.bin"), 10).toUtf8() + "\r\n");
    const struct {
        const char *what;
        bool onMedium;
        std::function<void()> act;
    } cases[] = {
        {"Ctrl+N", true, [&] { key(Qt::Key_N, Qt::ControlModifier); }},
        {"open another list", true,
         [&] {
             FileAnswer = other;
             key(Qt::Key_O, Qt::ControlModifier);
         }},
        {"Ctrl+Z after the run", true, [&] { key(Qt::Key_Z, Qt::ControlModifier); }},
        {"another disk size", false, [&] { choose("CDBdisksizes", 0); }},
        {"another medium", true, [&] { choose("CDBmedium", 2); }},
        {"no medium", true, [&] { choose("CDBmedium", 0); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        choose("CDBmedium", c.onMedium ? 1 : 0);
        if (!c.onMedium)
            choose("CDBdisksizes", 1);
        key(Qt::Key_F9);
        ASSERT_FALSE(drawnBlank());
        ASSERT_TRUE(listStatus().contains(QStringLiteral("full"))) << listStatus().toStdString();
        ASSERT_EQ(!mediumStatus().isEmpty(), c.onMedium);
        ASSERT_TRUE(action("actWriteDisks")->isEnabled());

        c.act();
        EXPECT_TRUE(drawnBlank()) << "the old report is still drawn";
        EXPECT_TRUE(named<TReportView>("OutWB")->toPlainText().isEmpty());
        EXPECT_EQ(mediumStatus(), QString());
        EXPECT_FALSE(listStatus().contains(QStringLiteral("full"))) << listStatus().toStdString();
        EXPECT_FALSE(action("actWriteDisks")->isEnabled());
        m_main.reset();
    }
}

TEST_F(StaleResult, StaysWhileTheListIsOnlySortedOrChecked)
{
    named<QTabWidget>("PageControl1")->setCurrentWidget(named<QWidget>("tbsSettings"));
    key(Qt::Key_F9);
    const QString report = named<TReportView>("OutWB")->toPlainText();
    const QString status = listStatus();
    ASSERT_FALSE(report.isEmpty());
    key(Qt::Key_1, Qt::ControlModifier); // sort by name
    list().SetChecked(false, false);
    m_main->Up();
    EXPECT_EQ(named<TReportView>("OutWB")->toPlainText(), report);
    EXPECT_FALSE(drawnBlank());
    EXPECT_EQ(listStatus().section(u';', 1), status.section(u';', 1));
    EXPECT_TRUE(listStatus().contains(QStringLiteral("full")));
    EXPECT_TRUE(action("actWriteDisks")->isEnabled());
}

#include "moc_MainWindowFixture.cpp"
