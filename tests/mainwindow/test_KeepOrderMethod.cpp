// "Keep order", the third collating method, chosen in Options: disks filled
// strictly in list order, the report naming the method, the choice kept in
// settings.ini beside the standard/fast key.
#include "CustomDiskSize.h"
#include "MainWindowFixture.h"

#include "IniFile.h"
#include "Settings.h"
#include "TextCodec.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

class KeepOrderMethod : public MainWindowTest {
protected:
    // Elements a4, b7, c3, d6 in that order on disks of 10 bytes.
    void fourElements()
    {
        for (const auto &[name, size] : {std::pair{"a4", 4}, {"b7", 7}, {"c3", 3}, {"d6", 6}})
            list().Add(makeFile(QString::fromLatin1(name), size));
        m_main->Up();
        typeCustomDiskSize(m_main.get(), QStringLiteral("10"));
        ASSERT_EQ(list().DiskCapacity, 10);
    }
    QMap<QString, int> disks()
    {
        QMap<QString, int> out;
        for (const auto &e : list().Items)
            out.insert(e->GetShortName(), e->DiskNo);
        return out;
    }
    // The saved text report's line that counts the disks.
    QString diskCountLine()
    {
        FileAnswer = m_dir.filePath(QStringLiteral("report.txt"));
        action("actSaveResultAsText")->trigger();
        const QString text = DecodeTextFile(testsupport::readFile(FileAnswer));
        for (const QString &line : text.split(QStringLiteral("\r\n")))
            if (line.startsWith(QStringLiteral("Disks count:")))
                return line;
        return QString();
    }
};

} // namespace

TEST_F(KeepOrderMethod, DisksFollowTheListAndTheReportSaysSo)
{
    fourElements();
    m_settings.KeepOrder = true;
    key(Qt::Key_F9);
    EXPECT_EQ(disks(), (QMap<QString, int>{{"a4", 1}, {"b7", 2}, {"c3", 2}, {"d6", 3}}));
    EXPECT_EQ(diskCountLine(), QStringLiteral("Disks count: 3 (Keep order)"));

    // The standard method packs b7+c3 and a4+d6; its report names no method.
    m_settings.KeepOrder = false;
    key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier); // reset the disks
    key(Qt::Key_F9);
    EXPECT_EQ(disks(), (QMap<QString, int>{{"a4", 2}, {"b7", 1}, {"c3", 1}, {"d6", 2}}));
    EXPECT_EQ(diskCountLine(), QStringLiteral("Disks count: 2"));
}

TEST_F(KeepOrderMethod, KeptUnderItsOwnKeyBesideFastMethod)
{
    const QString settingsFile = m_dir.filePath(QStringLiteral("app/settings.ini"));
    m_settings.FastMethod = true;
    m_settings.KeepOrder = true;
    m_main.reset();
    IniFile ini;
    ASSERT_TRUE(ini.Load(settingsFile));
    EXPECT_EQ(ini.ReadString(QStringLiteral("main"), QStringLiteral("fastmethod")), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("main"), QStringLiteral("keeporder")), QStringLiteral("1"));

    m_main = std::make_unique<TMain>(m_settings, m_dir.filePath(QStringLiteral("app")));
    EXPECT_TRUE(m_settings.KeepOrder);
    EXPECT_TRUE(m_settings.FastMethod);
    // Switched off, the key stays with 0 and fast is the method again.
    m_settings.KeepOrder = false;
    m_main.reset();
    ASSERT_TRUE(ini.Load(settingsFile));
    EXPECT_EQ(ini.ReadString(QStringLiteral("main"), QStringLiteral("keeporder")), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("main"), QStringLiteral("fastmethod")), QStringLiteral("1"));
}

#include "moc_MainWindowFixture.cpp"
