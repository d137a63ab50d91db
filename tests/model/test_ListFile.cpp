// The element list file: the exact bytes written, every encoding and line
// break style read, and bad input that must neither crash nor lose the list.
#include "Elements.h"
#include "FileError.h"
#include "PrintQString.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using testsupport::readFile;
using testsupport::utf16le;
using testsupport::writeFile;

namespace {

// Checks how a TElements list is saved to a list file and loaded again, on real files because
// loading looks the paths up to set Missing and Checked. Some tests write raw bytes and inspect
// the loaded list, some compare the saved bytes, and others save, load into a second list and
// compare the two. The fixture provides a.txt, b.txt, c and folder, and further entries are made
// where a test needs them. Loading replaces the list only on success: a refused, unreadable or
// stopped load leaves the old elements in place. ListFileLosses is tested beside saving, as it
// tells beforehand which paths would come back changed.
const QByteArray kMark("\xFF\xFE", 2);

// Puts the high byte of each UTF-16 unit first. A surrogate pair goes through as two units, which
// is what UTF-16BE asks for.
QByteArray utf16be(const QString &text)
{
    QByteArray out;
    for (QChar c : text) {
        out.append(char(c.unicode() >> 8));
        out.append(char(c.unicode() & 0xFF));
    }
    return out;
}

// Gives one joined text per element. One path "a;b" and two paths "a" and "b" look the same here,
// so tests about where a line is split compare ItemCount or Items as well.
QStringList pathsOf(const TElements &list)
{
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out.append(list.GetElement(i)->GetPaths());
    return out;
}

class ListFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        writeFile(path("a.txt"), "aaa");
        writeFile(path("b.txt"), "bb");
        writeFile(path("c"), "c");
        // This file is what makes "folder" exist as a directory.
        writeFile(path("folder/inner"), "x");
    }
    QString path(const QString &name) const { return m_dir.path() + u'/' + name; }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ListFile, WritesMarkUtf16AndCrLfBetweenLinesOnly)
{
    struct Case {
        const char *name;
        QStringList lines; // each line is one element's ";"-joined paths
    };
    // These paths need not exist, as only the bytes count. The surrogate pair U+1D11E must come
    // out as 34 D8 1E DD, low byte first in both units.
    const Case cases[] = {
        {"empty list", {}},
        {"one element", {"/x/a.txt"}},
        {"group then file", {"/x/a;/x/b", "/x/c"}},
        {"non-ASCII and a surrogate pair", {QString::fromUtf8("/x/\xC3\xBC\xE2\x82\xAC\xF0\x9D\x84\x9E"), "/y"}},
        {"empty path kept", {"", "/x/c"}},
    };
    for (const Case &c : cases) {
        TElements list;
        // SetCount and SetPaths give exactly one element per line, including the empty path.
        list.SetCount(int(c.lines.size()));
        for (int i = 0; i < int(c.lines.size()); ++i)
            list.GetElement(i)->SetPaths(c.lines[i]);
        const QString file = path("list.txt");
        list.SaveToFile(file);

        QByteArray expected = kMark;
        for (int i = 0; i < int(c.lines.size()); ++i) {
            // The break goes before every line but the first, so an empty list is the mark alone
            // and {"", "/x/c"} is the mark, a break and the path. The four bytes hold zeros, hence
            // the explicit length.
            if (i > 0)
                expected.append("\r\0\n\0", 4);
            expected.append(utf16le(c.lines[i]));
        }
        // Compared as hex so that a failure prints readable bytes.
        EXPECT_EQ(readFile(file).toHex(' '), expected.toHex(' ')) << c.name;
    }
}

