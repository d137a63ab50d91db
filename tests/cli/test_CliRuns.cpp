// tessapart-cli as a script runs it: real trees, real files, the real program.
#include "BuildConfig.h"
#include "CliFixture.h"
#include "ReportJson.h"

#include "../model/PrintQString.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using reportjson::parse;

// Takes the text before the first newline, or all of it when there is none, so a caller can check
// the opening line of a longer output without pinning what follows.
QString firstLine(const QByteArray &bytes)
{
    // The bytes are decoded as UTF-8 before the split, so the result compares directly with a
    // QString literal.
    return QString::fromUtf8(bytes).section(u'\n', 0, 0);
}

// Disk number of every element by its paths joined with ";", 0 for the
// elements on no disk.
QMap<QString, int> disksOf(const QJsonObject &report)
{
    // A path the report does not mention is absent from this map, yet value(path) would still
    // return 0, the same as for an element on no disk. Callers that must tell the two apart pass
    // -1 as the default.
    QMap<QString, int> out;
    for (const auto &[paths, place] : reportjson::placements(report).asKeyValueRange())
        out.insert(paths, place.toInt()); // a bucket's name reads as 0
    return out;
}

} // namespace

// Every bucket of the report, byte for byte.
TEST_F(CliTest, JsonReportOfATree)
{
    // The two files in 2026-11 count as one element of 3000 + 1000 = 4000 bytes, because
    // --from-folder takes the direct entries of the folder and a subfolder is measured as a whole.
    makeFile(QStringLiteral("photos/2026-11/a.jpg"), 3000);
    makeFile(QStringLiteral("photos/2026-11/b.jpg"), 1000);
    makeFile(QStringLiteral("photos/2026-12/c.jpg"), 5000);
    makeFile(QStringLiteral("photos/d.jpg"), 4000);
    // At 9000 bytes this is larger than the 8000-byte disk used below, so it can go on no disk and
    // must end up under "oversized".
    makeFile(QStringLiteral("photos/big.bin"), 9000);
    // Zero bytes need no disk space: the file is listed under "empty", takes no place on a disk
    // and is not counted in the message on standard error.
    makeFile(QStringLiteral("photos/empty.txt"), 0);

    // Relative arguments come back as absolute paths below root(). gone.jpg is never created, so
    // this one run fills the "oversized", "empty" and "missing" lists together.
    const CliResult r = run({QStringLiteral("--size"), QStringLiteral("8000"), QStringLiteral("--from-folder"),
                             QStringLiteral("photos"), QStringLiteral("gone.jpg")});
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 3);
    // The 5000-byte folder leaves 3000 free, too little for either 4000-byte element, so those two
    // share disk 2 and fill it to exactly 8000. The text is compared as bytes, which pins key
    // order, indentation and the final newline as well; arg() replaces every %1 with the test
    // folder.
    const QString expected = QStringLiteral(R"({
  "capacity": 8000,
  "medium": null,
  "method": "standard",
  "disks": [
    { "number": 1, "bytes": 5000, "onDiscBytes": null,
      "elements": [
        { "paths": ["%1/photos/2026-12"], "bytes": 5000 }
      ] },
    { "number": 2, "bytes": 8000, "onDiscBytes": null,
      "elements": [
        { "paths": ["%1/photos/2026-11"], "bytes": 4000 },
        { "paths": ["%1/photos/d.jpg"], "bytes": 4000 }
      ] }
  ],
  "oversized": [
    { "paths": ["%1/photos/big.bin"], "bytes": 9000 }
  ],
  "notPlaced": [],
  "empty": [
    { "paths": ["%1/photos/empty.txt"], "bytes": 0 }
  ],
  "missing": [
    { "paths": ["%1/gone.jpg"], "bytes": 0 }
  ]
}
)").arg(root());
    EXPECT_EQ(QString::fromUtf8(r.out), expected);
    // Only the lists that are not empty and mean a missing place are counted here: "notPlaced" has
    // no entries and so gets no "0" part, and the empty file is not mentioned.
    EXPECT_EQ(QString::fromUtf8(r.err), QStringLiteral("tessapart-cli: not on any disk: 1 larger than a disk, 1 missing\n"));
}

// The exit status says whether every element found a disk.
TEST_F(CliTest, ExitStatusFollowsWhatWasPlaced)
{
    // The four files add up to 13000 bytes. The sizes in the table are chosen around that sum and
    // around the largest file, 6000, so that one byte more or less changes the outcome.
    makeFile(QStringLiteral("set/a"), 6000);
    makeFile(QStringLiteral("set/b"), 3000);
    makeFile(QStringLiteral("set/c"), 2000);
    makeFile(QStringLiteral("set/d"), 2000);
    makeFile(QStringLiteral("zero"), 0);
    // A folder without entries gives --from-folder nothing to add, which is a valid run with no
    // disks and status 0, unlike a command line that names no elements and ends with status 1.
    makeFolder(QStringLiteral("nothing"));

    struct Case {
        QStringList args;
        int exit;
        // Expected lengths of the report's arrays of the same names, in this order, which is also
        // the order of the numbers in each row.
        int disks, oversized, notPlaced, empty, missing;
    };
    const QString f = QStringLiteral("--from-folder");
    const QString size = QStringLiteral("--size");
    // With --disks 1 just one element may be left over: 6000 + 2000 + 2000 fills the disk to 10000
    // and leaves the 3000, whereas 6000 + 3000 would leave two. With 5999 the 6000-byte file is
    // oversized by one byte and the other 7000 bytes need two disks. An empty file alone does not
    // raise the status to 3.
    const Case cases[] = {
        {{size, QStringLiteral("10000"), f, QStringLiteral("set")}, 0, 2, 0, 0, 0, 0},
        {{size, QStringLiteral("10K"), f, QStringLiteral("set"), QStringLiteral("--method"), QStringLiteral("fast")}, 0, 2, 0, 0, 0, 0},
        {{size, QStringLiteral("10000"), f, QStringLiteral("set"), QStringLiteral("zero")}, 0, 2, 0, 0, 1, 0},
        {{size, QStringLiteral("10000"), f, QStringLiteral("set"), QStringLiteral("--disks"), QStringLiteral("1")}, 3, 1, 0, 1, 0, 0},
        {{size, QStringLiteral("5999"), f, QStringLiteral("set")}, 3, 2, 1, 0, 0, 0},
        {{size, QStringLiteral("10000"), f, QStringLiteral("set"), QStringLiteral("not-there")}, 3, 2, 0, 0, 0, 1},
        {{size, QStringLiteral("13000"), QStringLiteral("set")}, 0, 1, 0, 0, 0, 0},  // a folder is one element
        {{size, QStringLiteral("12999"), QStringLiteral("set")}, 3, 0, 1, 0, 0, 0},
        {{f, QStringLiteral("nothing")}, 0, 0, 0, 0, 0, 0},                            // no elements at all
    };
    for (const Case &c : cases) {
        const CliResult r = run(c.args);
        // The joined arguments label each check, since all rows fail at the same source lines and
        // could not be told apart otherwise.
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_FALSE(r.crashed) << what;
        EXPECT_EQ(r.exitCode, c.exit) << what << "\n" << r.err.toStdString();
        // The report is parsed for status 3 too: elements without a disk change the status but do
        // not suppress the report.
        const QJsonObject report = parse(r.out);
        EXPECT_EQ(report.value(QStringLiteral("disks")).toArray().size(), c.disks) << what;
        EXPECT_EQ(report.value(QStringLiteral("oversized")).toArray().size(), c.oversized) << what;
        EXPECT_EQ(report.value(QStringLiteral("notPlaced")).toArray().size(), c.notPlaced) << what;
        EXPECT_EQ(report.value(QStringLiteral("empty")).toArray().size(), c.empty) << what;
        EXPECT_EQ(report.value(QStringLiteral("missing")).toArray().size(), c.missing) << what;
    }
}

