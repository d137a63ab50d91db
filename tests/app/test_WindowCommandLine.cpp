// The window's command line: which files open as the list, which are added
// as a drop, and what the options do.
#include "FindNamed.h"
#include "MainCommands.h"
#include "MainForm.h"
#include "TestSupport.h"
#include "WindowCommandLine.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::utf16le;
using testsupport::writeFile;

// Each test gets its own temporary folder, removed with the fixture, so files of the same name in
// different tests never meet.
class WindowCommandLineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_tmp.isValid()); }
    QString path(const QString &relative) const { return m_tmp.filePath(relative); }
    QTemporaryDir m_tmp;
};

// One row of the table below: the file's name, its exact bytes, and whether it should be taken for
// a list. The name matters as much as the content, since the extension takes part in the decision.
struct ListCase {
    const char *name;
    QByteArray bytes;
    bool isList;
};

// Writes each row to disk and asks readsAsElementList about the real file. A single line that is
// not an absolute path is enough to refuse the whole file, as in prose.txt, where the second line
// alone would pass.
TEST_F(WindowCommandLineTest, ATxtFileReadsAsAListOnlyWhenItsLinesAreAbsolutePaths)
{
    const QByteArray bom("\xFF\xFE", 2);
    // The close pairs mark the limits. A byte-order mark with nothing after it is an empty list,
    // but a file of no bytes is not. A blank line between paths is allowed, but blank lines alone
    // are not a list. The paths need not exist, the extension may be in capitals, and list.lst is
    // refused although its one line is an absolute path.
    const ListCase cases[] = {
        {"saved.txt", bom + utf16le(QStringLiteral("/a/b;/a/c\r\n/d")), true},
        {"empty-list.txt", bom, true},
        {"utf8.txt", "\xEF\xBB\xBF/home/u/x\n\n/home/u/y\n", true},
        {"missing-paths.txt", "/no/such/path\n", true},
        {"UPPER.TXT", "/a\r\n", true},
        {"prose.txt", "Shopping list\n/a\n", false},
        {"relative.txt", "a/b\n/c\n", false},
        {"empty-in-group.txt", "/a;;/b\n", false},
        {"blank.txt", "\n  \n", false},
        {"nothing.txt", "", false},
        {"list.lst", "/a\n", false},
    };
    for (const ListCase &c : cases) {
        const QString file = path(QString::fromLatin1(c.name));
        writeFile(file, c.bytes);
        EXPECT_EQ(WindowCommandLine::readsAsElementList(file), c.isList) << c.name;
    }
    // A folder with the right extension and a name that does not exist both have to answer false
    // rather than fail.
    QDir().mkpath(path(QStringLiteral("folder.txt")));
    EXPECT_FALSE(WindowCommandLine::readsAsElementList(path(QStringLiteral("folder.txt"))));
    EXPECT_FALSE(WindowCommandLine::readsAsElementList(path(QStringLiteral("absent.txt"))));
}

