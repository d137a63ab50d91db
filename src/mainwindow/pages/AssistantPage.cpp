/*
 * Builds the tab's controls at fixed pixel positions, passes refreshed values on to them and
 * handles the keys of the disk-number field. The show methods carry data inwards to the field, the
 * grid and the chart; diskNumberText carries the typed number back out. A number can also be
 * started from outside: beginDiskEntry puts the first digit into the field and sets
 * m_diskEntryFromTable, and eventFilter uses that flag to decide whether Enter also emits
 * diskEntryDone.
 */
#include "AssistantPage.h"

#include "ActionBinding.h"
#include "AssistantChart.h"
#include "AssistantFigures.h"
#include "DiskGrid.h"
#include "StringTable.h"

#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

// Design positions of the tab's controls (at a tab width of 278).
constexpr int ChartPanelHeight = 169;
constexpr int UpperBevelTop = 177, UpperBevelHeight = 57;
constexpr int LowerBevelTop = 242, LowerBevelHeight = 24;
constexpr int DiskGridTop = 266;
constexpr int DiskNumberEditLeft = 170;
constexpr int DiskNumberEditRightGap = 10;

// A bevel of the "top line" kind: an etched line along its top edge.
QFrame *newBevel(const char *name, QWidget *parent)
{
    auto *bevel = new QFrame(parent);
    bevel->setObjectName(QString::fromLatin1(name));
    bevel->setFrameShape(QFrame::NoFrame);
    bevel->setStyleSheet(QStringLiteral("QFrame { border: none; border-top: 1px solid palette(mid);"
                                        " border-bottom: none; }"));
    // The bevel's rectangle is far larger than its visible line, so the mouse has to pass through
    // it to what lies there.
    bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
    return bevel;
}

} // namespace

TAssistantPage::TAssistantPage(const TElements &list, QAction *setDisk, QAction *autosetDisk, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tbsAssistant"));

    m_chartPanel = new QFrame(this);
    m_chartPanel->setObjectName(QStringLiteral("Panel_Assistant"));
    m_chartPanel->setProperty("panel", true);
    m_chartPanel->setProperty("caption", QString());
    m_chartPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_chartPanel->setLineWidth(1);

    m_chart = new TAssistantChart(list, m_chartPanel);

    m_upperBevel = newBevel("Bevel1", this);

    m_setDiskLabel = new QLabel(QStringLiteral("Set disk number for selected:"), this);
    m_setDiskLabel->setObjectName(QStringLiteral("lblSetDisk"));
    m_setDiskLabel->setTextFormat(Qt::PlainText);

    m_setDiskButton = new QPushButton(this);
    m_setDiskButton->setObjectName(QStringLiteral("btnSetDisk"));
    LinkButton(m_setDiskButton, setDisk);

    m_autosetButton = new QPushButton(this);
    m_autosetButton->setObjectName(QStringLiteral("btnAutosetDisk"));
    LinkButton(m_autosetButton, autosetDisk);

    m_diskNumberEdit = new QLineEdit(QStringLiteral("0"), this);
    m_diskNumberEdit->setObjectName(QStringLiteral("edtSetDisk"));
    // The pattern also admits the empty text, so the user can clear the field and diskNumberText
    // can return an empty string.
    m_diskNumberEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_diskNumberEdit));
    // Files dropped on the field are the window's drop, not text.
    m_diskNumberEdit->setAcceptDrops(false);
    // eventFilter gets the field's key and focus events before the field does.
    m_diskNumberEdit->installEventFilter(this);

    m_lowerBevel = newBevel("Bevel2", this);

    m_diskCountLabel = new QLabel(this);
    m_diskCountLabel->setObjectName(QStringLiteral("_lblDiskCount"));
    m_diskCountLabel->setTextFormat(Qt::PlainText);

    m_diskGrid = new TDiskGrid(list, this);

    // Bevels lie under the controls they frame.
    m_upperBevel->lower();
    m_lowerBevel->lower();
    // Tab walks the controls left to right.
    setTabOrder(m_autosetButton, m_setDiskButton);
    setTabOrder(m_setDiskButton, m_diskNumberEdit);

    // Gives the controls their places before the first resize event arrives.
    placeControls();
}

