// The Assistant tab: the fill chart, "Set to:", "Autoset" and the disk list,
// and the commands that set or clear disk numbers by hand.
#include "MainForm.h"

#include "ActionBinding.h"
#include "AssistantChart.h"
#include "DiskAssignment.h"
#include "DiskGrid.h"
#include "MainGrid.h"
#include "NumberInput.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

#include <limits>
#include <optional>

namespace {

// Design positions of the tab's controls (at a tab width of 278).
constexpr int ChartPanelHeight = 169;
constexpr int Bevel1Top = 177, Bevel1Height = 57;
constexpr int Bevel2Top = 242, Bevel2Height = 24;
constexpr int DiskGridTop = 266;
constexpr int SetDiskEditRightGap = 10;

// A bevel of the "top line" kind: an etched line along its top edge.
QFrame *newBevel(const char *name, QWidget *parent)
{
    auto *bevel = new QFrame(parent);
    bevel->setObjectName(QString::fromLatin1(name));
    bevel->setFrameShape(QFrame::NoFrame);
    bevel->setStyleSheet(QStringLiteral("QFrame { border: none; border-top: 1px solid palette(mid);"
                                        " border-bottom: none; }"));
    bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
    return bevel;
}

} // namespace

void TMain::CreateAssistantTab()
{
    tbsAssistant = Own(new QWidget(PageControl1));
    tbsAssistant->setObjectName(QStringLiteral("tbsAssistant"));
    PageControl1->addTab(tbsAssistant, QStringLiteral("Assistant"));

    Panel_Assistant = Own(new QFrame(tbsAssistant));
    Panel_Assistant->setObjectName(QStringLiteral("Panel_Assistant"));
    Panel_Assistant->setProperty("panel", true);
    Panel_Assistant->setProperty("caption", QString());
    Panel_Assistant->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel_Assistant->setLineWidth(1);

    PaintBox_Assistant = Own(new TAssistantChart(this, Panel_Assistant));

    Bevel1 = Own(newBevel("Bevel1", tbsAssistant));

    lblSetDisk = Own(new QLabel(QStringLiteral("Set disk number for selected:"), tbsAssistant));
    lblSetDisk->setObjectName(QStringLiteral("lblSetDisk"));
    lblSetDisk->setTextFormat(Qt::PlainText);

    btnSetDisk = Own(new QPushButton(tbsAssistant));
    btnSetDisk->setObjectName(QStringLiteral("btnSetDisk"));
    LinkButton(btnSetDisk, actSetDisk);

    btnAutosetDisk = Own(new QPushButton(tbsAssistant));
    btnAutosetDisk->setObjectName(QStringLiteral("btnAutosetDisk"));
    LinkButton(btnAutosetDisk, actAutosetDisk);

    edtSetDisk = Own(new QLineEdit(QStringLiteral("0"), tbsAssistant));
    edtSetDisk->setObjectName(QStringLiteral("edtSetDisk"));
    edtSetDisk->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtSetDisk));

    Bevel2 = Own(newBevel("Bevel2", tbsAssistant));

    _lblDiskCount = Own(new QLabel(tbsAssistant));
    _lblDiskCount->setObjectName(QStringLiteral("_lblDiskCount"));
    _lblDiskCount->setTextFormat(Qt::PlainText);

    DiskGrid = Own(new TDiskGrid(this, tbsAssistant));

    // Bevels lie under the controls they frame.
    Bevel1->lower();
    Bevel2->lower();
    // Tab walks the controls left to right.
    setTabOrder(btnAutosetDisk, btnSetDisk);
    setTabOrder(btnSetDisk, edtSetDisk);

    tbsAssistantResize();
}

void TMain::tbsAssistantResize()
{
    const int w = tbsAssistant->width();
    const int h = tbsAssistant->height();
    Panel_Assistant->setGeometry(0, 0, w, ChartPanelHeight);
    PaintBox_Assistant->setGeometry(Panel_Assistant->contentsRect());
    Bevel1->setGeometry(0, Bevel1Top, w, Bevel1Height);
    lblSetDisk->move(8, 185);
    lblSetDisk->adjustSize();
    btnAutosetDisk->setGeometry(8, 201, 75, 25);
    btnSetDisk->setGeometry(89, 202, 75, 24);
    // The edit's right edge stays 10 pixels from the tab's right edge.
    const int editLeft = 170;
    edtSetDisk->setGeometry(editLeft, 203, qMax(0, w - editLeft - SetDiskEditRightGap), 21);
    Bevel2->setGeometry(0, Bevel2Top, w, Bevel2Height);
    _lblDiskCount->move(8, 249);
    _lblDiskCount->resize(qMax(0, w - 16), _lblDiskCount->sizeHint().height());
    DiskGrid->setGeometry(0, DiskGridTop, w, qMax(0, h - DiskGridTop));
}

bool TMain::edtSetDiskKeyPress(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false; // the edit handles every other key itself (digits only)
    btnSetDisk->click();
    if (DiskEntryFromTable)
        MainGrid->setFocus(Qt::OtherFocusReason);
    return true;
}

void TMain::edtSetDiskExit()
{
    DiskEntryFromTable = false;
}

void TMain::actSetDiskExecute()
{
    // A disk number is 32 bits wide: a number beyond that range is refused
    // and nothing changes, rather than putting the elements on a disk the
    // user did not type.
    const std::optional<qint64> n = NumberInput::leading(edtSetDisk->text(), std::numeric_limits<int>::max(),
                                                         NumberInput::Overflow::Refuse);
    if (!n)
        return;
    if (DiskAssignment::assignDisk(Elements(), int(*n)))
        Up();
}

void TMain::actAutosetDiskExecute()
{
    TElements &list = Elements();
    if (DiskAssignment::assignDisk(list, DiskAssignment::firstFreeDiskNumber(list)))
        Up();
}

void TMain::actResetDisksSetsExecute()
{
    Elements().ResetDisks(false);
    Up();
}

void TMain::actUncheckWithDiskExecute()
{
    for (const auto &element : Elements().Items)
        if (element->DiskNo > 0)
            element->Checked = false;
    Up();
}
