// How the program shows which control holds the keyboard focus, where the
// control's own painting shows nothing: a frame in the highlight colour along
// the inside of the control, while the focus is there because Tab or
// Shift+Tab brought it. A click, or the program moving the focus, shows no
// frame: the user already knows where they are.
//
// The element table and the report view paint the frame themselves, over
// their viewport (attach with OwnPaint, then isShown and paint in their paint
// event); a stock control whose style shows no focus (a slider with a style
// sheet, a dialog's only button, drawn as the default whether focused or not)
// has it painted over itself (attach).
#pragma once

#include <QObject>

class QPainter;
class QPalette;
class QRect;
class QWidget;

class TKeyboardFocusFrame : public QObject {
public:
    static constexpr int Width = 2;
    enum Painting { OverControl, OwnPaint };

    // From now on control shows the frame while it holds the keyboard focus
    // that Tab brought; a change repaints control (a scroll area: its
    // viewport too). The frame keeper is a child of control.
    static void attach(QWidget *control, Painting painting = OverControl);
    // Whether control holds the focus and shows it with the frame.
    static bool isShown(const QWidget *control);
    // The frame along the inside of rect.
    static void paint(QPainter &painter, const QRect &rect, const QPalette &palette);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TKeyboardFocusFrame(QWidget *control, Painting painting);
    void repaint();

    QWidget *m_control;
    Painting m_painting;
    bool m_keyboard = false;
};
