/*
 * Checks how IniFile parses, looks up, changes and writes INI text. The reading tests fill an
 * object through SetText() or Load() and then query it; the writing tests build content with
 * WriteString() and compare Text() or the saved bytes. File problems show up in two ways: Load()
 * returns false for a missing file or a folder, whereas an unreadable file and a failed Save()
 * throw TFileError. Each test that needs files makes its own temporary folder, so the tests share
 * no state and can run in any order.
 */
#include "LocalizationFixtures.h"

#include "FileError.h"
#include "IniFile.h"

#include <gtest/gtest.h>

namespace {

using fixtures::crlf;
using testsupport::readFile;
using testsupport::writeFile;

// A null expectation differs from an empty one: "" means that the key is there with an empty
// value, as for the line "a=".
struct Lookup {
    const char *section;
    const char *key;
    const char *expected; // null: the key is missing
};

struct ReadCase {
    const char *name;
    const char *text;
    std::vector<Lookup> lookups;
};

TEST(IniFileRead, LineRules)
{
    // Some rows pin down less obvious rules. A semicolon starts a comment only at the beginning of
    // a line, so "c=;3" has the value ";3". "[t" is no header, so the a=1 after it still belongs
    // to s. A repeated section is not merged into the first, so its b stays unreachable. Lines
    // ahead of the first header cannot be read even with an empty section name.
    const ReadCase cases[] = {
        {"trimming", "  [ Over ]  \r\n  Magic =  KTRLOCAL01  \r\n\t Language\t=\tDeutsch\t\r\n",
         {{"Over", "Magic", "KTRLOCAL01"}, {"Over", "Language", "Deutsch"}}},
        {"case-insensitive names", "[Over]\r\nMagic=x\r\n",
         {{"OVER", "MAGIC", "x"}, {"over", "magic", "x"}}},
        {"comments", "[s]\r\n;a=1\r\n  ;b=2\r\nc=;3\r\n",
         {{"s", "a", nullptr}, {"s", ";a", nullptr}, {"s", "b", nullptr}, {"s", "c", ";3"}}},
        {"first = splits", "[s]\r\na=b=c\r\nd = = \r\n", {{"s", "a", "b=c"}, {"s", "d", "="}}},
        {"lines before the first section", "a=1\r\n[s]\r\nb=2\r\n",
         {{"s", "a", nullptr}, {"s", "b", "2"}, {"", "a", nullptr}}},
        {"lines without =", "[s]\r\njust text\r\na=1\r\n", {{"s", "just text", nullptr}, {"s", "a", "1"}}},
        {"empty key", "[s]\r\n=orphan\r\n", {{"s", "", nullptr}}},
        {"empty value", "[s]\r\na=\r\n", {{"s", "a", ""}}},
        {"duplicated keys: first", "[s]\r\na=1\r\nA=2\r\n", {{"s", "a", "1"}}},
        {"duplicated sections: first", "[s]\r\na=1\r\n[S]\r\na=2\r\nb=3\r\n",
         {{"s", "a", "1"}, {"s", "b", nullptr}}},
        {"line ends LF, CR, CR LF", "[s]\na=1\rb=2\r\nc=3", {{"s", "a", "1"}, {"s", "b", "2"}, {"s", "c", "3"}}},
        {"section header needs both brackets", "[s]\r\n[t\r\na=1\r\n", {{"s", "a", "1"}, {"t", "a", nullptr}}},
        {"no sections", "a=1\r\nb=2\r\n", {{"", "a", nullptr}}},
    };
    for (const ReadCase &c : cases) {
        IniFile ini;
        ini.SetText(QString::fromUtf8(c.text));
        for (const Lookup &l : c.lookups) {
            const QString section = QString::fromUtf8(l.section);
            const QString key = QString::fromUtf8(l.key);
            EXPECT_EQ(ini.HasKey(section, key), l.expected != nullptr) << c.name << ": " << l.key;
            EXPECT_EQ(ini.ReadString(section, key, QStringLiteral("<none>")),
                      l.expected ? QString::fromUtf8(l.expected) : QStringLiteral("<none>"))
                << c.name << ": " << l.key;
        }
    }
}

TEST(IniFileRead, SectionsAndKeysInFileOrder)
{
    IniFile ini;
    // x=0 precedes any section and is dropped. "[ b ]" is listed under its own trimmed spelling,
    // yet a lookup of "b" ignores case and finds the first match, [B]; that gives z and y, without
    // w and without the commented-out c.
    ini.SetText(QStringLiteral("x=0\n[B]\nz=1\n;c=2\ny=3\n[a]\n[ b ]\nw=4\n"));
    EXPECT_EQ(ini.Sections(), QStringList({"B", "a", "b"}));
    EXPECT_EQ(ini.Keys(QStringLiteral("b")), QStringList({"z", "y"}));
}

struct EncodingCase {
    const char *name;
    QByteArray bytes;
};

TEST(IniFileRead, Encodings)
{
    const QString text = QStringLiteral("[s]\r\nk=Grüße €\r\n");
    QByteArray be;
    // Written out by hand with the high byte first: the euro sign, U+20AC, becomes 20 AC.
    for (QChar c : text) {
        be.append(char(c.unicode() >> 8));
        be.append(char(c.unicode() & 0xFF));
    }
    // All five byte sequences must decode to the same text. The last one is not valid UTF-8, which
    // is what has to lead the loader to Windows-1252. Its literal is split after \xDF because the
    // following "e" is a hexadecimal digit and would otherwise become part of the escape.
    const EncodingCase cases[] = {
        {"UTF-16LE with mark", fixtures::utf16File(text)},
        {"UTF-16BE with mark", QByteArray("\xFE\xFF", 2) + be},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"UTF-8 without mark", text.toUtf8()},
        {"Windows-1252 without mark", QByteArray("[s]\r\nk=Gr\xFC\xDF" "e \x80\r\n")},
    };
    QTemporaryDir dir;
    for (const EncodingCase &c : cases) {
        const QString path = dir.filePath(QStringLiteral("file.ini"));
        writeFile(path, c.bytes);
        IniFile ini;
        ASSERT_TRUE(ini.Load(path)) << c.name;
        EXPECT_EQ(ini.ReadString(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("Grüße €"))
            << c.name;
    }
}

TEST(IniFileRead, MissingFileAndFolderGiveNothing)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("folder.ini"));
    for (const char *name : {"missing.ini", "folder.ini"}) {
        IniFile ini;
        // Old content is put in first to show that a failed Load() empties the object instead of
        // leaving the earlier sections in place.
        ini.SetText(QStringLiteral("[old]\na=1\n"));
        EXPECT_FALSE(ini.Load(dir.filePath(QString::fromLatin1(name)))) << name;
        EXPECT_TRUE(ini.Sections().isEmpty()) << name;
    }
}

