/*
 * Builds a fixed-size dialog by placing its widgets over the artwork at coordinates that match the
 * picture. The version and link texts are not set in the constructor: FormActivate fills them
 * before the dialog is shown and again when its window is activated. The link's text and the click
 * handler both take their target from ProgramPageUrl, so what is shown and what is opened agree.
 */
#include "AboutForm.h"

#include "AboutArtwork.h"
#include "AppPaths.h"
#include "KeyboardFocusFrame.h"
#include <QCoreApplication>
#include "StringTable.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {

QFont boldFont(int pixelSize)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

} // namespace

TAbout::TAbout(const QString &programFolder, QWidget *parent)
    : QDialog(parent),
      m_programFolder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder)
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(420, 350);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(237, 237, 234));
    setPalette(pal);
    setAutoFillBackground(true);

    Image1 = new TAboutArtwork(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The artwork fills the dialog and is created first: later siblings are stacked above it, so
    // creating it after them would hide them.
    Image1->setGeometry(0, 0, 420, 350);

    _lblVersion = new QLabel(this);
    _lblVersion->setObjectName(QStringLiteral("_lblVersion"));
    _lblVersion->setTextFormat(Qt::PlainText);
    _lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _lblVersion->setFont(boldFont(19));
    _lblVersion->setAttribute(Qt::WA_TranslucentBackground);
    // Right edge at 402; the text grows to the left when a translation is long.
    _lblVersion->setGeometry(96, 232, 306, 24);

    _URL = new QLabel(this);
    _URL->setObjectName(QStringLiteral("_URL"));
    _URL->setTextFormat(Qt::RichText);
    _URL->setFont(boldFont(13));
    _URL->setAutoFillBackground(true);
    QPalette linkPalette = _URL->palette();
    linkPalette.setColor(QPalette::Window, QColor(213, 219, 222));
    _URL->setPalette(linkPalette);
    _URL->setAlignment(Qt::AlignCenter);
    _URL->setGeometry(232, 206, 171, 20);
    _URL->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With external links on, the label would open the address itself and linkActivated would not
    // reach the handler below.
    _URL->setOpenExternalLinks(false);
    connect(_URL, &QLabel::linkActivated, this, [this] { _URLLinkClick(); });

    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFont(boldFont(19));
    btnClose->setGeometry(236, 308, 176, 34);
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // The only button is drawn as the default whether it has the focus or not.
    TKeyboardFocusFrame::attach(btnClose);

    // Filled before the registration, so that LocalizedElements gives the complete list from then
    // on.
    m_elements = {Image1, _lblVersion, _URL, btnClose};
    RegisterLocalizedWindow(this);
}

QList<QObject *> TAbout::LocalizedElements() const
{
    return m_elements;
}

QUrl TAbout::ProgramPageUrl() const
{
    return QUrl::fromLocalFile(AppPaths(m_programFolder).readmeFile());
}

void TAbout::FormActivate()
{
    _lblVersion->setText(LocalText(QStringLiteral("CurrentVersion")) + QStringLiteral(": ")
                         + QString::fromUtf16(kProgramVersion));
    // The address is a local path: the link shows the page's name, the full
    // address is its tool tip.
    const QUrl url = ProgramPageUrl();
    // Both values go into one arg call, which does not search inserted text for markers. In
    // chained calls the "%20" of an encoded space in the address would be taken for a placeholder.
    _URL->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                      .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                           url.fileName().toHtmlEscaped()));
    SetHint(_URL, url.toDisplayString());
}

void TAbout::_URLLinkClick()
{
    QDesktopServices::openUrl(ProgramPageUrl());
}

void TAbout::showEvent(QShowEvent *event)
{
    // The texts are set before the base class handles the event, so the dialog does not appear
    // with empty labels.
    FormActivate();
    QDialog::showEvent(event);
}

bool TAbout::event(QEvent *event)
{
    // A language changed while another window was active shows in the version text on return.
    // Activation of a hidden dialog is skipped, as showEvent fills the texts anyway.
    if (event->type() == QEvent::WindowActivate && isVisible())
        FormActivate();
    return QDialog::event(event);
}