// Standard and fast place the same list differently, as in the window.
TEST_F(CliTest, MethodsFillDisksTheirOwnWay)
{
    // The sizes add up to 20, so two disks of 10 are enough only if both are filled completely.
    // That makes the difference between the methods visible as a third disk.
    const QList<qint64> sizes{5, 4, 3, 3, 3, 2};
    for (int i = 0; i < sizes.size(); ++i)
        makeFile(QStringLiteral("e/%1").arg(i), sizes[i]);
    // Runs the program on the same folder with the given method and returns the disk number by
    // bare file name. The names are the indexes into sizes, so the expected maps can be read
    // against that list.
    const auto disksBy = [this](const char *method) {
        const CliResult r = run({QStringLiteral("--size"), QStringLiteral("10"), QStringLiteral("--method"),
                                 QString::fromLatin1(method), QStringLiteral("--from-folder"), QStringLiteral("e")});
        EXPECT_EQ(r.exitCode, 0);
        // Dropping the folder part loses nothing here, because all the files lie directly in "e"
        // and their names are unique.
        QMap<QString, int> byName;
        const QMap<QString, int> disks = disksOf(parse(r.out));
        for (auto it = disks.cbegin(); it != disks.cend(); ++it)
            byName.insert(QFileInfo(it.key()).fileName(), it.value());
        return byName;
    };
    // 5, 3, 2 and 4, 3, 3 against 5, 4 | 3, 3, 3 | 2.
    const QMap<QString, int> standard{{"0", 1}, {"1", 2}, {"2", 1}, {"3", 2}, {"4", 2}, {"5", 1}};
    // Fast closes a disk as soon as the next size does not fit: 5 + 4 = 9 and another 3 would make
    // 12, then 3 + 3 + 3 = 9 and the 2 would make 11, so it starts disk 3.
    const QMap<QString, int> fast{{"0", 1}, {"1", 1}, {"2", 2}, {"3", 2}, {"4", 2}, {"5", 3}};
    EXPECT_EQ(disksBy("standard"), standard);
    // The same files go through both methods, so a difference between the maps can come only from
    // --method.
    EXPECT_EQ(disksBy("fast"), fast);
    // ordered keeps the order of the paths given: 2 | 9, 1, where standard
    // fills the first disk with 9, 1.
    const QString a = makeFile(QStringLiteral("o/a"), 2), b = makeFile(QStringLiteral("o/b"), 9),
                  c = makeFile(QStringLiteral("o/c"), 1);
    // In the order given, 2 + 9 = 11 is over 10, so b starts disk 2 and c fills it to 10. Both
    // methods end with the same groups here; only the disk numbers differ, and that is what tells
    // them apart.
    for (const auto &[method, expected] :
         {std::pair{"ordered", QMap<QString, int>{{a, 1}, {b, 2}, {c, 2}}},
          std::pair{"standard", QMap<QString, int>{{a, 2}, {b, 1}, {c, 1}}}}) {
        const CliResult r = run({QStringLiteral("--size"), QStringLiteral("10"), QStringLiteral("--method"),
                                 QString::fromLatin1(method), a, b, c});
        EXPECT_EQ(r.exitCode, 0) << method;
        EXPECT_EQ(disksOf(parse(r.out)), expected) << method;
    }
}

