/*
 * Joins split files from the discs named on the command line. isJoinCommand tells whether the line
 * asks for this; runJoinCommand then parses it with a parser of its own, lets SplitFiles find the
 * parts, joins one file after another and turns the tally of failed and unchecked files into one
 * exit status. A wrong command line leaves as CliUsageError, while a CatalogError becomes a
 * message and ExitFile.
 */
#include "CliJoin.h"

#include "CatalogError.h"
#include "CliExit.h"
#include "SplitFiles.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// Messages go to standard error in the locale's encoding; nothing here writes to standard output.
void say(const QString &text)
{
    std::fputs((text + u'\n').toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

bool isJoinCommand(const QStringList &arguments)
{
    for (const QString &argument : arguments.mid(1)) {
        // After "--" every argument is a path, so a file named --join there does not count.
        if (argument == QStringLiteral("--"))
            return false;
        if (argument == QStringLiteral("--join"))
            return true;
    }
    return false;
}

int runJoinCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("join")}));
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("o"), QStringLiteral("output")}, QString(),
                                        QStringLiteral("FILE")));
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("q"), QStringLiteral("quiet")}));
    // Only the three options above are known here; another one, such as --size, fails the parse.
    if (!parser.parse(arguments))
        throw CliUsageError{parser.errorText()};
    const QStringList discs = parser.positionalArguments();
    if (discs.isEmpty())
        throw CliUsageError{QStringLiteral("--join needs the discs: images, devices or folders")};
    // values() counts -o and --output together, so exactly one target passes, and it may not be
    // empty.
    if (parser.values(QStringLiteral("output")).size() != 1 || parser.value(QStringLiteral("output")).isEmpty())
        throw CliUsageError{QStringLiteral("--join needs -o FILE (or -o DIR for several files)")};
    const QString output = parser.value(QStringLiteral("output"));
    const bool quiet = parser.isSet(QStringLiteral("quiet"));
    try {
        const SplitFiles found(discs);
        if (found.files().isEmpty()) {
            say(QStringLiteral("tessapart-cli: no parts of a split file (NAME.001, ...) on the discs given"));
            return ExitUnplaced;
        }
        // Only an existing folder counts as one: a DIR not made yet is taken as the name of a
        // single file.
        const bool intoFolder = QFileInfo(output).isDir();
        if (!intoFolder && found.files().size() > 1) {
            QStringList names;
            for (const SplitFile &file : found.files())
                names << file.name;
            throw CliUsageError{QStringLiteral("--join found %1 split files (%2): give -o DIR")
                                    .arg(found.files().size())
                                    .arg(names.join(QStringLiteral(", ")))};
        }
        int failed = 0;
        int unchecked = 0;
        for (const SplitFile &file : found.files()) {
            // fileName() drops any folders from the recorded name, so the target lies directly in
            // the output folder.
            const QString target = intoFolder ? QDir(output).filePath(QFileInfo(file.name).fileName()) : output;
            const SplitJoinOutcome outcome = SplitFiles::join(file, target);
            // A failed join is named and counted, and the remaining files are still joined.
            if (!outcome.joined()) {
                say(QStringLiteral("tessapart-cli: ") + outcome.message(file, target));
                ++failed;
                continue;
            }
            if (!file.indexed()) {
                // Without the index nothing tells how many parts there were.
                say(QStringLiteral("tessapart-cli: %1: no index (diskNN-index.txt) beside the discs: whether parts after "
                                   "%2 are missing cannot be checked, nor the whole file's MD5")
                        .arg(file.name, file.parts.last().discPath));
                ++unchecked;
            }
            if (!quiet)
                say(QStringLiteral("%1: %2 parts joined into \"%3\"%4")
                        .arg(file.name)
                        .arg(file.parts.size())
                        .arg(target, file.indexed() ? QStringLiteral(", MD5 checked") : QStringLiteral(" (unchecked)")));
        }
        // A failure outranks a missing index: with one of each among three files the status is
        // ExitUnplaced.
        if (failed > 0)
            return ExitUnplaced;
        return unchecked > 0 ? ExitUnchecked : ExitDone;
    } catch (const CatalogError &e) {
        say(QStringLiteral("tessapart-cli: ") + e.message);
        return ExitFile;
    }
}
