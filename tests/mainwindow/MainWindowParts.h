// Everything a test needs to reach the main window's parts by objectName
// (testsupport::named), with the types the parts have.
#pragma once

#include "AssistantChart.h"
#include "AssistantPage.h"
#include "DiskGrid.h"
#include "FindNamed.h"
#include "MainCommands.h"
#include "MainForm.h"
#include "MainGrid.h"
#include "ResultPage.h"
#include "ResultReport.h"
#include "Settings.h"
#include "SettingsPage.h"
#include "WorkArea.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include "ReportView.h"
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
