// Every control Tab reaches, in the window and in its dialogs, shows that it
// holds the keyboard focus: Tab walks the controls as a user does, and each
// control's picture while it has the focus differs from its picture after Tab
// has moved on, by more than a text caret.
#include "MainWindowFixture.h"
#include "ChangedArea.h"

#include "AboutForm.h"
#include "KeyboardFocusFrame.h"
#include "OptionsForm.h"
#include "WriteDisksDialog.h"

#include <QDialog>
#include <QTabBar>

namespace {

using testsupport::changedArea;

// The control's name; an item of a named group (a radio button) by the group's.
QString describe(const QWidget *w)
{
    const QString name = w->objectName().isEmpty() && w->parentWidget() ? w->parentWidget()->objectName()
                                                                         : w->objectName();
    return QStringLiteral("%1 (%2)").arg(name, QString::fromLatin1(w->metaObject()->className()));
}

struct Step {
    QString control;
    QRect changed; // where its picture changed when Tab moved on
};

// Presses Tab in window until the focus comes back to the first control it
// reached (at most limit times) and returns, for each control the focus
// passed, where its picture changed when Tab moved the focus on.
QList<Step> walkWithTab(QWidget *window, int limit = 60)
{
    QList<Step> steps;
    QWidget *first = nullptr;
    QWidget *previous = nullptr;
    QImage previousWithFocus;
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
        QApplication::processEvents();
        QWidget *focused = QApplication::focusWidget();
        if (previous && focused != previous)
            steps.append({describe(previous), changedArea(previousWithFocus, previous->grab().toImage())});
        if (!focused || focused == first)
            break;
        if (!first)
            first = focused;
        previous = focused;
        previousWithFocus = focused->grab().toImage();
    }
    return steps;
}

// A text caret is at most two pixels wide; a focus mark is more.
bool showsFocus(const Step &step)
{
    return step.changed.width() > 2 && step.changed.height() > 2;
}

void expectEveryStepShowsFocus(const QList<Step> &steps)
{
    for (const Step &step : steps)
        EXPECT_TRUE(showsFocus(step)) << step.control.toStdString() << " changed only in ("
                                      << step.changed.x() << "," << step.changed.y() << " "
                                      << step.changed.width() << "x" << step.changed.height() << ")";
}

QStringList controls(const QList<Step> &steps)
{
    QStringList out;
    for (const Step &step : steps)
        out << step.control.section(u' ', 0, 0);
    return out;
}

// The names, space-separated, as a cycle beginning at first.
QString cycleFrom(const QStringList &names, const QString &first)
{
    const qsizetype at = qMax<qsizetype>(0, names.indexOf(first));
    return (names.mid(at) + names.mid(0, at)).join(u' ');
}

class VisibleFocus : public MainWindowTest {
protected:
    // Shows dialog over the window, walks it with Tab and closes it.
    QList<Step> walkDialog(QDialog *dialog)
    {
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QApplication::setActiveWindow(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        QList<Step> steps = walkWithTab(dialog);
        dialog->hide();
        return steps;
    }
};

} // namespace

// Each tab of the page control is walked in turn: Tab reaches only the
// controls of the tab shown, top to bottom, and the slider last.
TEST_F(VisibleFocus, EveryControlTabReachesInTheWindowShowsTheFocus)
{
    addFiles(3);
    key(Qt::Key_F9);
    action("actUnlimDisks")->trigger(); // the number of disks can be typed
    auto *tabs = named<QTabWidget>("PageControl1");
    const struct {
        const char *tab;
        QString reached;
    } cases[] = {
        {"tbsResult", "MainGrid qt_tabwidget_tabbar OutWB TrackBar1"},
        {"tbsSettings",
         "MainGrid qt_tabwidget_tabbar CDBdisksizes CDEdisksize CDBmedium chkDiscStructure edtDisksCount chkUnlimDisks TrackBar1"},
        {"tbsAssistant", "MainGrid qt_tabwidget_tabbar btnAutosetDisk btnSetDisk edtSetDisk TrackBar1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tab);
        tabs->setCurrentWidget(named(c.tab));
        grid()->setFocus(Qt::OtherFocusReason);
        const QList<Step> steps = walkWithTab(m_main.get());
        EXPECT_EQ(cycleFrom(controls(steps), QStringLiteral("MainGrid")), c.reached);
        expectEveryStepShowsFocus(steps);
    }
}

// The frame the program paints where the style shows no focus follows the
// table's rule: Tab shows it, a click does not.
TEST_F(VisibleFocus, TheFrameShowsForTabNotForAClick)
{
    addFiles(2);
    key(Qt::Key_F9);
    named<QTabWidget>("PageControl1")->setCurrentWidget(named("tbsResult"));
    const struct {
        const char *name;
        QWidget *painted; // where the frame is drawn
    } cases[] = {
        {"OutWB", named<TReportView>("OutWB")->viewport()},
        {"TrackBar1", named("TrackBar1")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *control = named(c.name);
        const QColor highlight = control->palette().color(QPalette::Highlight);
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
        EXPECT_TRUE(TKeyboardFocusFrame::isShown(control));
        QImage image = c.painted->grab().toImage();
        EXPECT_EQ(image.pixelColor(1, image.height() / 2), highlight);
        control->clearFocus();
        control->setFocus(Qt::MouseFocusReason);
        EXPECT_FALSE(TKeyboardFocusFrame::isShown(control));
        image = c.painted->grab().toImage();
        EXPECT_NE(image.pixelColor(1, image.height() / 2), highlight);
    }
}

// The dialogs keep their order; of a group of radio buttons Tab reaches the
// chosen one.
TEST_F(VisibleFocus, EveryControlTabReachesInTheDialogsShowsTheFocus)
{
    TOptions options(m_settings, m_main.get());
    const QList<Step> optionSteps = walkDialog(&options);
    EXPECT_EQ(cycleFrom(controls(optionSteps), QStringLiteral("rdgMethod")),
              QStringLiteral("rdgMethod btnDone btnCancel chkShortNamesTable chkShortNamesResult chkUnixText chkSplitFiles "
                             "edtCatalog btnCatalogBrowse"));
    expectEveryStepShowsFocus(optionSteps);

    TAbout about(QString(), m_main.get());
    const QList<Step> aboutSteps = walkDialog(&about);
    EXPECT_EQ(cycleFrom(controls(aboutSteps), QStringLiteral("_URL")), QStringLiteral("_URL btnClose"));
    expectEveryStepShowsFocus(aboutSteps);

    TWriteDisksDialog write(1, 3, {}, m_main.get());
    const QList<Step> writeSteps = walkDialog(&write);
    EXPECT_EQ(cycleFrom(controls(writeSteps), QStringLiteral("rbtImages")),
              QStringLiteral("rbtImages edtTarget btnBrowse edtLabel spnParity rbtAllDisks chkKeepStructure btnCancel"));
    expectEveryStepShowsFocus(writeSteps);
}

#include "moc_MainWindowFixture.cpp"