// Each bad command line must end with status 1, nothing on standard output and exactly one message
// followed by the usage hint. The table covers unknown options, missing or unusable values,
// options that exclude each other and options that need another one.
TEST_F(CliTest, UsageErrorsSayWhatIsWrong)
{
    // The file exists, so rows that name x cannot fail because of a missing element, only because
    // of their options.
    makeFile(QStringLiteral("x"), 10);
    struct Case {
        QStringList args;
        const char *message;
    };
    // The large sizes sit just past the limits: 18446744073709551616 is 2^64 and 8EiB is 2^63, one
    // more than the largest signed 64-bit number. The row with two --list options names files that
    // do not exist and still gets status 1, so the options are checked before the files are
    // opened.
    const Case cases[] = {
        {{QStringLiteral("--bogus"), QStringLiteral("x")}, "Unknown option 'bogus'."},
        {{QStringLiteral("x"), QStringLiteral("--size")}, "Missing value after '--size'."},
        {{QStringLiteral("--size"), QStringLiteral("0"), QStringLiteral("x")}, "--size: \"0\" is no size: it must be 1 byte or more"},
        {{QStringLiteral("--size=-5"), QStringLiteral("x")}, "--size: \"-5\" is negative; a size is 1 byte or more"},
        {{QStringLiteral("--size"), QStringLiteral("18446744073709551616"), QStringLiteral("x")},
         "--size: \"18446744073709551616\" is too large: at most 9223372036854775807 bytes"},
        {{QStringLiteral("--size"), QStringLiteral("8EiB"), QStringLiteral("x")},
         "--size: \"8EiB\" is too large: at most 9223372036854775807 bytes"},
        {{QStringLiteral("--size"), QStringLiteral("4.7"), QStringLiteral("x")}, "--size: \"4.7\" is not a whole number of bytes"},
        {{QStringLiteral("--size"), QStringLiteral("700 parsecs"), QStringLiteral("x")},
         "--size: \"700 parsecs\" has an unknown unit: use B, K, M, G, T, P, E (powers of 1000, also KB, MB, ...) or "
         "KiB, MiB, GiB, TiB, PiB, EiB (powers of 1024)"},
        {{QStringLiteral("--size"), QStringLiteral("cd900"), QStringLiteral("x")},
         "--size: \"cd900\" is not a size: give bytes (734003200) or a number with a unit (700M, 4.7G, 700MiB)"},
        {{QStringLiteral("--disks"), QStringLiteral("0"), QStringLiteral("x")},
         "--disks: \"0\" is no number of disks: give a whole number from 1 to 2147483647"},
        {{QStringLiteral("--disks"), QStringLiteral("99999999999"), QStringLiteral("x")},
         "--disks: \"99999999999\" is no number of disks: give a whole number from 1 to 2147483647"},
        {{QStringLiteral("--method"), QStringLiteral("slow"), QStringLiteral("x")}, "--method: \"slow\" is no method: use standard, fast or ordered"},
        {{QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("x")},
         "--format: \"pdf\" is no report format: use text, html or json"},
        {{}, "no elements: name paths, --list FILE or --from-folder DIR"},
        {{QStringLiteral("--size"), QStringLiteral("cd700")}, "no elements: name paths, --list FILE or --from-folder DIR"},
        {{QStringLiteral("--list"), QStringLiteral("a"), QStringLiteral("--list"), QStringLiteral("b")}, "--list may be given only once"},
        {{QStringLiteral("--list"), QString()}, "--list needs a name, not an empty text"},
        {{QStringLiteral("-q"), QStringLiteral("--progress"), QStringLiteral("x")}, "--quiet and --progress contradict each other"},
        {{QStringLiteral("--unix-text"), QStringLiteral("x")}, "--unix-text needs --format text or --save-list"},
        {{QStringLiteral("--unix-text"), QStringLiteral("--format"), QStringLiteral("html"), QStringLiteral("x")},
         "--unix-text needs --format text or --save-list"},
        {{QStringLiteral("--keep-structure"), QStringLiteral("x")}, "--keep-structure needs --write or --medium"},
    };
    for (const Case &c : cases) {
        const CliResult r = run(c.args);
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_FALSE(r.crashed) << what;
        EXPECT_EQ(r.exitCode, 1) << what;
        // A script that pipes the report onwards must not receive a partial or explanatory text
        // when the command line was wrong.
        EXPECT_TRUE(r.out.isEmpty()) << what;
        // The whole of standard error is compared, so a second message or a different hint fails
        // the test too.
        EXPECT_EQ(QString::fromUtf8(r.err),
                  QStringLiteral("tessapart-cli: ") + QString::fromUtf8(c.message)
                      + QStringLiteral("\nUsage: tessapart-cli [OPTIONS] [PATH...]\n"
                                       "Try 'tessapart-cli --help' for more information.\n"))
            << what;
    }
}

