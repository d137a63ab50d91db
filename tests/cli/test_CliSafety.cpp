// tessapart-cli with hostile inputs and faults, as root and as an ordinary
// user: saves onto devices, FIFOs and links, links planted in the target
// folder, a target that fills up, outputs named onto inputs, a run stopped
// half-way and run again, and elements that are links.
#include "CliFixture.h"
#include "ReportJson.h"

#include "../model/PrintQString.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStorageInfo>
#include <QThread>

#include <csignal>

#include <fcntl.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

bool isLink(const QString &path)
{
    return QFileInfo(path).isSymLink();
}

QJsonObject written(const QJsonObject &report, int index)
{
    return report.value(QStringLiteral("disks")).toArray().at(index).toObject().value(QStringLiteral("written")).toObject();
}

// Who runs the program in a case: the user running the tests, or (when that
// is root) nobody, through setpriv.
enum class As { Self, Nobody };

} // namespace

class CliSafety : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        // The folder of the case is open to the ordinary user.
        ASSERT_EQ(::chmod(QFile::encodeName(root()).constData(), 0777), 0);
        ASSERT_TRUE(m_outside.isValid());
        m_victim = m_outside.filePath(QStringLiteral("victim"));
        testsupport::writeFile(m_victim, "the victim's own bytes");
        ::chmod(QFile::encodeName(m_outside.path()).constData(), 0777);
        ::chmod(QFile::encodeName(m_victim).constData(), 0666); // even writable by the ordinary user
    }
    void TearDown() override
    {
        if (!m_mounted.isEmpty())
            ::umount2(QFile::encodeName(m_mounted).constData(), MNT_DETACH);
    }

    static bool canDropToNobody() { return ::geteuid() == 0; }

    CliResult runAs(As as, const QStringList &arguments)
    {
        if (as == As::Self)
            return run(arguments);
        return runProgram(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                                 QStringLiteral("--clear-groups"), QStringLiteral(TESSAPART_CLI)}
                                                         + arguments);
    }

    // Folders made by the tests are the ordinary user's as well.
    QString makeShared(const QString &relative)
    {
        const QString folder = makeFolder(relative);
        ::chmod(QFile::encodeName(folder).constData(), 0777);
        return folder;
    }

    // A tmpfs of bytes on a new folder, filled up but for leaveFree bytes.
    bool smallTarget(const QString &relative, qint64 bytes, qint64 leaveFree)
    {
        const QString folder = makeFolder(relative);
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    QByteArray("size=" + QByteArray::number(bytes) + ",mode=0777").constData())
            != 0)
            return false;
        m_mounted = folder;
        QFile filler(folder + QStringLiteral("/.filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const qint64 fill = QStorageInfo(folder).bytesAvailable() - leaveFree;
        return filler.write(QByteArray(fill, 'f')) == fill;
    }

    QStringList entriesOf(const QString &relative) const
    {
        return QDir(path(relative)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir m_outside;
    QString m_victim;
    QString m_mounted;
};

// -o and --save-list onto a device, a FIFO or a link: the device and the
// FIFO get the bytes and stay, the link stays a link and its file is saved.
TEST_F(CliSafety, SavesOntoDevicesFifosAndLinksNeverReplaceThem)
{
    makeFile(QStringLiteral("in/a.bin"), 100);
    const QString link = path(QStringLiteral("report-link.json"));
    ASSERT_EQ(::symlink(QFile::encodeName(m_victim).constData(), QFile::encodeName(link).constData()), 0);
    CliResult r = run({QStringLiteral("in/a.bin"), QStringLiteral("-o"), link});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(isLink(link));
    EXPECT_TRUE(reportjson::parse(testsupport::readFile(m_victim)).contains(QStringLiteral("disks")));

    const QString fifo = path(QStringLiteral("list.fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    QByteArray fromFifo;
    QThread *reader = QThread::create([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly))
            fromFifo = f.readAll();
    });
    reader->start();
    r = run({QStringLiteral("in/a.bin"), QStringLiteral("--save-list"), fifo, QStringLiteral("-q")});
    reader->wait();
    delete reader;
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(fromFifo.size() > 2) << "the list came through the FIFO";
    struct stat st;
    EXPECT_TRUE(::lstat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));

    if (::geteuid() == 0) { // a device node of /dev/null's numbers
        const QString null = path(QStringLiteral("null"));
        ASSERT_EQ(::mknod(QFile::encodeName(null).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        for (const QString &option : {QStringLiteral("-o"), QStringLiteral("--save-list")}) {
            r = run({QStringLiteral("in/a.bin"), option, null, QStringLiteral("-q")});
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_TRUE(::lstat(QFile::encodeName(null).constData(), &st) == 0 && S_ISCHR(st.st_mode)) << option.toStdString();
        }
    }
}

// Links planted in the target folder, as root and as an ordinary user: at
// the old temporary name a link is left alone and the disk written; at the
// program's own temporary name it stops the run before anything is written;
// with --force a link at a disk's name is replaced, never written through.
TEST_F(CliSafety, LinksPlantedInTheTargetNeverLeadOutside)
{
    makeFile(QStringLiteral("in/a.bin"), 5000);
    struct Case {
        const char *name;
        const char *form;
        const char *planted; // below out/
        bool force;
        int exit;
    };
    const Case cases[] = {
        {"old temporary name", "images", "T_01.iso.part", false, 0},
        {"own temporary name", "images", "T_01.iso.tessapart.part", false, 2},
        {"checksum list, forced", "images", "disk01.md5", true, 0},
        {"burn list, forced", "lists", "disk01.list", true, 0},
        {"index, forced", "folders", "disk01-index.txt", true, 0},
    };
    for (const As as : {As::Self, As::Nobody}) {
        if (as == As::Nobody && !canDropToNobody())
            continue;
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (as == As::Nobody ? " as nobody" : " as the test's user"));
            const QString out = makeShared(QStringLiteral("out"));
            const QString planted = out + QLatin1Char('/') + QLatin1String(c.planted);
            ASSERT_EQ(::symlink(QFile::encodeName(m_victim).constData(), QFile::encodeName(planted).constData()), 0);
            if (as == As::Nobody) {
                ASSERT_EQ(::lchown(QFile::encodeName(planted).constData(), kNobody, kNobody), 0);
            }
            QStringList args{QStringLiteral("in/a.bin"), QStringLiteral("--write"), QLatin1String(c.form), QStringLiteral("--to"),
                             out, QStringLiteral("--label"), QStringLiteral("T"), QStringLiteral("-q")};
            if (c.force)
                args << QStringLiteral("--force");
            const CliResult r = runAs(as, args);
            EXPECT_EQ(r.exitCode, c.exit) << r.err.toStdString();
            EXPECT_EQ(testsupport::readFile(m_victim), QByteArray("the victim's own bytes"));
            if (c.exit == 2) {
                EXPECT_EQ(QString::fromUtf8(r.err),
                          QStringLiteral("tessapart-cli: \"%1\" was not made by this program and was left as it is. "
                                         "Remove it, or write the disks into another folder\n")
                              .arg(planted));
                EXPECT_EQ(entriesOf(QStringLiteral("out")), QStringList{QLatin1String(c.planted)});
            } else {
                EXPECT_EQ(isLink(planted), !c.force) << "replaced only when forced";
                EXPECT_EQ(entriesOf(QStringLiteral("out")).size(), c.force ? 3 : 4);
            }
            QDir(out).removeRecursively();
        }
    }
}

// A target that fills up, as root and as an ordinary user: no disk is
// reported written or verified, and no empty file is left: burn lists with
// no room at all, an image with room for itself alone.
TEST_F(CliSafety, FullTargetReportsNoDiskWrittenAndLeavesNoEmptyFile)
{
    makeFile(QStringLiteral("in/a.bin"), 20000);
    // The image's size, from a first run that has room.
    const CliResult sized = run({QStringLiteral("in/a.bin"), QStringLiteral("--write"), QStringLiteral("images"),
                                 QStringLiteral("--to"), QStringLiteral("sized"), QStringLiteral("--label"), QStringLiteral("T"),
                                 QStringLiteral("-q")});
    ASSERT_EQ(sized.exitCode, 0) << sized.err.toStdString();
    const qint64 imageBytes = QFileInfo(path(QStringLiteral("sized/T_01.iso"))).size();
    struct Case {
        const char *form;
        qint64 leaveFree;
    };
    int n = 0;
    for (const As as : {As::Self, As::Nobody}) {
        if (as == As::Nobody && !canDropToNobody())
            continue;
        for (const Case &c : {Case{"lists", 0}, Case{"images", (imageBytes + 4095) / 4096 * 4096}}) {
            SCOPED_TRACE(std::string(c.form) + (as == As::Nobody ? " as nobody" : ""));
            const QString folder = QStringLiteral("full%1").arg(++n);
            if (!smallTarget(folder, 2 * 1024 * 1024, c.leaveFree))
                GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
            const CliResult r = runAs(as, {QStringLiteral("in/a.bin"), QStringLiteral("--write"), QLatin1String(c.form),
                                           QStringLiteral("--to"), path(folder), QStringLiteral("--label"), QStringLiteral("T")});
            EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
            EXPECT_EQ(written(reportjson::parse(r.out), 0).value(QStringLiteral("status")).toString(), QStringLiteral("failed"));
            EXPECT_TRUE(r.err.contains("Not enough free space")) << r.err.toStdString();
            EXPECT_EQ(entriesOf(folder), QStringList{QStringLiteral(".filler")});
            ::umount2(QFile::encodeName(m_mounted).constData(), MNT_DETACH);
            m_mounted.clear();
        }
    }
}

// The report or the saved list named onto an input of the run: refused with
// status 1 before anything is written; the input keeps its bytes.
TEST_F(CliSafety, OutputOntoAnInputIsRefused)
{
    makeFile(QStringLiteral("photos/a.jpg"), 100);
    makeFile(QStringLiteral("photos/sub/b.jpg"), 100);
    makeFile(QStringLiteral("single.bin"), 100);
    const QString list = path(QStringLiteral("list.txt"));
    ASSERT_EQ(run({QStringLiteral("photos"), QStringLiteral("--save-list"), list, QStringLiteral("-q")}).exitCode, 0);
    const QString link = path(QStringLiteral("to-b"));
    ASSERT_EQ(::symlink(QFile::encodeName(path(QStringLiteral("photos/sub/b.jpg"))).constData(), QFile::encodeName(link).constData()), 0);
    struct Case {
        QStringList args;
        QString message;
    };
    const QString element = QStringLiteral("is an element of this run, or inside one: choose another file");
    const Case cases[] = {
        {{QStringLiteral("--list"), list, QStringLiteral("-o"), list},
         QStringLiteral("-o: \"%1\" is the --list file this run reads: choose another file").arg(list)},
        {{QStringLiteral("single.bin"), QStringLiteral("-o"), QStringLiteral("single.bin")},
         QStringLiteral("-o: \"%1\" %2").arg(path(QStringLiteral("single.bin")), element)},
        {{QStringLiteral("photos"), QStringLiteral("-o"), link}, QStringLiteral("-o: \"%1\" %2").arg(link, element)},
        {{QStringLiteral("--list"), list, QStringLiteral("--save-list"), path(QStringLiteral("photos/a.jpg"))},
         QStringLiteral("--save-list: \"%1\" %2").arg(path(QStringLiteral("photos/a.jpg")), element)},
    };
    const QByteArray listBytes = testsupport::readFile(list);
    for (const Case &c : cases) {
        const std::string what = c.args.join(u' ').toStdString();
        const CliResult r = run(c.args);
        EXPECT_EQ(r.exitCode, 1) << what;
        EXPECT_TRUE(QString::fromUtf8(r.err).startsWith(QStringLiteral("tessapart-cli: ") + c.message + u'\n'))
            << what << "\n" << r.err.toStdString();
        EXPECT_EQ(testsupport::readFile(list), listBytes) << what;
        EXPECT_EQ(testsupport::readFile(path(QStringLiteral("photos/sub/b.jpg"))), QByteArray(100, 'x')) << what;
        EXPECT_EQ(testsupport::readFile(path(QStringLiteral("single.bin"))), QByteArray(100, 'x')) << what;
        EXPECT_EQ(testsupport::readFile(path(QStringLiteral("photos/a.jpg"))), QByteArray(100, 'x')) << what;
    }
    // The list saved onto itself, and the report onto the plan, stay allowed.
    EXPECT_EQ(run({QStringLiteral("--list"), list, QStringLiteral("--save-list"), list, QStringLiteral("-q")}).exitCode, 0);
}

// A run stopped after its first disk (its second disk's image just begun,
// as SIGKILL leaves it) goes on when run again without --force: the
// finished disk is kept and said so, the program's own leftover cleared, the
// rest written. A finished disk that no longer matches the plan stops it.
TEST_F(CliSafety, RerunKeepsFinishedDisksAndWritesTheRest)
{
    makeFile(QStringLiteral("in/a.bin"), 30000);
    makeFile(QStringLiteral("in/b.bin"), 30000);
    const QStringList args{QStringLiteral("--size"), QStringLiteral("40000"), QStringLiteral("--from-folder"), QStringLiteral("in"),
                           QStringLiteral("--write"), QStringLiteral("images"), QStringLiteral("--to"), QStringLiteral("out"),
                           QStringLiteral("--label"), QStringLiteral("T")};
    ASSERT_EQ(run(args).exitCode, 0);
    struct stat first;
    ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("out/T_01.iso"))).constData(), &first), 0);
    for (const char *name : {"out/T_02.iso", "out/disk02.md5", "out/disk02-index.txt"})
        QFile::remove(path(QLatin1String(name)));
    testsupport::writeFile(path(QStringLiteral("out/T_02.iso.tessapart.part")), QByteArray());

    const CliResult r = run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.err),
              QStringLiteral("tessapart-cli: disk 1 kept: \"%1\" was finished by an earlier run and matches the plan\n")
                  .arg(path(QStringLiteral("out/T_01.iso"))));
    const QJsonObject report = reportjson::parse(r.out);
    EXPECT_EQ(written(report, 0).value(QStringLiteral("status")).toString(), QStringLiteral("verified"));
    EXPECT_EQ(written(report, 0).value(QStringLiteral("message")).toString(),
              QStringLiteral("Kept: an earlier run finished it and it matches the plan"));
    EXPECT_EQ(written(report, 1).value(QStringLiteral("status")).toString(), QStringLiteral("verified"));
    struct stat again;
    ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("out/T_01.iso"))).constData(), &again), 0);
    EXPECT_EQ(again.st_ino, first.st_ino) << "disk 1 was not written again";
    EXPECT_EQ(entriesOf(QStringLiteral("out")),
              (QStringList{QStringLiteral("T_01.iso"), QStringLiteral("T_02.iso"), QStringLiteral("disk01-index.txt"),
                           QStringLiteral("disk01.md5"), QStringLiteral("disk02-index.txt"), QStringLiteral("disk02.md5")}));

    // b.bin grew: disk 2 no longer matches the plan.
    makeFile(QStringLiteral("in/b.bin"), 30001);
    const CliResult changed = run(args);
    EXPECT_EQ(changed.exitCode, 2);
    EXPECT_TRUE(changed.err.endsWith("exists: give --force to replace it\n")) << changed.err.toStdString();
}

