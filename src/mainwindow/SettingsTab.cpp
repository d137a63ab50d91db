// The Settings tab: disk size and number of disks, and "Start collating".
#include "MainForm.h"

#include "ActionBinding.h"
#include "NumberInput.h"
#include "SizeFormat.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTabWidget>

#include <exception>
#include <limits>
#include <optional>

namespace {

int digitsIn(QStringView text)
{
    int n = 0;
    for (const QChar c : text)
        n += c.isDigit() ? 1 : 0;
    return n;
}

// Rewrites the field's text keeping the caret before the same digit, counted
// from the end, so that typing in the middle of a number goes on where it was.
void rewriteKeepingCaret(QLineEdit *edit, const QString &text)
{
    const int digitsAfter = digitsIn(QStringView(edit->text()).mid(edit->cursorPosition()));
    edit->setText(text);
    int pos = int(text.size());
    for (int seen = 0; pos > 0 && seen < digitsAfter; --pos)
        seen += text.at(pos - 1).isDigit() ? 1 : 0;
    edit->setCursorPosition(pos);
}

void CDEdisksizeChange(TMain &m)
{
    TElements &list = m.Elements();
    const QString s = NumberInput::withoutGroupSeparators(m.CDEdisksize->text());
    if (s.isEmpty()) {
        Settings.CustomDiskSize = 0;
        list.DiskCapacity = 0;
        m.CDEdisksize->setText(QStringLiteral("0"));
    } else {
        const std::optional<qint64> parsed = NumberInput::whole(s, std::numeric_limits<qint64>::max());
        if (!parsed) {
            // The field keeps the rejected text; nothing else changes.
            if (m.Prompts.Error)
                m.Prompts.Error(&m, QStringLiteral("'%1' is not a valid integer value").arg(s));
            return;
        }
        const qint64 value = *parsed;
        Settings.CustomDiskSize = value;
        list.DiskCapacity = value;
        const QString grouped = FormatSizeBytes(value, false);
        if (grouped != m.CDEdisksize->text())
            rewriteKeepingCaret(m.CDEdisksize, grouped);
    }
    m.Up();
}

void CDBdisksizesChange(TMain &m, int index)
{
    if (index < 0 || index >= int(DiskSizePresets.size()))
        return;
    Settings.DiskProfile = index;
    if (DiskSizePresets[index].Bytes > 0)
        m.Elements().DiskCapacity = DiskSizePresets[index].Bytes;
    // Runs CDEdisksizeChange, which stores the size as the custom size too.
    m.CDEdisksize->setText(FormatSizeBytes(m.Elements().DiskCapacity, false));
    m.Up();
}

} // namespace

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

    // Typing is limited to digits (and, in the size, digit-group separators);
    // text set by the program is not checked here but by the handlers.
    edtDisksCount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtDisksCount));
    CDEdisksize->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9%1]*").arg(QRegularExpression::escape(NumberInput::groupSeparators()))),
        CDEdisksize));

    LinkButton(chkUnlimDisks, actUnlimDisks);

    // Only a choice of the user changes the disk size; selecting an entry by
    // program (start-up, language change) does not.
    connect(CDBdisksizes, &QComboBox::activated, this, [this](int index) { CDBdisksizesChange(*this, index); });
    connect(CDEdisksize, &QLineEdit::textChanged, this, [this] { CDEdisksizeChange(*this); });
    connect(edtDisksCount, &QLineEdit::textChanged, this,
            [](const QString &text) {
                // More disks than can ever be filled is "as many as needed".
                Settings.DiskCount = int(*NumberInput::leading(text, std::numeric_limits<qint32>::max(),
                                                               NumberInput::Overflow::Clamp));
            });

    tbsSettingsResize();
}

// The controls follow the tab's width (W): the group boxes get W - 2, the
// fields and the check box W - 18.
void TMain::tbsSettingsResize()
{
    const int w = tbsSettings->width();
    grpDiskSize->setGeometry(0, 0, w - 2, 81);
    CDBdisksizes->setGeometry(8, 20, w - 18, CDBdisksizes->sizeHint().height());
    CDEdisksize->setGeometry(8, 47, w - 18, 21);
    grpDisks->setGeometry(1, 87, w - 2, 85);
    edtDisksCount->setGeometry(8, 24, w - 18, 21);
    chkUnlimDisks->setGeometry(8, 56, w - 18, 17);
}

void TMain::actUnlimDisksExecute()
{
    Settings.UnlimitedDisks = actUnlimDisks->isChecked();
    Up();
}

void TMain::actStartExecute()
{
    TElements &list = *m_elements;
    if (list.Count() == 0 || list.DiskCapacity == 0)
        return;

    // An error while measuring or collating is reported only after the result
    // of what was done has been shown.
    std::exception_ptr failure;
    try {
        list.CalcSizes();
        const int limit = Settings.UnlimitedDisks ? 0 : Settings.DiskCount;
        if (Settings.FastMethod)
            list.CollateFast(limit);
        else
            list.CollateStandard(limit);
        if (list.Distributable)
            list.Sort(smDiskAsc);
    } catch (...) {
        failure = std::current_exception();
    }

    if (list.Distributable) {
        LoadHtmlIntoView(GenerateResult(true));
        PageControl1->setCurrentIndex(0);
        Up();
    }
    if (failure)
        std::rethrow_exception(failure);
}
