// Tessapart: collates files and folders onto removable disks.
#include "AboutForm.h"
#include "BuildConfig.h"
#include "CloseOnSignal.h"
#include "MainForm.h"
#include "OptionsForm.h"
#include "Settings.h"
#include "StringTable.h"
#include "WindowCommandLine.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QIcon>
#include <QThread>
#include <QWindow>

namespace {

// Waits (a second at most) until the window is on screen and painted: long
// work the command line starts leaves the window's table as last painted,
// and one never painted would show black until the work ends.
void waitUntilPainted(QWidget &window)
{
    QWindow *handle = window.windowHandle();
    const QDeadlineTimer deadline(1000);
    while (handle && !handle->isExposed() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    // --help and --version need no display.
    if (const std::optional<int> status = WindowCommandLine::answerAtOnce(argc, argv))
        return *status;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessapart"));
    QApplication::setApplicationVersion(QString::fromUtf16(kProgramVersion));
    QApplication::setDesktopFileName(QStringLiteral("org.tessapart.Tessapart"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.tessapart.Tessapart"),
        QIcon(QStringLiteral(":/icons/256x256/apps/org.tessapart.Tessapart.png"))));
    const WindowCommandLine commandLine(QCoreApplication::arguments());
    if (const std::optional<int> status = commandLine.refuse())
        return *status;

    // The settings and the localization belong to the program's run; the
    // windows in their start-up order, the main window, then the dialogs,
    // share them. The main window sets the localization up from the
    // languages folders.
    TSettings settings;
    TLocalization localization;
    const TLocalizationScope localizationScope(localization);
    TMain main(settings);
    TAbout about;
    TOptions options(settings);
    main.SetDialogs(&about, &options);
    main.ShowWithPlacement();
    const CloseOnSignal closeOnSignal;
    QObject::connect(&closeOnSignal, &CloseOnSignal::endRequested, &main, &TMain::endSession);
    // A list kept when the system ended the last run comes first; the
    // command line's paths then go where they would have gone.
    main.offerRecoveredList();
    waitUntilPainted(main);
    commandLine.openIn(main);
    if (main.isHidden())
        return 0; // ended by the system while asking
    return app.exec();
}
