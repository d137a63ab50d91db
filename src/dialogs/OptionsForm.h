// The Options dialog: the collating method, where short names are shown, the
// text form of saved files and the archive's catalog file.
//
// The dialog mirrors five fields of the program's settings while it is open. It loads them
// each time it is shown and each time it becomes the active window again, and
// stores them only when "Done" is pressed; "Cancel", Esc and the close box
// store nothing. Settings.ini is not written here (the main window does that
// at exit).
#pragma once

#include "LocalizedWindow.h"

#include <QDialog>

#include <functional>

struct TSettings;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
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
    // The archive's catalog file; empty: the default place, shown greyed.
    QLabel *lblCatalog;
    QLineEdit *edtCatalog;
    QPushButton *btnCatalogBrowse;

    // The default catalog file shown while the field is empty, and how
    // "..." asks for a file (given the current one; empty: keep it).
    void setCatalogDefault(const QString &fileName);
    void setCatalogChooser(std::function<QString(const QString &current)> choose);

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
    std::function<QString(const QString &)> m_chooseCatalog;
};