// The terminal closing (SIGHUP) while an image is written acts as Ctrl+C:
// the program ends by the signal and leaves nothing half-written.
TEST_F(CliSafety, HangupStopsTheWriteLikeCtrlC)
{
    makeFile(QStringLiteral("huge.bin"), Q_INT64_C(3000000000)); // sparse
    QProcess process;
    process.setWorkingDirectory(root());
    process.start(QStringLiteral(TESSAPART_CLI), {QStringLiteral("--medium"), QStringLiteral("bd25"), QStringLiteral("huge.bin"),
                                                  QStringLiteral("--write"), QStringLiteral("images"), QStringLiteral("--to"),
                                                  QStringLiteral("discs"), QStringLiteral("--label"), QStringLiteral("Big")});
    ASSERT_TRUE(process.waitForStarted());
    const QString part = path(QStringLiteral("discs/Big_01.iso.tessapart.part"));
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(part) && process.state() == QProcess::Running && waited.elapsed() < 120000)
        QThread::msleep(5);
    ASSERT_TRUE(QFileInfo::exists(part)) << process.readAllStandardError().toStdString();
    ::kill(pid_t(process.processId()), SIGHUP);
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()), QStringLiteral("tessapart-cli: stopped; no disk was finished\n"));
    EXPECT_TRUE(entriesOf(QStringLiteral("discs")).isEmpty());
}

