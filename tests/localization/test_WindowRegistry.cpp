/*
 * Checks the order of the registered windows and the hints kept for widgets, actions and tab
 * pages. The registry test registers three windows, activates them in turn and destroys them,
 * comparing the whole list after each step. The hint tests set a text with SetHint, read it back
 * with GetHint, and use shownToolTip to work out what a user would see from the tool tip property,
 * which need not equal the hint.
 */
#include "LocalizationFixtures.h"

#include <QApplication>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using fixtures::activate;

TEST(WindowRegistry, RegistrationOrderThenMostRecentlyActivatedFirst)
{
    // Held by pointers so that the test can destroy the windows one at a time below.
    auto main = std::make_unique<fixtures::TestMainWindow>();
    auto dialog = std::make_unique<fixtures::TestDialog>();
    auto empty = std::make_unique<fixtures::EmptyWindow>();
    RegisterLocalizedWindow(main.get());
    RegisterLocalizedWindow(dialog.get());
    RegisterLocalizedWindow(empty.get());
    RegisterLocalizedWindow(main.get()); // registering again changes nothing
    RegisterLocalizedWindow(nullptr);
    EXPECT_EQ(LocalizedWindows(), QList<QWidget *>({main.get(), dialog.get(), empty.get()}));

    // The order checked next depends on the activation, so the test stops if it fails.
    ASSERT_TRUE(activate(dialog.get()));
    EXPECT_EQ(LocalizedWindows(), QList<QWidget *>({dialog.get(), main.get(), empty.get()}));
    ASSERT_TRUE(activate(empty.get()));
    EXPECT_EQ(LocalizedWindows(), QList<QWidget *>({empty.get(), dialog.get(), main.get()}));
    ASSERT_TRUE(activate(main.get()));
    // The activated window moves to the front and the others keep their order: empty, dialog, main
    // becomes main, empty, dialog.
    EXPECT_EQ(LocalizedWindows(), QList<QWidget *>({main.get(), empty.get(), dialog.get()}));

    // Destroying a window is enough to take it off the list; nothing unregisters it here.
    empty.reset();
    EXPECT_EQ(LocalizedWindows(), QList<QWidget *>({main.get(), dialog.get()}));
    main.reset();
    dialog.reset();
    EXPECT_TRUE(LocalizedWindows().isEmpty());
}

// The text Qt shows for a tool tip: markup is rendered when the tip looks
// like markup, otherwise the tip is shown as it is.
QString shownToolTip(const QString &tip)
{
    // A tip of "<b>bold</b>" set as it is would be rendered as "bold", so comparing the result
    // with the hint reveals markup that was not escaped.
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument shown;
    shown.setHtml(tip);
    return shown.toPlainText();
}

TEST(Hints, KeptAsPlainTextAndShownLiterally)
{
    // Covers what rendering could alter: tags, an entity, double spaces, a tab and a control
    // character.
    const char *const hints[] = {
        "Open the list", "a < b & c > d", "<b>bold</b>", "<img src=\"x\">",
        "<i>two  spaces</i>", "&amp; stays", "tab\there \x01 bell",
    };
    fixtures::TestMainWindow window;
    for (const char *text : hints) {
        const QString hint = QString::fromUtf8(text);
        // A widget, an action and a tab page, cast to their common base so that one loop can serve
        // them.
        for (QObject *element : {static_cast<QObject *>(window.chkUnlim),
                                 static_cast<QObject *>(window.actOpen),
                                 static_cast<QObject *>(window.tbsResult)}) {
            SetHint(element, hint);
            EXPECT_EQ(GetHint(element), hint) << text;
            EXPECT_EQ(shownToolTip(element->property("toolTip").toString()), hint) << text;
        }
        // The status tip holds the plain hint, unlike the tool tip, which may carry markup.
        EXPECT_EQ(window.actOpen->statusTip(), hint);
        // The tab has a tool tip apart from its page's, and the two must agree.
        EXPECT_EQ(window.pgcMain->tabToolTip(0), window.tbsResult->toolTip());
    }
}

TEST(Hints, EmptyHint)
{
    fixtures::TestMainWindow window;
    SetHint(window.chkUnlim, QString());
    SetHint(window.actOpen, QString());
    EXPECT_EQ(GetHint(window.chkUnlim), "");
    EXPECT_EQ(window.chkUnlim->toolTip(), "");
    EXPECT_EQ(GetHint(window.actOpen), "");
    EXPECT_EQ(window.actOpen->statusTip(), "");
}

TEST(Hints, WithoutSetHintTheElementsOwnTip)
{
    QWidget widget;
    widget.setToolTip(QStringLiteral("own tip"));
    QAction action(QStringLiteral("Caption"));
    EXPECT_EQ(GetHint(&widget), "own tip");
    EXPECT_EQ(GetHint(&action), "") << "an action's tool tip falls back to its caption, no hint";
    // With no hint set, an action's status tip serves as its hint.
    action.setStatusTip(QStringLiteral("status"));
    EXPECT_EQ(GetHint(&action), "status");
    EXPECT_EQ(GetHint(nullptr), "");
    // A null element is accepted and nothing happens; there is no result to compare.
    SetHint(nullptr, QStringLiteral("ignored"));
}

} // namespace
