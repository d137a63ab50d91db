// The "Write disks..." dialog: what to make of the last run's disks and
// where. Asks only; the writing is TWriteDisksProgress's. Its texts come from
// the string table when it is created.
#pragma once

#include "DiskLayout.h"
#include "DiskWriteTypes.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

struct TWriteDisksChoice {
    DiskWriteOptions Options;
    DiskLayout::Placement Placement = DiskLayout::Placement::AtRoot;
    int FirstDisk = 0; // the range of disk numbers to write; all when 0 and 0
    int LastDisk = 0;
    int Parity = 0;    // parity images of the set (images of all disks only)
};

class TWriteDisksDialog : public QDialog {
    Q_OBJECT
public:
    // firstDisk..lastDisk: the disk numbers of the run; chooseFolder asks
    // for the target folder (empty: kept as it is).
    // Parity images are offered for images of all disks, at most 8 and at
    // most 255 images in the set.
    TWriteDisksDialog(int firstDisk, int lastDisk, std::function<QString()> chooseFolder, QWidget *parent = nullptr);

    TWriteDisksChoice choice() const;
    // Checks or clears "Keep folder structure" (offered first as the disks
    // were planned).
    void setKeepStructure(bool on);
    // The target folder offered (the one written to last).
    void setTargetFolder(const QString &folder);
    // The number of parity images offered (the one chosen last), within
    // what the set allows.
    void setParity(int count);

protected:
    // Opens with the focus on the first choice, shown as Tab shows it: the
    // keyboard user sees where typing goes from the start.
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    QRadioButton *m_images;
    QRadioButton *m_folders;
    QRadioButton *m_lists;
    QLineEdit *m_target;
    QLineEdit *m_label;
    QRadioButton *m_allDisks;
    QRadioButton *m_someDisks;
    QSpinBox *m_first;
    QSpinBox *m_last;
    QCheckBox *m_copies;
    QCheckBox *m_keepStructure;
    QSpinBox *m_parity;
    QPushButton *m_ok;
};
