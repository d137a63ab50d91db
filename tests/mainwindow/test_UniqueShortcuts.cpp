// No key is claimed twice in one window: Qt runs neither of two claims on the
// same key ("Ambiguous shortcut overload") and the user's key does nothing.
// A key is claimed by a command's shortcut, by an underlined letter of the
// menu bar (Alt+letter) and by an underlined letter of a button, a labelled
// field, a group box or a tab. Checked in English and in German, whose
// captions give the menus other letters, in the window and in its dialogs.
#include "MainWindowFixture.h"

#include "AboutForm.h"
#include "LanguageFiles.h"
#include "OptionsForm.h"
#include "StringTable.h"
#include "WriteDisksDialog.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QMap>
#include <QMenuBar>
#include <QShortcut>
#include <QTabBar>

namespace {

using Claims = QMap<QString, QStringList>; // key in portable text -> who claims it

void claim(Claims &claims, const QKeySequence &key, const QString &who)
{
    if (!key.isEmpty())
        claims[key.toString(QKeySequence::PortableText)] << who;
}

QString nameOf(const QObject *o)
{
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
}

// Whether menu opens from window's menu bar, directly or through other menus.
bool openedFrom(const QMenu *menu, const QWidget *window)
{
    for (const QObject *o : menu->menuAction()->associatedObjects()) {
        if (const auto *bar = qobject_cast<const QMenuBar *>(o); bar && bar->window() == window)
            return true;
        if (const auto *parent = qobject_cast<const QMenu *>(o); parent && openedFrom(parent, window))
            return true;
    }
    return false;
}

// Whether a command's shortcut is live while window is the active window.
bool liveIn(const QAction *action, const QWidget *window)
{
    if (action->shortcutContext() == Qt::WidgetShortcut)
        return false; // only while its own widget has the focus
    if (action->shortcutContext() == Qt::ApplicationShortcut)
        return true;
    for (const QObject *o : action->associatedObjects()) {
        if (const auto *w = qobject_cast<const QWidget *>(o); w && w->window() == window)
            return true;
        if (const auto *menu = qobject_cast<const QMenu *>(o); menu && openedFrom(menu, window))
            return true;
    }
    return false;
}

// Every key claimed in window.
Claims claimsIn(QWidget *window)
{
    Claims claims;
    QList<QAction *> actions = window->findChildren<QAction *>();
    for (QAction *a : window->actions())
        if (!actions.contains(a))
            actions << a;
    for (QAction *a : std::as_const(actions))
        if (liveIn(a, window))
            for (const QKeySequence &key : a->shortcuts())
                claim(claims, key, nameOf(a));
    for (const QShortcut *s : window->findChildren<QShortcut *>())
        if (s->context() != Qt::WidgetShortcut)
            for (const QKeySequence &key : s->keys())
                claim(claims, key, nameOf(s));
    for (const QMenuBar *bar : window->findChildren<QMenuBar *>())
        for (const QAction *a : bar->actions())
            claim(claims, QKeySequence::mnemonic(a->text()), QStringLiteral("menu bar: ") + nameOf(a));
    for (const QAbstractButton *b : window->findChildren<QAbstractButton *>())
        claim(claims, QKeySequence::mnemonic(b->text()), nameOf(b));
    for (const QLabel *l : window->findChildren<QLabel *>())
        if (l->buddy())
            claim(claims, QKeySequence::mnemonic(l->text()), nameOf(l));
    for (const QGroupBox *g : window->findChildren<QGroupBox *>())
        claim(claims, QKeySequence::mnemonic(g->title()), nameOf(g));
    for (const QTabBar *t : window->findChildren<QTabBar *>())
        for (int i = 0; i < t->count(); ++i)
            claim(claims, QKeySequence::mnemonic(t->tabText(i)), nameOf(t));
    return claims;
}

void expectNoKeyClaimedTwice(QWidget *window)
{
    SCOPED_TRACE(nameOf(window).toStdString());
    const Claims claims = claimsIn(window);
    for (auto it = claims.cbegin(); it != claims.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << ": " << it.value().join(u' ').toStdString();
}

class UniqueShortcuts : public MainWindowTest {};

} // namespace

TEST_F(UniqueShortcuts, NoKeyIsClaimedTwiceInEnglishOrGerman)
{
    restartWithShippedGerman(); // with its dialogs as the program makes them
    TAbout about;
    TOptions options(m_settings);
    m_main->SetDialogs(&about, &options);
    QTest::qWait(20);
    const struct {
        const char *language;
        int index;
        const char *fileMenuKey;
    } cases[] = {{"English", 0, "Alt+F"}, {"Deutsch", FindLanguageByFile(QStringLiteral("Deutsch.ini")), "Alt+D"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_GE(c.index, 0);
        LoadLanguageFile(c.index);
        QApplication::processEvents();
        // The window's own commands are all there: the check sees what it should.
        const Claims claims = claimsIn(m_main.get());
        EXPECT_EQ(claims.value(QStringLiteral("F2")), QStringList{QStringLiteral("actAddFromFolder")});
        EXPECT_EQ(claims.value(QStringLiteral("Alt+X")), QStringList{QStringLiteral("actExit")});
        EXPECT_EQ(claims.value(QString::fromLatin1(c.fileMenuKey)), QStringList{QStringLiteral("menu bar: mniFile")});
        expectNoKeyClaimedTwice(m_main.get());
        expectNoKeyClaimedTwice(&about);
        expectNoKeyClaimedTwice(&options);
        TWriteDisksDialog write(1, 2, {}, m_main.get());
        expectNoKeyClaimedTwice(&write);
    }
    // German is loaded: its Alt+X quits, as Exit's key should.
    m_main->show();
    QApplication::setActiveWindow(m_main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    QTest::keyClick(m_main->windowHandle(), Qt::Key_X, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_FALSE(m_main->isVisible());
    LoadLanguageFile(0);
    m_main.reset(); // before the dialogs it was given
}

#include "moc_MainWindowFixture.cpp"
