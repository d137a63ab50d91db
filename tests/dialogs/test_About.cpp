// The About dialog: layout, the version in the current language, the link to
// the program's page, closing, and its section of the language file.
#include "AboutForm.h"

#include "AboutArtwork.h"
#include "InstalledLocalization.h"
#include "LanguageFiles.h"
#include "LanguagesMenu.h"
#include "Settings.h"
#include "StringTable.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Receives what the dialog hands to the shell.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Addresses in the order they were opened, so the size counts the calls and the last entry is
    // the newest.
    QList<QUrl> urls;
public slots:
    // Called by its name, given as a string to setUrlHandler, so it must stay a slot and keep this
    // name and its QUrl parameter.
    void open(const QUrl &url) { urls << url; }
};

class AboutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        localInit();
    }

    // Kept apart from SetUp because tests call it again after writing a language file: the list of
    // languages takes in the new file only then.
    void localInit()
    {
        LocalInit(QStringLiteral("Tessapart"), m_dir.filePath(QStringLiteral("languages")), QStringLiteral("English"),
                  QStringLiteral("en"));
    }

    // A fresh folder for each test, holding the languages folder and serving as the base folder
    // given to the dialog, so no test sees another's language files.
    QTemporaryDir m_dir;
};

// Reads a UTF-16 file as text, skipping its 2-byte mark without checking it. A file shorter than
// the mark gives an empty string, and the units are taken in the machine's own byte order.
QString fileText(const QString &path)
{
    const QByteArray bytes = testsupport::readFile(path);
    if (bytes.size() < 2)
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

} // namespace

