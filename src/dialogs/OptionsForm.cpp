#include "OptionsForm.h"

#include "RadioGroup.h"
#include "Settings.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The two button symbols, drawn rather than taken from the style, so that
// they look the same on every platform.
QIcon buttonSymbol(bool done)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(done ? QColor(0x1e, 0x8c, 0x2d) : QColor(0xc8, 0x28, 0x28), 2.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    if (done) {
        const QPointF tick[] = {{2.5, 8.5}, {6.5, 12.5}, {13.5, 3.5}};
        p.drawPolyline(tick, 3);
    } else {
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    }
    return QIcon(pixmap);
}

// The third method's row in the method group; everything below moves down by it.
constexpr int MethodRowHeight = 23;
// The row of the text-form check box below the short names.
constexpr int TextRowHeight = 23;
// The row of the split check box below it, then the catalog's label and field.
constexpr int SplitRowHeight = 23;
constexpr int CatalogRowHeight = 46;
constexpr int ExtraHeight = MethodRowHeight + TextRowHeight + SplitRowHeight + CatalogRowHeight;

template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TOptions::TOptions(TSettings &settings, QWidget *parent) : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("Options"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    QFont dialogFont(QStringLiteral("MS Sans Serif"));
    dialogFont.setPointSize(8);
    setFont(dialogFont);
    setFixedSize(313, 201 + ExtraHeight);

    // Created in the order the language file lists the elements.
    Bevel1 = named(new QFrame(this), "Bevel1");
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setGeometry(0, 0, 313, 201 + ExtraHeight);

    rdgMethod = named(new TRadioGroup(this), "rdgMethod");
    rdgMethod->setTitle(QStringLiteral("Collating method"));
    rdgMethod->SetItems({QStringLiteral("Standard method (Recommended)"),
                         QStringLiteral("Fast method (For slow machines)"),
                         QStringLiteral("Keep order (Disks follow the list)")});
    rdgMethod->setGeometry(8, 8, 297, 73 + MethodRowHeight);

    btnDone = named(new QPushButton(buttonSymbol(true), QStringLiteral("Done"), this), "btnDone");
    btnDone->setGeometry(121, 168 + ExtraHeight, 89, 25);
    btnDone->setDefault(true);
    btnDone->setAutoDefault(true);
    connect(btnDone, &QPushButton::clicked, this, &TOptions::btnDoneClick);

    btnCancel = named(new QPushButton(buttonSymbol(false), QStringLiteral("Cancel"), this), "btnCancel");
    btnCancel->setGeometry(216, 168 + ExtraHeight, 89, 25);
    btnCancel->setAutoDefault(true); // Enter on the focused button cancels
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    grpShortNames = named(new QGroupBox(QStringLiteral("Short names"), this), "grpShortNames");
    grpShortNames->setGeometry(8, 89 + MethodRowHeight, 297, 73);
    chkShortNamesTable = named(new QCheckBox(QStringLiteral("Show short names in table"), grpShortNames),
                               "chkShortNamesTable");
    chkShortNamesTable->setGeometry(8, 21, 281, 17);
    chkShortNamesResult = named(new QCheckBox(QStringLiteral("Show short names in result"), grpShortNames),
                                "chkShortNamesResult");
    chkShortNamesResult->setGeometry(8, 44, 281, 17);

    chkUnixText = named(new QCheckBox(QStringLiteral("Save text files for Linux tools (UTF-8, LF)"), this),
                        "chkUnixText");
    chkUnixText->setGeometry(16, 168 + MethodRowHeight, 289, 17);

    chkSplitFiles = named(new QCheckBox(QStringLiteral("Split files larger than a disc"), this), "chkSplitFiles");
    chkSplitFiles->setGeometry(16, 168 + MethodRowHeight + TextRowHeight, 289, 17);


    lblCatalog = named(new QLabel(QStringLiteral("Archive catalog (empty: the usual place):"), this), "lblCatalog");
    lblCatalog->setGeometry(16, 168 + MethodRowHeight + TextRowHeight + SplitRowHeight, 289, 17);
    edtCatalog = named(new QLineEdit(this), "edtCatalog");
    edtCatalog->setGeometry(16, 187 + MethodRowHeight + TextRowHeight + SplitRowHeight, 248, 21);
    lblCatalog->setBuddy(edtCatalog);
    btnCatalogBrowse = named(new QPushButton(QStringLiteral("..."), this), "btnCatalogBrowse");
    btnCatalogBrowse->setGeometry(270, 186 + MethodRowHeight + TextRowHeight + SplitRowHeight, 35, 23);
    btnCatalogBrowse->setAutoDefault(false);
    connect(btnCatalogBrowse, &QPushButton::clicked, this, [this] {
        const QString chosen = m_chooseCatalog ? m_chooseCatalog(edtCatalog->text().trimmed()) : QString();
        if (!chosen.isEmpty())
            edtCatalog->setText(QDir::toNativeSeparators(chosen));
    });

    // The field holds a path, not a text of the language file.
    m_elements = {Bevel1, rdgMethod, btnDone, btnCancel, grpShortNames, chkShortNamesTable,
                  chkShortNamesResult, chkUnixText, chkSplitFiles, lblCatalog, btnCatalogBrowse};

    // Focus: the method, the two buttons, then the check boxes. Within the
    // radio group the arrow keys move between the items.
    QWidget *previous = nullptr;
    QList<QWidget *> chain;
    for (QRadioButton *item : rdgMethod->findChildren<QRadioButton *>())
        chain << item;
    chain << btnDone << btnCancel << chkShortNamesTable << chkShortNamesResult << chkUnixText << chkSplitFiles
          << edtCatalog << btnCatalogBrowse;
    for (QWidget *w : std::as_const(chain)) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }

    RegisterLocalizedWindow(this);
}

