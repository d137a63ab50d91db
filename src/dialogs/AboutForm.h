// The About dialog: the program's picture, its version and a link to the page
// that describes the program (its README, shipped next to the executable).
#pragma once

#include "LocalizedWindow.h"

#include <QDialog>
#include <QUrl>

class QLabel;
class QPushButton;
class TAboutArtwork;

class TAbout : public QDialog, public TLocalizedWindow {
    Q_OBJECT
public:
    explicit TAbout(QWidget *parent = nullptr);
    QList<QObject *> LocalizedElements() const override;

    TAboutArtwork *Image1;
    QLabel *_lblVersion;
    QLabel *_URL;
    QPushButton *btnClose;

    // The page the link shows and opens: README.md in the program's folder
    // (Settings.AppDir), as a file URL.
    static QUrl ProgramPageUrl();

    // Version text in the current language; the link's target.
    void FormActivate();
    // Asks the system to open the page; the dialog stays open. A failure is
    // not reported.
    void _URLLinkClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    QList<QObject *> m_elements;
};
