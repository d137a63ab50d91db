// Language files shipped with an installation, read from a folder of their
// own beside the user's languages folder: offered in the menu, applied from
// where they lie, and a user's file of the same name wins.
#include "LocalizationFixtures.h"

#include <QMenu>

namespace {

using namespace fixtures;
using testsupport::readFile;
using testsupport::writeFile;

// Builds a small language file in the bytes the loader reads: the section overSection makes for
// language and iso, then [Nonvisual] with a single Custom entry. Each file gets its own Custom
// text, so LocalText("Custom") shows which file was applied.
QByteArray languageFile(const QString &language, const QString &iso, const QString &custom)
{
    return utf16File(overSection(language, iso)
                     + crlf({QStringLiteral("[Nonvisual]"), QStringLiteral("Custom=") + custom}));
}

// Set-up only writes the shipped files. The localization is not set up until a test calls init(),
// so a test can first put files of its own into the user's folder.
class SharedLanguagesTest : public LanguageFolderTest {
protected:
    void SetUp() override
    {
        LanguageFolderTest::SetUp();
        // The trailing slash is needed: file names are appended to this string directly, and the
        // tests compare it with the Folder of the listed languages.
        m_shared = m_tmp.filePath(QStringLiteral("shipped/languages/"));
        writeFile(m_shared + QStringLiteral("Deutsch.ini"),
                  languageFile(QStringLiteral("Deutsch"), QStringLiteral("de"), QStringLiteral("Benutzerdefiniert")));
        writeFile(m_shared + QStringLiteral("Francais.ini"),
                  languageFile(QStringLiteral("Francais"), QStringLiteral("fr"), QStringLiteral("Personnalise")));
        // A shipped English.ini is the built-in language's file: never listed.
        writeFile(m_shared + QStringLiteral("English.ini"),
                  languageFile(QStringLiteral("Other English"), QStringLiteral("en"), QStringLiteral("x")));
    }

    // Passes the shared folder without its trailing slash, so that the first test can check that
    // one is appended. Calling it again within a test stands for the next start of the program.
    void init()
    {
        LocalInit(QStringLiteral("Tessapart"), m_dir, QStringLiteral("English"), QStringLiteral("en"),
                  {m_shared.chopped(1)});
    }

    // Gives one "Language|FileName|Folder" string per language. Sorting makes the comparisons
    // independent of the order in which the folders are read.
    QStringList listed() const
    {
        QStringList out;
        for (const TLanguage &l : installedLocalization().languages())
            out << l.Language + u'|' + l.FileName + u'|' + l.Folder;
        out.sort();
        return out;
    }

    QString m_shared;
};

TEST_F(SharedLanguagesTest, ShippedFilesAreOfferedWithTheFolderTheyAreReadFrom)
{
    init();
    EXPECT_EQ(installedLocalization().sharedLanguagesDirs(), QStringList{m_shared}) << "a separator is appended";
    // English keeps the user's folder although a shipped English.ini exists, and that file's name
    // "Other English" does not appear.
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Deutsch|Deutsch.ini|") + m_shared,
                                     QStringLiteral("English|English.ini|") + m_dir,
                                     QStringLiteral("Francais|Francais.ini|") + m_shared}));
    QMenu menu;
    BuildLanguagesMenu(&menu);
    QStringList captions;
    for (const QAction *a : menu.actions())
        captions << a->text();
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Deutsch (Deutsch.ini)"), QStringLiteral("English (English.ini)"),
                                     QStringLiteral("Francais (Francais.ini)")}));
}

TEST_F(SharedLanguagesTest, AUsersFileOfTheSameNameWinsWithoutRegardToCase)
{
    // The name differs from the shipped Deutsch.ini only in case, so the two count as one file and
    // the list below has no entry from the shared folder for it.
    writeFile(m_dir + QStringLiteral("deutsch.ini"),
              languageFile(QStringLiteral("Mein Deutsch"), QStringLiteral("de"), QStringLiteral("Eigene")));
    init();
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("English|English.ini|") + m_dir,
                                     QStringLiteral("Francais|Francais.ini|") + m_shared,
                                     QStringLiteral("Mein Deutsch|deutsch.ini|") + m_dir}));
    // Looking up the shipped spelling finds the user's entry; "Eigene" rather than
    // "Benutzerdefiniert" proves which file was read.
    LoadLanguageFile(FindLanguageByFile(QStringLiteral("Deutsch.ini")));
    EXPECT_EQ(LocalText(QStringLiteral("Custom")), QStringLiteral("Eigene"));
}

TEST_F(SharedLanguagesTest, AShippedFileIsAppliedFromItsFolderAndSavedAsTheUsersCopy)
{
    init();
    const int deutsch = FindLanguageByFile(QStringLiteral("Deutsch.ini"));
    // FindLanguageByFile gives 0 for a missing file as well as for the built-in language, so 0
    // would make the rest of the test work on English.
    ASSERT_NE(deutsch, 0);
    LoadLanguageFile(deutsch);
    EXPECT_EQ(installedLocalization().currentLanguage(), deutsch);
    EXPECT_EQ(LocalText(QStringLiteral("Custom")), QStringLiteral("Benutzerdefiniert"));

    const QByteArray shipped = readFile(m_shared + QStringLiteral("Deutsch.ini"));
    // With -1 the language just loaded is saved. It came from the shared folder, but the copy is
    // written to the user's folder under the same file name.
    SaveLanguageFile(-1);
    EXPECT_EQ(readFile(m_shared + QStringLiteral("Deutsch.ini")), shipped) << "the shipped file stays";
    const QByteArray own = readFile(m_dir + QStringLiteral("Deutsch.ini"));
    EXPECT_TRUE(own.contains(testsupport::utf16le(QStringLiteral("Custom=Benutzerdefiniert"))));
    // The entry keeps its index and only its folder changes, so deutsch can be loaded again below.
    EXPECT_EQ(installedLocalization().languages().at(deutsch).Folder, m_dir);

    // Read from the user's copy from now on, in this run and the next.
    writeFile(m_dir + QStringLiteral("Deutsch.ini"),
              languageFile(QStringLiteral("Deutsch"), QStringLiteral("de"), QStringLiteral("Angepasst")));
    LoadLanguageFile(deutsch);
    EXPECT_EQ(LocalText(QStringLiteral("Custom")), QStringLiteral("Angepasst"));
    // Setting up again builds the list anew, so the index is looked up again instead of reusing
    // deutsch.
    init();
    LoadLanguageFile(FindLanguageByFile(QStringLiteral("Deutsch.ini")));
    EXPECT_EQ(LocalText(QStringLiteral("Custom")), QStringLiteral("Angepasst"));
}

TEST_F(SharedLanguagesTest, AShippedLanguageIsAppliedWhileTheUsersFolderDoesNotExistYet)
{
    init();
    // The point of the test rests on this: the base set-up and init() must leave the user's folder
    // uncreated.
    ASSERT_FALSE(QFileInfo::exists(m_dir));
    LoadLanguageFile(FindLanguageByFile(QStringLiteral("Francais.ini")));
    EXPECT_EQ(LocalText(QStringLiteral("Custom")), QStringLiteral("Personnalise"));
}

} // namespace
