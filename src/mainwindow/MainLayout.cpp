// Panels, splitter, slider, status line and the backdrop of the main window.
//
// The work area between toolbar and status line is placed by hand rather than
// by a layout: Reposition divides it by the stored ratio, and a panel whose
// neighbour is hidden is stretched over all of it.
#include "MainForm.h"
#include "MainGrid.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>

#include <array>
#include <cmath>

namespace {

constexpr int SplitterWidth = 6;
constexpr int SliderHeight = 16;
constexpr int StatusLineHeight = 19;
constexpr int FirstStatusPanelWidth = 300;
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

// After either flip: the backdrop goes first; the other panel is stretched
// while the flipped one is hidden (Reposition reads that from the panels'
// visibility); the splitter shows only between two panels and the backdrop
// only when there is none. The panels are placed anew at once, so a panel
// shown again never appears under a neighbour still stretched over it.
void showPanelsChanged(TMain &main)
{
    main._BackLabel->hide();
    const bool left = !main.Panel_Left->isHidden();
    const bool right = !main.Panel_Right->isHidden();
    main.Panel_Center->setVisible(left && right);
    main.Reposition();
    main._BackLabel->setVisible(!left && !right);
}

} // namespace

void TMain::CreatePanels()
{
    auto *work = new QWidget(this);
    setCentralWidget(work);

    Panel_Left = Own(new QWidget(work));
    Panel_Left->setObjectName(QStringLiteral("Panel_Left"));
    Panel_Left->setProperty("panel", true);
    Panel_Left->setProperty("caption", QString());
    auto *leftLayout = new QHBoxLayout(Panel_Left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    MainGrid = Own(new TMainGrid(this, Panel_Left));
    leftLayout->addWidget(MainGrid);

    Panel_Center = Own(new QWidget(work));
    Panel_Center->setObjectName(QStringLiteral("Panel_Center"));
    Panel_Center->setProperty("panel", true);
    Panel_Center->setProperty("caption", QString());
    Panel_Center->setCursor(Qt::SizeHorCursor);

    Panel_Right = Own(new QWidget(work));
    Panel_Right->setObjectName(QStringLiteral("Panel_Right"));
    Panel_Right->setProperty("panel", true);
    Panel_Right->setProperty("caption", QString());
    auto *rightLayout = new QHBoxLayout(Panel_Right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = Own(new QTabWidget(Panel_Right));
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    rightLayout->addWidget(PageControl1);

    TrackBar1 = Own(new QSlider(Qt::Horizontal, work));
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setRange(0, 100);
    TrackBar1->setTickPosition(QSlider::NoTicks);
    TrackBar1->setPageStep(10);
    TrackBar1->setFixedHeight(SliderHeight);
    // A thumb 12 pixels long on a thin groove, over a solid strip.
    TrackBar1->setStyleSheet(QStringLiteral(
        "QSlider { background: palette(window); }"
        "QSlider::groove:horizontal { height: 4px; margin: 0px; border: 1px solid palette(mid);"
        " background: palette(window); border-radius: 2px; }"
        "QSlider::handle:horizontal { width: 10px; margin: -6px 0px; border: 1px solid palette(dark);"
        " background: palette(button); border-radius: 2px; }"));
    // Every change, by mouse or by keyboard, moves the splitter in hundredths.
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int position) {
        Settings.SplitterPos = position * 10;
        Reposition();
    });

    _BackLabel = Own(new QLabel(QStringLiteral("Tessapart"), work));
    _BackLabel->setObjectName(QStringLiteral("_BackLabel"));
    _BackLabel->setTextFormat(Qt::PlainText);
    _BackLabel->setAlignment(Qt::AlignCenter);
    QFont backFont(QStringLiteral("Arial"));
    backFont.setPixelSize(96);
    backFont.setBold(true);
    backFont.setUnderline(true);
    _BackLabel->setFont(backFont);
    QPalette backPalette = _BackLabel->palette();
    backPalette.setColor(QPalette::WindowText, Qt::gray);
    _BackLabel->setPalette(backPalette);
    _BackLabel->setAutoFillBackground(false);
    _BackLabel->hide();

    // The slider lies over the lower edge of the panels; it is visible when
    // the window opens.
    _BackLabel->lower();
    TrackBar1->raise();
}

