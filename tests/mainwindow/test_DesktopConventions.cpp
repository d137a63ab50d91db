// The window behaves as other desktop programs do: Ctrl+Q quits as Alt+X
// does, and a file without a program to open it is named in a message.
#include "MainWindowFixture.h"

#include "AppPaths.h"
#include "Settings.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace {

class DesktopConventions : public MainWindowTest {};

} // namespace

TEST_F(DesktopConventions, CtrlQQuitsAsAltXDoes)
{
    const QList<QKeySequence> keys = action("actExit")->shortcuts();
    EXPECT_EQ(keys, QList<QKeySequence>({QKeySequence(QStringLiteral("Alt+X")), QKeySequence(QStringLiteral("Ctrl+Q"))}));
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(m_main->isVisible());
}

TEST_F(DesktopConventions, ReportWithoutAProgramToOpenItIsNamedInAMessage)
{
    addFiles(2);
    key(Qt::Key_F9);
    // No handler for files: the offscreen desktop opens nothing.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    key(Qt::Key_F12);
    const QString page = QDir::toNativeSeparators(AppPaths(Settings.AppDir).resultPageFile());
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors.first(), QStringLiteral("No program is set to open \"%1\".").arg(page));
    EXPECT_TRUE(QFileInfo(page).isFile());
    Errors.clear();
}

TEST_F(DesktopConventions, ElementWithoutAProgramToOpenItIsNamedInAMessage)
{
    addFiles(1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    list().SetCurrent(0);
    action("actExecute")->trigger();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors.first(), QStringLiteral("No program is set to open \"%1\".").arg(list().GetElement(0)->Items.front().Path));
    Errors.clear();
}

#include "moc_MainWindowFixture.cpp"
