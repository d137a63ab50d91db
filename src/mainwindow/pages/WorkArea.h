// The work area between toolbar and status line: the element table on the
// left, the tabs on the right, the splitter between them and the slider that
// moves it, and the backdrop shown when both panels are hidden.
//
// It is placed by hand rather than by a layout: reposition() divides the
// width by the settings' splitter ratio, and a panel whose neighbour is
// hidden is stretched over all of it. The slider appears when the mouse comes
// near the status line (an application-wide mouse hook) or when the splitter
// is pressed; every move of it, by mouse or keyboard, moves the splitter.
#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QSlider;
class QTabWidget;
class TElements;
class TMainGrid;
struct TSettings;

class TWorkArea : public QWidget {
    Q_OBJECT
public:
    // list and settings outlive the work area.
    TWorkArea(TElements &list, TSettings &settings, QWidget *parent = nullptr);
    ~TWorkArea() override;

    // The named parts in the window's fixed element order (the pages added
    // to the tabs are not among them).
    QList<QObject *> localizedElements() const;

    // The element table, for the window to connect its requests.
    TMainGrid *table() const { return m_table; }
    void addPage(QWidget *page, const QString &caption);
    void showPage(QWidget *page);
    void showPage(int index);

    // The slider (and so the splitter) at the settings' position, without
    // counting as a move.
    void showSplitterPosition();
    // Hide a shown panel or show a hidden one; true when it is shown now.
    bool toggleLeftPanel();
    bool toggleRightPanel();
    void reposition();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void panelsToggled();
    void mouseMovedAnywhere(QEvent *event);

    TSettings &m_settings;
    QWidget *m_leftPanel;
    TMainGrid *m_table;
    QWidget *m_splitter;
    QWidget *m_rightPanel;
    QTabWidget *m_tabs;
    QSlider *m_slider;
    QLabel *m_backdrop;
};