// A file that cannot be read or written ends the run with status 2, a message
// naming it, nothing on standard output and the previous output file intact.
TEST_F(CliTest, FileErrorsNameTheFileAndLeaveOutputsAlone)
{
    makeFile(QStringLiteral("x"), 10);
    makeFile(QStringLiteral("a-file"), 10);
    makeFolder(QStringLiteral("a-folder"));
    // The text is cut off right after the opening bracket of "disks" and is 29 bytes long, so the
    // "byte 29" in the expected message is the end of the file.
    testsupport::writeFile(path(QStringLiteral("broken.json")), "{ \"capacity\": 700, \"disks\": [");
    // This is well-formed JSON, so it gets past the parser and is turned down for its content, as
    // the next three files are.
    testsupport::writeFile(path(QStringLiteral("zero.json")), "{ \"capacity\": 0, \"disks\": [] }");
    testsupport::writeFile(path(QStringLiteral("nodisks.json")), "{ \"capacity\": 700 }");
    testsupport::writeFile(path(QStringLiteral("nopaths.json")),
                           R"({ "capacity": 700, "disks": [ { "number": 1, "elements": [ { "bytes": 5 } ] } ] })");
    // The disk numbered 2 is the first in its array, and the message speaks of disk 2: it names a
    // disk by its "number" and not by its position. The "bytes" value is a string on purpose, as
    // digits in quotes are not accepted for a number.
    testsupport::writeFile(path(QStringLiteral("textbytes.json")),
                           R"({ "capacity": 700, "disks": [ { "number": 2, "elements": [ { "paths": ["/x"], "bytes": "5" } ] } ] })");
    // Any recognisable content will do; it stands for a report of an earlier run that a failed run
    // must not truncate or replace.
    const QByteArray previous("previous report");
    const QString out = path(QStringLiteral("out.json"));

    struct Case {
        QStringList args;
        QString message;
    };
    const QString r = root();
    // The rows cover a list, a source folder and a plan that cannot be opened, plans whose content
    // is unusable, and a list that cannot be created. In the last one the report itself could be
    // written, so the failure of --save-list must also keep the -o file from being replaced.
    const Case cases[] = {
        {{QStringLiteral("--list"), QStringLiteral("no-list.txt")},
         QStringLiteral("Cannot open file \"%1/no-list.txt\". No such file or directory").arg(r)},
        {{QStringLiteral("--list"), QStringLiteral("a-folder")}, QStringLiteral("Cannot open file \"%1/a-folder\". Is a folder").arg(r)},
        {{QStringLiteral("--list"), QStringLiteral("/dev/null")}, QStringLiteral("Cannot open file \"/dev/null\". Not a regular file")},
        {{QStringLiteral("--from-folder"), QStringLiteral("no-folder")},
         QStringLiteral("Cannot open folder \"%1/no-folder\". No such file or directory").arg(r)},
        {{QStringLiteral("--from-folder"), QStringLiteral("a-file")}, QStringLiteral("Cannot open folder \"%1/a-file\". Not a folder").arg(r)},
        {{QStringLiteral("--plan"), QStringLiteral("no-plan.json"), QStringLiteral("x")},
         QStringLiteral("Cannot open file \"%1/no-plan.json\". No such file or directory").arg(r)},
        {{QStringLiteral("--plan"), QStringLiteral("a-folder"), QStringLiteral("x")},
         QStringLiteral("Cannot open file \"%1/a-folder\". Not a regular file").arg(r)},
        {{QStringLiteral("--plan"), QStringLiteral("broken.json"), QStringLiteral("x")},
         QStringLiteral("\"%1/broken.json\" is not a plan: unterminated array at byte 29").arg(r)},
        {{QStringLiteral("--plan"), QStringLiteral("zero.json"), QStringLiteral("x")},
         QStringLiteral("\"%1/zero.json\" is not a plan: \"capacity\" is out of range").arg(r)},
        {{QStringLiteral("--plan"), QStringLiteral("nodisks.json"), QStringLiteral("x")},
         QStringLiteral("\"%1/nodisks.json\" is not a plan: \"disks\" is not a list").arg(r)},
        {{QStringLiteral("--plan"), QStringLiteral("nopaths.json"), QStringLiteral("x")},
         QStringLiteral("\"%1/nopaths.json\" is not a plan: an element of disk 1 has no \"paths\"").arg(r)},
        {{QStringLiteral("--plan"), QStringLiteral("textbytes.json"), QStringLiteral("x")},
         QStringLiteral("\"%1/textbytes.json\" is not a plan: the \"bytes\" of an element of disk 2 is not a number").arg(r)},
        {{QStringLiteral("x"), QStringLiteral("--save-list"), QStringLiteral("no-folder/list.txt")},
         QStringLiteral("Cannot create file \"%1/no-folder/list.txt\". No such file or directory").arg(r)},
    };
    for (const Case &c : cases) {
        // Written anew for each row, so that a row which damages the file fails alone and does not
        // drag the later ones with it.
        testsupport::writeFile(out, previous);
        // Appending -o here gives every row an output file that could be lost, without repeating
        // it in the table.
        const CliResult result = run(c.args + QStringList{QStringLiteral("-o"), out});
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_FALSE(result.crashed) << what;
        EXPECT_EQ(result.exitCode, 2) << what;
        EXPECT_TRUE(result.out.isEmpty()) << what;
        // Unlike a usage error, a file error ends after its one line: no usage hint follows.
        EXPECT_EQ(QString::fromUtf8(result.err), QStringLiteral("tessapart-cli: ") + c.message + u'\n') << what;
        EXPECT_EQ(testsupport::readFile(out), previous) << what;
    }

    // An output that cannot be written: a folder stays a folder.
    const CliResult result = run({QStringLiteral("x"), QStringLiteral("-o"), QStringLiteral("a-folder")});
    EXPECT_EQ(result.exitCode, 2);
    // Only the start is compared, as the reason after it is left open. The name appears as it was
    // given, without the test folder in front.
    EXPECT_TRUE(QString::fromUtf8(result.err).startsWith(
        QStringLiteral("tessapart-cli: Cannot create file \"a-folder\". ")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("a-folder"))).isDir());
    EXPECT_TRUE(result.out.isEmpty());
}

// -o gives the same bytes as standard output, and nothing on standard output.
TEST_F(CliTest, OutputFileHoldsWhatStandardOutputWouldShow)
{
    // 700 + 300 fills the 1000-byte disk exactly, so everything is placed and each format can be
    // expected to end with status 0.
    makeFile(QStringLiteral("f/a"), 700);
    makeFile(QStringLiteral("f/b"), 300);
    for (const char *format : {"json", "text", "html"}) {
        const QStringList args{QStringLiteral("--size"), QStringLiteral("1000"), QStringLiteral("--from-folder"),
                               QStringLiteral("f"), QStringLiteral("--format"), QString::fromLatin1(format)};
        const CliResult toStdout = run(args);
        // A lone "-" as the output name means standard output, so this run must match the one
        // without -o and create no difference in the bytes.
        const CliResult dash = run(args + QStringList{QStringLiteral("-o"), QStringLiteral("-")});
        // The name is the same for all three formats. From the second round on the file already
        // exists, so the comparison below also shows that it is replaced as a whole and not
        // appended to.
        const CliResult toFile = run(args + QStringList{QStringLiteral("-o"), QStringLiteral("report")});
        EXPECT_EQ(toStdout.exitCode, 0) << format;
        EXPECT_EQ(toFile.exitCode, 0) << format;
        EXPECT_TRUE(toFile.out.isEmpty()) << format;
        EXPECT_EQ(testsupport::readFile(path(QStringLiteral("report"))), toStdout.out) << format;
        EXPECT_EQ(dash.out, toStdout.out) << format;
        // The text and HTML reports start with the UTF-16LE byte-order mark FF FE; JSON is left
        // out because it is written as UTF-8 without one.
        if (qstrcmp(format, "json") != 0) {
            EXPECT_TRUE(toStdout.out.startsWith("\xFF\xFE")) << format; // as the window saves it
        }
    }
}

