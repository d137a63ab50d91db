/*
 * Turns the command line into a CliCommand: an action and the options of the run. One table,
 * cliOptionSpecs, declares the options; parseCommandLine feeds it to Qt's parser, answers help,
 * version and repair early, and otherwise fills CliOptions field by field. The small readers each
 * turn one text into a value or throw CliUsageError, so a bad value leaves as an exception and not
 * as a half-filled command. The rules for writing disks and for --new-only sit in readWrite and
 * readNewOnly, which run after the plain options are read.
 */
#include "CliOptions.h"

#include "ByteSize.h"
#include "CliExit.h"
#include "DiskSizeNames.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <limits>

namespace {

// The option must be set: values() is empty for one that was not given, and constLast() may not be
// called on an empty list. Each caller asks isSet() first.
QString valueOf(const QCommandLineParser &parser, const QString &name)
{
    // Given more than once, the last one counts, as with most tools.
    return parser.values(name).constLast();
}

// Tries the preset names first and reads the text as a byte size only when none matches: "dvd5" is
// found by name, "700M" goes on to parseByteSize and gives 700000000.
qint64 readSize(const QString &text)
{
    if (const std::optional<qint64> preset = diskSizeByName(text))
        return *preset;
    const ByteSizeResult size = parseByteSize(text);
    if (!size.ok())
        throw CliUsageError{QStringLiteral("--size: ") + byteSizeErrorText(size.error, text)};
    return size.bytes;
}

// A size, or a size less or more a number of bytes: "4GiB - 1".
qint64 readSplitSize(const QString &text)
{
    // The last sign followed by nothing but digits splits the text: "4GiB - 1" gives "4GiB", "-"
    // and "1". Something must stand before the sign, so "-5" does not match, and neither does
    // "4GiB - 1M", whose second number has a unit; such a text goes whole to parseByteSize. Being
    // static, the pattern is built once.
    static const QRegularExpression sum(QStringLiteral("^(.*\\S)\\s*([-+])\\s*([0-9]+)\\s*$"));
    const QRegularExpressionMatch match = sum.match(text);
    const QString sizeText = match.hasMatch() ? match.captured(1) : text;
    const ByteSizeResult size = parseByteSize(sizeText);
    // The message quotes only the part read as a size, so for "4Gx - 1" it names "4Gx".
    if (!size.ok())
        throw CliUsageError{QStringLiteral("--split-at: ") + byteSizeErrorText(size.error, sizeText)};
    qint64 bytes = size.bytes;
    if (match.hasMatch()) {
        bool ok = false;
        // The pattern lets only digits through, so delta is never negative; a number too long for
        // 64 bits clears ok.
        const qint64 delta = match.captured(3).toLongLong(&ok);
        // Both limits are tested before the sum is made, because signed overflow is undefined. For
        // "+" the size must leave room for delta below the largest qint64; for "-" delta must be
        // smaller than the size, so "1000 - 1000" is refused and "1000 - 999" gives 1.
        if (!ok || (match.captured(2) == QLatin1String("+") ? bytes > std::numeric_limits<qint64>::max() - delta
                                                            : delta >= bytes))
            throw CliUsageError{QStringLiteral("--split-at: \"%1\" is no size above 0").arg(text)};
        // For "4GiB - 1" this is 4294967296 - 1 = 4294967295.
        bytes += match.captured(2) == QLatin1String("+") ? delta : -delta;
    }
    return bytes;
}

// The count is an int of at least 1; the upper limit in the message is the largest int, the same
// one toInt() enforces.
int readDiskCount(const QString &text)
{
    // toInt() alone would also take a sign or blanks around the number, so "+3" is ruled out by
    // the pattern first.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    bool ok = digits.match(text).hasMatch();
    const int n = ok ? text.toInt(&ok) : 0;
    // "0" fails on n < 1, "2147483648" on ok, since it does not fit an int, and "two" never
    // reaches toInt().
    if (!ok || n < 1)
        throw CliUsageError{QStringLiteral("--disks: \"%1\" is no number of disks: give a whole number from 1 to %2")
                                .arg(text)
                                .arg(std::numeric_limits<int>::max())};
    return n;
}

// The known names live in collateMethodByName; the message here repeats them as text, so a new
// method has to be added in both places.
CollateMethod readMethod(const QString &text)
{
    if (const std::optional<CollateMethod> method = collateMethodByName(text))
        return *method;
    throw CliUsageError{QStringLiteral("--method: \"%1\" is no method: use standard, fast or ordered").arg(text)};
}

// mediumByName answers an unknown name with a null pointer, which is never passed on. The message
// takes its list from mediumNames(), so it needs no change when a medium is added.
const TDiscMedium *readMedium(const QString &text)
{
    if (const TDiscMedium *medium = mediumByName(text))
        return medium;
    throw CliUsageError{QStringLiteral("--medium: \"%1\" is no medium: use %2").arg(text, mediumNames().join(QStringLiteral(", ")))};
}

// The words are compared exactly, with regard to case: "Images" is refused. A new form needs a
// branch here, the message and the text of --write in the table.
DiskForm readForm(const QString &text)
{
    if (text == QLatin1String("images"))
        return DiskForm::Image;
    if (text == QLatin1String("folders"))
        return DiskForm::Folder;
    if (text == QLatin1String("lists"))
        return DiskForm::List;
    throw CliUsageError{QStringLiteral("--write: \"%1\" is no form of disk: use images, folders or lists").arg(text)};
}

// Works in one direction only: name without needed is an error, needed without name is fine. Both
// are given as long names without dashes, as the message adds them.
void requireWith(const QCommandLineParser &parser, const QString &name, const QString &needed)
{
    if (parser.isSet(name) && !parser.isSet(needed))
        throw CliUsageError{QStringLiteral("--%1 needs --%2").arg(name, needed)};
}

// Exact words again, as in readForm. The caller asks only when --format is given; otherwise the
// format keeps the default of CliOptions.
ReportFormat readFormat(const QString &text)
{
    if (text == QLatin1String("text"))
        return ReportFormat::Text;
    if (text == QLatin1String("html"))
        return ReportFormat::Html;
    if (text == QLatin1String("json"))
        return ReportFormat::Json;
    throw CliUsageError{QStringLiteral("--format: \"%1\" is no report format: use text, html or json").arg(text)};
}

// Passes when the option is absent. All names of one option count together, so "-o a --output b"
// is two uses of "output".
void requireOnce(const QCommandLineParser &parser, const QString &name)
{
    if (parser.values(name).size() > 1)
        throw CliUsageError{QStringLiteral("--%1 may be given only once").arg(name)};
}

// Reads what belongs to --write, in an order that matters: first the options that make no sense
// without it, then those of the disks, each checked against the form chosen. DiskWriteOptions is
// filled in a local and handed over only when its own checks have passed.
void readWrite(const QCommandLineParser &parser, CliOptions &o)
{
    const QString write = QStringLiteral("write");
    // These would have no effect without --write, so they are refused there instead of being
    // dropped in silence. --keep-structure is not among them, since it also changes a plan made
    // for a medium.
    for (const char *name : {"to", "label", "copy", "force", "parity", "disc-index"})
        requireWith(parser, QString::fromLatin1(name), write);
    // With --plan the medium may come from the plan: the run checks that.
    if (parser.isSet(QStringLiteral("keep-structure")) && !parser.isSet(write) && !parser.isSet(QStringLiteral("medium"))
        && !parser.isSet(QStringLiteral("plan")))
        throw CliUsageError{QStringLiteral("--keep-structure needs --write or --medium")};
    // Read before the return below, because it counts without --write too.
    o.keepStructure = parser.isSet(QStringLiteral("keep-structure"));
    // Without --write, o.write and the parity and force settings keep their defaults.
    if (!parser.isSet(write))
        return;
    DiskWriteOptions w;
    w.form = readForm(valueOf(parser, write));
    // There is no default folder: the user has to say where the disks go. An empty name is caught
    // at the end of parseCommandLine.
    if (!parser.isSet(QStringLiteral("to")))
        throw CliUsageError{QStringLiteral("--write needs --to DIR, the folder for the disks")};
    w.targetFolder = valueOf(parser, QStringLiteral("to"));
    // Without --label the field keeps its default, so an empty text has to be refused here and
    // cannot stand for "none given".
    if (parser.isSet(QStringLiteral("label"))) {
        w.label = valueOf(parser, QStringLiteral("label"));
        if (w.label.isEmpty())
            throw CliUsageError{QStringLiteral("--label needs a name, not an empty text")};
    }
    w.copies = parser.isSet(QStringLiteral("copy"));
    // Only folders hold links that a copy could take the place of, so --copy with images or lists
    // is an error.
    if (w.copies && w.form != DiskForm::Folder)
        throw CliUsageError{QStringLiteral("--copy is for --write folders only")};
    // No option turns this off: disks written from the command line are asked to be verified each
    // time.
    w.verify = true;
    w.discIndex = parser.isSet(QStringLiteral("disc-index"));
    // The index is a file on the disc itself, and a burn list makes no disc that could hold it.
    if (w.discIndex && w.form == DiskForm::List)
        throw CliUsageError{QStringLiteral("--disc-index is for --write images and folders: a burn list has no disc "
                                           "to put it in")};
    o.write = w;
    if (parser.isSet(QStringLiteral("parity"))) {
        // The digits test gives -1 for a text such as "two" or "+2"; a number too large for an int
        // comes back from toInt() as 0. Both then fail the range check below, as "9" does, so one
        // message serves all cases.
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        const QString text = valueOf(parser, QStringLiteral("parity"));
        o.parity = digits.match(text).hasMatch() ? text.toInt() : -1;
        if (o.parity < 1 || o.parity > 8)
            throw CliUsageError{QStringLiteral("--parity: \"%1\" is no number of parity images: give 1 to 8").arg(text)};
        // Checked after the number, so "--write folders --parity 9" reports the 9 first.
        if (w.form != DiskForm::Image)
            throw CliUsageError{QStringLiteral("--parity is for --write images only")};
    }
    o.force = parser.isSet(QStringLiteral("force"));
}

// Reads --new-only and its --compare. It looks at --plan directly in the parser, so it does not
// depend on that option having been read before.
void readNewOnly(const QCommandLineParser &parser, CliOptions &o)
{
    // --compare only says how --new-only compares, so alone it is an error.
    requireWith(parser, QStringLiteral("compare"), QStringLiteral("new-only"));
    o.newOnly = parser.isSet(QStringLiteral("new-only"));
    if (o.newOnly && parser.isSet(QStringLiteral("plan")))
        throw CliUsageError{QStringLiteral("--new-only and --plan contradict each other: --plan keeps what a plan "
                                           "placed, --new-only leaves out what the discs hold")};
    // Without --compare, compareContent keeps its default.
    if (!parser.isSet(QStringLiteral("compare")))
        return;
    // Two uses are refused here, although valueOf would quietly take the last: "path" and
    // "content" together leave the wish unclear.
    requireOnce(parser, QStringLiteral("compare"));
    const QString by = valueOf(parser, QStringLiteral("compare"));
    if (by != QLatin1String("path") && by != QLatin1String("content"))
        throw CliUsageError{QStringLiteral("--compare: \"%1\" is no comparison: use path or content").arg(by)};
    // Just two words got this far, so whatever is not "content" is "path".
    o.compareContent = by == QLatin1String("content");
}

} // namespace

