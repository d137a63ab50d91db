// What the write dialogs show a user: a failure's message whole and wrapped
// inside the dialog, a failed run not drawn as finished, the target folder
// offered again next time, and the window's close button during writing
// asking "Stop writing?" before it stops anything.
#include "MainWindowFixture.h"

#include "StringTable.h"
#include "WriteDisksDriver.h"
#include "WriteDisksProgress.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

namespace {

class WriteDisksMessages : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !named<QTimer>("Timer1")->isActive(); }));
        addFiles({1000, 2000});
        key(Qt::Key_F9);
        ASSERT_TRUE(action("actWriteDisks")->isEnabled());
    }

    // Writes burn lists into folder; onEnd sees the finished progress dialog.
    void writeLists(const QString &folder, const std::function<void(TWriteDisksProgress *)> &onEnd,
                    QString *offeredTarget = nullptr)
    {
        driveWriteDisks(
            action("actWriteDisks"),
            [&](QWidget *dialog) {
                auto *target = testsupport::named<QLineEdit>(dialog, "edtTarget");
                if (offeredTarget)
                    *offeredTarget = target->text();
                testsupport::named<QRadioButton>(dialog, "rbtLists")->setChecked(true);
                target->setText(folder);
                testsupport::named<QPushButton>(dialog, "btnWrite")->click();
                return true;
            },
            [&](QWidget *p) {
                auto *progress = static_cast<TWriteDisksProgress *>(p);
                if (!progress->finished())
                    return false;
                QApplication::processEvents();
                onEnd(progress);
                testsupport::named<QPushButton>(p, "btnCancelWrite")->click(); // now "Close"
                return true;
            });
    }
};

} // namespace

TEST_F(WriteDisksMessages, AFailureIsShownWholeAndNotAsFinished)
{
    // A target below a file cannot be made: the message names the whole path.
    const QString blocker = makeFile(QStringLiteral("a-file-in-the-way"));
    const QString target = blocker + QStringLiteral("/") + QString(60, u'd') + QStringLiteral("/")
                           + QString(60, u'e') + QStringLiteral("/discs");
    bool seen = false;
    writeLists(target, [&](TWriteDisksProgress *progress) {
        seen = true;
        auto *problems = testsupport::named<QPlainTextEdit>(progress, "txtWriteProblems");
        ASSERT_TRUE(problems->isVisible());
        EXPECT_TRUE(problems->toPlainText().contains(target)) << problems->toPlainText().toStdString();
        // Drawn inside the dialog, every line inside the box: nothing cut off.
        EXPECT_TRUE(progress->rect().contains(QRect(problems->mapTo(progress, QPoint(0, 0)), problems->size())));
        const int width = problems->viewport()->width();
        int lines = 0;
        for (QTextBlock b = problems->document()->begin(); b.isValid(); b = b.next())
            for (int i = 0; i < b.layout()->lineCount(); ++i, ++lines)
                EXPECT_LE(b.layout()->lineAt(i).naturalTextWidth(), width);
        EXPECT_GT(lines, 1) << "the long message wraps";
        EXPECT_EQ(problems->verticalScrollBar()->maximum(), 0) << "every line shows";
        // The summary, which names the target folder, wraps and shows whole too.
        auto *summary = testsupport::named<QLabel>(progress, "lblWriteDisk");
        EXPECT_TRUE(summary->text().contains(QStringLiteral("a-file-in-the-way")));
        EXPECT_GE(summary->height(), summary->heightForWidth(summary->width()));
        EXPECT_TRUE(progress->rect().contains(QRect(summary->mapTo(progress, QPoint(0, 0)), summary->size())));

        // The bar stops where the run stopped, and is not drawn full.
        auto *bar = testsupport::named<QProgressBar>(progress, "barWrite");
        EXPECT_LT(bar->value(), bar->maximum());
        const QImage drawn = bar->grab().toImage();
        const int value = bar->value();
        bar->setValue(bar->maximum());
        EXPECT_NE(drawn, bar->grab().toImage());
        bar->setValue(value);
    });
    EXPECT_TRUE(seen);
}

TEST_F(WriteDisksMessages, AFileGoneSincePlanningIsNamedNotItsFolder)
{
    makeFile(QStringLiteral("Album/a.jpg"), 500);
    const QString gone = makeFile(QStringLiteral("Album/sub/b.jpg"), 700);
    list().Add(filePath(QStringLiteral("Album")));
    list().CalcSizes();
    m_main->Up();
    key(Qt::Key_F9);
    ASSERT_TRUE(QFile::remove(gone));
    QString shown;
    writeLists(m_dir.filePath(QStringLiteral("discs")), [&](TWriteDisksProgress *progress) {
        shown = testsupport::named<QPlainTextEdit>(progress, "txtWriteProblems")->toPlainText();
    });
    EXPECT_TRUE(shown.contains(QStringLiteral("\"%1\" is gone since the disks were planned").arg(gone)))
        << shown.toStdString();
}

TEST_F(WriteDisksMessages, TheTargetFolderIsOfferedAgain)
{
    const QString target = m_dir.filePath(QStringLiteral("discs"));
    int full = 0;
    writeLists(target, [&](TWriteDisksProgress *progress) {
        auto *bar = testsupport::named<QProgressBar>(progress, "barWrite");
        full = bar->value() == bar->maximum() ? 1 : -1;
    });
    EXPECT_EQ(full, 1) << "a whole run ends with a full bar";
    EXPECT_EQ(m_settings.LastFolders.value(QStringLiteral("disks")), target);
    QString offered;
    writeLists(m_dir.filePath(QStringLiteral("discs2")), [](TWriteDisksProgress *) {}, &offered);
    EXPECT_EQ(offered, target);
}

TEST_F(WriteDisksMessages, CloseWhileWritingAsksAndStopsOnYes)
{
    // A disk already in the target folder: the job waits for the answer to
    // "replace it?", and the window's close button is pressed meanwhile.
    const QString target = m_dir.filePath(QStringLiteral("folders"));
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/Disk 01")));
    QStringList asked;
    bool visibleAfterNo = false;
    m_main->Prompts.YesNo = [&](QWidget *, const QString &question) {
        asked << question;
        if (asked.size() > 1)
            return asked.size() == 3; // "Stop writing?": No, then Yes
        m_main->close();
        visibleAfterNo = m_main->isVisible();
        m_main->close();
        return false; // keep "Disk 01"
    };
    driveWriteDisks(
        action("actWriteDisks"),
        [&](QWidget *dialog) {
            testsupport::named<QRadioButton>(dialog, "rbtFolders")->setChecked(true);
            testsupport::named<QLineEdit>(dialog, "edtTarget")->setText(target);
            testsupport::named<QPushButton>(dialog, "btnWrite")->click();
            return true;
        },
        [](QWidget *) { return true; });
    ASSERT_EQ(asked.size(), 3) << asked.join(u'\n').toStdString();
    EXPECT_EQ(asked.at(1), LocalText(QStringLiteral("StopWriting")));
    EXPECT_EQ(asked.at(2), LocalText(QStringLiteral("StopWriting")));
    EXPECT_TRUE(visibleAfterNo);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_main->isVisible(); }));
}

#include "moc_MainWindowFixture.cpp"
