#include "AboutForm.h"

TAbout::TAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About"));
    RegisterLocalizedWindow(this);
}

QList<QObject *> TAbout::LocalizedElements() const
{
    return {};
}
