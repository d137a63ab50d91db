// Panels, splitter, slider and the backdrop of the main window.
#include "MainForm.h"
#include "MainGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>

void TMain::CreatePanels()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    Panel_Left = Own(new QWidget(central));
    Panel_Left->setObjectName(QStringLiteral("Panel_Left"));
    Panel_Left->setProperty("panel", true);
    auto *leftLayout = new QHBoxLayout(Panel_Left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    MainGrid = Own(new TMainGrid(this, Panel_Left));
    leftLayout->addWidget(MainGrid);
    Panel_Center = Own(new QWidget(central));
    Panel_Center->setObjectName(QStringLiteral("Panel_Center"));
    Panel_Center->setProperty("panel", true);
    Panel_Center->setFixedWidth(6);
    Panel_Right = Own(new QWidget(central));
    Panel_Right->setObjectName(QStringLiteral("Panel_Right"));
    Panel_Right->setProperty("panel", true);
    auto *rightLayout = new QHBoxLayout(Panel_Right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = Own(new QTabWidget(Panel_Right));
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    rightLayout->addWidget(PageControl1);
    row->addWidget(Panel_Left, 1);
    row->addWidget(Panel_Center);
    row->addWidget(Panel_Right, 1);

    TrackBar1 = Own(new QSlider(Qt::Horizontal, central));
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setRange(0, 100);
    TrackBar1->hide();
    _BackLabel = Own(new QLabel(QStringLiteral("Tessapart"), central));
    _BackLabel->setObjectName(QStringLiteral("_BackLabel"));
    _BackLabel->hide();
}

void TMain::CreateStatusBar()
{
    StatusBar = Own(new QStatusBar(this));
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    setStatusBar(StatusBar);
    StatusPanel0 = new QLabel(StatusBar);
    StatusPanel1 = new QLabel(StatusBar);
    StatusBar->addWidget(StatusPanel0);
    StatusBar->addWidget(StatusPanel1, 1);
}

void TMain::Reposition() {}
void TMain::CustomEvent(QEvent *) {}

bool TMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove)
        CustomEvent(event);
    return QMainWindow::eventFilter(watched, event);
}

void TMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Reposition();
}

void TMain::actShowRightPanelExecute() {}
void TMain::actShowLeftPanelExecute() {}
