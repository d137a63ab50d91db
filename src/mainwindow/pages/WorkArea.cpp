#include "WorkArea.h"

#include "KeyboardFocusFrame.h"
#include "MainGrid.h"
#include "Settings.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>

#include <array>
#include <cmath>

namespace {

constexpr int SplitterWidth = 6;
constexpr int SliderHeight = 16;
// The slider appears when the pointer is this many pixel rows or fewer above
// the status line.
constexpr int SliderZone = 3;

QStyleOptionSlider sliderOption(const QSlider *slider)
{
    QStyleOptionSlider opt;
    opt.initFrom(slider);
    opt.subControls = QStyle::SC_None;
    opt.activeSubControls = QStyle::SC_None;
    opt.orientation = slider->orientation();
    opt.minimum = slider->minimum();
    opt.maximum = slider->maximum();
    opt.tickPosition = slider->tickPosition();
    opt.tickInterval = slider->tickInterval();
    opt.upsideDown = slider->invertedAppearance() != (opt.direction == Qt::RightToLeft);
    opt.sliderPosition = slider->sliderPosition();
    opt.sliderValue = slider->value();
    opt.singleStep = slider->singleStep();
    opt.pageStep = slider->pageStep();
    opt.state |= QStyle::State_Horizontal;
    return opt;
}

// The value at which the horizontal slider's thumb has its left edge at x (in
// the slider's coordinates): what a drag that began on the thumb's top left
// corner gives when the mouse is at x.
int sliderValueAt(const QSlider *slider, int x)
{
    const QStyleOptionSlider opt = sliderOption(slider);
    QStyle *style = slider->style();
    const QRect groove = style->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, slider);
    const QRect handle = style->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider);
    const int span = groove.width() - handle.width();
    return QStyle::sliderValueFromPosition(slider->minimum(), slider->maximum(), x - groove.x(), span,
                                           opt.upsideDown);
}

QWidget *newPanel(const char *name, QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setProperty("panel", true);
    panel->setProperty("caption", QString());
    return panel;
}

} // namespace

TWorkArea::TWorkArea(TElements &list, TSettings &settings, QWidget *parent) : QWidget(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("WorkArea"));

    m_leftPanel = newPanel("Panel_Left", this);
    auto *leftLayout = new QHBoxLayout(m_leftPanel);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    m_table = new TMainGrid(list, settings, m_leftPanel);
    leftLayout->addWidget(m_table);

    m_splitter = newPanel("Panel_Center", this);
    m_splitter->setCursor(Qt::SizeHorCursor);

    m_rightPanel = newPanel("Panel_Right", this);
    auto *rightLayout = new QHBoxLayout(m_rightPanel);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(m_rightPanel);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    rightLayout->addWidget(m_tabs);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("TrackBar1"));
    m_slider->setRange(0, 100);
    m_slider->setTickPosition(QSlider::NoTicks);
    m_slider->setPageStep(10);
    m_slider->setFixedHeight(SliderHeight);
    // A thumb 12 pixels long on a thin groove, over a solid strip.
    m_slider->setStyleSheet(QStringLiteral(
        "QSlider { background: palette(window); }"
        "QSlider::groove:horizontal { height: 4px; margin: 0px; border: 1px solid palette(mid);"
        " background: palette(window); border-radius: 2px; }"
        "QSlider::handle:horizontal { width: 10px; margin: -6px 0px; border: 1px solid palette(dark);"
        " background: palette(button); border-radius: 2px; }"));
    // The style sheet leaves the slider without a focus mark of the style's.
    TKeyboardFocusFrame::attach(m_slider);
    // Every change, by mouse or by keyboard, moves the splitter in hundredths.
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        m_settings.SplitterPos = position * 10;
        reposition();
    });

    m_backdrop = new QLabel(QStringLiteral("Tessapart"), this);
    m_backdrop->setObjectName(QStringLiteral("_BackLabel"));
    m_backdrop->setTextFormat(Qt::PlainText);
    m_backdrop->setAlignment(Qt::AlignCenter);
    QFont backFont(QStringLiteral("Arial"));
    backFont.setPixelSize(96);
    backFont.setBold(true);
    backFont.setUnderline(true);
    m_backdrop->setFont(backFont);
    QPalette backPalette = m_backdrop->palette();
    backPalette.setColor(QPalette::WindowText, Qt::gray);
    m_backdrop->setPalette(backPalette);
    m_backdrop->setAutoFillBackground(false);
    m_backdrop->hide();

    // The slider lies over the lower edge of the panels; it is visible when
    // the window opens.
    m_backdrop->lower();
    m_slider->raise();

    // The mouse hook that shows the slider, and the splitter drag.
    qApp->installEventFilter(this);
}

TWorkArea::~TWorkArea()
{
    qApp->removeEventFilter(this);
}