void TMain::CreateStatusBar()
{
    StatusBar = Own(new QStatusBar(this));
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setFixedHeight(StatusLineHeight);
    setStatusBar(StatusBar);
    StatusPanel0 = new QLabel(StatusBar);
    StatusPanel0->setTextFormat(Qt::PlainText);
    StatusPanel0->setFixedWidth(FirstStatusPanelWidth);
    StatusPanel1 = new QLabel(StatusBar);
    StatusPanel1->setTextFormat(Qt::PlainText);
    for (QLabel *panel : {StatusPanel0, StatusPanel1}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setContentsMargins(2, 0, 2, 0);
    }
    StatusBar->addWidget(StatusPanel0);
    StatusBar->addWidget(StatusPanel1, 1);
}

void TMain::Reposition()
{
    QWidget *work = centralWidget();
    if (!work)
        return;
    const int w = work->width();
    const int h = work->height();

    const std::array<QWidget *, 3> panels{Panel_Left, Panel_Center, Panel_Right};
    for (QWidget *p : panels)
        p->setUpdatesEnabled(false);

    // (W - C) / 1000 x SplitterPos, rounded to the nearest integer with halves
    // to the even neighbour (the default rounding mode). The product is taken
    // first so that a half is exact: 735 x 500 / 1000 is 367.5, not a hair below.
    const double share = double(qint64(w - SplitterWidth) * Settings.SplitterPos) / 1000.0;
    const int leftWidth = int(std::nearbyint(share));
    // A panel whose neighbour is hidden is stretched over the whole work area
    // and keeps that place.
    if (Panel_Right->isHidden())
        Panel_Left->setGeometry(0, 0, w, h);
    else
        Panel_Left->setGeometry(0, 0, qMax(0, leftWidth), h);
    Panel_Center->setGeometry(leftWidth, 0, SplitterWidth, h);
    if (Panel_Left->isHidden())
        Panel_Right->setGeometry(0, 0, w, h);
    else
        Panel_Right->setGeometry(leftWidth + SplitterWidth, 0, qMax(0, w - SplitterWidth - leftWidth), h);

    TrackBar1->setGeometry(0, h - SliderHeight, w, SliderHeight);
    _BackLabel->setGeometry(0, 0, w, h);

    for (QWidget *p : panels)
        p->setUpdatesEnabled(true);
    Panel_Center->update();
    Panel_Right->update();
    Panel_Left->update();
    if (StatusBar)
        StatusBar->update();
}

void TMain::CustomEvent(QEvent *event)
{
    const auto *move = static_cast<const QMouseEvent *>(event);
    const QPoint global = move->globalPosition().toPoint();
    if (!QGuiApplication::topLevelAt(global))
        return; // not over a window of the application
    QWidget *work = centralWidget();
    const int y = work->mapFromGlobal(global).y();
    const int statusTop = work->height(); // the work area ends where the status line begins
    if (!TrackBar1->isHidden() && !TrackBar1->hasFocus() && y < statusTop - TrackBar1->height())
        TrackBar1->hide();
    if (statusTop - SliderZone - 1 < y && y < statusTop && TrackBar1->isHidden()) {
        TrackBar1->show();
        TrackBar1->raise();
    }
}

bool TMain::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        CustomEvent(event);
        if (watched == Panel_Center) {
            // The thumb follows the mouse while the press that began on the
            // splitter lasts (the splitter holds the mouse until the release).
            const auto *move = static_cast<QMouseEvent *>(event);
            if (move->buttons() & Qt::LeftButton) {
                const QPoint at = TrackBar1->mapFromGlobal(move->globalPosition().toPoint());
                TrackBar1->setValue(sliderValueAt(TrackBar1, at.x()));
                return true;
            }
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == Panel_Center && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            // As if the press had happened on the thumb's top left corner: the
            // thumb does not move until the mouse does.
            TrackBar1->show();
            TrackBar1->raise();
            TrackBar1->setFocus(Qt::MouseFocusReason);
            return true;
        }
        break;
    case QEvent::Resize:
        if (watched == centralWidget())
            Reposition();
        else if (watched == tbsAssistant)
            tbsAssistantResize();
        else if (watched == tbsSettings)
            tbsSettingsResize();
        break;
    case QEvent::KeyPress:
        if (watched == edtSetDisk && edtSetDiskKeyPress(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::FocusOut:
        if (watched == edtSetDisk) {
            // Switching to another window or opening a menu does not leave the edit.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                edtSetDiskExit();
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Reposition();
}

void TMain::actShowRightPanelExecute()
{
    Panel_Right->setVisible(Panel_Right->isHidden());
    actShowRightPanel->setChecked(!Panel_Right->isHidden());
    showPanelsChanged(*this);
}

void TMain::actShowLeftPanelExecute()
{
    Panel_Left->setVisible(Panel_Left->isHidden());
    actShowLeftPanel->setChecked(!Panel_Left->isHidden());
    showPanelsChanged(*this);
}
