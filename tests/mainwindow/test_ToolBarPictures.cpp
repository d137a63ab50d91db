// The toolbar shows its seven pictures, never captions, whatever happens to
// the commands behind them: a list added, work run, a language loaded. Each
// button is drawn and compared with a button that shows the picture alone.
#include "MainWindowFixture.h"

#include "Glyphs.h"
#include "LanguageFiles.h"
#include "StringTable.h"

#include <QToolBar>

namespace {

struct ButtonPicture {
    const char *name;
    TToolPicture picture;
};

const ButtonPicture kButtons[] = {
    {"btnClearList", TToolPicture::BlankPage},      {"btnAddFromFolder", TToolPicture::FolderWithArrow},
    {"btnOpenList", TToolPicture::ClosedFolder},    {"btnSaveList", TToolPicture::Floppy},
    {"btnRemoveSelected", TToolPicture::RedCross}, {"btnGetSize", TToolPicture::Weights},
    {"btnStartCollating", TToolPicture::CompactDisc},
};

class ToolBarPictures : public MainWindowTest {
protected:
    // Each button as drawn against a button of the same toolbar, size and
    // state that shows only the picture.
    void expectPicturesOnly(const char *when)
    {
        SCOPED_TRACE(when);
        QApplication::processEvents();
        auto *toolBar = named<QToolBar>("_ToolBar");
        for (const ButtonPicture &b : kButtons) {
            auto *button = named<QToolButton>(b.name);
            QToolButton reference(toolBar);
            reference.setIcon(ToolBarIcon(b.picture));
            reference.setIconSize(QSize(32, 32));
            reference.setFixedSize(button->size());
            reference.setAutoRaise(true);
            reference.setEnabled(button->isEnabled());
            EXPECT_EQ(button->grab().toImage(), reference.grab().toImage())
                << b.name << " shows \"" << button->text().toStdString() << "\" instead of its picture";
        }
    }
};

} // namespace

TEST_F(ToolBarPictures, StayPicturesAfterTheListAndTheCommandsChange)
{
    expectPicturesOnly("empty list");

    // "Add elements from folder" (F2), as a new user starts.
    makeFile(QStringLiteral("a.txt"), 100);
    makeFile(QStringLiteral("b.txt"), 200);
    FolderAnswer = m_dir.filePath(QStringLiteral("files"));
    key(Qt::Key_F2);
    ASSERT_EQ(list().Count(), 2);
    expectPicturesOnly("after F2");

    // Work on the worker disables and enables every command.
    key(Qt::Key_F9);
    expectPicturesOnly("after F9");
    list().SelectNone();
    m_main->Up();
    expectPicturesOnly("with nothing selected");

    // Another language renames the commands.
    restartWithShippedGerman();
    m_main->show();
    QTest::qWait(20);
    LoadLanguageFile(FindLanguageByFile(QStringLiteral("Deutsch.ini")));
    m_main->Elements().Add(makeFile(QStringLiteral("c.txt"), 10));
    m_main->Up();
    expectPicturesOnly("in German with a list");
}

#include "moc_MainWindowFixture.cpp"
