// The Options dialog: the collating method and where short names are shown.
//
// The dialog mirrors five fields of the program's settings while it is open. It loads them
// each time it is shown and each time it becomes the active window again, and
// stores them only when "Done" is pressed; "Cancel", Esc and the close box
// store nothing. Settings.ini is not written here (the main window does that
// at exit).
#pragma once

#include "LocalizedWindow.h"

#include <QDialog>

struct TSettings;
class QCheckBox;
class QFrame;
class QGroupBox;
class QPushButton;
class TRadioGroup;

class TOptions : public QDialog, public TLocalizedWindow {
    Q_OBJECT
public:
    // settings: the program's, owned by its start-up; they outlive the dialog.
    explicit TOptions(TSettings &settings, QWidget *parent = nullptr);
    QList<QObject *> LocalizedElements() const override;

    QFrame *Bevel1;
    TRadioGroup *rdgMethod;
    QPushButton *btnDone;
    QPushButton *btnCancel;
    QGroupBox *grpShortNames;
    QCheckBox *chkShortNamesTable;
    QCheckBox *chkShortNamesResult;
    // Saved text reports and list files as UTF-8 with LF line ends.
    QCheckBox *chkUnixText;
    QCheckBox *chkSplitFiles;

    // Controls := Settings.
    void FormActivate();
    // Settings := controls, then the dialog closes with the result OK.
    void btnDoneClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    TSettings &m_settings;
    QList<QObject *> m_elements;
};
