// Tessapart: collates files and folders onto removable disks.
#include "AboutForm.h"
#include "MainForm.h"
#include "OptionsForm.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessapart"));
    QApplication::setApplicationVersion(QStringLiteral(TESSAPART_VERSION));

    // The windows in their start-up order: the main window, then the dialogs.
    TMain main;
    TAbout about;
    TOptions options;
    main.SetDialogs(&about, &options);
    main.ShowWithPlacement();
    return app.exec();
}
