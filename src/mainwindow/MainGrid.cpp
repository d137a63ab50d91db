/*
 * Constructs the element table and gives it its fixed object name.
 */
#include "MainGrid.h"

#include "MainForm.h"

TMainGrid::TMainGrid(TMain *main, QWidget *parent) : QWidget(parent), m_main(main)
{
    setObjectName(QStringLiteral("MainGrid"));
}
