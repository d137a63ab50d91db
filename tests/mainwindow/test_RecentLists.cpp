// File > "Recent lists": the list files opened or saved last, newest first,
// kept in settings.ini; an entry whose file is gone is removed when chosen,
// with a message that names it.
#include "MainWindowFixture.h"

#include "IniFile.h"
#include "Settings.h"

class RecentListsTest : public MainWindowTest {
protected:
    QString listPath(const QString &name) const { return QDir::toNativeSeparators(m_dir.filePath(name)); }

    // Saves the list as name through "Save elements list as...".
    void saveAs(const QString &name)
    {
        FileAnswer = listPath(name);
        action("actSaveListAs")->trigger();
    }

    QMenu *menu() const { return named<QMenu>("mniRecentLists"); }
    // The entries as shown, "&1 <path>" first.
    QStringList entries() const
    {
        QStringList out;
        for (const QAction *entry : menu()->actions())
            out << entry->text();
        return out;
    }
    QAction *entry(int i) const { return menu()->actions().at(i); }
};

TEST_F(RecentListsTest, SavedAndOpenedListsComeFirstAtMostEightOnce)
{
    ASSERT_NE(menu(), nullptr);
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(menu()->menuAction()->isEnabled());
    // Right after "Open elements list..." in the File menu.
    const QList<QAction *> file = named<QMenu>("mniFile")->actions();
    const qsizetype open = file.indexOf(named<QAction>("mniOpenList"));
    ASSERT_GE(open, 0);
    EXPECT_EQ(file.value(open + 1), menu()->menuAction());

    addFiles(1);
    for (int i = 1; i <= 9; ++i)
        saveAs(QStringLiteral("list%1.txt").arg(i));
    QStringList expected;
    for (int i = 9; i >= 2; --i)
        expected << QStringLiteral("&%1 %2").arg(10 - i).arg(listPath(QStringLiteral("list%1.txt").arg(i)));
    EXPECT_EQ(entries(), expected);
    EXPECT_TRUE(menu()->menuAction()->isEnabled());

    // Opening one again moves it to the front; it is not listed twice.
    commands()->openListFile(listPath(QStringLiteral("list5.txt")));
    EXPECT_EQ(entries().size(), 8);
    EXPECT_EQ(entries().first(), QStringLiteral("&1 ") + listPath(QStringLiteral("list5.txt")));
    EXPECT_EQ(entries().at(1), QStringLiteral("&2 ") + listPath(QStringLiteral("list9.txt")));
    EXPECT_EQ(entries().count(QStringLiteral("&1 ") + listPath(QStringLiteral("list5.txt"))), 1);

    // Kept in settings.ini under [recent], read back by the next window.
    const QString settingsFile = m_dir.filePath(QStringLiteral("app/settings.ini"));
    m_main.reset();
    IniFile ini;
    ASSERT_TRUE(ini.Load(settingsFile));
    EXPECT_EQ(ini.Keys(QStringLiteral("recent")).size(), RecentListCount);
    EXPECT_EQ(ini.ReadString(QStringLiteral("recent"), QStringLiteral("list1")), listPath(QStringLiteral("list5.txt")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("recent"), QStringLiteral("list8")), listPath(QStringLiteral("list2.txt")));
    m_main = std::make_unique<TMain>(m_settings, m_dir.filePath(QStringLiteral("app")));
    EXPECT_EQ(entries().size(), 8);
    EXPECT_EQ(entries().first(), QStringLiteral("&1 ") + listPath(QStringLiteral("list5.txt")));
}

TEST_F(RecentListsTest, ChoosingAnEntryOpensItAfterAskingToSaveAChangedList)
{
    addFiles(QList<qint64>{10, 20});
    saveAs(QStringLiteral("two.txt"));
    list().Clear();
    addFiles(QList<qint64>{30});
    ASSERT_TRUE(m_main->isWindowModified());

    // Cancel keeps the changed list.
    SaveAnswer = TSaveChoice::Cancel;
    entry(0)->trigger();
    EXPECT_EQ(SaveQuestions.size(), 1);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("e0")}));

    SaveAnswer = TSaveChoice::Discard;
    entry(0)->trigger();
    EXPECT_EQ(SaveQuestions.size(), 2);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("e0"), QStringLiteral("e1")}));
    EXPECT_EQ(commands()->listFileName(), listPath(QStringLiteral("two.txt")));
    EXPECT_FALSE(m_main->isWindowModified());
}

TEST_F(RecentListsTest, AMissingFileIsRemovedWhenChosenWithAMessage)
{
    addFiles(1);
    saveAs(QStringLiteral("gone.txt"));
    saveAs(QStringLiteral("kept.txt"));
    ASSERT_TRUE(QFile::remove(listPath(QStringLiteral("gone.txt"))));
    ASSERT_EQ(entries().size(), 2);

    entry(1)->trigger();
    QApplication::processEvents();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors.first(), QStringLiteral("The list file \"%1\" no longer exists. It was removed from the recent lists.")
                                  .arg(listPath(QStringLiteral("gone.txt"))));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("&1 ") + listPath(QStringLiteral("kept.txt"))}));
    EXPECT_EQ(m_settings.RecentLists, (QStringList{listPath(QStringLiteral("kept.txt"))}));
    // The list and its file name stay as they were.
    EXPECT_EQ(list().Count(), 1);
    EXPECT_EQ(commands()->listFileName(), listPath(QStringLiteral("kept.txt")));
    Errors.clear();
}

#include "moc_MainWindowFixture.cpp"