QList<QObject *> TOptions::LocalizedElements() const
{
    return m_elements;
}

void TOptions::FormActivate()
{
    rdgMethod->SetItemIndex(m_settings.KeepOrder ? 2 : m_settings.FastMethod ? 1 : 0);
    chkShortNamesTable->setChecked(m_settings.ShortNamesInTable);
    chkShortNamesResult->setChecked(m_settings.ShortNamesInResult);
    chkUnixText->setChecked(m_settings.UnixText);
    chkSplitFiles->setChecked(m_settings.SplitFiles);
    edtCatalog->setText(QDir::toNativeSeparators(m_settings.CatalogFile));
}

void TOptions::setCatalogDefault(const QString &fileName)
{
    edtCatalog->setPlaceholderText(QDir::toNativeSeparators(fileName));
    edtCatalog->setToolTip(QDir::toNativeSeparators(fileName));
}

void TOptions::setCatalogChooser(std::function<QString(const QString &)> choose)
{
    m_chooseCatalog = std::move(choose);
}

void TOptions::btnDoneClick()
{
    // Keep order leaves the standard/fast choice as it was: it is what
    // applies again once Keep order is switched off.
    const int method = rdgMethod->ItemIndex();
    m_settings.KeepOrder = method == 2;
    if (method != 2)
        m_settings.FastMethod = method == 1;
    m_settings.ShortNamesInTable = chkShortNamesTable->isChecked();
    m_settings.ShortNamesInResult = chkShortNamesResult->isChecked();
    m_settings.UnixText = chkUnixText->isChecked();
    m_settings.SplitFiles = chkSplitFiles->isChecked();
    m_settings.CatalogFile = QDir::fromNativeSeparators(edtCatalog->text().trimmed());
    accept();
}

void TOptions::showEvent(QShowEvent *event)
{
    FormActivate();
    QDialog::showEvent(event);
}

bool TOptions::event(QEvent *event)
{
    // Coming back to the open dialog shows the settings as they are now.
    if (event->type() == QEvent::WindowActivate && isVisible())
        FormActivate();
    return QDialog::event(event);
}
