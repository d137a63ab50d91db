/*
 * Runs the commands that work on the catalog of written discs instead of a plan. isArchiveCommand
 * looks at the raw arguments to tell whether they belong here; runArchiveCommand then has
 * parseArchive turn them into a checked ArchiveCommand and hands it to find, discs, add or check.
 * Each of these opens the catalog itself, sends its results to standard output and returns the
 * exit status. Failures of the catalog travel as CatalogError up to runArchiveCommand, which
 * prints them on standard error.
 */
#include "CliArchive.h"

#include "AppPaths.h"
#include "Catalog.h"
#include "CatalogError.h"
#include "CliExit.h"
#include "CliLanguage.h"
#include "CliOptions.h"
#include "DiscCheckState.h"
#include "DiscChecker.h"
#include "DiscRecords.h"
#include "DiscSource.h"
#include "FileError.h"
#include "FileNameCodec.h"
#include "JsonReport.h"
#include "WriteText.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTimeZone>

#include <unistd.h>

namespace {

// DontCloseHandle keeps standard output open when the QFile goes, as add and check call this
// several times in a run. The explicit flush brings a failed write, such as on a full disk, to
// light here, where it can still be thrown.
void writeOut(const QByteArray &bytes)
{
    QFile out;
    if (!out.open(STDOUT_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) || out.write(bytes) != bytes.size()
        || !out.flush())
        throw TFileError::unableToWrite(QStringLiteral("standard output"));
}

// A message that cannot be written is dropped: there is no other place left to report it.
void say(const QString &text)
{
    QFile err;
    if (err.open(STDERR_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        err.write((QStringLiteral("tessapart-cli: ") + text + u'\n').toUtf8());
        err.flush();
    }
}

// Zero or less counts as no date and gives "-". Otherwise the time is in UTC, so the JSON does not
// depend on the machine's time zone: 86400 gives 1970-01-02T00:00:00Z.
QString dateText(qint64 seconds)
{
    if (seconds <= 0)
        return QStringLiteral("-");
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate);
}

// The day is taken in local time, for a person to read, so near midnight it can differ from the
// day in dateText.
QString dayText(qint64 seconds)
{
    if (seconds <= 0)
        return QStringLiteral("-");
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd"));
}

// A name as the report shows it: undecodable bytes as "\xHH".
QByteArray jsonName(const QString &name)
{
    return jsonString(ShownFileName(name));
}

// The disc's check as --discs shows it; in JSON always in English, which a
// program reads.
QString checkStatus(const CatalogDisc &disc, qint64 now, bool english = false)
{
    // The built-in English text takes just the first argument, in place of %0: three bad files
    // give "damaged (3 bad)". A new status with a second argument would need more than this
    // replace.
    const auto text = [english](const char *key, const char *builtIn, const QStringList &args = {}) {
        if (!english)
            return writeText(key, args);
        QString out = QString::fromLatin1(builtIn);
        return args.isEmpty() ? out : out.replace(QStringLiteral("%0"), args.front());
    };
    switch (discCheckState(disc, now)) {
    case DiscCheckState::Never:
        return text("CliDiscNeverChecked", "never checked");
    case DiscCheckState::Damaged:
        return text("CliDiscDamaged", "damaged (%0 bad)", {QString::number(disc.checkBad)});
    case DiscCheckState::Stale:
        return text("CliDiscStale", "not checked for a year");
    case DiscCheckState::Good:
        // Good leaves the switch for the return below it, so the function ends in a return
        // whatever the state.
        break;
    }
    return text("CliDiscGood", "good");
}

// What parseArchive has already checked, so the commands need not check again: text is not empty
// for Find, and paths is not empty for Add and Check but empty for Find and Discs. Only add looks
// at checksums.
struct ArchiveCommand {
    enum class Action { Find, Discs, Add, Check } action = Action::Find;
    QString catalog;
    QString text;
    QStringList paths;
    bool json = false;
    bool checksums = false;
};

// The parser is given the options of the whole program, not just those used here. An option that
// belongs to a plan is thus parsed with its value and then refused by name, instead of being
// called unknown.
ArchiveCommand parseArchive(const QStringList &arguments)
{
    QCommandLineParser parser;
    for (const CliOptionSpec &entry : cliOptionSpecs())
        parser.addOption(QCommandLineOption(entry.names, entry.description, entry.valueName));
    if (!parser.parse(arguments))
        throw CliUsageError{parser.errorText()};
    ArchiveCommand command;
    int actions = 0;
    // The actions are counted rather than searched for, so that none (0) and a mix such as --find
    // with --discs (2) are refused by the same test.
    for (const char *name : {"find", "discs", "catalog-add", "check"})
        actions += parser.isSet(QString::fromLatin1(name)) ? 1 : 0;
    if (actions != 1)
        throw CliUsageError{QStringLiteral("give one of --find, --discs, --catalog-add and --check")};
    // The parser reports an option under the name that was typed, so both the short and the long
    // form have to be listed. An option newly meant for the archive commands must be added here as
    // well.
    const QStringList allowed = {QStringLiteral("find"), QStringLiteral("discs"), QStringLiteral("catalog-add"),
                                 QStringLiteral("check"), QStringLiteral("catalog"), QStringLiteral("format"),
                                 QStringLiteral("checksums"), QStringLiteral("q"), QStringLiteral("quiet")};
    for (const QString &name : parser.optionNames())
        if (!allowed.contains(name))
            throw CliUsageError{QStringLiteral("--%1 does not go with the archive commands").arg(name)};
    // An absent --catalog gives an empty value, for which cliCatalogFile chooses the default file.
    command.catalog = cliCatalogFile(parser.value(QStringLiteral("catalog")));
    command.paths = parser.positionalArguments();
    if (parser.isSet(QStringLiteral("format"))) {
        const QString format = parser.value(QStringLiteral("format"));
        if (format != QStringLiteral("text") && format != QStringLiteral("json"))
            throw CliUsageError{QStringLiteral("--format: \"%1\": the archive commands write text or json").arg(format)};
        command.json = format == QStringLiteral("json");
    }
    command.checksums = parser.isSet(QStringLiteral("checksums"));
    if (parser.isSet(QStringLiteral("find"))) {
        command.action = ArchiveCommand::Action::Find;
        command.text = parser.value(QStringLiteral("find"));
        // An empty text, as from --find="", is a usage error and never reaches the catalog.
        if (command.text.isEmpty())
            throw CliUsageError{QStringLiteral("--find needs a text to find")};
    } else if (parser.isSet(QStringLiteral("discs"))) {
        command.action = ArchiveCommand::Action::Discs;
    } else {
        // Exactly one action is set, and find and discs are ruled out by now, so what is not check
        // must be catalog-add.
        command.action = parser.isSet(QStringLiteral("check")) ? ArchiveCommand::Action::Check
                                                                : ArchiveCommand::Action::Add;
        if (command.paths.isEmpty())
            throw CliUsageError{QStringLiteral("name the discs: images, devices or mounted folders")};
    }
    if ((command.action == ArchiveCommand::Action::Find || command.action == ArchiveCommand::Action::Discs)
        && !command.paths.isEmpty())
        throw CliUsageError{QStringLiteral("\"%1\": --find and --discs take no paths").arg(command.paths.first())};
    return command;
}

// The result is written even when nothing matches, so a program reading the JSON still gets a
// valid document with an empty list. The exit status tells the two cases apart.
int find(const ArchiveCommand &command)
{
    const Catalog catalog(command.catalog);
    const QList<CatalogMatch> matches = catalog.find(command.text);
    QByteArray out;
    if (command.json) {
        out = "{\n  \"matches\": [";
        for (qsizetype i = 0; i < matches.size(); ++i) {
            const CatalogMatch &m = matches[i];
            // The comma goes before each object but the first, so none is left trailing after the
            // last, which JSON forbids.
            out += i ? ",\n    {" : "\n    {";
            // Numbers are written plain, without the separators of a locale. The MD5 is held as
            // raw bytes and shown in hex; without one the value is a bare null, not a quoted word.
            out += "\"disc\": " + QByteArray::number(m.number) + ", \"set\": " + jsonString(m.setLabel)
                 + ", \"volumeId\": " + jsonString(m.volumeId) + ", \"written\": " + jsonString(dateText(m.written))
                 + ", \"path\": " + jsonName(m.path) + ", \"original\": " + jsonName(m.original)
                 + ", \"bytes\": " + QByteArray::number(m.size) + ", \"md5\": "
                 + (m.md5.isEmpty() ? QByteArray("null") : '"' + m.md5.toHex() + '"') + "}";
        }
        // With no matches the bracket closes on the line that opened it, giving "matches": [].
        out += matches.isEmpty() ? "]\n}\n" : "\n  ]\n}\n";
    } else {
        // One line per match with tabs between the columns: volume ID, day written, path on the
        // disc, bytes, original path.
        for (const CatalogMatch &m : matches)
            out += (m.volumeId + u'\t' + dayText(m.written) + u'\t' + ShownFileName(m.path) + u'\t'
                    + QString::number(m.size) + u'\t' + ShownFileName(m.original) + u'\n')
                       .toUtf8();
    }
    writeOut(out);
    return matches.isEmpty() ? ExitUnplaced : ExitDone;
}

int discs(const ArchiveCommand &command)
{
    const Catalog catalog(command.catalog);
    const QList<CatalogDisc> all = catalog.discs();
    // The time is taken once, so that all discs of the list are judged against the same moment.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QByteArray out;
    if (command.json) {
        out = "{\n  \"discs\": [";
        for (qsizetype i = 0; i < all.size(); ++i) {
            const CatalogDisc &d = all[i];
            out += i ? ",\n    {" : "\n    {";
            // A check time of 0 becomes null here, where the text form shows "-". The status is
            // asked for in English so that its wording does not change with the user's language.
            out += "\"set\": " + jsonString(d.setLabel) + ", \"number\": " + QByteArray::number(d.number)
                 + ", \"volumeId\": " + jsonString(d.volumeId) + ", \"medium\": " + jsonString(d.medium)
                 + ", \"form\": " + jsonString(d.form) + ", \"recorded\": " + jsonString(d.status)
                 + ", \"written\": " + jsonString(dateText(d.written)) + ", \"files\": " + QByteArray::number(d.fileCount)
                 + ", \"bytes\": " + QByteArray::number(d.bytes) + ", \"imageBytes\": " + QByteArray::number(d.imageBytes)
                 + ", \"checked\": " + (d.checked ? jsonString(dateText(d.checked)) : QByteArray("null"))
                 + ", \"badFiles\": " + QByteArray::number(d.checkBad)
                 + ", \"status\": " + jsonString(checkStatus(d, now, true)) + "}";
        }
        out += all.isEmpty() ? "]\n}\n" : "\n  ]\n}\n";
    } else {
        // The text form is for people: its counts use the separators of the system's locale,
        // unlike the JSON above.
        const QLocale locale = QLocale::system();
        out += (writeText("CliDiscsHeader") + u'\n').toUtf8();
        // The second column is the medium, or the form of the disc when no medium is recorded.
        for (const CatalogDisc &d : all)
            out += (d.volumeId + u'\t' + (d.medium.isEmpty() ? d.form : d.medium) + u'\t' + dayText(d.written) + u'\t'
                    + locale.toString(d.fileCount) + u'\t' + locale.toString(d.bytes) + u'\t' + dayText(d.checked)
                    + u'\t' + d.status + QStringLiteral(", ") + checkStatus(d, now) + u'\n')
                       .toUtf8();
    }
    writeOut(out);
    return ExitDone;
}

// The paths are taken one after another, and each disc is recorded and announced before the next
// is opened. An error thrown at the third path therefore comes after the first two are recorded
// and printed.
int add(const ArchiveCommand &command)
{
    Catalog catalog(command.catalog);
    for (const QString &path : command.paths) {
        const DiscSource source(path);
        const CatalogDisc disc = DiscRecords::fromSource(source, command.checksums);
        const qint64 id = catalog.recordDisc(disc);
        // The byte count comes from the catalog's own record, looked up by the new id, while the
        // file count comes from the disc just read.
        writeOut((writeText("CliDiscAdded", {disc.volumeId, path, QString::number(disc.files.size()),
                                             QLocale::system().toString(catalog.discById(id)->bytes)})
                  + u'\n')
                     .toUtf8());
        // The discs of its set written before it, from the indexes it
        // carries, unless the catalog holds them already.
        for (const CatalogDisc &earlier : DiscRecords::setFromIndex(source)) {
            // The catalog is asked anew for each disc, because it grows during both loops.
            if (catalog.holdsDisc(Catalog::identityOf(earlier)))
                continue;
            const qint64 earlierId = catalog.recordDisc(earlier);
            writeOut((writeText("CliDiscAddedFromIndex",
                                {earlier.volumeId, path, QString::number(earlier.files.size()),
                                 QLocale::system().toString(catalog.discById(earlierId)->bytes)})
                      + u'\n')
                         .toUtf8());
        }
    }
    return ExitDone;
}

// Checks the discs in the order given and prints the findings for each before going on. Damage
// does not stop the run; a disc that the catalog cannot identify does.
int check(const ArchiveCommand &command)
{
    Catalog catalog(command.catalog);
    bool damage = false;
    for (const QString &path : command.paths) {
        const DiscSource source(path);
        const DiscRecords::Identified identified = DiscRecords::identify(catalog, source);
        const qint64 id = identified.id;
        // An id of 0 means that no disc of the catalog was recognised, so there is no file list to
        // compare with. The throw ends the run with status 2 and leaves the remaining paths
        // unchecked.
        if (id == 0)
            throw CatalogError{writeText("CheckNotInCatalog", {path, source.volumeId(), catalog.fileName()})};
        bool cancelled = false;
        const CatalogCheck result = DiscChecker::check(source, catalog.filesOf(id), {}, &cancelled);
        QByteArray out;
        // The text on how the disc was identified is often not needed; when it is empty, no line
        // is printed for it.
        if (const QString which = DiscRecords::identifiedText(identified); !which.isEmpty())
            out += (path + QStringLiteral(": ") + which + u'\n').toUtf8();
        // The bad files come first, one line each with the reason, and the summary line closes the
        // disc's report.
        for (const CatalogBadFile &bad : result.bad)
            out += (path + QStringLiteral(": ") + ShownFileName(bad.path) + QStringLiteral(": ") + bad.reason + u'\n').toUtf8();
        out += ((result.bad.isEmpty() ? writeText("CliCheckAllGood", {path, QString::number(result.filesRead)})
                                      : writeText("CliCheckBadFiles", {path, QString::number(result.bad.size())}))
                + u'\n')
                   .toUtf8();
        // The findings go out before they are recorded, so they are not lost if recordCheck fails.
        writeOut(out);
        // Once set, this stays set: one damaged disc decides the exit status, even if good ones
        // follow.
        damage = damage || !result.bad.isEmpty();
        // A read-only catalog is enough to check against. The user is told that the result was not
        // kept, and the exit status does not change for it.
        if (catalog.isReadOnly())
            say(writeText("CliCheckNotRecorded", {path, catalog.fileName()}));
        else
            catalog.recordCheck(id, result);
    }
    return damage ? ExitUnplaced : ExitDone;
}

} // namespace

