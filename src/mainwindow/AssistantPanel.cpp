// The Assistant tab: fill chart, "Set to:", "Autoset" and the disk list.
#include "MainForm.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

void TMain::CreateAssistantTab()
{
    tbsAssistant = Own(new QWidget(PageControl1));
    tbsAssistant->setObjectName(QStringLiteral("tbsAssistant"));
    PageControl1->addTab(tbsAssistant, QStringLiteral("Assistant"));
    lblSetDisk = Own(new QLabel(QStringLiteral("Set disk number for selected:"), tbsAssistant));
    lblSetDisk->setObjectName(QStringLiteral("lblSetDisk"));
    lblSetDisk->setTextFormat(Qt::PlainText);
    btnSetDisk = Own(new QPushButton(QStringLiteral("Set to:"), tbsAssistant));
    btnSetDisk->setObjectName(QStringLiteral("btnSetDisk"));
    btnAutosetDisk = Own(new QPushButton(QStringLiteral("Autoset"), tbsAssistant));
    btnAutosetDisk->setObjectName(QStringLiteral("btnAutosetDisk"));
    edtSetDisk = Own(new QLineEdit(QStringLiteral("0"), tbsAssistant));
    edtSetDisk->setObjectName(QStringLiteral("edtSetDisk"));
    _lblDiskCount = Own(new QLabel(tbsAssistant));
    _lblDiskCount->setObjectName(QStringLiteral("_lblDiskCount"));
}

void TMain::actSetDiskExecute() {}
void TMain::actAutosetDiskExecute() {}
void TMain::actResetDisksSetsExecute() {}
void TMain::actUncheckWithDiskExecute() {}