QList<QObject *> TWorkArea::localizedElements() const
{
    return {m_leftPanel, m_table, m_splitter, m_rightPanel, m_tabs, m_slider, m_backdrop};
}

void TWorkArea::addPage(QWidget *page, const QString &caption)
{
    m_tabs->addTab(page, caption);
    // Tab reaches the slider, at the bottom of the window, after the page's controls.
    QWidget *last = nullptr;
    for (QWidget *w = page->nextInFocusChain(); page->isAncestorOf(w); w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            last = w;
    if (last)
        setTabOrder(last, m_slider);
}

void TWorkArea::showPage(QWidget *page)
{
    m_tabs->setCurrentWidget(page);
}

void TWorkArea::showPage(int index)
{
    m_tabs->setCurrentIndex(index);
}

void TWorkArea::showSplitterPosition()
{
    const QSignalBlocker block(m_slider);
    m_slider->setValue(m_settings.SplitterPos / 10);
}

bool TWorkArea::toggleLeftPanel()
{
    m_leftPanel->setVisible(m_leftPanel->isHidden());
    panelsToggled();
    return !m_leftPanel->isHidden();
}

bool TWorkArea::toggleRightPanel()
{
    m_rightPanel->setVisible(m_rightPanel->isHidden());
    panelsToggled();
    return !m_rightPanel->isHidden();
}

// After either flip: the backdrop goes first; the other panel is stretched
// while the flipped one is hidden (reposition reads that from the panels'
// visibility); the splitter shows only between two panels and the backdrop
// only when there is none. The panels are placed anew at once, so a panel
// shown again never appears under a neighbour still stretched over it.
void TWorkArea::panelsToggled()
{
    m_backdrop->hide();
    const bool left = !m_leftPanel->isHidden();
    const bool right = !m_rightPanel->isHidden();
    m_splitter->setVisible(left && right);
    reposition();
    m_backdrop->setVisible(!left && !right);
}

void TWorkArea::reposition()
{
    const int w = width();
    const int h = height();

    const std::array<QWidget *, 3> panels{m_leftPanel, m_splitter, m_rightPanel};
    for (QWidget *p : panels)
        p->setUpdatesEnabled(false);

    // (W - C) / 1000 x SplitterPos, rounded to the nearest integer with halves
    // to the even neighbour (the default rounding mode). The product is taken
    // first so that a half is exact: 735 x 500 / 1000 is 367.5, not a hair below.
    const double share = double(qint64(w - SplitterWidth) * m_settings.SplitterPos) / 1000.0;
    const int leftWidth = int(std::nearbyint(share));
    // A panel whose neighbour is hidden is stretched over the whole work area
    // and keeps that place.
    if (m_rightPanel->isHidden())
        m_leftPanel->setGeometry(0, 0, w, h);
    else
        m_leftPanel->setGeometry(0, 0, qMax(0, leftWidth), h);
    m_splitter->setGeometry(leftWidth, 0, SplitterWidth, h);
    if (m_leftPanel->isHidden())
        m_rightPanel->setGeometry(0, 0, w, h);
    else
        m_rightPanel->setGeometry(leftWidth + SplitterWidth, 0, qMax(0, w - SplitterWidth - leftWidth), h);

    m_slider->setGeometry(0, h - SliderHeight, w, SliderHeight);
    m_backdrop->setGeometry(0, 0, w, h);

    for (QWidget *p : panels)
        p->setUpdatesEnabled(true);
    m_splitter->update();
    m_rightPanel->update();
    m_leftPanel->update();
}

void TWorkArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    reposition();
}

void TWorkArea::mouseMovedAnywhere(QEvent *event)
{
    const auto *move = static_cast<const QMouseEvent *>(event);
    const QPoint global = move->globalPosition().toPoint();
    if (!QGuiApplication::topLevelAt(global))
        return; // not over a window of the application
    const int y = mapFromGlobal(global).y();
    const int statusTop = height(); // the work area ends where the status line begins
    if (!m_slider->isHidden() && !m_slider->hasFocus() && y < statusTop - m_slider->height())
        m_slider->hide();
    if (statusTop - SliderZone - 1 < y && y < statusTop && m_slider->isHidden()) {
        m_slider->show();
        m_slider->raise();
    }
}

bool TWorkArea::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        mouseMovedAnywhere(event);
        if (watched == m_splitter) {
            // The thumb follows the mouse while the press that began on the
            // splitter lasts (the splitter holds the mouse until the release).
            const auto *move = static_cast<QMouseEvent *>(event);
            if (move->buttons() & Qt::LeftButton) {
                const QPoint at = m_slider->mapFromGlobal(move->globalPosition().toPoint());
                m_slider->setValue(sliderValueAt(m_slider, at.x()));
                return true;
            }
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == m_splitter && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            // As if the press had happened on the thumb's top left corner: the
            // thumb does not move until the mouse does.
            m_slider->show();
            m_slider->raise();
            m_slider->setFocus(Qt::MouseFocusReason);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