TEST_F(ListFile, SavedListOpensAsItWasAndSavesToTheSameBytes)
{
    TElements list;
    list.Add(path("a.txt"));
    list.Add(path("b.txt") + u';' + path("c"));
    list.Add(path("gone"));
    list.Add(path("folder"));
    list.Add(path("a.txt")); // already there: not added twice
    list.SaveToFile(path("list.txt"));
    const QByteArray first = readFile(path("list.txt"));

    TElements opened;
    opened.LoadFromFile(path("list.txt"));
    EXPECT_EQ(pathsOf(opened), pathsOf(list));
    EXPECT_EQ(opened.Count(), 4);
    EXPECT_EQ(opened.GetElement(1)->ItemCount(), 2);
    // Only index 2, "gone", has no file. The second a.txt was not added, so "folder" is at index
    // 3.
    const bool checked[] = {true, true, false, true};
    for (int i = 0; i < opened.Count(); ++i) {
        EXPECT_EQ(opened.GetElement(i)->Checked, checked[i]) << i;
        EXPECT_EQ(opened.GetElement(i)->Missing, !checked[i]) << i;
        EXPECT_EQ(opened.GetElement(i)->Bytes, -1) << i;
        EXPECT_EQ(opened.GetElement(i)->DiskNo, 0) << i;
    }

    // Saved from the loaded list, not from the first one, so anything lost in loading would show
    // as a difference in the bytes.
    opened.SaveToFile(path("again.txt"));
    EXPECT_EQ(readFile(path("again.txt")), first);
}

TEST_F(ListFile, SavingReplacesTheWholeOldFile)
{
    // Longer than the new content, so a save that overwrote without truncating would leave a tail
    // of "z".
    writeFile(path("list.txt"), QByteArray(5000, 'z'));
    TElements list;
    list.Add(path("c"));
    list.SaveToFile(path("list.txt"));
    EXPECT_EQ(readFile(path("list.txt")), kMark + utf16le(path("c")));
    // The four are a.txt, b.txt, c and list.txt. Directories are not counted, and Hidden brings in
    // temporary files whose names start with a dot.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4); // no temporary left
}

TEST_F(ListFile, ReadsEveryEncodingAndLineBreakStyle)
{
    const QString a = path("a.txt");
    const QString b = path("b.txt");
    const auto latin = [](const QString &s) { return s.toLatin1(); };
    const auto utf8 = [](const QString &s) { return s.toUtf8(); };
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    };
    const QByteArray cr("\r"), lf("\n"), crlf("\r\n");
    // CR LF counts as one break, while CR or LF alone is a break of its own. So CR CR LF is two
    // breaks, and LF CR is two as well, each giving an empty line between a and b. A break at the
    // very end starts no line. One separator is removed if it is the last character of the line,
    // and this is decided before blanks are trimmed: "folder/ " therefore keeps its slash, and in
    // a group only the last path can lose one. Unlike Add, loading keeps duplicates.
    const Case cases[] = {
        {"UTF-16LE", kMark + utf16le(a + "\r\n" + b), {a, b}},
        {"UTF-16BE", QByteArray("\xFE\xFF", 2) + utf16be(a + "\r\n" + b), {a, b}},
        {"UTF-8 with mark, LF and a final LF", "\xEF\xBB\xBF" + utf8(a + "\n" + b + "\n"), {a, b}},
        {"no mark, ASCII", latin(a) + crlf + latin(b), {a, b}},
        {"CR alone", latin(a) + cr + latin(b), {a, b}},
        {"LF alone", latin(a) + lf + latin(b), {a, b}},
        {"CR CR LF leaves an empty line", latin(a) + "\r\r\n" + latin(b), {a, "", b}},
        {"LF CR starts an empty line", latin(a) + "\n\r" + latin(b), {a, "", b}},
        {"CR LF LF", latin(a) + "\r\n\n" + latin(b), {a, "", b}},
        {"final CR LF starts no line", latin(a) + crlf, {a}},
        {"final CR", latin(a) + cr, {a}},
        {"two final breaks give one empty line", latin(a) + "\n\n", {a, ""}},
        {"blank line between", latin(a) + "\r\n\r\n" + latin(b), {a, "", b}},
        {"only a line break", crlf, {""}},
        {"only the mark", kMark, {}},
        {"nothing", "", {}},
        {"duplicates kept", latin(a) + crlf + latin(a), {a, a}},
        {"group line", latin(a) + ";" + latin(b), {a + ";" + b}},
        {"blanks around paths trimmed", " " + latin(a) + " ;\t" + latin(b), {a + ";" + b}},
        {"trailing separator removed", latin(path("folder/")), {path("folder")}},
        {"only one separator removed", latin(path("folder//")), {path("folder/")}},
        {"separator then a blank kept", latin(path("folder/ ")), {path("folder/")}},
        {"group: only the line's last character", latin(path("folder/;") + path("folder/")),
         {path("folder/") + ";" + path("folder")}},
    };
    for (const Case &c : cases) {
        writeFile(path("in.txt"), c.bytes);
        TElements list;
        list.LoadFromFile(path("in.txt"));
        EXPECT_EQ(pathsOf(list), c.lines) << c.name;
    }
}

