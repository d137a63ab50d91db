// The About dialog's picture: the program's own 420 x 350 artwork, painted
// rather than loaded, so that it stays sharp at any device pixel ratio. It is
// a plain widget with no text of its own (language files give it a hint at
// most).
#pragma once

#include <QWidget>

class TAboutArtwork : public QWidget {
    Q_OBJECT
public:
    explicit TAboutArtwork(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {420, 350}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