QList<QObject *> TAssistantPage::localizedElements() const
{
    // The order is the one in which the constructor creates the parts; a new part has to keep the
    // others in sequence. The const_cast is needed because the list holds non-const pointers while
    // the method is const.
    return {const_cast<TAssistantPage *>(this), m_chartPanel, m_chart, m_upperBevel, m_setDiskLabel,
            m_setDiskButton, m_autosetButton, m_diskNumberEdit, m_lowerBevel, m_diskCountLabel, m_diskGrid};
}

void TAssistantPage::showSharedDiskNumber(int diskNo)
{
    // Replaces whatever was typed, so the typed number has to be read through diskNumberText
    // before this runs.
    m_diskNumberEdit->setText(diskNo > 0 ? QString::number(diskNo) : QString());
}

void TAssistantPage::showDisks(int usedDiskCount)
{
    // With 0 disks the grid still keeps one empty row, while the label below shows the 0.
    m_diskGrid->SetRowCount(usedDiskCount);
    m_diskGrid->viewport()->update();
    m_diskCountLabel->setText(LocalText(QStringLiteral("DiskCount")) + QStringLiteral(": ")
                              + QString::number(usedDiskCount));
}

void TAssistantPage::showFigures(const TAssistantFigures &figures)
{
    m_chart->SetFigures(figures);
}

QString TAssistantPage::diskNumberText() const
{
    return m_diskNumberEdit->text();
}

// digit must be 0 to 9, as it is added to the character '0': 7 gives "7". It replaces the old text
// and the cursor goes behind it, so typing 2 next makes 72.
void TAssistantPage::beginDiskEntry(int digit)
{
    m_diskEntryFromTable = true;
    m_diskNumberEdit->setFocus(Qt::OtherFocusReason);
    m_diskNumberEdit->setText(QString(QChar(u'0' + digit)));
    m_diskNumberEdit->setCursorPosition(1);
}

void TAssistantPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

bool TAssistantPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_diskNumberEdit)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false; // the edit handles every other key itself (digits only)
        // click() does nothing while the button is disabled; the signal below is sent even then,
        // so the focus can still go back.
        m_setDiskButton->click();
        // The flag is not cleared here: that happens in the FocusOut branch once the focus moves
        // on.
        if (m_diskEntryFromTable)
            emit diskEntryDone();
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        // Switching to another window or opening a menu does not leave the edit.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // After the user has really left the field, a later Enter there must not send the focus to
        // the table.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_diskEntryFromTable = false;
    }
    return false;
}

void TAssistantPage::placeControls()
{
    const int w = width();
    const int h = height();
    m_chartPanel->setGeometry(0, 0, w, ChartPanelHeight);
    // contentsRect follows from the panel's size, so the panel is placed first; the chart then
    // stays inside its frame.
    m_chart->setGeometry(m_chartPanel->contentsRect());
    m_upperBevel->setGeometry(0, UpperBevelTop, w, UpperBevelHeight);
    m_setDiskLabel->move(8, 185);
    m_setDiskLabel->adjustSize();
    m_autosetButton->setGeometry(8, 201, 75, 25);
    m_setDiskButton->setGeometry(89, 202, 75, 24);
    // The edit's right edge stays 10 pixels from the tab's right edge.
    m_diskNumberEdit->setGeometry(DiskNumberEditLeft, 203, qMax(0, w - DiskNumberEditLeft - DiskNumberEditRightGap),
                                  21);
    // Ends at 242 + 24 = 266, exactly where the disk grid begins.
    m_lowerBevel->setGeometry(0, LowerBevelTop, w, LowerBevelHeight);
    m_diskCountLabel->move(8, 249);
    m_diskCountLabel->resize(qMax(0, w - 16), m_diskCountLabel->sizeHint().height());
    // The grid takes the remaining height: 134 pixels in a tab 400 high, and 0 instead of a
    // negative height in one lower than 266.
    m_diskGrid->setGeometry(0, DiskGridTop, w, qMax(0, h - DiskGridTop));
}
