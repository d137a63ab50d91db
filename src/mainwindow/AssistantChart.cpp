/*
 * Sets up the chart widget under its object name and keeps the pointer to the main window.
 */
#include "AssistantChart.h"

TAssistantChart::TAssistantChart(TMain *main, QWidget *parent) : QWidget(parent), m_main(main)
{
    setObjectName(QStringLiteral("PaintBox_Assistant"));
}