// The table the parser is built from: group, names, value name and description of each option. An
// empty value name makes a plain switch. An entry here makes the parser accept the option, but its
// value has an effect only where code asks for it by its long name. --join is described here,
// while runJoinCommand declares its options again for itself, so a change to them belongs in both
// places.
const QList<CliOptionSpec> &cliOptionSpecs()
{
    // A function-local static is built on the first call and lives until the program ends, so the
    // reference returned stays valid.
    static const QList<CliOptionSpec> specs{
        {"Elements", {QStringLiteral("list")}, QStringLiteral("FILE"),
         QStringLiteral("Start from an element list file as the window saves it (File > Save elements list); "
                        "groups stay groups. Read in UTF-16 or UTF-8, one element per line, the paths of a "
                        "group joined by \";\".")},
        {"Elements", {QStringLiteral("from-folder")}, QStringLiteral("DIR"),
         QStringLiteral("Add every entry of DIR (each file and each sub-folder) as an element of its own, as "
                        "the window's \"Add elements from folder...\" does. May be given more than once.")},
        {"Disks", {QStringLiteral("size")}, QStringLiteral("SIZE"),
         QStringLiteral("The size of one disk: cd650, cd700, cd800, dvd5 or dvd9 (the window's presets), or "
                        "bytes: 734003200, or a number with a unit: 700M, 4.7G, 25GB, \"700 MB\" (powers of "
                        "1000), 700MiB, 25GiB (powers of 1024). Default: the plan's size with --plan, else "
                        "dvd5.")},
        {"Disks", {QStringLiteral("medium")}, QStringLiteral("NAME"),
         QStringLiteral("Plan for a real recordable medium instead of a byte count: cd74, cd80 (CD-R 74 and "
                        "80 min), dvd-r, dvd+r, dvd-r-dl, dvd+r-dl, bd25, bd50, bd100 (BD-R XL), bd128 (BD-R "
                        "XL). Elements are collated by what they take on the disc (whole sectors, directory "
                        "records), so that every disk fits the medium, written by --write images or by "
                        "\"xorriso -as mkisofs\"; after the run each disk's exact image is laid out, and the "
                        "report gives its size on the disc and the space left. A disk that does not fit (only "
                        "one pinned by --plan whose elements grew) is said on standard error and gives status "
                        "3. Not with --size. Default: the plan's medium with --plan.")},
        {"Disks", {QStringLiteral("split")}, QString(),
         QStringLiteral("Cut a file larger than one disk (its bytes, or with --medium what it takes on the "
                        "disc) into parts NAME.001, NAME.002, ... at the place the file would have had, each "
                        "collated like an element of its own; every part but the last fills a disk to within a "
                        "sector. \"cat NAME.0?? > NAME\" or --join puts them together again. A folder or a "
                        "group larger than a disk stays on no disk.")},
        {"Disks", {QStringLiteral("split-at")}, QStringLiteral("SIZE"),
         QStringLiteral("As --split, and cut files larger than SIZE too, into parts of at most SIZE "
                        "(\"4GiB - 1\" for readers that take no file of 4 GiB on an ISO 9660 disc).")},
        {"Disks", {QStringLiteral("disks")}, QStringLiteral("N"),
         QStringLiteral("Use at most N disks, the plan's disks included; what does not fit is \"notPlaced\". "
                        "Default: as many as needed.")},
        {"Disks", {QStringLiteral("plan")}, QStringLiteral("FILE"),
         QStringLiteral("A JSON report of an earlier run. Every element of its disks that is found again (the "
                        "same paths, present now, of the bytes the plan recorded) keeps its disk, as if pinned "
                        "by hand in the window's Assistant; the other elements are collated onto new disks "
                        "around them. An element whose bytes differ from the plan's no longer matches the disk "
                        "made from it: it is collated anew, named in the report (\"changed\" in json, a block "
                        "of its own in text and html) and on standard error, and gives status 3. Its medium, "
                        "size and method are the defaults of this run (so --keep-structure needs no --medium "
                        "when the plan has one).")},
        {"Disks", {QStringLiteral("method")}, QStringLiteral("METHOD"),
         QStringLiteral("standard (fills each disk as fully as it can), fast (one pass per disk, for very "
                        "long lists) or ordered (keeps the order of the list: a new disk whenever the next "
                        "element does not fit). Default: the plan's method with --plan, else standard.")},
        {"Report", {QStringLiteral("format")}, QStringLiteral("FORMAT"),
         QStringLiteral("json (default), text or html. text and html are byte for byte what the window's "
                        "\"Save result as text...\" and \"as HTML...\" write: UTF-16LE with a byte-order mark "
                        "(text: see --unix-text). json is UTF-8 (see \"JSON report\" below).")},
        {"Report", {QStringLiteral("unix-text")}, QString(),
         QStringLiteral("Write the text report (--format text) and the list of --save-list as the window's "
                        "option \"Save text files for Linux tools\" does: UTF-8 without a byte-order mark, one "
                        "line per path, LF line ends, for grep, sed and other line tools. Default: UTF-16LE with a "
                        "byte-order mark and the window's line ends (CR LF; the paths of one disk separated by a "
                        "bare CR), as the window saves them by default.")},
        {"Report", {QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("FILE"),
         QStringLiteral("Write the report into FILE instead of standard output (\"-\" is standard output). "
                        "The file is written whole or not at all: on any error an existing FILE stays as it "
                        "was. A link is followed to its file; a device or FIFO is written to, never replaced. "
                        "FILE may not be the --list file, an element or a file inside one (status 1).")},
        {"Report", {QStringLiteral("short-names")}, QString(),
         QStringLiteral("In text and html, list the entry names instead of the full paths (the window's "
                        "option \"Short names in result\").")},
        {"Report", {QStringLiteral("save-list")}, QStringLiteral("FILE"),
         QStringLiteral("Also save the element list after the run, sorted by disk, in the window's list-file "
                        "format (whole or not at all).")},
        {"Writing", {QStringLiteral("write")}, QStringLiteral("FORM"),
         QStringLiteral("After the plan, make every disk in the folder of --to: images (<label>_01.iso, ISO "
                        "9660 level 3 with Rock Ridge, Joliet and MD5, each read back and compared before it "
                        "gets its name), folders (\"Disk 01\", hard links to the originals, symbolic links "
                        "across file systems) or lists (disk01.list, graft points for \"xorriso -as mkisofs "
                        "-graft-points -path-list disk01.list\"). Beside each disk go disk01.md5 (for md5sum "
                        "-c) and disk01-index.txt (original path -> path on the disk). Progress on standard "
                        "error as for the plan; the result of each disk in the JSON report (\"written\") and "
                        "on standard error. Ctrl+C stops at once: finished disks stay, the disk being written "
                        "is removed.")},
        {"Writing", {QStringLiteral("to")}, QStringLiteral("DIR"),
         QStringLiteral("The target folder of --write, made when it does not exist.")},
        {"Writing", {QStringLiteral("label")}, QStringLiteral("LABEL"),
         QStringLiteral("Names the images and their volume IDs (LABEL_01). Default: TESSAPART_ and the date "
                        "as yyyyMMdd.")},
        {"Writing", {QStringLiteral("copy")}, QString(),
         QStringLiteral("With --write folders: copy the files instead of linking them (for a USB drive).")},
        {"Writing", {QStringLiteral("keep-structure")}, QString(),
         QStringLiteral("Each path lands on its disk below the deepest folder that holds the whole list "
                        "(2023/Rome), not at the disk's root under its own name. With --medium the plan counts "
                        "those folders too.")},
        {"Writing", {QStringLiteral("disc-index")}, QString(),
         QStringLiteral("With --write images or folders: every disc carries, in its folder disc-index, its own "
                        "index and those of the discs of its set written before it in this run (LABEL_01.txt to "
                        "read: MD5, size, path; LABEL_01.tsv for --catalog-add), so the last disc describes the "
                        "whole set. The plan leaves each disc the room of the whole set's indexes.")},
        {"Writing", {QStringLiteral("parity")}, QStringLiteral("K"),
         QStringLiteral("With --write images: after the data images write K parity images (1 to 8), "
                        "<label>_P1.iso ... <label>_PK.iso, so that any K lost images of the set, or damaged "
                        "places on up to K images at the same place, are rebuilt with --repair. Each is an ISO "
                        "image that describes the whole set (README.TXT, PARITYSET.JSON). With --medium the "
                        "data disks leave the room the parity images' own structures need.")},
        {"Repair", {QStringLiteral("repair")}, QStringLiteral("DIR"),
         QStringLiteral("Check every image of each parity set in DIR sector by sector and rebuild those "
                        "missing or damaged (a damaged disc read with \"ddrescue -b 2048 /dev/sr0 IMAGE.iso "
                        "IMAGE.map\"), parity images too: each is written beside under a new name, checked by "
                        "its recorded MD5 and renamed over; a whole image is only read. Status 0 when every "
                        "set is whole again, 2 when some place is damaged on more than K images of a set (named "
                        "with its size; what could be rebuilt is written, a missing image in part as "
                        "IMAGE.iso.incomplete) or no parity image is found. Needs no elements.")},
        {"Writing", {QStringLiteral("force")}, QString(),
         QStringLiteral("Replace disks (and their .md5 and -index.txt) that exist in the target folder. "
                        "Without it a disk an earlier run finished for the same plan is kept and the others are "
                        "written (a stopped run goes on); any other existing one ends the run with status 2 "
                        "before anything is written.")},
        {"Archive", {QStringLiteral("catalog")}, QStringLiteral("FILE"),
         QStringLiteral("The catalog of written discs (SQLite). Every disk that --write verifies (images, "
                        "folders) or lists (burn lists, as \"listed\") is recorded in it. Default: "
                        "catalog.sqlite beside the program (a portable copy), else "
                        "$XDG_DATA_HOME/tessapart/catalog.sqlite.")},
        {"Archive", {QStringLiteral("new-only")}, QString(),
         QStringLiteral("Archive what's new: compare every file below the elements with the discs of the catalog "
                        "(verified or added, not burn lists, none whose last check found damage) by original path, "
                        "size and modification time. Files a disc holds unchanged are left out; a folder element "
                        "keeps only its new and changed files, together, where they lie in the folder. The JSON "
                        "report adds \"unchanged\" {files, bytes}, \"new\" {files, bytes}, \"changed\" [paths], "
                        "\"moved\" [{from, to, disc}], \"gone\" [paths] and each such element's \"files\". "
                        "Not with --plan.")},
        {"Archive", {QStringLiteral("compare")}, QStringLiteral("BY"),
         QStringLiteral("With --new-only: \"path\" (default: path, size and time) or \"content\" (MD5: reads "
                        "every file whose size a disc holds; catches a change that kept its time, and leaves out "
                        "a moved or renamed file whose content a disc holds).")},
        {"Archive", {QStringLiteral("find")}, QStringLiteral("TEXT"),
         QStringLiteral("Find files in the catalog whose path on the disc or original path holds TEXT, without "
                        "regard to case; \"*\" and \"?\" as in a shell. One line per file: volume ID, date "
                        "written, path on the disc, bytes, original path (tab between them); --format json gives "
                        "{\"matches\": [{disc, set, volumeId, written, path, original, bytes, md5}]}. Status 0 "
                        "found, 3 nothing found.")},
        {"Archive", {QStringLiteral("discs")}, QString(),
         QStringLiteral("List every disc of the catalog: medium, date written, files, bytes, last checked, "
                        "status (never checked, good, damaged, not checked for a year). --format json too.")},
        {"Archive", {QStringLiteral("catalog-add")}, QString(),
         QStringLiteral("Add the discs named as paths to the catalog: ISO images, devices (/dev/sr0) or mounted "
                        "discs' folders, written by any program; a lost catalog comes back from a set's images "
                        "(with the disk01-index.txt beside each, the original paths too). A disc already in the "
                        "catalog (same volume ID) is replaced.")},
        {"Archive", {QStringLiteral("checksums")}, QString(),
         QStringLiteral("With --catalog-add: read every file of a folder for its MD5 (images carry theirs).")},
        {"Archive", {QStringLiteral("join")}, QString(),
         QStringLiteral("tessapart-cli --join PATH... -o FILE|DIR: find the parts of the files split by --split "
                        "on the discs named (images, devices, mounted discs or disk folders, in any order), join "
                        "them into FILE (into DIR, under their own names, for several), check the whole file's "
                        "size and MD5 from the disk01-index.txt beside each image or folder, check each part against "
                        "the MD5 its image (or the disk01.md5 beside its folder) records, and name a part that "
                        "is missing or changed (status 3). Without an index a missing LAST part cannot be "
                        "told: the parts found are joined, standard error says so and the status is 4. The "
                        "file is made under a temporary name and named when whole; nothing existing is "
                        "replaced.")},
        {"Archive", {QStringLiteral("check")}, QString(),
         QStringLiteral("Read every file of the discs named as paths (images, devices, mounted folders) and "
                        "compare it with the catalog's MD5; each file missing, unreadable or different is named. "
                        "The date and the result are recorded. Status 0 all good, 3 damage found.")},
        {"Other", {QStringLiteral("q"), QStringLiteral("quiet")}, QString(),
         QStringLiteral("No progress on standard error.")},
        {"Other", {QStringLiteral("progress")}, QString(),
         QStringLiteral("Progress on standard error even when it is not a terminal. Default: progress only "
                        "when standard error is a terminal.")},
        {"Other", {QStringLiteral("h"), QStringLiteral("help")}, QString(),
         QStringLiteral("Show this manual and exit.")},
        {"Other", {QStringLiteral("version")}, QString(), QStringLiteral("Show the version and exit.")},
    };
    return specs;
}

// The order of the steps decides which error a user sees: syntax first, then help, version and
// repair, each of which returns early, then single values, then the rules between options, and
// last whether there is any element. All problems leave as CliUsageError; no file is opened here.
CliCommand parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // An option whose value name is empty takes no value; with one, the parser demands a value and
    // reports its absence itself.
    for (const CliOptionSpec &entry : cliOptionSpecs())
        parser.addOption(QCommandLineOption(entry.names, entry.description, entry.valueName));
    // parse() only reports a failure, where process() would print a message and end the program
    // itself. An unknown option therefore fails even next to --help.
    if (!parser.parse(arguments))
        throw CliUsageError{parser.errorText()};

    CliCommand command;
    // Asked before any other check, so that --help works on a line that is otherwise incomplete,
    // for example without elements. With both given, help comes before version.
    if (parser.isSet(QStringLiteral("help"))) {
        command.action = CliCommand::Action::Help;
        return command;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        command.action = CliCommand::Action::Version;
        return command;
    }

    // A reference into command, so that what the helpers fill in is part of the object returned.
    CliOptions &o = command.options;
    // Repair works on a folder of images and has no elements, so it must return before the check
    // for elements at the end, which would refuse it.
    if (parser.isSet(QStringLiteral("repair"))) {
        requireOnce(parser, QStringLiteral("repair"));
        o.repairFolder = valueOf(parser, QStringLiteral("repair"));
        // Needed here because the common check for empty names below is not reached on this path.
        if (o.repairFolder.isEmpty())
            throw CliUsageError{QStringLiteral("--repair needs a name, not an empty text")};
        // Elements, whether from a list, a folder or plain paths, and --write would ask for a
        // second job in the same run, so they are refused and not ignored.
        if (parser.isSet(QStringLiteral("write")) || parser.isSet(QStringLiteral("list"))
            || parser.isSet(QStringLiteral("from-folder")) || !parser.positionalArguments().isEmpty())
            throw CliUsageError{QStringLiteral("--repair takes no elements and no --write")};
        if (parser.isSet(QStringLiteral("quiet")))
            o.progress = ProgressMode::Off;
        else if (parser.isSet(QStringLiteral("progress")))
            o.progress = ProgressMode::On;
        command.action = CliCommand::Action::Repair;
        return command;
    }
    // Each of these names one file or folder, and a second one would silently displace the first.
    // --size, --method and the like are not listed: there the last one counts. --from-folder is
    // left out because it may be repeated.
    for (const char *once : {"list", "plan", "output", "save-list", "to", "catalog"})
        requireOnce(parser, QString::fromLatin1(once));
    if (parser.isSet(QStringLiteral("list")))
        o.listFile = valueOf(parser, QStringLiteral("list"));
    // All uses are kept, in the order given; the list is empty when there are none.
    o.fromFolders = parser.values(QStringLiteral("from-folder"));
    o.paths = parser.positionalArguments();
    // A field is set only when its option is given. Otherwise the default stays, which leaves room
    // for a plan's size, medium and method to apply later.
    if (parser.isSet(QStringLiteral("size")))
        o.capacity = readSize(valueOf(parser, QStringLiteral("size")));
    // --split-at implies --split, so code that only asks whether to split needs to look at one
    // flag.
    o.split = parser.isSet(QStringLiteral("split")) || parser.isSet(QStringLiteral("split-at"));
    if (parser.isSet(QStringLiteral("split-at")))
        o.splitAt = readSplitSize(valueOf(parser, QStringLiteral("split-at")));
    if (parser.isSet(QStringLiteral("disks")))
        o.maxDisks = readDiskCount(valueOf(parser, QStringLiteral("disks")));
    if (parser.isSet(QStringLiteral("plan")))
        o.planFile = valueOf(parser, QStringLiteral("plan"));
    if (parser.isSet(QStringLiteral("medium"))) {
        // The size was already read above, so a malformed --size is reported before the
        // contradiction.
        if (parser.isSet(QStringLiteral("size")))
            throw CliUsageError{QStringLiteral("--size and --medium contradict each other: a medium has its own size")};
        o.medium = readMedium(valueOf(parser, QStringLiteral("medium")));
    }
    if (parser.isSet(QStringLiteral("method")))
        o.method = readMethod(valueOf(parser, QStringLiteral("method")));
    if (parser.isSet(QStringLiteral("format")))
        o.format = readFormat(valueOf(parser, QStringLiteral("format")));
    o.shortNames = parser.isSet(QStringLiteral("short-names"));
    if (parser.isSet(QStringLiteral("output")))
        o.outputFile = valueOf(parser, QStringLiteral("output"));
    if (parser.isSet(QStringLiteral("save-list")))
        o.saveList = valueOf(parser, QStringLiteral("save-list"));
    // This has to come after --format and --save-list are read, since the check uses both. It
    // passes with "--format json --save-list FILE", where the list is the text file meant, and
    // fails with json alone.
    o.unixText = parser.isSet(QStringLiteral("unix-text"));
    if (o.unixText && o.format != ReportFormat::Text && o.saveList.isEmpty())
        throw CliUsageError{QStringLiteral("--unix-text needs --format text or --save-list")};
    // Checked before either is applied, so the two branches below never have to choose between
    // them.
    if (parser.isSet(QStringLiteral("quiet")) && parser.isSet(QStringLiteral("progress")))
        throw CliUsageError{QStringLiteral("--quiet and --progress contradict each other")};
    // With neither option the mode keeps its default, which the manual describes as progress only
    // on a terminal.
    if (parser.isSet(QStringLiteral("quiet")))
        o.progress = ProgressMode::Off;
    else if (parser.isSet(QStringLiteral("progress")))
        o.progress = ProgressMode::On;

    // The write rules come first, so on a line that breaks both sets the user sees the one about
    // --write.
    readWrite(parser, o);
    readNewOnly(parser, o);
    if (parser.isSet(QStringLiteral("catalog")))
        o.catalogFile = valueOf(parser, QStringLiteral("catalog"));

    // Every value of every use is looked at, so an empty second --from-folder is found too; an
    // option not given has no values and passes. In Qt a null QString equals an empty one, which
    // is what contains() relies on. This stands before the last check so that an empty --list is
    // reported as an empty name and not as missing elements.
    for (const char *named : {"list", "from-folder", "plan", "output", "save-list", "to", "catalog"}) {
        const QString name = QString::fromLatin1(named);
        if (parser.values(name).contains(QString()))
            throw CliUsageError{QStringLiteral("--%1 needs a name, not an empty text").arg(name)};
    }
    // One source of elements is enough. --plan does not count as one: it only places elements that
    // are named again in this run.
    if (o.listFile.isEmpty() && o.fromFolders.isEmpty() && o.paths.isEmpty())
        throw CliUsageError{QStringLiteral("no elements: name paths, --list FILE or --from-folder DIR")};
    // The action was not touched on this path, so it is still the default of CliCommand.
    return command;
}
