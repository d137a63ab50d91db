// "Join split files...": the discs that hold the parts of files split
// across discs (images, devices, folders of mounted discs or disk folders,
// in any order) and where to join them (a new file, or a folder for several
// files). Join asks the window to do the work (joinRequested); the outcome
// is shown in the dialog, which stays open so that a missing disc can be
// added and Join pressed again.
//
// Opened from "Find in archive" it joins one file (onlyFile) and says which
// discs hold its parts.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TJoinFilesDialog : public QDialog {
    Q_OBJECT
public:
    struct Choosers {
        std::function<QString()> image;      // an image or device to add
        std::function<QString()> folder;     // a disc folder to add
        std::function<QString()> targetFile; // a new file to join into
        std::function<QString()> targetFolder;
    };

    // onlyFile: the one split file to join (its name on the discs), held by
    // discNames; empty: every split file found.
    TJoinFilesDialog(Choosers choosers, const QString &onlyFile = {}, const QStringList &discNames = {},
                     QWidget *parent = nullptr);

    QStringList discs() const;
    QString target() const;
    QString onlyFile() const { return m_onlyFile; }

    void addDisc(const QString &path);
    void setTarget(const QString &path);
    // What the last join did, shown under the fields.
    void showOutcome(const QString &text);

signals:
    void joinRequested();

private:
    void updateButtons();

    QString m_onlyFile;
    QListWidget *m_discs;
    QPushButton *m_remove;
    QLineEdit *m_target;
    QLabel *m_status;
    QPushButton *m_join;
};