TEST_F(AboutTest, LayoutNamesAndColoursAreTheDesignedOnes)
{
    TAbout d(m_dir.path() + u'/');
    EXPECT_EQ(d.objectName(), QStringLiteral("About"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("About"));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    EXPECT_EQ(d.minimumSize(), QSize(420, 350));
    EXPECT_EQ(d.maximumSize(), QSize(420, 350));
    EXPECT_EQ(d.Image1->objectName(), QStringLiteral("Image1"));
    EXPECT_EQ(d.Image1->geometry(), QRect(0, 0, 420, 350));
    EXPECT_EQ(qobject_cast<QLabel *>(d.Image1), nullptr); // a picture, no caption
    EXPECT_EQ(d._URL->objectName(), QStringLiteral("_URL"));
    EXPECT_EQ(d._URL->geometry(), QRect(232, 206, 171, 20));
    EXPECT_EQ(d._lblVersion->objectName(), QStringLiteral("_lblVersion"));
    // QRect::right() is left + width - 1, so adding 1 gives the true edge, x = 402. Only the edge
    // is checked, leaving the label's width free.
    EXPECT_EQ(d._lblVersion->geometry().right() + 1, 402);
    EXPECT_EQ(d._lblVersion->geometry().top(), 232);
    EXPECT_EQ(d._lblVersion->height(), 24);
    EXPECT_TRUE(d._lblVersion->alignment() & Qt::AlignRight);
    EXPECT_TRUE(d._lblVersion->font().bold());
    EXPECT_EQ(d._lblVersion->font().pixelSize(), 19);
    EXPECT_EQ(d._URL->font().pixelSize(), 13);
    EXPECT_TRUE(d._URL->font().bold());
    EXPECT_EQ(d.btnClose->objectName(), QStringLiteral("btnClose"));
    EXPECT_EQ(d.btnClose->geometry(), QRect(236, 308, 176, 34));
    EXPECT_EQ(d.btnClose->text(), QStringLiteral("Close"));
    EXPECT_EQ(d.btnClose->font().pixelSize(), 19);
    EXPECT_TRUE(d.btnClose->font().bold());

    d.show();
    const QImage shot = d.grab().toImage();
    // A grab is measured in device pixels, so the expected size grows with the screen's scale: at
    // a ratio of 2 it is 840 by 700.
    EXPECT_EQ(shot.size(), QSize(420, 350) * d.devicePixelRatio());
    // The dialog's own colour where the picture leaves its background, and
    // the link's colour at the link's left edge (its text is centred).
    EXPECT_EQ(shot.pixelColor(3, 346), QColor(237, 237, 234));
    // The link's box starts at (232, 206), so this point lies 2 pixels inside its corner, clear of
    // the centred text.
    EXPECT_EQ(shot.pixelColor(234, 208), QColor(213, 219, 222));
}

TEST_F(AboutTest, ShowingSetsTheVersionInTheCurrentLanguage)
{
    TAbout d(m_dir.path() + u'/');
    d.show();
    EXPECT_EQ(d._lblVersion->text(), QStringLiteral("Current version: 0.4.0.0"));
    d.hide();

    const QString file = QStringLiteral("[Over]\r\nMagic=KTRLOCAL01\r\nApplication=Tessapart\r\nLanguage=Deutsch\r\n"
                                        "[Nonvisual]\r\nCurrentVersion=Aktuelle Version\r\n");
    // The mark is put in front by hand, and the file must be written before localInit runs again.
    testsupport::writeFile(m_dir.filePath(QStringLiteral("languages/Deutsch.ini")),
                           "\xff\xfe" + testsupport::utf16le(file));
    localInit();
    // Guards the index used next: with fewer than two languages, index 1 would not stand for
    // Deutsch.
    ASSERT_EQ(installedLocalization().languages().size(), 2);
    LoadLanguageFile(1);
    // Loading a language leaves this label alone, since its text is put together when the dialog
    // is shown. That is why the dialog was hidden first and is shown again below.
    EXPECT_EQ(d._lblVersion->text(), QStringLiteral("Current version: 0.4.0.0")); // until shown again
    d.show();
    EXPECT_EQ(d._lblVersion->text(), QStringLiteral("Aktuelle Version: 0.4.0.0"));
}

TEST_F(AboutTest, TheLinkOpensTheProgramPageEachTimeAndTheDialogStaysOpen)
{
    UrlCatcher catcher;
    // Sends file addresses to the catcher instead of the desktop, so no real viewer starts. The
    // handler holds for the whole process and points to a local object, hence the unset at the
    // end.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    TAbout d(m_dir.path() + u'/');
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));

    const QUrl page = QUrl::fromLocalFile(m_dir.path() + QStringLiteral("/README.md"));
    EXPECT_EQ(d.ProgramPageUrl(), page);
    // The link's text is HTML with the address in its encoded form, so the comparison uses that
    // form too.
    EXPECT_TRUE(d._URL->text().contains(page.toString(QUrl::FullyEncoded)));
    EXPECT_TRUE(d._URL->text().contains(QStringLiteral(">README.md</a>")));

    // Two rounds show that the link still works after its first use: the count must be exactly 1,
    // then 2, so a click that opened the page twice would fail.
    for (int click = 1; click <= 2; ++click) {
        QTest::mouseClick(d._URL, Qt::LeftButton, {}, d._URL->rect().center());
        ASSERT_EQ(catcher.urls.size(), click);
        EXPECT_EQ(catcher.urls.last(), page);
        EXPECT_TRUE(d.isVisible());
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

TEST_F(AboutTest, CloseClosesTheDialog)
{
    TAbout d(m_dir.path() + u'/');
    d.show();
    QTest::mouseClick(d.btnClose, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    // A dialog's result starts as Rejected, so this tells a close through accept from one that
    // merely hides the window.
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(AboutTest, OnlyTheCaptionAndTheCloseButtonGoIntoTheLanguageFile)
{
    TAbout d(m_dir.path() + u'/');
    d.show(); // the version and the link have their texts now
    SaveLanguageFile(-1);
    const QString text = fileText(m_dir.filePath(QStringLiteral("languages/English.ini")));
    // Matching the exact end of the file proves the absence of other keys: a line for the link or
    // the version in the About section would break it.
    EXPECT_TRUE(text.endsWith(QStringLiteral("[Forms]\r\nAbout=About\r\n\r\n[About]\r\nbtnClose=Close\r\n\r\n")))
        << text.toStdString();

    // Offers texts for the link and the version under their names with and without the underscore,
    // so that the checks below can show that neither spelling is applied.
    const QString file = QStringLiteral("[Over]\r\nMagic=KTRLOCAL01\r\nApplication=Tessapart\r\nLanguage=Deutsch\r\n"
                                        "[Forms]\r\nAbout=Über Tessapart\r\n"
                                        "[About]\r\nbtnClose=Schließen\r\n_URL=x\r\nURL=x\r\n_lblVersion=y\r\n"
                                        "lblVersion=y\r\n");
    testsupport::writeFile(m_dir.filePath(QStringLiteral("languages/Deutsch.ini")),
                           "\xff\xfe" + testsupport::utf16le(file));
    localInit();
    // Taken before the language is loaded, as the link's text depends on the temporary folder and
    // cannot be written out as a constant.
    const QString link = d._URL->text();
    LoadLanguageFile(1);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Über Tessapart"));
    EXPECT_EQ(d.btnClose->text(), QStringLiteral("Schließen"));
    EXPECT_EQ(d._URL->text(), link);
    // The dialog is still showing and was not shown anew, so the English text stays. Had either
    // version key been applied, the label would read y.
    EXPECT_EQ(d._lblVersion->text(), QStringLiteral("Current version: 0.4.0.0"));
}

#include "test_About.moc"
