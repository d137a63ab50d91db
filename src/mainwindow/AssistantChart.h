// The Assistant tab's chart: disk size, selection, current element and the
// selection with the current element toggled, as four fill bars.
#pragma once

#include <QWidget>

class TMain;

class TAssistantChart : public QWidget {
    Q_OBJECT
public:
    explicit TAssistantChart(TMain *main, QWidget *parent = nullptr);

private:
    TMain *m_main;
};
