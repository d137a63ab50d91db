// The element table: a custom-painted grid over the element list.
#pragma once

#include <QWidget>

class TMain;

class TMainGrid : public QWidget {
    Q_OBJECT
public:
    explicit TMainGrid(TMain *main, QWidget *parent = nullptr);

private:
    TMain *m_main;
};
