/*
 * Keeps the disk list's row count at one or more: SetRowCount(0) and SetRowCount(-3) both store 1.
 */
#include "DiskGrid.h"

TDiskGrid::TDiskGrid(TMain *main, QWidget *parent) : QWidget(parent), m_main(main)
{
    setObjectName(QStringLiteral("DiskGrid"));
}

void TDiskGrid::SetRowCount(int rows)
{
    m_rows = rows < 1 ? 1 : rows;
}
