// The About dialog.
#pragma once

#include "LocalizedWindow.h"

#include <QDialog>

class TAbout : public QDialog, public TLocalizedWindow {
    Q_OBJECT
public:
    explicit TAbout(QWidget *parent = nullptr);
    QList<QObject *> LocalizedElements() const override;
};
