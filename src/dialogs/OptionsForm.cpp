#include "OptionsForm.h"

TOptions::TOptions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Options"));
    setWindowTitle(QStringLiteral("Options"));
    RegisterLocalizedWindow(this);
}

QList<QObject *> TOptions::LocalizedElements() const
{
    return {};
}
