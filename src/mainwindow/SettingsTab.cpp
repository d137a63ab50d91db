// The Settings tab: disk size and number of disks, and "Start collating".
#include "MainForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

void TMain::CreateSettingsTab()
{
    tbsSettings = Own(new QWidget(PageControl1));
    tbsSettings->setObjectName(QStringLiteral("tbsSettings"));
    PageControl1->addTab(tbsSettings, QStringLiteral("Settings"));
    grpDisks = Own(new QGroupBox(QStringLiteral("Disks count"), tbsSettings));
    grpDisks->setObjectName(QStringLiteral("grpDisks"));
    edtDisksCount = Own(new QLineEdit(grpDisks));
    edtDisksCount->setObjectName(QStringLiteral("edtDisksCount"));
    chkUnlimDisks = Own(new QCheckBox(QStringLiteral("Unlimited"), grpDisks));
    chkUnlimDisks->setObjectName(QStringLiteral("chkUnlimDisks"));
    grpDiskSize = Own(new QGroupBox(QStringLiteral("Disk size"), tbsSettings));
    grpDiskSize->setObjectName(QStringLiteral("grpDiskSize"));
    CDBdisksizes = Own(new QComboBox(grpDiskSize));
    CDBdisksizes->setObjectName(QStringLiteral("CDBdisksizes"));
    CDEdisksize = Own(new QLineEdit(grpDiskSize));
    CDEdisksize->setObjectName(QStringLiteral("CDEdisksize"));
}

void TMain::actUnlimDisksExecute() {}
void TMain::actStartExecute() {}
