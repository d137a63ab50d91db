// The window program's command line:
//   tessapart [OPTION...] [FILE|FOLDER...]
// An element list file (a .txt file that reads as one, WindowCommandLine::
// readsAsElementList) opens as the list, as "Open elements list..." does; any
// other path is added to the list, as a drop on the window adds it. Paths are
// taken in their order, so a list named after other paths replaces them, as
// the commands would. --help and --version print and end the program; any
// other option is refused with exit status 1 before a window exists. "--"
// ends the options: what follows is a path even when it starts with "-".
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class TMain;

class WindowCommandLine {
public:
    // Answers --help or --version from the arguments as the system passed
    // them, before the toolkit is set up (so without a display): prints to
    // standard output and gives the exit status 0. Nothing when neither is
    // asked for.
    static std::optional<int> answerAtOnce(int argc, char **argv);

    // arguments: the program's arguments after the toolkit took its own
    // (QCoreApplication::arguments()), the program's name first.
    explicit WindowCommandLine(const QStringList &arguments);

    // A wrong option: printed with a pointer to --help on standard error,
    // giving the exit status 1. Nothing when the arguments are usable.
    std::optional<int> refuse() const;

    // The paths named, absolute and cleaned, in their order.
    QStringList paths() const { return m_paths; }

    // Opens the paths in the window (list files) or adds them (anything
    // else); a file error is shown as every command shows it, and the next
    // path is taken.
    void openIn(TMain &window) const;

    // A file ending in ".txt" (any case) that holds an element list: the
    // two bytes of an empty list as this program saves it, or at least one
    // line and every line that is not blank made of absolute paths (joined
    // by ";" in a group). A text of anything else (prose, relative names)
    // does not read as a list.
    static bool readsAsElementList(const QString &fileName);

    static QString helpText();
    static QString versionText();

private:
    QStringList m_paths;
    QString m_wrongOption;
};