TEST(IniFileRead, UnreadableFileThrowsCannotOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.ini"));
    ASSERT_TRUE(fixtures::makeUnreadableFile(path));
    IniFile ini;
    try {
        ini.Load(path);
        // Reached only if Load() does not throw. FAIL() records the failure and returns from the
        // test.
        FAIL() << "no error";
    } catch (const TFileError &e) {
        const QString prefix = QStringLiteral("Cannot open file \"%1\". ").arg(path);
        EXPECT_TRUE(e.message().startsWith(prefix)) << e.message().toStdString();
        // The system's wording can vary, so only the presence of some text after the prefix is
        // checked.
        EXPECT_GT(e.message().size(), prefix.size()) << "the system's reason follows";
    }
}

TEST(IniFileWrite, FirstWriteOrderAndInPlaceReplacementByteForByte)
{
    IniFile ini;
    ini.WriteString(QStringLiteral("One"), QStringLiteral("a"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("Two"), QStringLiteral("b"), QStringLiteral("2"));
    // "one" finds the existing [One], so c=3 is added there and no third section appears. The next
    // write replaces a=1 in its place and takes over the new key spelling, giving A=4, while the
    // header stays as first written. A null string is written as "e=".
    ini.WriteString(QStringLiteral("one"), QStringLiteral("c"), QStringLiteral("3"));
    ini.WriteString(QStringLiteral("ONE"), QStringLiteral("A"), QStringLiteral("4"));
    ini.WriteString(QStringLiteral("Two"), QStringLiteral("e"), QString());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.ini"));
    ini.Save(path, IniFile::Encoding::Utf16LE);
    EXPECT_EQ(readFile(path),
              fixtures::utf16File(crlf({"[One]", "A=4", "c=3", "", "[Two]", "b=2", "e=", ""})));
    ini.Save(path, IniFile::Encoding::Utf8);
    EXPECT_EQ(readFile(path), QByteArray("[One]\r\nA=4\r\nc=3\r\n\r\n[Two]\r\nb=2\r\ne=\r\n\r\n"));
}

TEST(IniFileWrite, KeepsLinesItDoesNotUnderstand)
{
    IniFile ini;
    // Comments and free text survive a write, but the text is not kept byte for byte: top=1
    // disappears, the blank lines after [s] shrink to one, and "  a = 1 " turns into "A=9". The
    // new key goes after the section's last line that is not blank.
    ini.SetText(QStringLiteral("top=1\n[s]\n; note\n  a = 1 \nfree text\n\n\n[t]\nb=2\n"));
    ini.WriteString(QStringLiteral("s"), QStringLiteral("A"), QStringLiteral("9"));
    ini.WriteString(QStringLiteral("s"), QStringLiteral("new"), QStringLiteral("x"));
    EXPECT_EQ(ini.Text(), crlf({"[s]", "; note", "A=9", "free text", "new=x", "", "[t]", "b=2", ""}));
}

TEST(IniFileWrite, LineBreaksInWrittenTextsStayOnTheirLine)
{
    IniFile ini;
    // Each CR and each LF becomes one space, so CR LF leaves two and a single LF leaves one. If
    // the breaks were kept, reading the text back would find a second [Over] header and a separate
    // Magic key. Section and key names are treated in the same way.
    ini.WriteString(QStringLiteral("Over"), QStringLiteral("Language"),
                    QStringLiteral("x\r\n[Over]\r\nMagic=forged\nLast"));
    ini.WriteString(QStringLiteral("s\nt"), QStringLiteral("k\re"), QStringLiteral("v"));
    IniFile back;
    back.SetText(ini.Text());
    EXPECT_EQ(back.Sections(), QStringList({"Over", "s t"}));
    EXPECT_EQ(back.Keys(QStringLiteral("Over")), QStringList({"Language"}));
    EXPECT_EQ(back.ReadString(QStringLiteral("Over"), QStringLiteral("Language")),
              QStringLiteral("x  [Over]  Magic=forged Last"));
    EXPECT_EQ(back.ReadString(QStringLiteral("s t"), QStringLiteral("k e")), QStringLiteral("v"));
}

TEST(IniFileWrite, FailureThrowsCannotCreateAndKeepsTheTarget)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("taken.ini"));
    // A folder that already has the target's name makes Save() fail for any user, without
    // depending on permissions.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.ini")));
    IniFile ini;
    ini.WriteString(QStringLiteral("s"), QStringLiteral("a"), QStringLiteral("1"));
    try {
        ini.Save(path, IniFile::Encoding::Utf16LE);
        FAIL() << "no error";
    } catch (const TFileError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path)))
            << e.message().toStdString();
    }
    EXPECT_TRUE(QFileInfo(path).isDir());
    // Hidden entries are listed as well, so a temporary file left beside the target by the failed
    // save would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"taken.ini"}));
}

} // namespace
