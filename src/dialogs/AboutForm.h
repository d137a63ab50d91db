// The About dialog: the program's picture, its version and a link to the page
// that describes the program (its README, shipped next to the executable).
#pragma once

#include "BuildConfig.h" // kProgramVersion, the version shown
#include "LocalizedWindow.h"

#include <QDialog>
#include <QUrl>

class QLabel;
class QPushButton;
class TAboutArtwork;

class TAbout : public QDialog, public TLocalizedWindow {
    Q_OBJECT
public:
    // programFolder: where the program runs from (its README for a portable
    // copy); empty means the folder of the executable.
    explicit TAbout(const QString &programFolder = QString(), QWidget *parent = nullptr);
    QList<QObject *> LocalizedElements() const override;

    TAboutArtwork *Image1;
    QLabel *_lblVersion;
    QLabel *_URL;
    QPushButton *btnClose;

    // The page the link shows and opens: README.md in the program's folder
    // (programFolder), or the installation's copy (AppPaths), as a file URL.
    QUrl ProgramPageUrl() const;

    // Version text in the current language; the link's target.
    void FormActivate();
    // Asks the system to open the page; the dialog stays open. A failure is
    // not reported.
    void _URLLinkClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    QString m_programFolder;
    QList<QObject *> m_elements;
};
