// "Split files larger than a disc" in Options: the window's run cuts a file
// too large for one disk into parts, the report lists them, the choice is
// kept in settings.ini; switched off, the file is whole (and too large) again.
#include "CustomDiskSize.h"
#include "MainWindowFixture.h"

#include "IniFile.h"
#include "Settings.h"
#include "TextCodec.h"

namespace {

class SplitFilesOption : public MainWindowTest {
protected:
    QString savedReport()
    {
        FileAnswer = m_dir.filePath(QStringLiteral("report.txt"));
        action("actSaveResultAsText")->trigger();
        return DecodeTextFile(testsupport::readFile(FileAnswer));
    }
    std::vector<std::pair<int, int>> partsAndDisks()
    {
        std::vector<std::pair<int, int>> out;
        for (const auto &e : list().Items)
            out.emplace_back(e->Part.Number, e->DiskNo);
        std::sort(out.begin(), out.end());
        return out;
    }
};

} // namespace

TEST_F(SplitFilesOption, TheRunCutsALargeFileAndTheReportListsItsParts)
{
    list().Add(makeFile(QStringLiteral("film"), 25));
    list().Add(makeFile(QStringLiteral("note"), 4));
    m_main->Up();
    typeCustomDiskSize(m_main.get(), QStringLiteral("10"));
    m_settings.SplitFiles = true;
    key(Qt::Key_F9);
    // Parts 1-3 of the film (10, 10, 5 bytes) and the note (no part).
    const auto parts = partsAndDisks();
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].first, 0);
    EXPECT_EQ(parts[1], std::make_pair(1, 1));
    EXPECT_EQ(parts[2], std::make_pair(2, 2));
    EXPECT_EQ(parts[3].first, 3);
    const QString report = savedReport();
    EXPECT_TRUE(report.contains(QStringLiteral("Files split across disks:"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("(25 bytes, 3 parts: part 1 on disk 1, part 2 on disk 2, part 3 on disk 3)")))
        << report.toStdString();

    m_settings.SplitFiles = false;
    key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    key(Qt::Key_F9);
    ASSERT_EQ(list().Count(), 2);
    for (const auto &e : list().Items)
        EXPECT_FALSE(e->Part.isPart());
    EXPECT_FALSE(savedReport().contains(QStringLiteral("Files split across disks")));
}

TEST_F(SplitFilesOption, KeptUnderItsOwnKey)
{
    const QString settingsFile = m_dir.filePath(QStringLiteral("app/settings.ini"));
    m_settings.SplitFiles = true;
    m_main.reset();
    IniFile ini;
    ASSERT_TRUE(ini.Load(settingsFile));
    EXPECT_EQ(ini.ReadString(QStringLiteral("main"), QStringLiteral("splitfiles")), QStringLiteral("1"));
    m_main = std::make_unique<TMain>(m_settings, m_dir.filePath(QStringLiteral("app")));
    EXPECT_TRUE(m_settings.SplitFiles);
}

#include "moc_MainWindowFixture.cpp"