TEST_F(ListFile, FilesWithoutMarkAreUtf8WhenValidElseWindows1252)
{
    struct Case {
        const char *name;
        QByteArray raw;  // the last path component as bytes
        QString decoded; // ... as it must be read
    };
    // In the second case E9 would begin a three-byte UTF-8 sequence, but "t" follows, so the text
    // is not valid UTF-8. The final E9 80 9F would be valid by itself, yet it is read as three
    // characters: the choice is made for the whole file. 80 and 9F become the euro sign and a
    // capital Y with diaeresis, which Latin-1 would not give.
    const Case cases[] = {
        {"valid UTF-8", "\xC3\xA9t\xC3\xA9\xE2\x82\xAC", QString::fromUtf8("\xC3\xA9t\xC3\xA9\xE2\x82\xAC")},
        {"Windows-1252", "\xE9t\xE9\x80\x9F", QString::fromUtf8("\xC3\xA9t\xC3\xA9\xE2\x82\xAC\xC5\xB8")},
    };
    for (const Case &c : cases) {
        const QString file = path(c.decoded);
        // The file is created under the decoded name, so Missing is false only if the bytes were
        // decoded to just that name.
        writeFile(file, "x");
        writeFile(path("in.txt"), path("").toUtf8() + c.raw);
        TElements list;
        list.LoadFromFile(path("in.txt"));
        ASSERT_EQ(list.Count(), 1) << c.name;
        EXPECT_EQ(list.GetElement(0)->GetPaths(), file) << c.name;
        EXPECT_FALSE(list.GetElement(0)->Missing) << c.name;
    }
}

TEST_F(ListFile, OpenedListStartsAfresh)
{
    // Three lines: a file, an empty line and a folder with a trailing slash.
    writeFile(path("in.txt"), (path("a.txt") + "\n\n" + path("folder/")).toUtf8());
    TElements list;
    list.Add(path("c"));
    list.Add(path("b.txt"));
    // Sort mode, cursor and Stale are all set away from the values expected after loading, so each
    // check shows a real reset.
    list.Sort(smNameAsc);
    list.SetCurrent(1);
    list.Stale = false;
    list.LoadFromFile(path("in.txt"));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Current, -1);
    EXPECT_EQ(list.SortMode, smNone);
    EXPECT_TRUE(list.Stale);
    const TElement *blank = list.GetElement(1);
    // An empty line still makes an element with one item, whose empty path counts as missing.
    EXPECT_EQ(blank->ItemCount(), 1);
    EXPECT_EQ(blank->GetPaths(), QString());
    EXPECT_TRUE(blank->Missing);
    EXPECT_FALSE(blank->Checked);
    EXPECT_TRUE(list.GetElement(2)->Checked); // the folder, found once its "/" went
    EXPECT_FALSE(list.GetElement(2)->Missing);
}

TEST_F(ListFile, NoFileOfThatNameLeavesTheListAlone)
{
    // A name that is absent or stands for a folder is passed over quietly. Only a file that exists
    // but cannot be read is an error, as the next test shows.
    const QString names[] = {path("none.txt"), path("folder"), m_dir.path() + u'/', QString()};
    for (const QString &name : names) {
        TElements list;
        list.Add(path("a.txt"));
        list.SetCurrent(0);
        list.Sort(smNameAsc);
        list.Stale = false;
        EXPECT_NO_THROW(list.LoadFromFile(name)) << name.toStdString();
        EXPECT_EQ(pathsOf(list), QStringList{path("a.txt")});
        EXPECT_EQ(list.Current, 0);
        EXPECT_EQ(list.SortMode, smNameAsc);
        EXPECT_FALSE(list.Stale);
    }
}