// The list file keeps its groups; the list saved after the run is sorted by disk.
TEST_F(CliTest, ListFileInAndOut)
{
    // The sizes make the group matter: taken singly, 600 + 400 and 500 + 300 would be a fitting
    // split, but a and b together need 900, which leaves c and d with 500 + 400 for the other
    // disk.
    const QString a = makeFile(QStringLiteral("a"), 600);
    const QString b = makeFile(QStringLiteral("b"), 300);
    const QString c = makeFile(QStringLiteral("c"), 500);
    const QString d = makeFile(QStringLiteral("d"), 400);
    // Only the path is built and no file is made, so the list names something that does not exist.
    const QString gone = path(QStringLiteral("gone"));
    // In the list a ";" joins the paths of one element and CR LF separates elements. The last line
    // has no line end, which must not cost the element on it.
    testsupport::writeFile(path(QStringLiteral("in.txt")),
                           "\xFF\xFE" + testsupport::utf16le(a + u';' + b + QStringLiteral("\r\n") + c + QStringLiteral("\r\n")
                                                              + d + QStringLiteral("\r\n") + gone));
    const CliResult r = run({QStringLiteral("--list"), QStringLiteral("in.txt"), QStringLiteral("--size"),
                             QStringLiteral("1000"), QStringLiteral("--save-list"), QStringLiteral("out.txt")});
    EXPECT_EQ(r.exitCode, 3); // gone is missing
    const QMap<QString, int> disks = disksOf(parse(r.out));
    EXPECT_EQ(disks.value(a + u';' + b), 1);
    EXPECT_EQ(disks.value(c), 2);
    EXPECT_EQ(disks.value(d), 2);
    // With -1 as the default, 0 proves that the report does list the path, just on no disk.
    EXPECT_EQ(disks.value(gone, -1), 0);
    // Four entries for five paths: a and b count as a single element.
    EXPECT_EQ(disks.size(), 4);
    // Disk 0 (gone, not placed) first, then disk 1, then disk 2 by name.
    EXPECT_EQ(testsupport::readFile(path(QStringLiteral("out.txt"))),
              "\xFF\xFE" + testsupport::utf16le(gone + QStringLiteral("\r\n") + a + u';' + b + QStringLiteral("\r\n") + c
                                                 + QStringLiteral("\r\n") + d));
}

// Paths are written exactly, whatever characters their names hold.
TEST_F(CliTest, JsonCarriesEveryPathExactly)
{
    // The names hold what JSON must escape (quote, backslash, tab, newline), characters outside
    // ASCII, and text that looks like markup or a placeholder and has to pass through unchanged.
    const QStringList names{QStringLiteral("quo\"te\\back"), QStringLiteral("Fotos ü €"), QStringLiteral("tab\there"),
                            QStringLiteral("line\nbreak"), QStringLiteral("$Element <b>&amp;")};
    QStringList paths;
    for (const QString &name : names)
        paths << makeFile(QStringLiteral("n/") + name, 10);
    const CliResult r = run({QStringLiteral("--size"), QStringLiteral("1000"), QStringLiteral("--from-folder"), QStringLiteral("n")});
    EXPECT_EQ(r.exitCode, 0);
    // Each element here is a single path, so the keys are the paths themselves. Both lists are
    // sorted before the comparison because only the set of paths matters, not where each was
    // placed.
    QStringList found = disksOf(parse(r.out)).keys();
    found.sort();
    paths.sort();
    EXPECT_EQ(found, paths);
    EXPECT_TRUE(r.out.contains("Fotos \xC3\xBC \xE2\x82\xAC")); // UTF-8 as it is, not escaped
    // Read past the C++ escapes, the expected bytes are quo\"te\\back, which is the JSON spelling
    // of the quote and the backslash in the name.
    EXPECT_TRUE(r.out.contains("quo\\\"te\\\\back"));
    EXPECT_TRUE(r.out.contains("line\\nbreak"));
}

// Sizes beyond 32 bits: a file of exactly dvd5 (the default) fits, 5 GB does not.
TEST_F(CliTest, LargeFilesAgainstTheDefaultSize)
{
    // Both sizes are above 2^32 = 4294967296. Cut to 32 bits, 5000000000 would become 705032704
    // and seem to fit, so the oversized result depends on 64-bit sizes throughout.
    const QString exact = makeFile(QStringLiteral("exact.img"), Q_INT64_C(4699500000));
    const QString big = makeFile(QStringLiteral("big.img"), Q_INT64_C(5000000000));
    const CliResult r = run({exact, big});
    EXPECT_EQ(r.exitCode, 3);
    const QJsonObject report = parse(r.out);
    // No --size was given, so this is the default capacity. toInteger() is needed because the
    // value does not fit the int that toInt() returns.
    EXPECT_EQ(report.value(QStringLiteral("capacity")).toInteger(), Q_INT64_C(4699500000));
    EXPECT_EQ(disksOf(report), (QMap<QString, int>{{exact, 1}, {big, 0}}));
    EXPECT_EQ(report.value(QStringLiteral("oversized")).toArray().at(0).toObject().value(QStringLiteral("bytes")).toInteger(),
              Q_INT64_C(5000000000));
}

