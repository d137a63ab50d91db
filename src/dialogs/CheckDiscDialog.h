// "Check a disc...": which disc to read, an image, a device or the folder of
// a mounted disc. Asks only; the check is the window's.
#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

class TCheckDiscDialog : public QDialog {
    Q_OBJECT
public:
    // chooseFile and chooseFolder ask for an image (or device) and a folder;
    // an empty answer keeps the field as it is.
    TCheckDiscDialog(std::function<QString()> chooseFile, std::function<QString()> chooseFolder,
                     QWidget *parent = nullptr);

    QString path() const;

private:
    QLineEdit *m_path;
    QPushButton *m_ok;
};