TEST_F(ListFile, AFileThatCannotBeReadKeepsTheListAndReportsIt)
{
    struct Case {
        QString name;
        QString reason;
    };
    // The device exists and could be opened, but it is refused because it is not a regular file.
    std::vector<Case> cases = {{QStringLiteral("/dev/null"), QStringLiteral("Not a regular file")}};
    // Opening this one succeeds and the first read fails, as nothing is mapped at address 0. It
    // covers an error after opening, on systems that have /proc.
    if (QFile::exists(QStringLiteral("/proc/self/mem")))
        cases.push_back({QStringLiteral("/proc/self/mem"), QStringLiteral("Input/output error")});
    // Root is not held back by permission bits, so this case would raise no error there.
    if (geteuid() != 0) {
        writeFile(path("locked.txt"), "x");
        QFile::setPermissions(path("locked.txt"), QFileDevice::Permissions());
        cases.push_back({path("locked.txt"), QStringLiteral("Permission denied")});
    }
    for (const Case &c : cases) {
        TElements list;
        list.Add(path("a.txt"));
        list.Add(path("c"));
        try {
            list.LoadFromFile(c.name);
            ADD_FAILURE() << "no error for " << c.name.toStdString();
        } catch (const TFileError &error) {
            // The two-argument form of arg fills both places in one pass, so a "%" in the file
            // name cannot disturb the reason.
            EXPECT_EQ(error.message(), QStringLiteral("Cannot open file \"%1\". %2").arg(c.name, c.reason));
        }
        EXPECT_EQ(pathsOf(list), (QStringList{path("a.txt"), path("c")})) << c.name.toStdString();
    }
}

