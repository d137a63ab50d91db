// Every file the program writes goes through the one whole-file writer: on a
// full disk the list file, a saved report, settings.ini and a language file
// each keep their previous bytes and say so, with the file's name.
#include "../model/FileSystemFaults.h"
#include "../model/PrintQString.h"

#include "Elements.h"
#include "FileError.h"
#include "IniFile.h"
#include "ReportFile.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// One row of the test table: the test calls write with a target on the full disk and expects a
// TFileError whose text is message with the path filled in.
struct Writer {
    const char *name;
    const char *fileName;
    std::function<void(const QString &)> write;
    const char *message; // %1 is the full path of the file
};

void saveList(const QString &fileName)
{
    TElements list;
    list.Add(QStringLiteral("/a/path/that/need/not/exist"));
    list.SaveToFile(fileName);
}

void saveLanguage(const QString &fileName)
{
    IniFile ini;
    ini.WriteString(QStringLiteral("TMain"), QStringLiteral("Caption"), QStringLiteral("Tessapart"));
    ini.Save(fileName, IniFile::Encoding::Utf16LE);
}

void saveSettings(const QString &fileName)
{
    SaveSettingsFile(fileName, TSettings{}, TWindowPlacement{});
}

const Writer kWriters[] = {
    {"list", "List.txt", saveList, "Cannot create file \"%1\". No space left on device"},
    {"report", "out.htm", [](const QString &f) { writeReportFile(f, reportFileBytes(QStringLiteral("<html>report</html>"))); },
     "Cannot create file \"%1\". No space left on device"},
    {"language", "English.ini", saveLanguage, "Cannot create file \"%1\". No space left on device"},
    // settings.ini keeps its one message at exit.
    {"settings", "settings.ini", saveSettings, "Unable to write to %1"},
};

class WriterOnFullDisk : public ::testing::TestWithParam<Writer> {};

} // namespace

TEST_P(WriterOnFullDisk, KeepsThePreviousFileByteForByteAndNamesIt)
{
    faults::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    const Writer &w = GetParam();
    const QString target = disk.path(QString::fromLatin1(w.fileName));
    // The length is given because the text holds zero bytes, where a plain C string would end: 2
    // bytes of mark plus 8 letters of 2 bytes make 18.
    const QByteArray old("\xFF\xFEp\0r\0e\0v\0i\0o\0u\0s\0", 18);
    writeFile(target, old);
    // Filling comes after the old file is in place, as that file needs room itself.
    disk.fill();

    // Stays empty if the writer reports nothing, so a silent failure also fails the comparison
    // below.
    QString message;
    try {
        w.write(target);
    } catch (const TFileError &e) {
        message = e.message();
    }
    EXPECT_EQ(message, QString::fromLatin1(w.message).arg(QDir::toNativeSeparators(target)));
    EXPECT_EQ(readFile(target), old);
    // The old file must be the sole entry: a temporary file left by the failed write would show up
    // here.
    EXPECT_EQ(disk.entries(), QStringList{QString::fromLatin1(w.fileName)});
}

INSTANTIATE_TEST_SUITE_P(AllWriters, WriterOnFullDisk, ::testing::ValuesIn(kWriters),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ReportFile, IsUtf16LittleEndianWithItsMark)
{
    QTemporaryDir dir;
    const QString target = dir.path() + "/report.txt";
    // These 26 bytes outnumber the 20 of the new report, so a write that did not cut the old file
    // would leave a tail.
    writeFile(target, "an older and longer report");
    writeReportFile(target, reportFileBytes(QStringLiteral("Disk 1\r\n\u00e9")));
    // The literal is split so that D is not read as a third hex digit after \xFE, nor 1 as part of
    // the octal escape \0. The mark and 9 characters of 2 bytes make 20.
    EXPECT_EQ(readFile(target), QByteArray("\xFF\xFE" "D\0i\0s\0k\0 \0" "1\0\r\0\n\0\xE9\0", 20));
}
