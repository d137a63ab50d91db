// tessapart-cli: collates files and folders onto disks from the command line,
// with the window's engine and reports, and no display.
#include "BuildConfig.h"
#include "CliArchive.h"
#include "CliExit.h"
#include "CliHelp.h"
#include "CliJoin.h"
#include "CliOptions.h"
#include "CliProgress.h"
#include "CliRepair.h"
#include "CliRun.h"
#include "FileError.h"
#include "FileNameCodec.h"
#include "StringTable.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <exception>

#include <unistd.h>

namespace {

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

int run(const QStringList &arguments)
{
    if (isJoinCommand(arguments))
        return runJoinCommand(arguments);
    if (isArchiveCommand(arguments))
        return runArchiveCommand(arguments);
    const CliCommand command = parseCommandLine(arguments);
    switch (command.action) {
    case CliCommand::Action::Help:
        print(stdout, cliHelpText());
        return ExitDone;
    case CliCommand::Action::Version:
        print(stdout, cliVersionText());
        return ExitDone;
    case CliCommand::Action::Run:
    case CliCommand::Action::Repair:
        break;
    }
    const bool terminal = isatty(STDERR_FILENO) == 1;
    const ProgressMode mode = command.options.progress;
    CliProgress progress(mode == ProgressMode::On || (mode == ProgressMode::Auto && terminal), terminal);
    if (command.action == CliCommand::Action::Repair)
        return runRepair(command.options.repairFolder, progress);
    return CliRun(command.options, progress).exec();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessapart-cli"));
    QCoreApplication::setApplicationVersion(QString::fromUtf16(kProgramVersion));
    // The report's texts in the built-in English: no language files here.
    TLocalization localization;
    localization.initBuiltIn();
    const TLocalizationScope localizationScope(localization);
    try {
        // The arguments as the bytes they are: a path that is not UTF-8
        // names the same file (Qt's own decoding would replace such bytes).
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << DecodeFileName(argv[i], qsizetype(std::strlen(argv[i])));
        return run(arguments);
    } catch (const CliUsageError &e) {
        print(stderr, QStringLiteral("tessapart-cli: ") + e.message + u'\n' + cliUsageText());
        return ExitUsage;
    } catch (const TFileError &e) {
        print(stderr, QStringLiteral("tessapart-cli: ") + e.message() + u'\n');
        return ExitFile;
    } catch (const std::exception &e) {
        print(stderr, QStringLiteral("tessapart-cli: ") + QString::fromLocal8Bit(e.what()) + u'\n');
        return ExitFile;
    }
}
