#include "CliOptions.h"

#include "ByteSize.h"
#include "CliExit.h"
#include "DiskSizeNames.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <limits>

namespace {

QString valueOf(const QCommandLineParser &parser, const QString &name)
{
    // Given more than once, the last one counts, as with most tools.
    return parser.values(name).constLast();
}

qint64 readSize(const QString &text)
{
    if (const std::optional<qint64> preset = diskSizeByName(text))
        return *preset;
    const ByteSizeResult size = parseByteSize(text);
    if (!size.ok())
        throw CliUsageError{QStringLiteral("--size: ") + byteSizeErrorText(size.error, text)};
    return size.bytes;
}

int readDiskCount(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    bool ok = digits.match(text).hasMatch();
    const int n = ok ? text.toInt(&ok) : 0;
    if (!ok || n < 1)
        throw CliUsageError{QStringLiteral("--disks: \"%1\" is no number of disks: give a whole number from 1 to %2")
                                .arg(text)
                                .arg(std::numeric_limits<int>::max())};
    return n;
}

bool readFastMethod(const QString &text)
{
    if (text == QLatin1String("standard"))
        return false;
    if (text == QLatin1String("fast"))
        return true;
    throw CliUsageError{QStringLiteral("--method: \"%1\" is no method: use standard or fast").arg(text)};
}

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

void requireOnce(const QCommandLineParser &parser, const QString &name)
{
    if (parser.values(name).size() > 1)
        throw CliUsageError{QStringLiteral("--%1 may be given only once").arg(name)};
}

} // namespace

const QList<CliOptionSpec> &cliOptionSpecs()
{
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
        {"Disks", {QStringLiteral("disks")}, QStringLiteral("N"),
         QStringLiteral("Use at most N disks, the plan's disks included; what does not fit is \"notPlaced\". "
                        "Default: as many as needed.")},
        {"Disks", {QStringLiteral("plan")}, QStringLiteral("FILE"),
         QStringLiteral("A JSON report of an earlier run. Every element of its disks that is found again (the "
                        "same paths, present now) keeps its disk, as if pinned by hand in the window's "
                        "Assistant; the other elements are collated onto new disks around them. Sizes are "
                        "measured anew, so a pinned element that grew can overfill its disk (a warning says "
                        "so).")},
        {"Disks", {QStringLiteral("method")}, QStringLiteral("METHOD"),
         QStringLiteral("standard (fills each disk as fully as it can) or fast (one pass per disk, for very "
                        "long lists). Default: the plan's method with --plan, else standard.")},
        {"Report", {QStringLiteral("format")}, QStringLiteral("FORMAT"),
         QStringLiteral("json (default), text or html. text and html are byte for byte what the window's "
                        "\"Save result as text...\" and \"as HTML...\" write: UTF-16LE with a byte-order mark. "
                        "json is UTF-8 (see \"JSON report\" below).")},
        {"Report", {QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("FILE"),
         QStringLiteral("Write the report into FILE instead of standard output (\"-\" is standard output). "
                        "The file is written whole or not at all: on any error an existing FILE stays as it "
                        "was.")},
        {"Report", {QStringLiteral("short-names")}, QString(),
         QStringLiteral("In text and html, list the entry names instead of the full paths (the window's "
                        "option \"Short names in result\").")},
        {"Report", {QStringLiteral("save-list")}, QStringLiteral("FILE"),
         QStringLiteral("Also save the element list after the run, sorted by disk, in the window's list-file "
                        "format (whole or not at all).")},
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

CliCommand parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    for (const CliOptionSpec &spec : cliOptionSpecs())
        parser.addOption(QCommandLineOption(spec.names, spec.description, spec.valueName));
    if (!parser.parse(arguments))
        throw CliUsageError{parser.errorText()};

    CliCommand command;
    if (parser.isSet(QStringLiteral("help"))) {
        command.action = CliCommand::Action::Help;
        return command;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        command.action = CliCommand::Action::Version;
        return command;
    }

    CliOptions &o = command.options;
    for (const char *once : {"list", "plan", "output", "save-list"})
        requireOnce(parser, QString::fromLatin1(once));
    if (parser.isSet(QStringLiteral("list")))
        o.listFile = valueOf(parser, QStringLiteral("list"));
    o.fromFolders = parser.values(QStringLiteral("from-folder"));
    o.paths = parser.positionalArguments();
    if (parser.isSet(QStringLiteral("size")))
        o.capacity = readSize(valueOf(parser, QStringLiteral("size")));
    if (parser.isSet(QStringLiteral("disks")))
        o.maxDisks = readDiskCount(valueOf(parser, QStringLiteral("disks")));
    if (parser.isSet(QStringLiteral("plan")))
        o.planFile = valueOf(parser, QStringLiteral("plan"));
    if (parser.isSet(QStringLiteral("method")))
        o.fastMethod = readFastMethod(valueOf(parser, QStringLiteral("method")));
    if (parser.isSet(QStringLiteral("format")))
        o.format = readFormat(valueOf(parser, QStringLiteral("format")));
    o.shortNames = parser.isSet(QStringLiteral("short-names"));
    if (parser.isSet(QStringLiteral("output")))
        o.outputFile = valueOf(parser, QStringLiteral("output"));
    if (parser.isSet(QStringLiteral("save-list")))
        o.saveList = valueOf(parser, QStringLiteral("save-list"));
    if (parser.isSet(QStringLiteral("quiet")) && parser.isSet(QStringLiteral("progress")))
        throw CliUsageError{QStringLiteral("--quiet and --progress contradict each other")};
    if (parser.isSet(QStringLiteral("quiet")))
        o.progress = ProgressMode::Off;
    else if (parser.isSet(QStringLiteral("progress")))
        o.progress = ProgressMode::On;

    for (const char *named : {"list", "from-folder", "plan", "output", "save-list"}) {
        const QString name = QString::fromLatin1(named);
        if (parser.values(name).contains(QString()))
            throw CliUsageError{QStringLiteral("--%1 needs a name, not an empty text").arg(name)};
    }
    if (o.listFile.isEmpty() && o.fromFolders.isEmpty() && o.paths.isEmpty())
        throw CliUsageError{QStringLiteral("no elements: name paths, --list FILE or --from-folder DIR")};
    return command;
}