TEST_F(ListFile, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept)
{
    TElements list;
    list.Add(path("a.txt"));
    struct Case {
        QString name;
        QString reason;
    };
    std::vector<Case> cases = {
        {path("no/such/folder/list.txt"), QStringLiteral("No such file or directory")},
        {path("folder"), QStringLiteral("Filename refers to a directory")},
    };
    if (geteuid() != 0) {
        QDir().mkpath(path("readonly"));
        writeFile(path("readonly/list.txt"), "old");
        // The folder can still be listed and entered, but nothing in it can be created or
        // replaced.
        QFile::setPermissions(path("readonly"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // An empty reason means that only the start of the message is compared.
        cases.push_back({path("readonly/list.txt"), QString()});
    }
    for (const Case &c : cases) {
        try {
            list.SaveToFile(c.name);
            ADD_FAILURE() << "no error for " << c.name.toStdString();
        } catch (const TFileError &error) {
            const QString head = QStringLiteral("Cannot create file \"%1\". ").arg(c.name);
            if (c.reason.isEmpty())
                EXPECT_TRUE(error.message().startsWith(head)) << error.message().toStdString();
            else
                EXPECT_EQ(error.message(), head + c.reason);
        }
    }
    // A failed save must not leave parent folders behind.
    EXPECT_FALSE(QFile::exists(path("no")));
    if (geteuid() != 0) {
        EXPECT_EQ(readFile(path("readonly/list.txt")), QByteArray("old"));
        // Write permission is given back so that the temporary folder can be removed with its
        // contents.
        QFile::setPermissions(path("readonly"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

TEST_F(ListFile, BadInputGivesElementsNeverACrash)
{
    QByteArray garbage;
    for (int round = 0; round < 2; ++round) {
        for (int byte = 0; byte < 256; ++byte)
            garbage.append(char(byte));
    }
    // 0x0A ends a line; 0x0D ends one and is skipped before 0x0E, so each
    // round of all byte values adds two line ends.
    struct Case {
        const char *name;
        QByteArray bytes;
        int count;
    };
    // Binary garbage has four line ends and text after the last, so five lines. Read as UTF-16 the
    // same bytes pair up as 0x0100, 0x0302 and so on, 0x0A going into 0x0B0A and 0x0D into 0x0D0C,
    // so there is no break and one line. The fourth case is CR LF, CR LF, LF, CR: four breaks,
    // four empty lines. In the last, the zero after CR LF is a second line of its own.
    const Case cases[] = {
        {"binary garbage", garbage, 5},
        {"UTF-16 garbage", kMark + garbage, 1},
        {"only separators", ";;;;", 1},
        {"only line breaks", "\r\n\r\n\n\r", 4},
        {"NULs", QByteArray("\0\0", 2) + path("zz").toUtf8() + QByteArray("\0\r\n\0", 4), 2},
    };
    for (const Case &c : cases) {
        writeFile(path("in.txt"), c.bytes);
        TElements list;
        // This existing file has to be gone after the load, or the count and the Missing checks
        // would fail.
        list.Add(path("a.txt"));
        ASSERT_NO_THROW(list.LoadFromFile(path("in.txt"))) << c.name;
        ASSERT_EQ(list.Count(), c.count) << c.name;
        for (int i = 0; i < list.Count(); ++i) {
            EXPECT_TRUE(list.GetElement(i)->Missing) << c.name << " " << i;
            EXPECT_FALSE(list.GetElement(i)->Checked) << c.name << " " << i;
        }
    }
}

TEST_F(ListFile, OddByteAfterUtf16MarkIsDropped)
{
    // The last byte is half a UTF-16 unit. Were it turned into a character, the path would no
    // longer name a.txt.
    writeFile(path("in.txt"), kMark + utf16le(path("a.txt")) + QByteArray("\x41", 1));
    TElements list;
    list.LoadFromFile(path("in.txt"));
    EXPECT_EQ(pathsOf(list), QStringList{path("a.txt")});
    EXPECT_TRUE(list.GetElement(0)->Checked);
}

TEST_F(ListFile, ZeroCharacterInsideAPathDoesNotFindTheFileBeforeIt)
{
    // A file call that takes a zero-terminated string would stop at the zero and find a.txt, so
    // such a path has to count as missing without asking the system with the cut text.
    writeFile(path("in.txt"), kMark + utf16le(path("a.txt") + QChar(0) + "x"));
    TElements list;
    list.LoadFromFile(path("in.txt"));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetElement(0)->GetPaths(), path("a.txt") + QChar(0) + "x");
    EXPECT_TRUE(list.GetElement(0)->Missing);
}

TEST_F(ListFile, VeryLongLinesAndManyPaths)
{
    // Far longer than a file name may be, so looking it up fails and the path counts as missing.
    const QString longPath = path(QString(100000, u'n'));
    // Half of the paths exist and half do not, starting with "gone". All of them are kept in
    // order, repeats included, and the missing half marks the whole element as missing.
    QString many;
    for (int i = 0; i < 20000; ++i)
        many += (i % 2 ? path("a.txt") : path("gone")) + u';';
    // Without this the final ";" would add an empty path as item 20001.
    many.chop(1);
    writeFile(path("in.txt"), kMark + utf16le(longPath + "\r\n" + many));
    TElements list;
    list.LoadFromFile(path("in.txt"));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetElement(0)->GetPaths(), longPath);
    EXPECT_TRUE(list.GetElement(0)->Missing);
    EXPECT_EQ(list.GetElement(1)->ItemCount(), 20000);
    EXPECT_TRUE(list.GetElement(1)->Missing);
    EXPECT_EQ(list.GetElement(1)->GetPaths(), many);
}

// Names with ";" come back whole: a line that names an existing entry is one
// path, and inside a group a missing piece joins the pieces after it until
// the joined text names an entry.
TEST_F(ListFile, NamesWithSemicolonsComeBackWhole)
{
    // None of the shorter pieces, such as "Rome" or "x", exists, so joining goes on until the full
    // name is found. For "x;;y" the tries are "x", then "x;" with the empty piece, then "x;;y".
    writeFile(path("Rome; Italy/photo.jpg"), "300 MB of pictures");
    writeFile(path("a;/b"), "b");
    writeFile(path("ends;"), "e");
    writeFile(path("x;;y"), "xy");
    const QList<QStringList> elements = {
        {path("Rome; Italy")},
        {path("Rome; Italy"), path("a.txt")},
        {path("a.txt"), path("a;/b"), path("ends;")},
        {path("x;;y"), path("Rome; Italy/photo.jpg")},
        {path("c")},
    };
    TElements list;
    for (const QStringList &paths : elements) {
        // Add would split the text at ";", so a placeholder is added and then given its paths
        // whole. It is replaced before the next Add, which would otherwise skip it as a duplicate.
        list.Add(QStringLiteral("placeholder"));
        list.GetElement(list.Count() - 1)->SetPathList(paths);
    }
    EXPECT_TRUE(list.ListFileLosses().empty());
    list.SaveToFile(path("list.txt"));
    // Written as ever: the paths of a group joined by ";".
    EXPECT_EQ(readFile(path("list.txt")).mid(2, 2 * path("Rome; Italy").size()), utf16le(path("Rome; Italy")));

    TElements back;
    back.LoadFromFile(path("list.txt"));
    ASSERT_EQ(back.Count(), int(elements.size()));
    for (int i = 0; i < back.Count(); ++i) {
        const TElement *e = back.GetElement(i);
        QStringList paths;
        for (const TItem &item : e->Items)
            paths.append(item.Path);
        // Items are compared one by one, since the joined text would be equal even if a name had
        // been split in the wrong place.
        EXPECT_EQ(paths, elements[i]) << i;
        EXPECT_FALSE(e->Missing) << i;
        EXPECT_TRUE(e->Checked) << i;
    }
}

TEST_F(ListFile, GroupsOfMissingPathsReadAsBefore)
{
    // Pieces starting at "gone" or "x/y" never join into an existing name, so each ";" separates.
    // The result is five paths, with the blanks around "spaced" trimmed.
    writeFile(path("in.txt"), kMark + utf16le(path("gone") + ";" + path("a.txt") + "; spaced ;" + path("x/y;z")));
    TElements list;
    list.LoadFromFile(path("in.txt"));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetElement(0)->ItemCount(), 5);
    EXPECT_EQ(list.GetElement(0)->GetPaths(),
              path("gone") + ";" + path("a.txt") + ";spaced;" + path("x/y") + ";z");
}

// A name with a line break cannot be carried: it is named before saving, and
// the file keeps it one element instead of splitting it into others.
TEST_F(ListFile, ANameWithALineBreakStaysOneElementAndIsNamed)
{
    const QString broken = path("two\nlines");
    writeFile(broken, "x");
    TElements list;
    list.Add(path("a.txt"));
    list.Add(broken);
    list.Add(path("c"));
    const auto losses = list.ListFileLosses();
    // Only the name with the break is listed, with its element's index and its true path, not the
    // altered one.
    ASSERT_EQ(losses.size(), 1u);
    EXPECT_EQ(losses[0].Element, 1);
    EXPECT_EQ(losses[0].Path, broken);

    list.SaveToFile(path("list.txt"));
    TElements back;
    back.LoadFromFile(path("list.txt"));
    // The break was saved as a blank. No file is called "two lines", so the element comes back
    // missing, but c keeps its place at index 2.
    EXPECT_EQ(pathsOf(back), (QStringList{path("a.txt"), path("two lines"), path("c")}));
    EXPECT_TRUE(back.GetElement(1)->Missing);
}

TEST_F(ListFile, LossesNameEveryPathThatWouldComeBackOtherwise)
{
    writeFile(path("x"), "x");
    // Both x and "x;y" must exist. Alone on a line, "x;y" is found as the whole line. In the group
    // "x;y;c" the first piece already names x, so the reader stops there and "y" becomes a path of
    // its own.
    writeFile(path("x;y"), "shadowed by x");
    writeFile(path("tail "), "t");
    TElements list;
    for (const QStringList &paths : {QStringList{path("x;y")},              // whole line: carried
                                     QStringList{path("x;y"), path("c")},   // split at the first ";"
                                     QStringList{path("tail")},             // " " added below
                                     QStringList{path("gone;ne"), path("c")}, // not there to be found
                                     QStringList{path("a.txt"), path("c")}}) {
        list.Add(QStringLiteral("placeholder"));
        list.GetElement(list.Count() - 1)->SetPathList(paths);
    }
    // A folder's entry keeps its name as the file system has it.
    list.GetElement(2)->Items[0].Path = path("tail ");
    const auto losses = list.ListFileLosses();
    std::vector<std::pair<int, QString>> got;
    for (const TListFileLoss &l : losses)
        got.emplace_back(l.Element, l.Path);
    // Elements 0 and 4 come back unchanged and are not listed. "tail " would lose its blank to
    // trimming, and "gone;ne" would be split because no such entry exists to join for.
    EXPECT_EQ(got, (std::vector<std::pair<int, QString>>{{1, path("x;y")}, {2, path("tail ")}, {3, path("gone;ne")}}));
}

// A list whose elements would take far more memory than its size (70 million
// paths in a 200 MB line once took more than 6.5 GB) is refused by name, and
// the list on screen stays.
TEST_F(ListFile, AListThatWouldTakeFarMoreMemoryThanItsSizeIsRefused)
{
    // 4 MB of separators is one line with over four million empty paths, about one byte for each,
    // while each path would need an item in memory.
    writeFile(path("hostile.txt"), QByteArray(4 << 20, ';'));
    TElements list;
    list.Add(path("a.txt"));
    try {
        list.LoadFromFile(path("hostile.txt"));
        // FAIL leaves the test at once, so the list is compared below only after a refusal.
        FAIL() << "the hostile list was opened";
    } catch (const TFileError &e) {
        EXPECT_TRUE(e.message().startsWith("Cannot open file \"" + path("hostile.txt") + "\". It holds too many paths"))
            << e.message().toStdString();
    }
    // The refusal must come before the old elements are given up.
    EXPECT_EQ(pathsOf(list), QStringList{path("a.txt")});
}

TEST_F(ListFile, ALargeListOfShortPathsStillOpens)
{
    QByteArray text;
    // The counterpart of the refused list: 200000 elements in about 2.5 MB, some twelve bytes a
    // path, must stay below the limit.
    for (int i = 0; i < 200000; ++i)
        text += "/gone/" + QByteArray::number(i) + "\n";
    writeFile(path("big.txt"), text);
    TElements list;
    list.LoadFromFile(path("big.txt"));
    ASSERT_EQ(list.Count(), 200000);
    EXPECT_EQ(list.GetElement(199999)->GetPaths(), QStringLiteral("/gone/199999"));
}

// Found by fuzzing: an element with an empty path at the end of the list
// vanished, the file's final line break starting no line.
TEST_F(ListFile, AnEmptyLastElementComesBack)
{
    // The number is the count of lines: "/gone" and three breaks give the path and two empty
    // elements, and a single break gives one.
    const std::pair<QByteArray, int> cases[] = {{"/gone\n\n\n", 3}, {"\n\n", 2}, {"\n", 1}};
    for (const auto &[text, count] : cases) {
        writeFile(path("in.txt"), text);
        TElements list;
        list.LoadFromFile(path("in.txt"));
        // With breaks only between lines, a list of one empty element would be saved as the mark
        // alone and read back as no elements. An empty last element therefore needs a break after
        // it.
        list.SaveToFile(path("saved.txt"));
        TElements back;
        back.LoadFromFile(path("saved.txt"));
        EXPECT_EQ(pathsOf(back), pathsOf(list)) << text.constData();
        EXPECT_EQ(back.Count(), count) << text.constData();
    }
}

// Found by fuzzing: the root folder "/" came back as an empty path, its
// separator taken for a trailing one.
TEST_F(ListFile, TheRootFolderComesBackAsItself)
{
    TElements list;
    list.Add(QStringLiteral("/"));
    list.Add(QStringLiteral("placeholder"));
    // SetPathList keeps the slash that ends "x/", so the list holds a path that loading will
    // shorten to "x". The root is not counted as a loss, because its only character is not taken
    // for a trailing separator.
    list.GetElement(list.Count() - 1)->SetPathList({path("x/")});
    EXPECT_EQ(list.ListFileLosses().size(), 1u) << "the separator that ends a last path is dropped on reading";
    list.SaveToFile(path("list.txt"));
    TElements back;
    back.LoadFromFile(path("list.txt"));
    EXPECT_EQ(pathsOf(back), (QStringList{"/", path("x")}));
}

// A load with progress reports every few hundred lines with the lines of the
// file; stopped part way it keeps the list, run through it gives what the
// plain load gives.
TEST_F(ListFile, AStoppedLoadKeepsTheListAndAFullOneMatchesThePlainLoad)
{
    QString text;
    // The line break is part of the name given to path, so each round adds one complete line.
    for (int i = 0; i < 1000; ++i)
        text += path(QStringLiteral("n%1\r\n").arg(i));
    writeFile(path("long.txt"), text.toUtf8());

    TElements list;
    list.Add(path("a.txt"));
    list.Add(path("b.txt"));
    const QStringList before = pathsOf(list);

    QList<qint64> seen;
    // Reports come every 256 lines. The callback agrees at 256 and declines at 512, which ends the
    // load with false and no further call. The total is the number of lines, not of bytes.
    EXPECT_FALSE(list.LoadFromFile(path("long.txt"), [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, 1000);
        seen << done;
        return done < 512;
    }));
    EXPECT_EQ(seen, QList<qint64>({256, 512}));
    EXPECT_EQ(pathsOf(list), before);

    // Runs on the list that the stopped load left alone, and replaces its two elements with the
    // thousand from the file.
    EXPECT_TRUE(list.LoadFromFile(path("long.txt"), [](qint64, qint64) { return true; }));
    TElements plain;
    plain.LoadFromFile(path("long.txt"));
    EXPECT_EQ(pathsOf(list), pathsOf(plain));
    EXPECT_EQ(list.Count(), 1000);
}