// The next run with --plan keeps the planned disks and adds new ones.
TEST_F(CliTest, PlanKeepsItsDisks)
{
    // These sizes fill disk 1 exactly and leave disk 2 mostly empty, which the second run needs to
    // show that free room on a planned disk is not used up.
    makeFile(QStringLiteral("p/2026-10/x"), 6000);
    makeFile(QStringLiteral("p/2026-11/x"), 3000);
    makeFile(QStringLiteral("p/2026-12/x"), 4000);
    makeFile(QStringLiteral("p/old"), 500);
    // No --format is given, so the report is JSON, and that same file serves as the plan of the
    // next run.
    const CliResult first = run({QStringLiteral("--size"), QStringLiteral("10000"), QStringLiteral("--method"),
                                 QStringLiteral("fast"), QStringLiteral("--from-folder"), QStringLiteral("p"),
                                 QStringLiteral("-o"), QStringLiteral("plan.json")});
    // Everything below builds on this plan, so the test stops here if it could not be made.
    ASSERT_EQ(first.exitCode, 0);
    const QMap<QString, int> planned = disksOf(parse(testsupport::readFile(path(QStringLiteral("plan.json")))));
    // fast: 6000 + 4000 | 3000 + 500
    EXPECT_EQ(planned, (QMap<QString, int>{{path(QStringLiteral("p/2026-10")), 1}, {path(QStringLiteral("p/2026-12")), 1},
                                           {path(QStringLiteral("p/2026-11")), 2}, {path(QStringLiteral("p/old")), 2}}));

    // A month later: two new folders, one small enough for the room left on
    // disk 2, and one element of the plan gone.
    makeFile(QStringLiteral("p/2027-01/x"), 2000);
    // With p/old gone, disk 2 holds 3000 of 10000 bytes. Either new folder would fit there alone,
    // 7000 even exactly, so finding both on disk 3 shows that the planned disk is left closed.
    makeFile(QStringLiteral("p/2027-02/x"), 7000);
    QFile::remove(path(QStringLiteral("p/old")));
    // The plan is read from the file that the report then replaces, so the reading must be
    // finished before the output is written. Neither size nor method is given; both have to come
    // from the plan.
    const CliResult next = run({QStringLiteral("--plan"), QStringLiteral("plan.json"), QStringLiteral("--from-folder"),
                                QStringLiteral("p"), QStringLiteral("-o"), QStringLiteral("plan.json")});
    // p/old stands in the plan but is not among this run's elements, and that alone is no reason
    // for status 3. The exact map below shows that it is not reported either.
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    const QJsonObject report = parse(testsupport::readFile(path(QStringLiteral("plan.json"))));
    EXPECT_EQ(report.value(QStringLiteral("capacity")).toInteger(), 10000); // from the plan
    EXPECT_EQ(report.value(QStringLiteral("method")).toString(), QStringLiteral("fast"));
    // Disks 1 and 2 keep their contents; the new ones go to 3, not into disk 2.
    EXPECT_EQ(disksOf(report), (QMap<QString, int>{{path(QStringLiteral("p/2026-10")), 1},
                                                   {path(QStringLiteral("p/2026-12")), 1},
                                                   {path(QStringLiteral("p/2026-11")), 2},
                                                   {path(QStringLiteral("p/2027-02")), 3},
                                                   {path(QStringLiteral("p/2027-01")), 3}}));

    // A size given on the command line wins over the plan's; a plan element
    // that is missing now is not pinned.
    QDir(path(QStringLiteral("p/2026-11"))).removeRecursively();
    // The removed folder is named explicitly, because --from-folder lists only what is there and
    // would pass over it. Without -o the report goes to standard output and plan.json stays as it
    // was.
    const CliResult third = run({QStringLiteral("--plan"), QStringLiteral("plan.json"), QStringLiteral("--size"),
                                 QStringLiteral("20000"), QStringLiteral("--from-folder"), QStringLiteral("p"),
                                 path(QStringLiteral("p/2026-11"))});
    EXPECT_EQ(third.exitCode, 3);
    const QJsonObject thirdReport = parse(third.out);
    EXPECT_EQ(thirdReport.value(QStringLiteral("capacity")).toInteger(), 20000);
    EXPECT_EQ(disksOf(thirdReport).value(path(QStringLiteral("p/2026-11")), -1), 0);
    // The element is known from both the command line and the plan, but it must be listed as
    // missing just once.
    EXPECT_EQ(thirdReport.value(QStringLiteral("missing")).toArray().size(), 1);
}

// Pinned elements that no longer fit a smaller disk size overfill their disk:
// said on standard error.
TEST_F(CliTest, PlanWarnsAboutAnOverfullDisk)
{
    // 600 + 400 = 1000 share disk 1 in the plan. At 900 each still fits a disk alone, so neither
    // is oversized; only the pair is too much.
    makeFile(QStringLiteral("g/a"), 600);
    makeFile(QStringLiteral("g/b"), 400);
    ASSERT_EQ(run({QStringLiteral("--size"), QStringLiteral("1000"), QStringLiteral("--from-folder"), QStringLiteral("g"),
                   QStringLiteral("-o"), QStringLiteral("plan.json")})
                  .exitCode,
              0);
    // The warning must appear although -q is given: it silences progress, not messages about the
    // result.
    const CliResult r = run({QStringLiteral("--plan"), QStringLiteral("plan.json"), QStringLiteral("--size"),
                             QStringLiteral("900"), QStringLiteral("--from-folder"), QStringLiteral("g"), QStringLiteral("-q")});
    // Both elements still have a disk, so the status stays 0 and the overfull disk shows only in
    // the message.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(r.err),
              QStringLiteral("tessapart-cli: disk 1 holds 1000 bytes, more than the disk size of 900 bytes\n"));
    EXPECT_EQ(disksOf(parse(r.out)).values(), (QList<int>{1, 1}));
}

