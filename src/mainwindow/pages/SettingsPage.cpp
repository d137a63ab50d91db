#include "SettingsPage.h"

#include "ActionBinding.h"
#include "DiscMedium.h"
#include "ByteSize.h"
#include "Elements.h"
#include "NumberInput.h"
#include "SizeFormat.h"
#include "StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include <algorithm>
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

bool isDigitsOnly(QStringView text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Whether the group separators at the start of text stand where digit
// grouping puts them: each followed by exactly three digits, the first group
// one to three digits long. "1,000" is grouped; "1,5" is not (a decimal comma
// on its way to "1,5 GB", never to be read as 15).
bool groupedWell(QStringView text)
{
    const QString separators = NumberInput::groupSeparators();
    int run = 0;
    bool first = true;
    for (const QChar c : text) {
        if (separators.contains(c)) {
            if ((first && (run < 1 || run > 3)) || (!first && run != 3))
                return false;
            first = false;
            run = 0;
        } else if (c >= u'0' && c <= u'9') {
            ++run;
        } else {
            break; // the number ends: a unit follows
        }
    }
    return first || run == 3;
}

} // namespace

TSettingsPage::TSettingsPage(TElements &list, TSettings &settings, const TDiskSizePresets &presets,
                             QAction *unlimitedDisks, QWidget *parent)
    : QWidget(parent), m_list(list), m_settings(settings), m_presets(presets)
{
    setObjectName(QStringLiteral("tbsSettings"));
    m_sizeGroup = new QGroupBox(QStringLiteral("Disk size"), this);
    m_sizeGroup->setObjectName(QStringLiteral("grpDiskSize"));
    m_presetBox = new QComboBox(m_sizeGroup);
    m_presetBox->setObjectName(QStringLiteral("CDBdisksizes"));
    m_sizeEdit = new QLineEdit(m_sizeGroup);
    m_sizeEdit->setObjectName(QStringLiteral("CDEdisksize"));
    m_mediumLabel = new QLabel(QStringLiteral("Plan for the real medium:"), m_sizeGroup);
    m_mediumLabel->setObjectName(QStringLiteral("lblMedium"));
    m_mediumBox = new QComboBox(m_sizeGroup);
    m_mediumBox->setObjectName(QStringLiteral("CDBmedium"));
    m_mediumLabel->setBuddy(m_mediumBox);
    m_structureBox = new QCheckBox(QStringLiteral("Keep folder structure on the disks"), m_sizeGroup);
    m_structureBox->setObjectName(QStringLiteral("chkDiscStructure"));
    // Created below the size so that Tab walks the fields top to bottom, as
    // they are placed.
    m_countGroup = new QGroupBox(QStringLiteral("Disks count"), this);
    m_countGroup->setObjectName(QStringLiteral("grpDisks"));
    m_countEdit = new QLineEdit(m_countGroup);
    m_countEdit->setObjectName(QStringLiteral("edtDisksCount"));
    m_unlimitedBox = new QCheckBox(QStringLiteral("Unlimited"), m_countGroup);
    m_unlimitedBox->setObjectName(QStringLiteral("chkUnlimDisks"));

    // Typing is limited to digits (and, in the size, digit-group separators,
    // a decimal separator, blanks and a unit's letters); text set by the
    // program is not checked here but by the handlers.
    m_countEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_countEdit));
    m_sizeEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9%1.,\\s]*[A-Za-z]{0,3}")
                               .arg(QRegularExpression::escape(NumberInput::groupSeparators()))),
        m_sizeEdit));
    // Files dropped on the fields are the window's drop, not text.
    m_countEdit->setAcceptDrops(false);
    m_sizeEdit->setAcceptDrops(false);
    m_sizeEdit->installEventFilter(this);

    LinkButton(m_unlimitedBox, unlimitedDisks);

    // Only a choice of the user changes the disk size; selecting an entry by
    // program (start-up, language change) does not.
    connect(m_presetBox, &QComboBox::activated, this, &TSettingsPage::presetChosen);
    connect(m_mediumBox, &QComboBox::activated, this, &TSettingsPage::mediumChosen);
    connect(m_sizeEdit, &QLineEdit::textChanged, this, &TSettingsPage::sizeTextChanged);
    connect(m_structureBox, &QCheckBox::toggled, this, [this](bool on) { m_settings.KeepStructure = on; });
    connect(m_sizeEdit, &QLineEdit::editingFinished, this, &TSettingsPage::sizeTextDone);
    connect(m_countEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        // More disks than can ever be filled is "as many as needed".
        m_settings.DiskCount =
            int(*NumberInput::leading(text, std::numeric_limits<qint32>::max(), NumberInput::Overflow::Clamp));
    });

    placeControls();
}