// An element that is a link is followed, and every report says so.
TEST_F(CliSafety, ReportsSayWhatIsReachedThroughALink)
{
    makeFile(QStringLiteral("real.bin"), 100);
    const QString link = path(QStringLiteral("link.bin"));
    ASSERT_EQ(::symlink("real.bin", QFile::encodeName(link).constData()), 0);
    const CliResult json = run({link});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonObject element =
        reportjson::parse(json.out).value(QStringLiteral("disks")).toArray().at(0).toObject().value(QStringLiteral("elements")).toArray().at(0).toObject();
    EXPECT_EQ(element.value(QStringLiteral("throughLinks")).toArray(), QJsonArray{link});
    for (const QString &format : {QStringLiteral("text"), QStringLiteral("html")}) {
        const CliResult r = run({link, QStringLiteral("--format"), format});
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(r.out.constData() + 2), (r.out.size() - 2) / 2);
        EXPECT_TRUE(text.contains(QStringLiteral("Reached through a link: ") + link)) << text.toStdString();
    }
}

// A path given on the command line that is not UTF-8 names the same file, and
// the burn list and checksum list carry its bytes: xorriso burns it, md5sum
// checks it.
TEST_F(CliSafety, PathsThatAreNotUtf8GoToListsAsTheirBytes)
{
    const QByteArray name = QFile::encodeName(root()) + "/bad\xe9\xff" "name";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "bytes", 5), 5);
    ::close(fd);
    QProcess process;
    process.setWorkingDirectory(root());
    // QProcess takes text: printf in a fixed script gives the program the bytes.
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf 'bad\\351\\377name')\" "
                                                                               "--write lists --to out -q"),
                                         QStringLiteral(TESSAPART_CLI)});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(testsupport::readFile(path(QStringLiteral("out/disk01.list"))), "bad\xe9\xff" "name=" + name + "\n");
    EXPECT_TRUE(testsupport::readFile(path(QStringLiteral("out/disk01.md5"))).endsWith("  bad\xe9\xff" "name\n"));
    ASSERT_NO_FATAL_FAILURE(burnListAndExtract(QStringLiteral("out/disk01.list"), QStringLiteral("back")));
    QByteArray output;
    EXPECT_EQ(runTool(QStringLiteral("md5sum"), {QStringLiteral("--strict"), QStringLiteral("-c"), path(QStringLiteral("out/disk01.md5"))},
                      &output, path(QStringLiteral("back"))),
              0)
        << output.toStdString();
    ::unlink(name.constData()); // QTemporaryDir cannot name it
    const QByteArray back = QFile::encodeName(path(QStringLiteral("back"))) + "/bad\xe9\xff" "name";
    ::unlink(back.constData());
}