TEST_F(WindowCommandLineTest, PathsBecomeAbsoluteAndOptionsAreRefused)
{
    const QString cwd = QDir::currentPath();
    // The first argument is the program's name and is not a path. Of the rest, a/../b.txt is
    // cleaned to b.txt in the current folder, /x/y/ loses its last slash, "--" ends the options so
    // that -z becomes a file name, and the empty argument is dropped. That leaves three paths.
    const WindowCommandLine plain({QStringLiteral("tessapart"), QStringLiteral("a/../b.txt"),
                                   QStringLiteral("/x/y/"), QStringLiteral("--"), QStringLiteral("-z"), QString()});
    EXPECT_EQ(plain.paths(), (QStringList{QDir::cleanPath(cwd + QStringLiteral("/b.txt")), QStringLiteral("/x/y"),
                                          QDir::cleanPath(cwd + QStringLiteral("/-z"))}));
    EXPECT_EQ(plain.refuse(), std::nullopt);

    // Without a "--" before it, an unknown word with dashes is an option. Building the object does
    // not report it; refuse() prints the message and gives the exit status, so the capture has to
    // start before that call.
    const WindowCommandLine wrong({QStringLiteral("tessapart"), QStringLiteral("--bogus"), QStringLiteral("/a")});
    testing::internal::CaptureStderr();
    EXPECT_EQ(wrong.refuse(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tessapart: unknown option \"--bogus\"\nTry \"tessapart --help\".\n");
}

TEST_F(WindowCommandLineTest, HelpAndVersionAnswerAtOnceWhereverTheyStand)
{
    // Calls answerAtOnce with an argv like the one main receives and returns its status together
    // with what it printed. The status is stored first because the captured output is complete
    // only after the call has returned.
    const auto answer = [](std::vector<const char *> args) {
        std::vector<char *> argv;
        for (const char *a : args)
            argv.push_back(const_cast<char *>(a));
        testing::internal::CaptureStdout();
        const std::optional<int> status = WindowCommandLine::answerAtOnce(int(argv.size()), argv.data());
        return std::make_pair(status, testing::internal::GetCapturedStdout());
    };
    EXPECT_EQ(answer({"tessapart", "--version"}), std::make_pair(std::optional<int>(0), std::string("tessapart 0.4.0.0\n")));
    // The -h comes after a path here, and the help is still the answer.
    const auto help = answer({"tessapart", "/a", "-h"});
    EXPECT_EQ(help.first, 0);
    EXPECT_EQ(help.second, WindowCommandLine::helpText().toStdString());
    EXPECT_EQ(answer({"tessapart", "--", "--help"}).first, std::nullopt) << "a file named --help";
    // An option meant for Qt, with its value, is no request for an immediate answer, so the result
    // stays empty.
    EXPECT_EQ(answer({"tessapart", "-platform", "offscreen", "/a"}).first, std::nullopt);
}

// Runs openIn on a real window with a mix of a list, plain files and a folder, then checks which
// elements result and in what order.
TEST_F(WindowCommandLineTest, ListsOpenAsTheListAndOtherPathsAreAddedAsADrop)
{
    QDir().mkpath(path(QStringLiteral("files/photos")));
    QDir().mkpath(path(QStringLiteral("files/videos")));
    writeFile(path(QStringLiteral("files/notes.txt")), "Remember the milk\n");
    writeFile(path(QStringLiteral("files/a.bin")), "1234");
    const QString list = path(QStringLiteral("saved.txt"));
    // The list has two lines: a group of two paths joined by a semicolon, and one path that was
    // never created. They should become two elements, the second kept although its file is absent.
    writeFile(list, QByteArray("\xFF\xFE", 2)
                        + utf16le(path(QStringLiteral("files/a.bin")) + u';' + path(QStringLiteral("files/photos"))
                                  + QStringLiteral("\r\n") + path(QStringLiteral("files/gone"))));

    QDir().mkpath(path(QStringLiteral("app")));
    TSettings settings;
    TMain window(settings, path(QStringLiteral("app")));
    QStringList errors;
    // Messages are collected instead of shown, so the test does not wait on a dialog and can check
    // that there were none.
    window.Prompts.Error = [&errors](QWidget *, const QString &message) { errors << message; };

    // a.bin before the list is replaced by it, as "Open elements list..."
    // replaces the list; notes.txt is no list and is added as a file.
    const WindowCommandLine commandLine({QStringLiteral("tessapart"), path(QStringLiteral("files/a.bin")), list,
                                         path(QStringLiteral("files/notes.txt")), path(QStringLiteral("files/videos"))});
    commandLine.openIn(window);
    EXPECT_EQ(errors, QStringList());
    const TMainCommands *commands = testsupport::named<TMainCommands>(&window, "MainCommands");
    ASSERT_NE(commands, nullptr);
    EXPECT_EQ(commands->listFileName(), list);
    const TElements &elements = window.Elements();
    // Two elements come from the list, then one each for notes.txt and videos. If the a.bin given
    // before the list had survived, there would be five.
    ASSERT_EQ(elements.Count(), 4);
    EXPECT_EQ(elements.Items[0]->GetPaths(), QDir::toNativeSeparators(path(QStringLiteral("files/a.bin")))
                                                   + u';' + QDir::toNativeSeparators(path(QStringLiteral("files/photos"))));
    EXPECT_EQ(elements.Items[1]->GetPaths(), QDir::toNativeSeparators(path(QStringLiteral("files/gone"))));
    EXPECT_EQ(elements.Items[2]->GetPaths(), QDir::toNativeSeparators(path(QStringLiteral("files/notes.txt"))));
    EXPECT_EQ(elements.Items[3]->GetPaths(), QDir::toNativeSeparators(path(QStringLiteral("files/videos"))));
}

// A path on the command line is one path, even with ";" in its name (the
// rule of a list file's line is the list file's alone).
TEST_F(WindowCommandLineTest, APathWithSemicolonIsOneElement)
{
    // The text does not start with a slash, so this .txt file is not opened as a list. A file
    // named semi exists as well, so a name wrongly cut at the semicolon would find a real file for
    // its first half.
    writeFile(path(QStringLiteral("semi;colon.txt")), "not a list");
    writeFile(path(QStringLiteral("semi")), "1");
    QDir().mkpath(path(QStringLiteral("app")));
    TSettings settings;
    TMain window(settings, path(QStringLiteral("app")));
    QStringList errors;
    window.Prompts.Error = [&errors](QWidget *, const QString &message) { errors << message; };
    const WindowCommandLine commandLine({QStringLiteral("tessapart"), path(QStringLiteral("semi;colon.txt"))});
    commandLine.openIn(window);
    EXPECT_EQ(errors, QStringList());
    const TElements &elements = window.Elements();
    ASSERT_EQ(elements.Count(), 1);
    // One element could still hold two paths, as a group line in a list does, so the number of
    // items inside it is checked too.
    ASSERT_EQ(elements.Items[0]->ItemCount(), 1);
    EXPECT_EQ(elements.Items[0]->Items[0].Path, QDir::toNativeSeparators(path(QStringLiteral("semi;colon.txt"))));
    EXPECT_FALSE(elements.Items[0]->Missing);
}

} // namespace
