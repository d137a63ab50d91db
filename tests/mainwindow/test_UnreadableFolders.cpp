// Elements measured without a folder that could not be read are marked in the
// real window: the Size cell tinted, a tool tip naming the folder (as plain
// text, undecodable bytes as \xHH), and a count in the status bar. The walk
// that fills TElement::Unreadable is tested with the model; here the element
// holds what the walk leaves.
#include "MainWindowFixture.h"

#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

class UnreadableFoldersTest : public MainWindowTest {
protected:
    QPoint sizeCellPoint(int row)
    {
        const QRect cell = grid()->CellRect(1, row);
        return QPoint(cell.x() + 3, cell.y() + 5);
    }
};

TEST_F(UnreadableFoldersTest, ElementsReadInFullAreNotMarked)
{
    addFiles(2);
    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 0 of 2"));
    const QImage image = gridImage();
    EXPECT_EQ(image.pixelColor(sizeCellPoint(1)), TMainGrid::OddRowColor);
    EXPECT_EQ(image.pixelColor(sizeCellPoint(2)), TMainGrid::EvenRowColor);
    EXPECT_EQ(grid()->ToolTipOfRow(1), QString());
}

TEST_F(UnreadableFoldersTest, AnElementWithAnUnreadableFolderIsTintedNamedAndCounted)
{
    addFiles(3);
    const QString folder = filePath(QStringLiteral("<b>locked")) + QChar(0xDCFE);
    list().GetElement(1)->Unreadable = folder;
    list().GetElement(2)->IsSelected = true;
    list().GetElement(2)->Unreadable = filePath(QStringLiteral("other"));
    m_main->Up();

    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 1 of 3; 2 elements not measured in full"));

    const QImage image = gridImage();
    EXPECT_EQ(image.pixelColor(sizeCellPoint(1)), TMainGrid::OddRowColor);
    EXPECT_EQ(image.pixelColor(sizeCellPoint(2)), TMainGrid::UnreadableColor);
    EXPECT_EQ(image.pixelColor(sizeCellPoint(3)), TMainGrid::UnreadableColor); // selected as well

    const QString tip = QStringLiteral("Not measured in full: a folder could not be read:\n")
                        + filePath(QStringLiteral("<b>locked\\xFE"));
    EXPECT_EQ(grid()->ToolTipOfRow(2), tip);
    EXPECT_EQ(grid()->ToolTipOfRow(1), QString());

    // The tool tip the table shows holds the name as characters, not markup.
    const QPoint at = sizeCellPoint(2);
    QHelpEvent help(QEvent::ToolTip, at, viewport()->mapToGlobal(at));
    QApplication::sendEvent(viewport(), &help);
    EXPECT_TRUE(QToolTip::text().contains(Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal).remove(QStringLiteral("<p>")).remove(QStringLiteral("</p>"))));
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("&lt;b&gt;locked")));
    QToolTip::hideText();
}

#include "moc_MainWindowFixture.cpp"
