// tessapart-cli on real media and writing the disks: plans with on-disc
// sizes, images read back by xorriso, refusals that leave everything alone,
// and Ctrl+C in the middle of an image.
#include "CliFixture.h"

#include "../model/PrintQString.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <csignal>

#include <signal.h>

namespace {

// 307200 bytes. The image files made here end before this pad, so a test adds it to the file's
// size before comparing with the report's onDiscBytes, which counts it.
constexpr qint64 kPad = 150 * 2048; // what xorriso -as mkisofs adds after the image

// Bad JSON fails the test without stopping it, because a function that returns a value cannot use
// ASSERT. The caller then gets an empty object, whose lookups give 0 or an empty string, and the
// raw bytes stand in the failure message.
QJsonObject parseJson(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << bytes.toStdString();
    return doc.object();
}

// The index counts from 0 while file names and messages count disks from 1, so index 1 is disk 2.
// An index past the end gives an empty object, so the checks that follow fail on default values
// instead of crashing.
QJsonObject disk(const QJsonObject &report, int index)
{
    return report.value(QStringLiteral("disks")).toArray().at(index).toObject();
}

// Every file below folder, relative path -> contents.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    // A QMap sorts by key, so two trees compare equal whatever order the iterator visits them in.
    // Only files are listed: an empty folder goes unnoticed, while a stray hidden file makes the
    // comparison fail.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files.insert(QDir(folder).relativeFilePath(file), testsupport::readFile(file));
    }
    return files;
}

// In the cases below this ends the messages that go with status 1, where the options themselves
// are wrong; those with status 2 come without it.
const QString usage = QStringLiteral("\nUsage: tessapart-cli [OPTIONS] [PATH...]\nTry 'tessapart-cli --help' for more information.\n");

} // namespace

// Shared by the tests below. makePhotos returns what it wrote in the same form as filesBelow, so a
// tree read back from a disc can be compared with it directly.
class CliWriteTest : public CliTest {
protected:
    // A small photo tree, every file with contents of its own.
    QMap<QString, QByteArray> makePhotos()
    {
        QMap<QString, QByteArray> files;
        // Three entries at the top, two folders and a file, with raw one level deeper, so both
        // nested folders and a file at the root are covered.
        const char *names[] = {"2026-11/a.jpg", "2026-11/b.jpg", "2026-12/c.jpg", "2026-12/raw/d.cr2", "e.jpg"};
        int n = 0;
        for (const char *name : names) {
            const QString rel = QString::fromLatin1(name);
            QByteArray bytes;
            ++n;
            // File n holds the first 700 * n multiples of n, each followed by a space. The first
            // is "0 1 2 ... 699 ", 2690 bytes; the second starts "0 2 4 ". Sizes and contents all
            // differ, so two files swapped on a disc would be noticed.
            for (int i = 0; i < 700 * n; ++i)
                bytes += QByteArray::number(i * n) + ' ';
            QDir().mkpath(QFileInfo(path(QStringLiteral("photos/") + rel)).absolutePath());
            testsupport::writeFile(path(QStringLiteral("photos/") + rel), bytes);
            files.insert(rel, bytes);
        }
        return files;
    }
};

