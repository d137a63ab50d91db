// Where the program keeps its files: a portable copy keeps them beside itself,
// an installation in the XDG folders, with the shipped languages beside the
// user's.
#include "AppPaths.h"
#include "../model/FileSystemFaults.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include <unistd.h>

namespace {

using testsupport::writeFile;

// Builds small folder trees in a temporary directory, creates an AppPaths for a program folder
// inside them and checks which locations it chooses. The fixture first points the three XDG
// variables into the same directory, so the real home folders stay out of play, and restores them
// afterwards. The cases differ in what lies beside the program: nothing, an installed data folder,
// a settings file, or a folder without write permission. Several of them create a file between two
// calls on one object to see the answer change.
const QString kData = QStringLiteral("../share/tessapart");
// Both paths are relative to the program folder: from prefix/bin, kData leads to
// prefix/share/tessapart.
const QString kDoc = QStringLiteral("../share/doc/tessapart");

class AppPathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        // qgetenv() gives a null array for an unset variable and an empty one for a variable set
        // to nothing; TearDown() relies on the difference.
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            m_saved.push_back({name, qgetenv(name)});
        qputenv("XDG_CONFIG_HOME", path("home/config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", path("home/data").toLocal8Bit());
        qputenv("XDG_CACHE_HOME", path("home/cache").toLocal8Bit());
        // Only home itself is made. The config, data and cache folders below it stay absent, so a
        // test can tell whether AppPaths created them.
        QDir().mkpath(path("home"));
    }
    void TearDown() override
    {
        // A variable that was unset before must be removed again, as setting it to an empty value
        // would leave the environment changed.
        for (const auto &[name, value] : m_saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

    QString path(const char *relative) const { return m_tmp.filePath(QString::fromLatin1(relative)); }

    // An installation under prefix/: bin/ and share/tessapart/languages/ with
    // the shipped Deutsch.ini.
    QString makeInstallation()
    {
        QDir().mkpath(path("prefix/bin"));
        QDir().mkpath(path("prefix/share/tessapart/languages"));
        writeFile(path("prefix/share/tessapart/languages/Deutsch.ini"), "[Over]\n");
        // The path has no trailing slash, so callers append names that begin with one.
        return path("prefix/bin");
    }

    QTemporaryDir m_tmp;
    std::vector<std::pair<const char *, QByteArray>> m_saved;
};

TEST_F(AppPathsTest, AWritableFolderOfItsOwnKeepsEverythingBesideTheProgram)
{
    QDir().mkpath(path("portable"));
    // From portable/, kData leads to share/tessapart in the temporary directory, which does not
    // exist; nothing marks this folder as an installation.
    const AppPaths paths(path("portable"), kData, kDoc);
    const QString dir = path("portable") + u'/';
    EXPECT_TRUE(paths.isPortable());
    EXPECT_EQ(paths.programDir(), dir);
    EXPECT_EQ(paths.settingsFileToRead(), dir + QStringLiteral("settings.ini"));
    EXPECT_EQ(paths.settingsFileToWrite(), dir + QStringLiteral("settings.ini"));
    EXPECT_EQ(paths.languagesDir(), dir + QStringLiteral("languages/"));
    EXPECT_EQ(paths.sharedLanguagesDirs(), QStringList());
    EXPECT_EQ(paths.resultPageFile(), dir + QStringLiteral("out.htm"));
    EXPECT_EQ(paths.readmeFile(), dir + QStringLiteral("README.md"));
    // These checks come last because the getters above are what could have created the folders.
    EXPECT_FALSE(QFileInfo::exists(path("home/config"))) << "a portable copy touches no XDG folder";
    EXPECT_FALSE(QFileInfo::exists(path("home/data")));
    EXPECT_FALSE(QFileInfo::exists(path("home/cache")));
}

TEST_F(AppPathsTest, AnInstalledCopyUsesTheXdgFoldersAndOffersTheShippedLanguages)
{
    // Writable or not (root can write /usr/bin): the data folder beside it
    // marks the program folder of an installation.
    const AppPaths paths(makeInstallation(), kData, kDoc);
    EXPECT_FALSE(paths.isPortable());
    // Neither place holds a settings file yet, and the path to read is then the user's own.
    EXPECT_EQ(paths.settingsFileToRead(), path("home/config/tessapart/settings.ini"));
    EXPECT_EQ(paths.settingsFileToWrite(), path("home/config/tessapart/settings.ini"));
    EXPECT_TRUE(QFileInfo(path("home/config/tessapart")).isDir()) << "made for the write";
    EXPECT_EQ(paths.languagesDir(), path("home/data/tessapart/languages/"));
    EXPECT_TRUE(QFileInfo(path("home/data/tessapart/languages")).isDir());
    EXPECT_EQ(paths.sharedLanguagesDirs(), QStringList{path("prefix/share/tessapart/languages/")});
    EXPECT_EQ(paths.resultPageFile(), path("home/cache/tessapart/out.htm"));
    EXPECT_TRUE(QFileInfo(path("home/cache/tessapart")).isDir());
    // Asking for the paths must leave the program folder untouched.
    EXPECT_FALSE(QFileInfo::exists(path("prefix/bin/settings.ini")));
    EXPECT_FALSE(QFileInfo::exists(path("prefix/bin/languages")));
}

TEST_F(AppPathsTest, TheReadmeIsFoundBesideTheProgramOrInTheDocumentationFolder)
{
    const QString bin = makeInstallation();
    // The same object is kept while README files appear, which shows that the lookup happens on
    // each call and is not fixed at construction.
    const AppPaths paths(bin, kData, kDoc);
    EXPECT_EQ(paths.readmeFile(), bin + QStringLiteral("/README.md")) << "none anywhere: as before";
    QDir().mkpath(path("prefix/share/doc/tessapart"));
    writeFile(path("prefix/share/doc/tessapart/README.md"), "# Tessapart\n");
    EXPECT_EQ(paths.readmeFile(), path("prefix/share/doc/tessapart/README.md"));
    writeFile(bin + QStringLiteral("/README.md"), "# Tessapart\n");
    // With a README in both places, the one beside the program wins.
    EXPECT_EQ(paths.readmeFile(), bin + QStringLiteral("/README.md"));
}

TEST_F(AppPathsTest, ASettingsFileTheUserCanWriteMakesAnInstallationPortable)
{
    const QString bin = makeInstallation();
    writeFile(bin + QStringLiteral("/settings.ini"), "[disk]\ndiskcount=4\n");
    const AppPaths paths(bin, kData, kDoc);
    EXPECT_TRUE(paths.isPortable());
    EXPECT_EQ(paths.settingsFileToWrite(), bin + QStringLiteral("/settings.ini"));
    // The user's languages move beside the program with the settings, while the shipped ones still
    // come from the share folder.
    EXPECT_EQ(paths.languagesDir(), bin + QStringLiteral("/languages/"));
    EXPECT_EQ(paths.sharedLanguagesDirs(), QStringList{path("prefix/share/tessapart/languages/")})
        << "the shipped languages stay offered";
}

TEST_F(AppPathsTest, ASettingsFileBesideAReadOnlyCopyIsReadUntilTheUserHasOwnAndNeverWritten)
{
    QDir().mkpath(path("readonly/languages"));
    writeFile(path("readonly/settings.ini"), "[disk]\ndiskcount=4\n");
    writeFile(path("readonly/languages/Deutsch.ini"), "[Over]\n");
    // Write permission is removed only after the files are in place, since creating them needs it.
    QFile::setPermissions(path("readonly"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The checks sit in a lambda so that they can run either directly or in a child process.
    const auto readOnlyCopy = [this] {
        const AppPaths paths(path("readonly"), kData, kDoc);
        EXPECT_FALSE(paths.isPortable());
        EXPECT_EQ(paths.settingsFileToRead(), path("readonly/settings.ini"));
        EXPECT_EQ(paths.settingsFileToWrite(), path("home/config/tessapart/settings.ini"));
        // The program cannot write to its own languages folder here, so that folder is offered as
        // a shared one.
        EXPECT_EQ(paths.sharedLanguagesDirs(), QStringList{path("readonly/languages/")});
        writeFile(path("home/config/tessapart/settings.ini"), "[disk]\ndiskcount=2\n");
        // Once the user has a settings file, the same object prefers it to the one beside the
        // program.
        EXPECT_EQ(paths.settingsFileToRead(), path("home/config/tessapart/settings.ini"));
    };
    // Permission bits do not stop root. In the child, exit code 2 means the rights could not be
    // dropped, 1 that a check failed, and only 0 passes.
    if (::geteuid() != 0) {
        readOnlyCopy();
    } else {
        // Root may write every folder; the case runs in a child that has
        // given up that right for good, and reports by its exit code.
        EXPECT_EXIT(
            {
                if (!faults::dropPermissionOverridesForGood())
                    std::_Exit(2);
                readOnlyCopy();
                std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "");
    }
    // The folder must be writable again before the temporary directory can delete its contents.
    QFile::setPermissions(path("readonly"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
