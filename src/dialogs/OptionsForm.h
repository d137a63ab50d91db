// The Options dialog.
#pragma once

#include "LocalizedWindow.h"

#include <QDialog>

class TOptions : public QDialog, public TLocalizedWindow {
    Q_OBJECT
public:
    explicit TOptions(QWidget *parent = nullptr);
    QList<QObject *> LocalizedElements() const override;
};
