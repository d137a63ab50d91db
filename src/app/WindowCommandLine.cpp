/*
 * Turns the program's arguments into work for the main window, in two passes. The raw argv is
 * first searched for the two options that only print; later the constructor sorts what the toolkit
 * left over into absolute paths and the first unknown option. refuse() reports that option, and
 * openIn() hands the paths over, deciding by a look into each ".txt" file whether it is opened or
 * added. Both passes stop reading options at "--".
 */
#include "WindowCommandLine.h"

#include "BuildConfig.h"
#include "MainForm.h"
#include "TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace {

const QString kEndOfOptions = QStringLiteral("--");

// Larger files are no lists a person made: they are added as elements.
constexpr qint64 kLargestList = qint64(256) << 20;

void print(FILE *stream, const QString &text)
{
    // Encoded for the locale, as the terminal expects, and flushed at once because the callers end
    // the program right after.
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

bool isOption(const QString &argument)
{
    // A lone "-" is one character long and so counts as a path.
    return argument.size() > 1 && argument.startsWith(u'-');
}

// Each part between semicolons must be an absolute path: "/a;/b" passes, while "/a;b", "/a;;/b"
// and a trailing ";" fail.
bool isListLine(const QString &line)
{
    const QStringList paths = line.split(u';');
    for (const QString &path : paths) {
        const QString trimmed = path.trimmed();
        if (trimmed.isEmpty() || !QDir::isAbsolutePath(trimmed))
            return false;
    }
    return true;
}

} // namespace

std::optional<int> WindowCommandLine::answerAtOnce(int argc, char **argv)
{
    // Starts past the program's name. The first match wins, even after an unknown option: "--bad
    // --help" prints the help and gives 0.
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == kEndOfOptions)
            break;
        if (argument == u"--help" || argument == u"-h") {
            print(stdout, helpText());
            return 0;
        }
        if (argument == u"--version") {
            print(stdout, versionText());
            return 0;
        }
    }
    return std::nullopt;
}

WindowCommandLine::WindowCommandLine(const QStringList &arguments)
{
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!optionsEnded && argument == kEndOfOptions) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && isOption(argument)) {
            // Only the first wrong option is kept. An empty string can stand for "none", since
            // isOption() needs two characters.
            if (m_wrongOption.isEmpty())
                m_wrongOption = argument;
            continue;
        }
        if (!argument.isEmpty())
            m_paths << QDir::cleanPath(QFileInfo(argument).absoluteFilePath());
    }
}

std::optional<int> WindowCommandLine::refuse() const
{
    if (m_wrongOption.isEmpty())
        return std::nullopt;
    print(stderr, QStringLiteral("tessapart: unknown option \"%1\"\nTry \"tessapart --help\".\n")
                      .arg(m_wrongOption));
    return 1;
}

// Neighbouring paths that are no lists go to the window in one call. For a, b, list.txt, c it gets
// addPaths(a, b), openListFile(list.txt), addPaths(c).
void WindowCommandLine::openIn(TMain &window) const
{
    QStringList dropped;
    const auto addDropped = [&window, &dropped] {
        if (dropped.isEmpty())
            return;
        window.addPaths(dropped);
        dropped.clear();
    };
    for (const QString &path : m_paths) {
        if (!readsAsElementList(path)) {
            dropped << QDir::toNativeSeparators(path);
            continue;
        }
        // What was gathered so far must go in before the list opens, or the order of the arguments
        // would be lost.
        addDropped();
        window.openListFile(path);
    }
    addDropped();
}

bool WindowCommandLine::readsAsElementList(const QString &fileName)
{
    const QFileInfo info(fileName);
    // The checks that need no reading come first; isFile() also turns away a folder named "x.txt".
    if (info.suffix().compare(u"txt", Qt::CaseInsensitive) != 0 || !info.isFile()
        || info.size() > kLargestList)
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A byte order mark alone holds no line, so the loop below would answer false for it.
    if (bytes == QByteArray("\xFF\xFE", 2))
        return true;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    bool anyPath = false;
    for (const QString &line : DecodeTextFile(bytes).split(lineBreak)) {
        if (line.trimmed().isEmpty())
            continue;
        if (!isListLine(line))
            return false;
        anyPath = true;
    }
    // Still false for an empty file or one of blank lines only.
    return anyPath;
}

QString WindowCommandLine::helpText()
{
    return QStringLiteral(
        "Usage: tessapart [OPTION...] [FILE|FOLDER...]\n"
        "Collates files and folders onto removable disks (CD, DVD, Blu-ray or any size)\n"
        "and shows which path goes on which disk.\n"
        "\n"
        "  FILE|FOLDER  an element list (a .txt file as \"Save elements list\" writes it)\n"
        "               opens as the list; any other file or folder is added to the\n"
        "               list, as if dropped on the window\n"
        "  -h, --help   show this help and exit\n"
        "  --version    show the version and exit\n"
        "  --           every argument after it is a path\n"
        "\n"
        "settings.ini, the language files and out.htm stay next to the program in a\n"
        "portable copy, and go to the XDG folders ($XDG_CONFIG_HOME/tessapart,\n"
        "$XDG_DATA_HOME/tessapart/languages, $XDG_CACHE_HOME/tessapart) when\n"
        "installed; README.md says more.\n");
}

QString WindowCommandLine::versionText()
{
    return QStringLiteral("tessapart %1\n").arg(QString::fromUtf16(kProgramVersion));
}
