// The Settings tab: disk size and number of disks, and "Start collating".
#include "MainForm.h"

#include "ActionBinding.h"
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

namespace {

// The digit-group separators a size text may carry: the no-break space and
// the locale's own separator (the one FormatSizeBytes writes).
QString groupSeparators()
{
    return QStringLiteral("\u00A0") + QLocale::system().groupSeparator();
}

// S of the custom size field: its text without digit-group separators.
QString withoutSeparators(const QString &text)
{
    const QString separators = groupSeparators();
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!separators.contains(c))
            out += c;
    }
    return out;
}

// S as a signed 64-bit decimal number: digits only, nothing around them.
bool parseSize(const QString &s, qint64 &value)
{
    qint64 v = 0;
    for (const QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
        const int d = c.unicode() - u'0';
        if (v > (std::numeric_limits<qint64>::max() - d) / 10)
            return false;
        v = v * 10 + d;
    }
    value = v;
    return !s.isEmpty();
}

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

// The value of the leading decimal digits of text; 0 for none. A count beyond
// the signed 32-bit range is clamped to its largest value: the user asked for
// more disks than can ever be filled, which is "as many as needed".
int leadingCount(const QString &text)
{
    qint64 v = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        v = v * 10 + (c.unicode() - u'0');
        if (v > std::numeric_limits<qint32>::max())
            return std::numeric_limits<qint32>::max();
    }
    return int(v);
}

void CDEdisksizeChange(TMain &m)
{
    TElements &list = m.Elements();
    const QString s = withoutSeparators(m.CDEdisksize->text());
    if (s.isEmpty()) {
        Settings.CustomDiskSize = 0;
        list.DiskCapacity = 0;
        m.CDEdisksize->setText(QStringLiteral("0"));
    } else {
        qint64 value = 0;
        if (!parseSize(s, value)) {
            // The field keeps the rejected text; nothing else changes.
            if (m.Prompts.Error)
                m.Prompts.Error(&m, QStringLiteral("'%1' is not a valid integer value").arg(s));
            return;
        }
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
        QRegularExpression(QStringLiteral("[0-9%1]*").arg(QRegularExpression::escape(groupSeparators()))),
        CDEdisksize));

    LinkButton(chkUnlimDisks, actUnlimDisks);

    // Only a choice of the user changes the disk size; selecting an entry by
    // program (start-up, language change) does not.
    connect(CDBdisksizes, &QComboBox::activated, this, [this](int index) { CDBdisksizesChange(*this, index); });
    connect(CDEdisksize, &QLineEdit::textChanged, this, [this] { CDEdisksizeChange(*this); });
    connect(edtDisksCount, &QLineEdit::textChanged, this,
            [](const QString &text) { Settings.DiskCount = leadingCount(text); });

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
