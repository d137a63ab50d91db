// Numbers in the table read right: the Size column shows every digit or
// visibly cuts from the left, rows explain themselves in a tool tip, and an
// emptied list leaves no report or element name behind. Grouped numbers
// assume an English-style locale (C, en).
#include "MainWindowFixture.h"
#include "ReportView.h"

#include "MainGrid.h"

#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

namespace {

constexpr qint64 Big = 117408229376; // 117 GB, as a user's video folder

class NumbersReadRight : public MainWindowTest {
protected:
    // A file of the given length that takes no room (sparse).
    QString sparseFile(const QString &name, qint64 bytes)
    {
        const QString path = makeFile(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.resize(bytes));
        return path;
    }
};

} // namespace

TEST_F(NumbersReadRight, SizeColumnShowsEveryDigitOfA117GbElement)
{
    list().Add(sparseFile(QStringLiteral("video"), Big));
    list().Add(makeFile(QStringLiteral("small"), 5));
    list().CalcSizes();
    m_main->Up();
    QApplication::processEvents();
    gridImage(); // a paint, which fits the columns

    const QString digits = QStringLiteral("117,408,229,376");
    EXPECT_EQ(grid()->SizeCellText(1), digits);
    EXPECT_EQ(grid()->SizeCellText(2), QStringLiteral("5"));
    EXPECT_GE(grid()->ColWidth(1), viewport()->fontMetrics().horizontalAdvance(digits) + 4);
    EXPECT_EQ(grid()->ColWidth(0) + grid()->ColWidth(1) + grid()->ColWidth(2), viewport()->width());
}

TEST_F(NumbersReadRight, SizeTooWideForItsColumnIsCutFromTheLeftWithAnEllipsis)
{
    list().Add(sparseFile(QStringLiteral("video"), Big));
    list().CalcSizes();
    m_main->Up();
    // The Disk column dragged as wide as it goes and the Element column's
    // 100 pixels leave the Size column no room to grow.
    grid()->SetColWidth(2, 5000);
    QApplication::processEvents();
    gridImage();
    const QString shown = grid()->SizeCellText(1);
    ASSERT_LT(grid()->ColWidth(1), viewport()->fontMetrics().horizontalAdvance(QStringLiteral("117,408,229,376")));
    EXPECT_TRUE(shown.startsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(QStringLiteral("117,408,229,376").endsWith(shown.mid(1))) << shown.toStdString();
    EXPECT_GE(shown.size(), 2);
}

TEST_F(NumbersReadRight, RowToolTipGivesPathSizeAndWhyTheRowIsGreyOrMissing)
{
    const QString video = sparseFile(QStringLiteral("video"), Big);
    const QString small = makeFile(QStringLiteral("small"), 1500);
    const QString gone = filePath(QStringLiteral("gone"));
    list().Add(video);
    list().Add(small);
    list().Add(gone);
    list().CalcSizes();
    m_main->Up();
    ASSERT_LT(list().DiskCapacity, Big);
    ASSERT_TRUE(list().GetElement(2)->Missing);

    EXPECT_EQ(grid()->RowToolTip(1),
              video + QStringLiteral("\nSize: 117,408,229,376 bytes (117.41 GB, 109.34 GiB)\n"
                                     "Grey: does not fit on a disk beside the selected elements."))
        << grid()->RowToolTip(1).toStdString();
    EXPECT_EQ(grid()->RowToolTip(2), small + QStringLiteral("\nSize: 1,500 bytes (1.50 kB, 1.46 KiB)"));
    EXPECT_TRUE(grid()->RowToolTip(3).startsWith(gone + u'\n'));
    EXPECT_TRUE(grid()->RowToolTip(3).endsWith(QStringLiteral("\nMissing: the path does not exist.")));
    EXPECT_EQ(grid()->RowToolTip(0), QString());

    // The window system's tool-tip event over the first row shows it.
    const QPoint at = rowPoint(1, 60);
    QHelpEvent help(QEvent::ToolTip, at, viewport()->mapToGlobal(at));
    QApplication::sendEvent(viewport(), &help);
    EXPECT_EQ(QToolTip::text(), Qt::convertFromPlainText(grid()->RowToolTip(1), Qt::WhiteSpaceNormal));
    QToolTip::hideText();
}

TEST_F(NumbersReadRight, ClearingTheListClearsTheReportAndTheElementName)
{
    addFiles(3);
    list().SetCurrent(1);
    key(Qt::Key_F9);
    ASSERT_FALSE(named<TReportView>("OutWB")->toPlainText().isEmpty());
    ASSERT_FALSE(named<QLabel>("StatusPanel1")->text().isEmpty());

    Answer = true;
    action("actClear")->trigger();
    EXPECT_EQ(list().Count(), 0);
    EXPECT_EQ(named<TReportView>("OutWB")->toPlainText(), QString());
    EXPECT_EQ(named<QLabel>("StatusPanel1")->text(), QString());
}

#include "moc_MainWindowFixture.cpp"
