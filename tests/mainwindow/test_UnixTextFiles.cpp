// The Options choice for Linux tools: saved list files and text reports in
// UTF-8 without a byte-order mark and with LF line ends; off, they stay as
// they always were (FF FE, UTF-16LE, CR LF). Lists read back the same.
#include "MainWindowFixture.h"

#include "Settings.h"
#include "TextCodec.h"

namespace {

class UnixTextFiles : public MainWindowTest {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QByteArray saveList(const QString &name)
    {
        FileAnswer = path(name);
        action("actSaveListAs")->trigger();
        return testsupport::readFile(FileAnswer);
    }
    QByteArray saveReport(const char *command, const QString &name)
    {
        FileAnswer = path(name);
        action(command)->trigger();
        return testsupport::readFile(FileAnswer);
    }
    QStringList paths()
    {
        QStringList out;
        for (const auto &e : list().Items)
            out << e->GetPaths();
        return out;
    }
};

} // namespace

TEST_F(UnixTextFiles, ListFileAndTextReportInUtf8WithLfOnlyWhenChosen)
{
    // A name outside ASCII, a group, an unchecked element with a disk.
    const QString a = makeFile(QStringLiteral("Rom \u00e9t\u00e9"), 3);
    const QString b = makeFile(QStringLiteral("b"), 4), c = makeFile(QStringLiteral("c"), 5);
    list().Add(a);
    list().Add(b + u';' + c);
    list().CalcSizes();
    m_main->Up();
    key(Qt::Key_F9);
    // In the order the run left them.
    const QStringList lines = paths();
    ASSERT_EQ(lines.size(), 2);

    const QByteArray windowsList = saveList(QStringLiteral("windows.txt"));
    EXPECT_TRUE(windowsList.startsWith("\xFF\xFE"));
    const QByteArray windowsReport = saveReport("actSaveResultAsText", QStringLiteral("windows-report.txt"));
    EXPECT_TRUE(windowsReport.startsWith("\xFF\xFE"));
    const QByteArray windowsHtml = saveReport("actSaveResultAsHTML", QStringLiteral("windows.htm"));

    m_settings.UnixText = true;
    const QByteArray unixList = saveList(QStringLiteral("unix.txt"));
    EXPECT_EQ(unixList, lines.join(u'\n').toUtf8());
    EXPECT_TRUE(lines.contains(b + u';' + c));
    const QByteArray unixReport = saveReport("actSaveResultAsText", QStringLiteral("unix-report.txt"));
    QString lf = DecodeTextFile(windowsReport);
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    EXPECT_EQ(unixReport, lf.toUtf8());
    EXPECT_FALSE(unixReport.contains('\r'));
    EXPECT_TRUE(unixReport.contains(a.toUtf8() + '\n'));
    // The HTML page is not a text file for line tools: it stays as it was.
    EXPECT_EQ(saveReport("actSaveResultAsHTML", QStringLiteral("unix.htm")), windowsHtml);

    // Both forms read back as the same list.
    for (const char *name : {"windows.txt", "unix.txt"}) {
        SCOPED_TRACE(name);
        list().Clear();
        commands()->openListFile(path(QString::fromLatin1(name)));
        EXPECT_EQ(paths(), lines);
    }
    m_settings.UnixText = false;
}

#include "moc_MainWindowFixture.cpp"