// Works on the plain text of the arguments, before a parser has run. The program name is skipped,
// and "--" ends the search because only paths follow it. "--find" and "--find=x" match, but
// "--finder" does not, as the name must end there or be followed by "=".
bool isArchiveCommand(const QStringList &arguments)
{
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QStringLiteral("--"))
            return false;
        for (const char *name : {"--find", "--discs", "--catalog-add", "--check"}) {
            const QString option = QString::fromLatin1(name);
            if (argument == option || argument.startsWith(option + u'='))
                return true;
        }
    }
    return false;
}

int runArchiveCommand(const QStringList &arguments)
{
    // Parsing stands outside the try block: a CliUsageError passes to the caller, which shows it
    // with the usage. The language is set before the commands run, since they fetch their texts
    // through writeText.
    const ArchiveCommand command = parseArchive(arguments);
    applySystemLanguage(AppPaths(QCoreApplication::applicationDirPath()));
    try {
        switch (command.action) {
        case ArchiveCommand::Action::Find:
            return find(command);
        case ArchiveCommand::Action::Discs:
            return discs(command);
        case ArchiveCommand::Action::Add:
            return add(command);
        case ArchiveCommand::Action::Check:
            return check(command);
        }
    } catch (const CatalogError &e) {
        say(e.message);
    }
    // Reached only after a CatalogError, as each action returns from within the switch.
    return ExitFile;
}

QString cliCatalogFile(const QString &given)
{
    if (!given.isEmpty())
        return given;
    return AppPaths(QCoreApplication::applicationDirPath()).catalogFile();
}
