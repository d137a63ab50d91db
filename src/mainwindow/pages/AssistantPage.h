// The Assistant tab: the fill chart, "Set to:", "Autoset", the disk-number
// field and the list of disks. It shows the list and the figures the window's
// refresh hands it; the buttons show the window's commands.
#pragma once

#include <QList>
#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TAssistantChart;
class TDiskGrid;
class TElements;
struct TAssistantFigures;

class TAssistantPage : public QWidget {
    Q_OBJECT
public:
    // list outlives the page; setDisk and autosetDisk are the commands its
    // buttons show.
    TAssistantPage(const TElements &list, QAction *setDisk, QAction *autosetDisk, QWidget *parent = nullptr);

    // The page and its named parts in the window's fixed element order.
    QList<QObject *> localizedElements() const;

    // Refresh steps, in the order the window's refresh takes them.
    // The disk number the selection shares; 0 leaves the field empty.
    void showSharedDiskNumber(int diskNo);
    // The disk table as the list's last CalcDisks built it.
    void showDisks(int usedDiskCount);
    void showFigures(const TAssistantFigures &figures);

    // The text of the disk-number field.
    QString diskNumberText() const;
    // A digit typed on the element table starts a disk number in the field,
    // where typing goes on; Enter there returns to the table.
    void beginDiskEntry(int digit);
    bool diskEntryFromTable() const { return m_diskEntryFromTable; }

signals:
    // Enter in the field after beginDiskEntry: the table takes the focus back.
    void diskEntryDone();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeControls();

    bool m_diskEntryFromTable = false;
    QFrame *m_chartPanel;
    TAssistantChart *m_chart;
    QFrame *m_upperBevel;
    QLabel *m_setDiskLabel;
    QPushButton *m_setDiskButton;
    QPushButton *m_autosetButton;
    QLineEdit *m_diskNumberEdit;
    QFrame *m_lowerBevel;
    QLabel *m_diskCountLabel;
    TDiskGrid *m_diskGrid;
};
