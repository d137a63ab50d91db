// Types a custom disk size as a user does: the Settings tab, the Custom entry
// of the presets (End), then the size field's text replaced by bytes.
#pragma once

#include "FindNamed.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

inline void typeCustomDiskSize(QWidget *window, const QString &bytes)
{
    using testsupport::named;
    named<QTabWidget>(window, "PageControl1")->setCurrentWidget(named<QWidget>(window, "tbsSettings"));
    QComboBox *combo = named<QComboBox>(window, "CDBdisksizes");
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_End);
    QLineEdit *edit = named<QLineEdit>(window, "CDEdisksize");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, bytes);
}
