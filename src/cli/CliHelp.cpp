/*
 * Builds the usage, version and help texts as strings and leaves the printing to the caller. The
 * help is put together from fixed prose and from the table of cliOptionSpecs, so an option's name
 * and description are kept in one place. section picks the options of one heading from that table,
 * optionLeft and item lay each out in two columns, and wrap does the line filling for all of them.
 * Headings and the lists on defaults, JSON, exit statuses and examples are written out by hand in
 * cliHelpText.
 */
#include "CliHelp.h"

#include "BuildConfig.h"
#include "CliOptions.h"

#include <QStringList>

namespace {

constexpr int kWidth = 79;
constexpr int kColumn = 24; // where descriptions start

// Words of text filled into lines of at most kWidth, each after indent blanks.
QString wrap(const QString &text, int indent, int firstLineUsed)
{
    QString out;
    // The columns the caller has already filled on the first line. It should not exceed indent, or
    // the first word would be treated as following another one.
    int used = firstLineUsed;
    // Only blanks separate words, and runs of them shrink to one. A text built from several
    // literals therefore needs a blank at each seam, or two words grow together.
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    for (const QString &word : words) {
        // used > indent means that the line already holds a word, so a blank has to fit as well.
        // At column 70 a word of 8 ends at 79 and stays; a word of 9 would end at 80 and moves
        // down. A word too long for any line is not split: it stands alone and sticks out.
        if (used > indent && used + 1 + word.size() > kWidth) {
            out += u'\n' + QString(indent, u' ');
            used = indent;
        } else if (used > indent) {
            out += u' ';
            ++used;
        } else if (used < indent) {
            // The first line may start short of the indent, after a left column; the gap is filled
            // so that the first word lines up with the lines below.
            out += QString(indent - used, u' ');
            used = indent;
        }
        out += word;
        used += int(word.size());
    }
    // The result ends in exactly one line break, also for an empty text. Callers add another one
    // where they want a blank line.
    return out + u'\n';
}

// At least two blanks must stay between the columns. A left text of 20 characters makes a head of
// 22 and keeps its description beside it; one of 21 sends it to the next line.
QString item(const QString &left, const QString &description)
{
    const QString head = QStringLiteral("  ") + left;
    // A long left column puts the description on the next line.
    if (head.size() + 2 > kColumn)
        return head + u'\n' + wrap(description, kColumn, 0);
    // The head's length is passed on so that wrap pads from there: "PATH..." takes 9 columns with
    // its two leading blanks and is followed by 15 more.
    return head + wrap(description, kColumn, int(head.size()));
}

// A name of one letter gets one dash, a longer one two: the names x and extra with the value FILE
// give "-x, --extra FILE".
QString optionLeft(const CliOptionSpec &entry)
{
    QStringList names;
    for (const QString &name : entry.names)
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString left = names.join(QStringLiteral(", "));
    if (!entry.valueName.isEmpty())
        left += u' ' + entry.valueName;
    return left;
}

// The heading opens with a line break, which leaves a blank line above it, so cliHelpText adds
// none before calling this. The name is both the printed heading and the key to the options, so it
// must be spelt as in the option table.
QString section(const char *name)
{
    QString out = u'\n' + QString::fromLatin1(name) + QStringLiteral(":\n");
    // PATH is no option and so is not in the table; it is put in by hand ahead of the options of
    // its section.
    if (qstrcmp(name, "Elements") == 0)
        out += item(QStringLiteral("PATH..."),
                    QStringLiteral("Each PATH is an element, as if dropped on the window: a file, or a folder "
                                   "with its whole tree. Relative paths are made absolute. A path that does "
                                   "not exist is reported in \"missing\". Paths that begin with \"-\" follow "
                                   "\"--\"."));
    // Options appear in the order of the table. One whose section is not among those cliHelpText
    // asks for would be missing from the help without any error.
    for (const CliOptionSpec &entry : cliOptionSpecs())
        if (qstrcmp(entry.section, name) == 0)
            out += item(optionLeft(entry), entry.description);
    return out;
}

// With no indent and nothing used, the first word starts at the left edge with neither padding nor
// a blank.
QString paragraph(const QString &text)
{
    return wrap(text, 0, 0);
}

} // namespace

QString cliUsageText()
{
    return QStringLiteral("Usage: tessapart-cli [OPTIONS] [PATH...]\n"
                          "Try 'tessapart-cli --help' for more information.\n");
}