// An element whose bytes differ from what the plan recorded is no longer what
// its burned disk holds: never kept there silently, but collated anew and
// named in every report, with status 3.
TEST_F(CliTest, PlanReportsAChangedElement)
{
    // The three year folders are the elements, with 600 + 300 + 100 = 1000 bytes, and fill disk 1
    // exactly. The files lie at different depths because an element is measured with everything
    // below it.
    makeFile(QStringLiteral("Photos/2023/01/a"), 600);
    makeFile(QStringLiteral("Photos/2024/06/b"), 300);
    makeFile(QStringLiteral("Photos/2025/c"), 100);
    ASSERT_EQ(run({QStringLiteral("--size"), QStringLiteral("1000"), QStringLiteral("--from-folder"),
                   QStringLiteral("Photos"), QStringLiteral("-o"), QStringLiteral("plan.json")})
                  .exitCode,
              0);
    const QString y2023 = path(QStringLiteral("Photos/2023")), y2024 = path(QStringLiteral("Photos/2024")),
                  y2025 = path(QStringLiteral("Photos/2025"));
    ASSERT_EQ(disksOf(parse(testsupport::readFile(path(QStringLiteral("plan.json"))))),
              (QMap<QString, int>{{y2023, 1}, {y2024, 1}, {y2025, 1}}));

    // New photos in 2024 (it still fits the room left on disk 1).
    makeFile(QStringLiteral("Photos/2024/07/d"), 50);
    const QStringList again{QStringLiteral("--plan"), QStringLiteral("plan.json"), QStringLiteral("--from-folder"),
                            QStringLiteral("Photos")};
    // There is no -o in these arguments, so plan.json keeps the old sizes and the text run further
    // down meets the same change again.
    const CliResult r = run(again);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(QString::fromUtf8(r.err),
              QStringLiteral("tessapart-cli: %1 changed since the plan: 300 bytes on disk 1 then, 350 bytes now; "
                             "placed anew on disk 2\n")
                  .arg(y2024));
    const QJsonObject report = parse(r.out);
    // The unchanged folders keep disk 1; only the changed one moves, and it is still listed on a
    // disk besides being named under "changed".
    EXPECT_EQ(disksOf(report), (QMap<QString, int>{{y2023, 1}, {y2024, 2}, {y2025, 1}}));
    const QJsonArray changed = report.value(QStringLiteral("changed")).toArray();
    ASSERT_EQ(changed.size(), 1);
    // Comparing whole objects pins the set of keys too: an additional or renamed field fails here.
    // "bytes" and "disk" describe this run, the two "planned" values come from the plan.
    EXPECT_EQ(changed.at(0).toObject(),
              (QJsonObject{{QStringLiteral("paths"), QJsonArray{y2024}},
                           {QStringLiteral("bytes"), 350},
                           {QStringLiteral("plannedBytes"), 300},
                           {QStringLiteral("plannedDisk"), 1},
                           {QStringLiteral("disk"), 2}}));

    // The text report names it in a block of its own.
    const CliResult text = run(again + QStringList{QStringLiteral("--format"), QStringLiteral("text"),
                                                   QStringLiteral("--unix-text")});
    EXPECT_EQ(text.exitCode, 3);
    // --unix-text makes the report UTF-8 with plain line feeds, so the block can be searched for
    // as bytes without converting the output first.
    EXPECT_TRUE(text.out.contains(
        QStringLiteral("Changed since the plan (not kept on their planned disk):\n\n%1 (disk 1: 300 bytes in the "
                       "plan, 350 bytes now)\n\n[Elements count: 1]\n")
            .arg(y2024)
            .toUtf8()))
        << text.out.toStdString();

    // Unchanged elements keep their disks and the report says nothing changed.
    const CliResult same = run({QStringLiteral("--plan"), QStringLiteral("plan.json"), y2023, y2025});
    EXPECT_EQ(same.exitCode, 0) << same.err.toStdString();
    EXPECT_EQ(parse(same.out).value(QStringLiteral("changed")).toArray(), QJsonArray());
    // Without a plan there is no "changed" at all.
    EXPECT_FALSE(parse(run({y2023}).out).contains(QStringLiteral("changed")));
}

