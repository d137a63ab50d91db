// settings.ini is written when a setting changes, while the window is open:
// a crash or a killed session later loses nothing chosen before. The file is
// written whole, as at exit; moving the window alone writes nothing.
#include "MainWindowFixture.h"

#include "LanguageFiles.h"
#include "StringTable.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTimer>

namespace {

class SettingsKept : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !named<QTimer>("Timer1")->isActive(); }));
    }
    QByteArray settingsFile() const
    {
        return testsupport::readFile(m_dir.filePath(QStringLiteral("app/settings.ini")));
    }
};

} // namespace

TEST_F(SettingsKept, EachChangeIsInTheFileAtOnce)
{
    // The medium, with the keyboard on the Settings tab.
    named<QTabWidget>("PageControl1")->setCurrentWidget(named<QWidget>("tbsSettings"));
    auto *media = named<QComboBox>("CDBmedium");
    media->setFocus();
    QTest::keyClick(media, Qt::Key_Home);
    QTest::keyClick(media, Qt::Key_Down);
    EXPECT_TRUE(settingsFile().contains("medium=MediumCdr74")) << settingsFile().toStdString();

    // A list opened becomes a recent list.
    const QString listFile = m_dir.filePath(QStringLiteral("photos.txt"));
    testsupport::writeFile(listFile, makeFile(QStringLiteral("a.jpg"), 10).toUtf8() + "\n");
    FileAnswer = listFile;
    key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(settingsFile().contains("list1=" + listFile.toUtf8())) << settingsFile().toStdString();

    // Another language.
    restartWithShippedGerman();
    m_main->show();
    QTest::qWait(20);
    LoadLanguageFile(FindLanguageByFile(QStringLiteral("Deutsch.ini")));
    const QByteArray file = settingsFile();
    EXPECT_TRUE(file.contains("language=Deutsch.ini")) << file.toStdString();
    // Whole, as at exit: what was chosen before is there too, with the window's place.
    EXPECT_TRUE(file.contains("medium=MediumCdr74"));
    EXPECT_TRUE(file.contains("[window]"));

    // Moving the window changes no setting: nothing is written until exit.
    m_main->move(m_main->pos() + QPoint(13, 7));
    m_main->Up();
    EXPECT_EQ(settingsFile(), file);
    LoadLanguageFile(0);
}

#include "moc_MainWindowFixture.cpp"