// The whole path of the examples: plan onto a medium, write the
// images, read them back with xorriso: the files byte for byte, the exact
// size the report gave, the recorded MD5s.
TEST_F(CliWriteTest, MediumPlanWrittenAsImagesAndReadBack)
{
    const QMap<QString, QByteArray> photos = makePhotos();
    const CliResult r = run({QStringLiteral("--medium"), QStringLiteral("cd74"), QStringLiteral("--from-folder"),
                             QStringLiteral("photos"), QStringLiteral("--write"), QStringLiteral("images"),
                             QStringLiteral("--to"), QStringLiteral("discs"), QStringLiteral("--label"),
                             QStringLiteral("Photos")});
    EXPECT_FALSE(r.crashed);
    // Fatal, since everything after it reads the image and the report this run should have made.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    const QJsonObject report = parseJson(r.out);
    EXPECT_EQ(report.value(QStringLiteral("medium")).toString(), QStringLiteral("cd74"));
    // 333000 sectors of 2048 bytes make 681984000 bytes, the same limit that
    // DiskThatDoesNotFitTheMedium counts its excess from.
    EXPECT_EQ(report.value(QStringLiteral("capacity")).toInteger(), Q_INT64_C(333000) * 2048);
    ASSERT_EQ(report.value(QStringLiteral("disks")).toArray().size(), 1);

    // The name is the label, an underscore and the disk's number in two digits.
    const QString image = path(QStringLiteral("discs/Photos_01.iso"));
    const QJsonObject written = disk(report, 0).value(QStringLiteral("written")).toObject();
    EXPECT_EQ(written.value(QStringLiteral("path")).toString(), image);
    // An image ends as "verified"; a disk written as a folder ends as "written", as
    // FoldersKeepTheStructureAndListsBurn expects.
    EXPECT_EQ(written.value(QStringLiteral("status")).toString(), QStringLiteral("verified"));
    EXPECT_EQ(written.value(QStringLiteral("message")).toString(), QString());
    // The size the plan announced is the image's, with the pad of a burn.
    EXPECT_EQ(disk(report, 0).value(QStringLiteral("onDiscBytes")).toInteger(), QFileInfo(image).size() + kPad);

    QByteArray output;
    // With -osirrox on, xorriso may copy files out of the image to the hard disk. The whole root
    // goes to back, which the comparison and the md5sum run below both need, hence the fatal
    // check.
    ASSERT_EQ(runTool(QStringLiteral("xorriso"), {QStringLiteral("-osirrox"), QStringLiteral("on"), QStringLiteral("-indev"),
                                                  image, QStringLiteral("-extract"), QStringLiteral("/"), path(QStringLiteral("back"))},
                      &output),
              0)
        << output.toStdString();
    EXPECT_EQ(filesBelow(path(QStringLiteral("back"))), photos); // every element at the root under its own name
    // Without a path -check_md5 compares the whole session with its recorded sum, and -check_md5_r
    // then goes through every file below the root. A mismatch is raised as FAILURE, which gives
    // xorriso a nonzero exit status.
    EXPECT_EQ(runTool(QStringLiteral("xorriso"),
                      {QStringLiteral("-md5"), QStringLiteral("on"), QStringLiteral("-indev"), image, QStringLiteral("-check_md5"),
                       QStringLiteral("FAILURE"), QStringLiteral("--"), QStringLiteral("-check_md5_r"), QStringLiteral("FAILURE"),
                       QStringLiteral("/"), QStringLiteral("--")},
                      &output),
              0)
        << output.toStdString();
    // Run inside back because the list names the files relative to the root of the disc. With
    // --strict a malformed line fails the check too, instead of being only warned about.
    EXPECT_EQ(runTool(QStringLiteral("md5sum"), {QStringLiteral("--strict"), QStringLiteral("-c"), path(QStringLiteral("discs/disk01.md5"))},
                      &output, path(QStringLiteral("back"))),
              0)
        << output.toStdString();
    // The exact listing also shows that no partial image stayed behind. Sorting by name is
    // case-sensitive here, so the capital P comes before the small d.
    EXPECT_EQ(QDir(path(QStringLiteral("discs"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Photos_01.iso"), QStringLiteral("disk01-index.txt"), QStringLiteral("disk01.md5")}));
}

// With the folder structure kept, the size the plan announces is that of the
// image written with the folders above the elements.
TEST_F(CliWriteTest, KeptStructureImageHasTheAnnouncedSize)
{
    makePhotos();
    // The elements lie at different depths below photos. The folders 2026-11 and 2026-12 are not
    // elements themselves but must exist on the disc to hold a.jpg and raw.
    const CliResult r = run({QStringLiteral("--medium"), QStringLiteral("cd74"), QStringLiteral("--keep-structure"),
                             QStringLiteral("photos/2026-12/raw"), QStringLiteral("photos/2026-11/a.jpg"),
                             QStringLiteral("photos/e.jpg"), QStringLiteral("--write"), QStringLiteral("images"),
                             QStringLiteral("--to"), QStringLiteral("discs"), QStringLiteral("--label"),
                             QStringLiteral("Kept"), QStringLiteral("-q")});
    EXPECT_FALSE(r.crashed);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject report = parseJson(r.out);
    ASSERT_EQ(report.value(QStringLiteral("disks")).toArray().size(), 1);
    const QString image = path(QStringLiteral("discs/Kept_01.iso"));
    // Equality holds only if the plan counted the records of those parent folders; leaving them
    // out would announce less than the image takes.
    EXPECT_EQ(disk(report, 0).value(QStringLiteral("onDiscBytes")).toInteger(), QFileInfo(image).size() + kPad);

    QByteArray output;
    ASSERT_EQ(runTool(QStringLiteral("xorriso"), {QStringLiteral("-osirrox"), QStringLiteral("on"), QStringLiteral("-indev"),
                                                  image, QStringLiteral("-extract"), QStringLiteral("/"), path(QStringLiteral("back"))},
                      &output),
              0)
        << output.toStdString();
    // Names alone are compared. b.jpg and c.jpg must be absent: their folders are on the disc only
    // as parents of the elements given.
    EXPECT_EQ(filesBelow(path(QStringLiteral("back"))).keys(),
              (QStringList{QStringLiteral("2026-11/a.jpg"), QStringLiteral("2026-12/raw/d.cr2"), QStringLiteral("e.jpg")}));
}

// The text report with a medium is the window's: the medium after the disk
// size, the size on the disc and the space left in each disk's block.
TEST_F(CliWriteTest, TextReportNamesTheMedium)
{
    makePhotos();
    const CliResult r = run({QStringLiteral("--medium"), QStringLiteral("BD25"), QStringLiteral("--from-folder"),
                             QStringLiteral("photos"), QStringLiteral("--format"), QStringLiteral("text")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The text report is UTF-16, so the two bytes ahead of the text are skipped and the remaining
    // bytes are halved to get the number of code units.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(r.out.constData() + 2), (r.out.size() - 2) / 2);
    EXPECT_TRUE(text.contains(QStringLiteral("BD-R 25 GB"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Size on the disc"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Space left on the medium"))) << text.toStdString();
}

// A disk pinned by the plan whose element grew past the medium is said
// plainly and gives status 3; the medium comes from the plan. A plan that
// records the bytes does not pin the grown element at all; one made by hand
// without them pins it as it is.
TEST_F(CliWriteTest, DiskThatDoesNotFitTheMedium)
{
    // 600000000 bytes fit within the 681984000 of a cd74, so the first run succeeds and leaves a
    // plan with the film on disk 1.
    makeFile(QStringLiteral("big/film.mkv"), Q_INT64_C(600000000));
    makeFile(QStringLiteral("big/notes.txt"), 1000);
    ASSERT_EQ(run({QStringLiteral("--medium"), QStringLiteral("cd74"), QStringLiteral("--from-folder"), QStringLiteral("big"),
                   QStringLiteral("-o"), QStringLiteral("plan.json")})
                  .exitCode,
              0);
    // Still less than the medium in bytes, more once in whole sectors with its tree and the pad.
    makeFile(QStringLiteral("big/film.mkv"), Q_INT64_C(681900000));
    // The film is now 84000 bytes below the medium's size, and the pad alone takes 307200. The
    // plan still records 600000000 bytes, so the sizes disagree and the change is reported.
    const CliResult recorded = run({QStringLiteral("--plan"), QStringLiteral("plan.json"), QStringLiteral("--from-folder"),
                                    QStringLiteral("big"), QStringLiteral("-q")});
    EXPECT_EQ(recorded.exitCode, 3);
    // Only the start is compared, so further messages may follow the one about the changed file.
    EXPECT_TRUE(QString::fromUtf8(recorded.err)
                    .startsWith(QStringLiteral("tessapart-cli: %1 changed since the plan: 600000000 bytes on disk 1 then, "
                                               "681900000 bytes now")
                                    .arg(path(QStringLiteral("big/film.mkv")))))
        << recorded.err.toStdString();

    // Turns the plan into one without recorded sizes by removing "bytes" from each element.
    QJsonObject plan = parseJson(testsupport::readFile(path(QStringLiteral("plan.json"))));
    QJsonArray disks = plan.value(QStringLiteral("disks")).toArray();
    for (qsizetype d = 0; d < disks.size(); ++d) {
        QJsonObject one = disks.at(d).toObject();
        QJsonArray elements = one.value(QStringLiteral("elements")).toArray();
        for (qsizetype e = 0; e < elements.size(); ++e) {
            QJsonObject element = elements.at(e).toObject();
            element.remove(QStringLiteral("bytes"));
            // Qt's JSON objects and arrays are values, so an edit changes only the local copy.
            // Each level has to be put back into the one above it: element, elements, disk, disks,
            // plan. Missing one of these steps would leave the plan as it was.
            elements.replace(e, element);
        }
        one.insert(QStringLiteral("elements"), elements);
        disks.replace(d, one);
    }
    plan.insert(QStringLiteral("disks"), disks);
    testsupport::writeFile(path(QStringLiteral("plan.json")), QJsonDocument(plan).toJson());
    const CliResult r = run({QStringLiteral("--plan"), QStringLiteral("plan.json"), QStringLiteral("--from-folder"), QStringLiteral("big")});
    EXPECT_EQ(r.exitCode, 3);
    const QJsonObject report = parseJson(r.out);
    // No --medium was given to this run, so the name can only have come from the plan.
    EXPECT_EQ(report.value(QStringLiteral("medium")).toString(), QStringLiteral("cd74"));
    const qint64 onDisc = disk(report, 0).value(QStringLiteral("onDiscBytes")).toInteger();
    // The bound is 681900000 + 307200 = 682207200, so the excess named in the message below must
    // be more than 223200 bytes.
    EXPECT_GT(onDisc, Q_INT64_C(681900000) + kPad); // the data, the pad and at least a sector of tree
    // The whole of standard error is compared: with no recorded size to differ from, no line about
    // a changed file may appear beside this one.
    EXPECT_EQ(QString::fromUtf8(r.err),
              QStringLiteral("tessapart-cli: disk 1 does not fit on CD-R 74 min: it takes %1 bytes on the disc, %2 more "
                             "than the medium holds\n")
                  .arg(onDisc)
                  .arg(onDisc - Q_INT64_C(681984000)));
}

// Runs each refused command with a report already at the -o path, and checks status, exact message
// and that the report stays as it was. After the loop it looks for anything written to the target
// folders, then repeats the last case with --force to show that only the existing image stood in
// the way.
TEST_F(CliWriteTest, BadInputsChangeNothing)
{
    makePhotos();
    makeFile(QStringLiteral("a-file"), 10);
    makeFile(QStringLiteral("full/Old_02.iso"), 5); // disk 2's image, which --force would replace
    const QByteArray previous("previous report");
    const QString out = path(QStringLiteral("out.json"));
    const QString photos = QStringLiteral("photos");
    const QString w = QStringLiteral("--write"), to = QStringLiteral("--to");
    // The photos come to 52288 bytes, too much for one disk of 30000. By top entry they are 9135,
    // 24375 and 18778 bytes: the first and last fit together with 27913, the middle one needs a
    // disk of its own. This gives the second disk that Old_02.iso stands for.
    const QStringList twoDisks{QStringLiteral("--size"), QStringLiteral("30000"), QStringLiteral("--from-folder"), photos};

    struct Case {
        QStringList args;
        int exit;
        QString message;
    };
    // Status 1 stands for options that are wrong in themselves, status 2 for options that are fine
    // but meet a target that cannot be used: a file where a folder is needed, or an image already
    // there.
    const Case cases[] = {
        {{QStringLiteral("--medium"), QStringLiteral("bd200"), photos}, 1,
         QStringLiteral("--medium: \"bd200\" is no medium: use cd74, cd80, dvd-r, dvd+r, dvd-r-dl, dvd+r-dl, bd25, bd50, "
                        "bd100, bd128")
             + usage},
        {{QStringLiteral("--medium"), QStringLiteral("bd25"), QStringLiteral("--size"), QStringLiteral("cd700"), photos}, 1,
         QStringLiteral("--size and --medium contradict each other: a medium has its own size") + usage},
        {{w, QStringLiteral("images"), photos}, 1, QStringLiteral("--write needs --to DIR, the folder for the disks") + usage},
        {{w, QStringLiteral("isos"), to, QStringLiteral("x"), photos}, 1,
         QStringLiteral("--write: \"isos\" is no form of disk: use images, folders or lists") + usage},
        {{to, QStringLiteral("x"), photos}, 1, QStringLiteral("--to needs --write") + usage},
        {{QStringLiteral("--force"), photos}, 1, QStringLiteral("--force needs --write") + usage},
        {{QStringLiteral("--keep-structure"), photos}, 1, QStringLiteral("--keep-structure needs --write or --medium") + usage},
        {{w, QStringLiteral("images"), to, QStringLiteral("x"), QStringLiteral("--copy"), photos}, 1,
         QStringLiteral("--copy is for --write folders only") + usage},
        {{QStringLiteral("--method"), QStringLiteral("slow"), photos}, 1,
         QStringLiteral("--method: \"slow\" is no method: use standard, fast or ordered") + usage},
        {{w, QStringLiteral("images"), to, QStringLiteral("a-file"), photos}, 2,
         QStringLiteral("Cannot write the disks into \"%1\". Not a folder\n").arg(path(QStringLiteral("a-file")))},
        {twoDisks + QStringList{w, QStringLiteral("images"), to, QStringLiteral("full"), QStringLiteral("--label"), QStringLiteral("Old")}, 2,
         QStringLiteral("\"%1\" exists: give --force to replace it\n").arg(path(QStringLiteral("full/Old_02.iso")))},
    };
    for (const Case &c : cases) {
        // Written afresh for each case, so a case that damaged the report does not make the later
        // ones fail as well.
        testsupport::writeFile(out, previous);
        const CliResult r = run(c.args + QStringList{QStringLiteral("-o"), out});
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_FALSE(r.crashed) << what;
        EXPECT_EQ(r.exitCode, c.exit) << what;
        EXPECT_EQ(QString::fromUtf8(r.err), QStringLiteral("tessapart-cli: ") + c.message) << what;
        EXPECT_EQ(testsupport::readFile(out), previous) << what;
    }
    // Nothing was written: not even disk 1, whose image did not exist.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x"))));
    // Old_01.iso was free to write, so its absence shows that all the targets are checked before
    // the first disk is begun.
    EXPECT_EQ(QDir(path(QStringLiteral("full"))).entryList(QDir::Files), QStringList{QStringLiteral("Old_02.iso")});
    EXPECT_EQ(testsupport::readFile(path(QStringLiteral("full/Old_02.iso"))), QByteArray(5, 'x'));

    // --force replaces it with the real disk.
    const CliResult forced = run(twoDisks + QStringList{w, QStringLiteral("images"), to, QStringLiteral("full"),
                                                         QStringLiteral("--label"), QStringLiteral("Old"), QStringLiteral("--force")});
    EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    const QJsonObject report = parseJson(forced.out);
    // Index 1 is disk 2, the one whose image was in the way.
    EXPECT_EQ(disk(report, 1).value(QStringLiteral("written")).toObject().value(QStringLiteral("status")).toString(),
              QStringLiteral("verified"));
    const qint64 imageSize = QFileInfo(path(QStringLiteral("full/Old_02.iso"))).size();
    // An ISO image consists of whole 2048-byte sectors. The old file of 5 bytes would fail this
    // check and the next, whose bound is 32768 bytes.
    EXPECT_EQ(imageSize % 2048, 0);
    EXPECT_GT(imageSize, 16 * 2048); // an image now, past its system area
}

// Folders that keep the structure below the common folder, planned on the
// medium with those folders counted; burn lists that xorriso turns into an
// image of the same files.
TEST_F(CliWriteTest, FoldersKeepTheStructureAndListsBurn)
{
    const QMap<QString, QByteArray> photos = makePhotos();
    // All three lie directly in photos, which is therefore their common folder. The kept structure
    // then equals the tree makePhotos returned, with no photos folder above it.
    const QStringList elements{path(QStringLiteral("photos/2026-11")), path(QStringLiteral("photos/2026-12")),
                               path(QStringLiteral("photos/e.jpg"))};
    const CliResult folders = run(QStringList{QStringLiteral("--medium"), QStringLiteral("cd80"), QStringLiteral("--write"),
                                              QStringLiteral("folders"), QStringLiteral("--to"), QStringLiteral("out"),
                                              QStringLiteral("--keep-structure"), QStringLiteral("-q")}
                                  + elements);
    ASSERT_EQ(folders.exitCode, 0) << folders.err.toStdString();
    EXPECT_EQ(disk(parseJson(folders.out), 0).value(QStringLiteral("written")).toObject().value(QStringLiteral("status")).toString(),
              QStringLiteral("written"));
    const QMap<QString, QByteArray> expected = photos;
    EXPECT_EQ(filesBelow(path(QStringLiteral("out/Disk 01"))), expected);

    // Without --keep-structure the elements go to the root under their own names. Since they are
    // the top entries of photos, the same map is expected as for the folders.
    const CliResult lists = run(QStringList{QStringLiteral("--write"), QStringLiteral("lists"), QStringLiteral("--to"),
                                            QStringLiteral("lists")}
                                + elements);
    ASSERT_EQ(lists.exitCode, 0) << lists.err.toStdString();
    // A fatal failure inside a helper only returns from the helper. This wrapper ends the test as
    // well, so a failed burn is not followed by a comparison with an incomplete folder.
    ASSERT_NO_FATAL_FAILURE(burnListAndExtract(QStringLiteral("lists/disk01.list"), QStringLiteral("back")));
    EXPECT_EQ(filesBelow(path(QStringLiteral("back"))), expected);
}

// Ctrl+C while an image is written: the program ends by the signal, the
// partial image is gone, the report is not made.
TEST_F(CliWriteTest, InterruptRemovesThePartialImage)
{
    makeFile(QStringLiteral("huge.bin"), Q_INT64_C(3000000000)); // sparse: costs nothing until it is read
    // Started directly and not through run(), because the test has to act while the program is
    // still working.
    QProcess process;
    process.setWorkingDirectory(root());
    process.start(QStringLiteral(TESSAPART_CLI), {QStringLiteral("--medium"), QStringLiteral("bd25"), QStringLiteral("huge.bin"),
                                                  QStringLiteral("--write"), QStringLiteral("images"), QStringLiteral("--to"),
                                                  QStringLiteral("discs"), QStringLiteral("--label"), QStringLiteral("Big"),
                                                  QStringLiteral("-o"), QStringLiteral("report.json")});
    ASSERT_TRUE(process.waitForStarted());
    // While it is being written an image has this longer name, so the file's appearance tells that
    // writing has begun.
    const QString part = path(QStringLiteral("discs/Big_01.iso.tessapart.part"));
    QElapsedTimer waited;
    waited.start();
    // Looks every 5 ms for up to two minutes, and stops early if the program ends by itself. The
    // check after the loop tells these outcomes apart and shows standard error if the file never
    // came.
    while (!QFileInfo::exists(part) && process.state() == QProcess::Running && waited.elapsed() < 120000)
        QThread::msleep(5);
    ASSERT_TRUE(QFileInfo::exists(part)) << process.readAllStandardError().toStdString();
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(120000));
    // Qt reports a process ended by a signal as CrashExit. An ordinary exit after the cleanup,
    // whatever its status, would fail here.
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()), QStringLiteral("tessapart-cli: stopped; no disk was finished\n"));
    // Hidden and system entries are included so that a leftover under any name is found. The discs
    // folder itself may stay.
    EXPECT_EQ(QDir(path(QStringLiteral("discs"))).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("report.json"))));
}