QList<QObject *> TSettingsPage::localizedElements() const
{
    return {const_cast<TSettingsPage *>(this), m_countGroup, m_countEdit, m_unlimitedBox,
            m_sizeGroup, m_presetBox, m_sizeEdit, m_mediumLabel, m_mediumBox, m_structureBox};
}

void TSettingsPage::refresh()
{
    m_countEdit->setEnabled(!m_settings.UnlimitedDisks);
    // A medium decides the size: the presets and the custom size wait.
    const bool medium = FindDiscMedium(m_settings.Medium) != nullptr;
    m_presetBox->setEnabled(!medium);
    m_sizeEdit->setReadOnly(medium || m_settings.DiskProfile != CustomPresetIndex);
    const QSignalBlocker block(m_structureBox);
    m_structureBox->setChecked(m_settings.KeepStructure);
}

void TSettingsPage::showPresets()
{
    const QSignalBlocker block(m_presetBox);
    m_presetBox->clear();
    for (const TDiskSize &preset : m_presets)
        m_presetBox->addItem(preset.Name);
    m_presetBox->setCurrentIndex(m_settings.DiskProfile);
    showMedia();
}

// The media in the current language, the settings' medium selected.
void TSettingsPage::showMedia()
{
    const QSignalBlocker block(m_mediumBox);
    m_mediumBox->clear();
    m_mediumBox->addItem(LocalText(QStringLiteral("MediumNone")));
    int current = 0;
    for (const TDiscMedium &medium : DiscMedia()) {
        m_mediumBox->addItem(LocalText(medium.Key), medium.Key);
        if (medium.Key == m_settings.Medium)
            current = m_mediumBox->count() - 1;
    }
    m_mediumBox->setCurrentIndex(current);
}

void TSettingsPage::applyMedium()
{
    const TDiscMedium *medium = FindDiscMedium(m_settings.Medium);
    if (!medium)
        return;
    takeDiskSize();
    const QSignalBlocker block(m_sizeEdit);
    m_sizeEdit->setText(FormatSizeBytes(medium->bytes(), false));
}

void TSettingsPage::mediumChosen(int index)
{
    m_settings.Medium = index > 0 ? m_mediumBox->itemData(index).toString() : QString();
    if (FindDiscMedium(m_settings.Medium)) {
        applyMedium();
        emit diskSizeChanged();
        return;
    }
    // Back to bytes: the chosen preset's size, or the custom size.
    const int profile = m_settings.DiskProfile;
    if (profile >= 0 && profile < int(m_presets.size()) && profile != CustomPresetIndex && m_presets[size_t(profile)].Bytes > 0)
        m_settings.CustomDiskSize = m_presets[size_t(profile)].Bytes;
    takeDiskSize();
    showDiskSize(m_list.DiskCapacity);
    emit diskSizeChanged();
}

// In bytes the size shown is the custom size: a preset's size is stored as
// the custom size too when it is shown.
qint64 TSettingsPage::diskBytes() const
{
    if (const TDiscMedium *medium = FindDiscMedium(m_settings.Medium))
        return medium->bytes();
    return m_settings.CustomDiskSize;
}

void TSettingsPage::takeDiskSize()
{
    m_list.DiskCapacity = diskBytes();
}

void TSettingsPage::showDiskSize(qint64 bytes)
{
    m_sizeEdit->setText(FormatSizeBytes(bytes, false));
    m_confirmedSize = bytes;
}

void TSettingsPage::showDiskCount(int count)
{
    m_countEdit->setText(QString::number(count));
}

int TSettingsPage::presetIndex() const
{
    return m_presetBox->currentIndex();
}

// A size with a unit ("4.7 GB", German "4,7 GB"), read by the shared byte-size
// reader. Its number is written without digit groups; its decimal separator
// is "." or the locale's own. None when the text has no unit or does not read.
std::optional<qint64> TSettingsPage::sizeWithUnit(const QString &text)
{
    bool hasLetter = false;
    for (const QChar c : text)
        hasLetter = hasLetter || c.isLetter();
    if (!hasLetter)
        return std::nullopt;
    QString s = text;
    const QString decimal = QLocale::system().decimalPoint();
    if (decimal != QStringLiteral("."))
        s.replace(decimal, QStringLiteral("."));
    const ByteSizeResult r = parseByteSize(s, ZeroSize::Allowed);
    if (!r.ok())
        return std::nullopt;
    return r.bytes;
}

