// The Assistant tab's list of disks: one framed, coloured row per disk.
#pragma once

#include <QWidget>

class TMain;

class TDiskGrid : public QWidget {
    Q_OBJECT
public:
    explicit TDiskGrid(TMain *main, QWidget *parent = nullptr);
    // One row per disk; with no disks the grid keeps one empty framed row.
    void SetRowCount(int rows);
    int RowCount() const { return m_rows; }

private:
    TMain *m_main;
    int m_rows = 1;
};