// The plan holds the medium: --keep-structure needs no --medium with it, and
// says so when the plan was made in bytes.
TEST_F(CliTest, KeepStructureTakesThePlansMedium)
{
    makeFile(QStringLiteral("k/2023/a"), 5000);
    makeFile(QStringLiteral("k/2024/b"), 7000);
    ASSERT_EQ(run({QStringLiteral("--medium"), QStringLiteral("cd80"), QStringLiteral("--keep-structure"),
                   QStringLiteral("--from-folder"), QStringLiteral("k"), QStringLiteral("-o"), QStringLiteral("plan.json")})
                  .exitCode,
              0);
    // Neither --medium nor --size is given, so --keep-structure can be satisfied only by the
    // medium recorded in the plan.
    const CliResult r = run({QStringLiteral("--plan"), QStringLiteral("plan.json"), QStringLiteral("--keep-structure"),
                             QStringLiteral("--from-folder"), QStringLiteral("k")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject report = parse(r.out);
    EXPECT_EQ(report.value(QStringLiteral("medium")).toString(), QStringLiteral("cd80"));
    // 5000 and 7000 bytes are far below a CD, so both folders stay together on disk 1.
    EXPECT_EQ(disksOf(report).values(), (QList<int>{1, 1}));

    // A disk name given to --size sets only a number of bytes. The plan then records no medium,
    // which is what the next run needs.
    ASSERT_EQ(run({QStringLiteral("--size"), QStringLiteral("cd700"), QStringLiteral("--from-folder"), QStringLiteral("k"),
                   QStringLiteral("-o"), QStringLiteral("bytes.json")})
                  .exitCode,
              0);
    const CliResult inBytes = run({QStringLiteral("--plan"), QStringLiteral("bytes.json"), QStringLiteral("--keep-structure"),
                                   QStringLiteral("--from-folder"), QStringLiteral("k")});
    // This counts as a usage error, status 1 and not 2, although it can be found only after the
    // plan has been read: the file itself is fine, the options do not go with it.
    EXPECT_EQ(inBytes.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(inBytes.err)
                    .startsWith(QStringLiteral("tessapart-cli: --keep-structure needs --write or --medium: the plan "
                                               "\"%1/bytes.json\" was made without a medium\n")
                                    .arg(root())))
        << inBytes.err.toStdString();
}

// A path argument is one path: a ";" in its name does not split it.
TEST_F(CliTest, APathArgumentIsOnePath)
{
    const QString semi = makeFile(QStringLiteral("data/semi;colon.txt"), 700);
    // This decoy bears the name in front of the ";". If the argument were split, the first half
    // would be found and the second half, colon.txt, would be missing, which status 0 rules out.
    makeFile(QStringLiteral("data/semi"), 100);
    const CliResult r = run({QStringLiteral("--size"), QStringLiteral("1000"), QStringLiteral("data/semi;colon.txt")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(disksOf(parse(r.out)), (QMap<QString, int>{{semi, 1}}));
}

// --from-folder adds the entries by name, as a file manager shows them: with
// the ordered method each goes on the next disk in that order.
TEST_F(CliTest, FromFolderAddsEntriesByName)
{
    // The files are made out of order so that creation order cannot pass for sorted order. The
    // capital in S4 matters too: by character code it would come before s0, but it is expected
    // between s3 and s5.
    for (const char *name : {"s5", "s0", "S4", "s1", "s3", "s2"})
        makeFile(QStringLiteral("music/") + QString::fromLatin1(name), 600);
    const CliResult r = run({QStringLiteral("--size"), QStringLiteral("1000"), QStringLiteral("--method"),
                             QStringLiteral("ordered"), QStringLiteral("--from-folder"), QStringLiteral("music")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QMap<QString, int> expected;
    // Two elements of 600 exceed 1000, so each takes a disk of its own and the disk number equals
    // the position in the name order.
    int disk = 0;
    for (const char *name : {"s0", "s1", "s2", "s3", "S4", "s5"})
        expected.insert(path(QStringLiteral("music/") + QString::fromLatin1(name)), ++disk);
    EXPECT_EQ(disksOf(parse(r.out)), expected);
}

// --unix-text: the window's "Save text files for Linux tools" for the text
// report and the saved list; UTF-16 with CR stays the default.
TEST_F(CliTest, UnixTextForLineTools)
{
    const QString a = makeFile(QStringLiteral("t/a"), 700);
    const QString b = makeFile(QStringLiteral("t/b"), 200);
    const QStringList args{QStringLiteral("--size"), QStringLiteral("1000"), QStringLiteral("--from-folder"),
                           QStringLiteral("t"), QStringLiteral("--format"), QStringLiteral("text")};
    // The two runs differ only in --unix-text and the name of the saved list, so their outputs can
    // be converted into one another and compared.
    const CliResult utf16 = run(args + QStringList{QStringLiteral("--save-list"), QStringLiteral("list16.txt")});
    const CliResult utf8 = run(args + QStringList{QStringLiteral("--unix-text"), QStringLiteral("--save-list"),
                                                  QStringLiteral("list8.txt")});
    ASSERT_EQ(utf16.exitCode, 0);
    ASSERT_EQ(utf8.exitCode, 0);
    // Must hold before the next step, which skips two bytes without looking at them.
    ASSERT_TRUE(utf16.out.startsWith("\xFF\xFE"));
    // The +2 steps over the byte-order mark, and the remaining bytes are halved to get the number
    // of 16-bit units. The units are read in the byte order of the machine, so this expects a
    // little-endian one.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(utf16.out.constData() + 2), (utf16.out.size() - 2) / 2);
    EXPECT_TRUE(text.contains(a + u'\r' + b + u'\r')) << text.toStdString(); // the paths of one disk: a bare CR
    // CR LF has to be replaced first. The other way round each CR LF would turn into two line
    // feeds, and the comparison with the UTF-8 report would fail.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    EXPECT_EQ(utf8.out, text.toUtf8());
    EXPECT_FALSE(utf8.out.contains('\r'));
    EXPECT_TRUE(utf8.out.contains((u'\n' + a + u'\n' + b + u'\n').toUtf8()));
    EXPECT_EQ(testsupport::readFile(path(QStringLiteral("list16.txt"))),
              "\xFF\xFE" + testsupport::utf16le(a + QStringLiteral("\r\n") + b));
    // The same list as list16.txt, but in UTF-8, without a byte-order mark and with a plain line
    // feed between the elements.
    EXPECT_EQ(testsupport::readFile(path(QStringLiteral("list8.txt"))), (a + u'\n' + b).toUtf8());
    // --save-list alone takes it too; the JSON report stays JSON.
    const CliResult json = run({QStringLiteral("--size"), QStringLiteral("1000"), a, QStringLiteral("--unix-text"),
                                QStringLiteral("--save-list"), QStringLiteral("one.txt")});
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_TRUE(json.out.startsWith("{\n"));
    // A single element gives just its path, with no line end after it.
    EXPECT_EQ(testsupport::readFile(path(QStringLiteral("one.txt"))), a.toUtf8());

    const QString help = QString::fromUtf8(run({QStringLiteral("--help")}).out);
    EXPECT_TRUE(help.contains(QStringLiteral("--unix-text"))) << help.toStdString();
    // simplified() turns each run of whitespace into one space, so the sentence is found wherever
    // the help text happens to be wrapped.
    EXPECT_TRUE(help.simplified().contains(QStringLiteral("Default: UTF-16LE with a byte-order mark"))) << help.toStdString();
}

// Progress goes to standard error, and a script should see nothing there after a successful run
// unless it asked for it. The three runs use the same arguments and differ only in -q and
// --progress.
TEST_F(CliTest, ProgressOnlyWhenAskedOrOnATerminal)
{
    makeFile(QStringLiteral("f/a"), 700);
    const QStringList args{QStringLiteral("--size"), QStringLiteral("1000"), QStringLiteral("--from-folder"), QStringLiteral("f")};
    EXPECT_TRUE(run(args).err.isEmpty()); // standard error is a pipe here
    EXPECT_TRUE(run(args + QStringList{QStringLiteral("-q")}).err.isEmpty());
    // The complete text is compared, so the order of the steps and the singular "1 element" are
    // fixed as well.
    EXPECT_EQ(QString::fromUtf8(run(args + QStringList{QStringLiteral("--progress")}).err),
              QStringLiteral("Reading the elements\nMeasuring 1 of 1: %1/f/a\nCollating 1 element (standard method)\n"
                             "Writing the report\n")
                  .arg(root()));
}

// Help and version are ordinary output: they go to standard output with status 0, so they can be
// piped, and need no elements on the command line.
TEST_F(CliTest, HelpAndVersion)
{
    const CliResult help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: tessapart-cli [OPTIONS] [PATH...]\n"));
    EXPECT_TRUE(help.err.isEmpty());
    // An unknown option still ends with status 1 even after -h, so help does not cut short the
    // checking of the rest.
    EXPECT_EQ(run({QStringLiteral("-h"), QStringLiteral("--bogus-after-help")}).exitCode, 1);
    const CliResult version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // Only the first line is compared, so further lines may follow. The version is taken from the
    // constant and not written out, so the test does not need changing with it; fromUtf16()
    // without a length relies on its terminating zero.
    EXPECT_EQ(firstLine(version.out), QStringLiteral("tessapart-cli %1").arg(QString::fromUtf16(kProgramVersion)));
}