QString cliVersionText()
{
    // The version constant is UTF-16 text, hence the conversion before it goes into the line.
    return QStringLiteral("tessapart-cli %1\n").arg(QString::fromUtf16(kProgramVersion));
}

QString cliHelpText()
{
    // The same usage line stands in cliUsageText; a change to the syntax has to be made in both.
    QString out = QStringLiteral("Usage: tessapart-cli [OPTIONS] [PATH...]\n");
    out += paragraph(QStringLiteral(
        "Collate files and folders onto removable disks (CD, DVD, Blu-ray or any size) from the command line, "
        "with the engine of the Tessapart window: the same methods, the same disk for every element of the same "
        "list, the same reports. Needs no display."));
    // paragraph has ended its own line, so this one line break gives an empty line between the two
    // paragraphs.
    out += u'\n';
    out += paragraph(QStringLiteral(
        "The elements are measured (a folder counts with every file below it, links inside it with their own "
        "length, as du -sb counts them), collated onto numbered disks, and the report says which path goes on "
        "which disk. A group of paths from a list file always stays on one disk."));
    // The sections follow in the order the help shows them, which is set by these calls and not by
    // the table.
    out += section("Elements");
    out += u'\n';
    out += paragraph(QStringLiteral("The list file comes first, then the entries of the folders (each folder's "
                                    "sorted by name as a file manager shows them, without regard to case), then "
                                    "the paths; a path already in the list is not added twice. A PATH argument is "
                                    "one path, whatever it holds (\"a;b.txt\" is one file); only a line of a "
                                    "list file joins the paths of a group with \";\"."));
    out += section("Disks");
    out += section("Report");
    out += section("Writing");
    out += section("Repair");
    out += section("Archive");
    out += u'\n';
    out += paragraph(QStringLiteral("--find, --discs, --catalog-add and --check work on the catalog alone and "
                                    "take no elements; they write text, or JSON with --format json."));
    out += section("Other");

    // From here on the headings are literals, because these lists describe no options. Each begins
    // with a line break, as section does, to keep the same spacing.
    out += QStringLiteral("\nDefaults:\n");
    // The defaults are repeated here in words, with nothing that ties them to the code that
    // applies them. A change of the default disk size or method must be carried over by hand.
    out += item(QStringLiteral("settings.ini"),
                QStringLiteral("tessapart-cli does not read the window's settings.ini; its defaults are the "
                               "window's defaults: disk size dvd5 (4,699,500,000 bytes), as many disks as "
                               "needed, the standard method, full paths in the report. Reports are in English; "
                               "sizes in text and html use the number separators of the locale (LC_ALL, "
                               "LC_NUMERIC, LANG)."));

    // These are the keys of the report on a plan. The JSON of --find and --discs has a different
    // shape, with a single list named "matches" or "discs".
    out += QStringLiteral("\nJSON report:\n");
    out += item(QStringLiteral("capacity"), QStringLiteral("the disk size in bytes"));
    out += item(QStringLiteral("medium"), QStringLiteral("the --medium name (\"bd25\"), or null: the plan is in bytes"));
    out += item(QStringLiteral("method"), QStringLiteral("\"standard\", \"fast\" or \"ordered\""));
    // The nested objects are described in running text, which wrap fills like any other: the
    // braces get no layout of their own.
    out += item(QStringLiteral("disks"),
                QStringLiteral("in disk order: { \"number\", \"bytes\", \"onDiscBytes\", \"elements\" }, "
                               "each element { \"paths\": [...], \"bytes\" }, in the order of the text report. "
                               "onDiscBytes: with a medium, the exact size of the disk's image on the disc (with "
                               "the 150-sector pad of xorriso -as mkisofs), else null. With --write each disk "
                               "also has \"written\": { \"path\", \"status\": \"verified\" (an image read "
                               "back, every file matched), \"written\" (a folder or list), \"failed\", "
                               "\"skipped\" or \"cancelled\", \"message\" }"));
    out += item(QStringLiteral("oversized"), QStringLiteral("elements larger than one disk"));
    out += item(QStringLiteral("notPlaced"), QStringLiteral("elements left over when --disks was reached"));
    out += item(QStringLiteral("empty"), QStringLiteral("elements of 0 bytes: on no disk, nothing to burn"));
    out += item(QStringLiteral("missing"),
                QStringLiteral("elements with a path that was not found (for a group, one is enough); they "
                               "are not collated"));
    out += item(QStringLiteral("changed"),
                QStringLiteral("only with --plan: elements of the plan's disks found again with other bytes "
                               "than the plan recorded, { \"paths\", \"bytes\" (now), \"plannedBytes\", "
                               "\"plannedDisk\", \"disk\" (where they go now, or null) }; they are not kept on "
                               "their planned disk"));
    out += u'\n';
    out += paragraph(QStringLiteral("Paths are written exactly as the list holds them, in UTF-8. The report is "
                                    "a valid --plan for a later run."));

    // The numbers 0 to 4 are those of CliExit, written out again, so both places must change
    // together. The meanings given are mainly those for a plan; the archive commands also use 3
    // when nothing is found or a disc is damaged.
    out += QStringLiteral("\nExit status:\n");
    out += item(QStringLiteral("0"), QStringLiteral("every element is on a disk (empty ones need none)"));
    out += item(QStringLiteral("1"), QStringLiteral("the command line is wrong: a one-line message and the usage "
                                                    "on standard error"));
    out += item(QStringLiteral("2"), QStringLiteral("a file or folder could not be read or written: the message "
                                                    "names it; no output file is left half-written. With --write: "
                                                    "a disk exists in the target folder and does not match the plan, "
                                                    "or something this program did not make is at one of its "
                                                    "temporary names (without --force; nothing is written), --to is no folder, or a disk failed (an original "
                                                    "changed or could not be read, an image did not read back the "
                                                    "same); the report is still made"));
    out += item(QStringLiteral("3"), QStringLiteral("the report was made, but some element is oversized, over the "
                                                    "disk limit (notPlaced) or missing, a disk does not fit "
                                                    "the --medium, or an element changed since the --plan"));
    out += item(QStringLiteral("4"), QStringLiteral("--join: the parts found were joined, but no index was beside "
                                                    "the discs, so a missing last part could not be seen and the "
                                                    "whole file's MD5 not checked"));
    // This status is not in CliExit, because the program ends by the signal and does not return
    // it. A shell reports such an end as 128 plus the signal number, and SIGINT is 2.
    out += item(QStringLiteral("130"), QStringLiteral("--write was stopped by Ctrl+C (SIGINT), SIGTERM or SIGHUP: the "
                                                      "program ends by that signal after removing the disk it "
                                                      "was writing; no report is made"));

    // The command is the left column here. item does not wrap that column, so a long command stays
    // on one line and can be copied whole, with its explanation starting on the next line.
    out += QStringLiteral("\nExamples:\n");
    out += item(QStringLiteral("tessapart-cli --medium bd25 --from-folder ~/Photos -o plan.json"),
                QStringLiteral("Plan every entry of ~/Photos onto BD-R 25 GB discs; the plan in plan.json."));
    // The first examples build on each other: this one reads the plan.json written by the one
    // above, and the next reads the plan2.json written here. Renaming a file in one means
    // following it through the others.
    out += item(QStringLiteral("tessapart-cli --plan plan.json --from-folder ~/Photos -o plan2.json"),
                QStringLiteral("A month later: what plan.json put on a disk stays there; the new entries go "
                               "onto new disks (the medium and method come from the plan)."));
    out += item(QStringLiteral("tessapart-cli --plan plan2.json --from-folder ~/Photos --write images --to "
                               "/media/usb/discs --label PHOTOS -o plan2.json"),
                QStringLiteral("The same plan again, then PHOTOS_01.iso, PHOTOS_02.iso ... in /media/usb/discs, "
                               "each read back and checked; the results in plan2.json."));
    // The parity names shown must agree with ParitySetWriter::imageFileName, which gives
    // PHOTOS_P1.iso for the label PHOTOS and image 1.
    out += item(QStringLiteral("tessapart-cli --medium bd25 --from-folder ~/Photos --write images --parity 2 --to "
                               "/media/usb/discs --label PHOTOS"),
                QStringLiteral("PHOTOS_01.iso ... and two parity images PHOTOS_P1.iso, PHOTOS_P2.iso: any two "
                               "discs of the set may be lost. Later, with the images copied back into one "
                               "folder (a damaged disc read by ddrescue), \"tessapart-cli --repair FOLDER\" "
                               "rebuilds what is missing or damaged."));
    out += item(QStringLiteral("tessapart-cli --list backup.txt --size cd700 --format text -o result.txt"),
                QStringLiteral("The list saved by the window onto CD (700MB), the report as the window saves "
                               "it."));
    out += item(QStringLiteral("tessapart-cli --from-folder ~/Music --format text --unix-text | grep Album"),
                QStringLiteral("The text report in UTF-8 with one path per line, for line tools."));
    return out;
}