// Typing a unit passes through texts that do not read yet ("4." on the way to
// "4.7 GB"): they change nothing until the field is left or Enter is pressed,
// which reads the text once more. A refused text leaves the size that held
// before it, and says why.
void TSettingsPage::sizeTextDone()
{
    if (m_sizeEdit->isReadOnly())
        return;
    const QString text = m_sizeEdit->text();
    const QString plain = NumberInput::withoutGroupSeparators(text);
    if (plain.isEmpty() || (isDigitsOnly(plain) && (!m_typedSeparator || groupedWell(text)))) {
        m_confirmedSize = m_list.DiskCapacity; // read (or refused) as it was typed
        return;
    }
    if (const std::optional<qint64> bytes = sizeWithUnit(text)) {
        showDiskSize(*bytes); // the byte count the unit gave
        return;
    }
    m_settings.CustomDiskSize = m_confirmedSize;
    takeDiskSize();
    emit diskSizeChanged();
    emit invalidNumber(LocalText(QStringLiteral("InvalidDiskSize")).replace(QStringLiteral("%0"), text.trimmed()));
}

void TSettingsPage::sizeTextChanged()
{
    if (const std::optional<qint64> bytes = sizeWithUnit(m_sizeEdit->text())) {
        m_settings.CustomDiskSize = *bytes;
        takeDiskSize();
        emit diskSizeChanged();
        return;
    }
    // A group separator the user typed counts only where grouping puts it
    // ("1,000"); "1,5" on the way to "1,5 GB" is left as typed and read when
    // complete, so that it is never taken for 15.
    const QString text = m_sizeEdit->text();
    const QString separators = NumberInput::groupSeparators();
    if (text.size() == m_previousSizeText.size() + 1 && text.startsWith(m_previousSizeText)
        && separators.contains(text.back()))
        m_typedSeparator = true;
    if (std::none_of(text.begin(), text.end(), [&separators](QChar c) { return separators.contains(c); }))
        m_typedSeparator = false;
    m_previousSizeText = text;
    if (m_typedSeparator && !groupedWell(text))
        return;
    const QString s = NumberInput::withoutGroupSeparators(m_sizeEdit->text());
    if (s.isEmpty()) {
        m_settings.CustomDiskSize = 0;
        takeDiskSize();
        m_sizeEdit->setText(QStringLiteral("0"));
    } else {
        const std::optional<qint64> parsed = NumberInput::whole(s, std::numeric_limits<qint64>::max());
        if (!parsed && !isDigitsOnly(s))
            return; // a unit or a decimal on its way: read when complete or when the field is left
        if (!parsed) {
            emit invalidNumber(QStringLiteral("'%1' is not a valid integer value").arg(s));
            return;
        }
        m_settings.CustomDiskSize = *parsed;
        takeDiskSize();
        const QString grouped = FormatSizeBytes(*parsed, false);
        if (grouped != m_sizeEdit->text())
            rewriteKeepingCaret(m_sizeEdit, grouped);
    }
    emit diskSizeChanged();
}

void TSettingsPage::presetChosen(int index)
{
    if (index < 0 || index >= int(m_presets.size()))
        return;
    // A preset without a size (Custom, when it has none) keeps the size shown.
    const qint64 presetBytes = m_presets[size_t(index)].Bytes;
    m_settings.CustomDiskSize = presetBytes > 0 ? presetBytes : m_list.DiskCapacity;
    m_settings.DiskProfile = index;
    takeDiskSize();
    // Runs sizeTextChanged, which stores the size as the custom size too.
    showDiskSize(m_list.DiskCapacity);
    emit diskSizeChanged();
}

bool TSettingsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_sizeEdit || event->type() != QEvent::KeyPress || !m_sizeEdit->isReadOnly()
        || FindDiscMedium(m_settings.Medium))
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString typed = key->text();
    if (typed.size() != 1 || typed.at(0) < u'0' || typed.at(0) > u'9'
        || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return QWidget::eventFilter(watched, event);
    m_presetBox->setCurrentIndex(CustomPresetIndex);
    presetChosen(CustomPresetIndex);
    refresh();
    // The typed number replaces what the field showed.
    m_sizeEdit->selectAll();
    return QWidget::eventFilter(watched, event);
}

void TSettingsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

// The controls follow the tab's width (W): the group boxes get W - 2, the
// fields and the check box W - 18. The medium sits below the size field.
void TSettingsPage::placeControls()
{
    const int w = width();
    constexpr int MediumRows = 68;
    m_sizeGroup->setGeometry(0, 0, w - 2, 81 + MediumRows);
    m_presetBox->setGeometry(8, 20, w - 18, m_presetBox->sizeHint().height());
    m_sizeEdit->setGeometry(8, 47, w - 18, 21);
    m_mediumLabel->setGeometry(8, 74, w - 18, 17);
    m_mediumBox->setGeometry(8, 93, w - 18, m_mediumBox->sizeHint().height());
    m_structureBox->setGeometry(8, 122, w - 18, 17);
    m_countGroup->setGeometry(1, 87 + MediumRows, w - 2, 85);
    m_countEdit->setGeometry(8, 24, w - 18, 21);
    m_unlimitedBox->setGeometry(8, 56, w - 18, 17);
}
