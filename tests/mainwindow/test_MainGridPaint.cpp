// The element table's painted pixels: header, row colours, frames of the
// current row and of selected blocks, check boxes, type glyphs, groups, the
// gray text of what would not fit, the Size and Disk cells, column widths.
// Text is only looked at as "ink or no ink" and by its darkest colour.
#include "MainWindowFixture.h"

#include "Glyphs.h"

namespace {

const QColor Black(Qt::black);
const QColor White(Qt::white);
const QColor Header(0x88, 0xAA, 0xAA);
const QColor Strip(0x22, 0x33, 0x33);
const QColor Selected(0x77, 0xAA, 0xBB);
const QColor Even(0xE4, 0xED, 0xED);
const QColor BlockFrame(0x55, 0x66, 0x66);
const QColor Gray(0x80, 0x80, 0x80);

// The darkest pixel of an area (by the sum of its channels), or an invalid
// colour when the area holds only the given background.
QColor darkest(const QImage &image, const QRect &area, const QColor &background)
{
    QColor best;
    int bestSum = 3 * 256;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int sum = c.red() + c.green() + c.blue();
            if (c != background && sum < bestSum) {
                bestSum = sum;
                best = c;
            }
        }
    return best;
}

} // namespace

class MainGridPaintTest : public MainWindowTest {
protected:
    QRect cell(int col, int row) { return grid()->CellRect(col, row); }
    QColor at(const QImage &image, int col, int row, int dx, int dy)
    {
        const QRect r = cell(col, row);
        return image.pixelColor(r.x() + dx, r.y() + dy);
    }
    // A spot of the Size cell that no text reaches (its left end).
    QColor background(const QImage &image, int row) { return at(image, 1, row, 6, 8); }
};

TEST_F(MainGridPaintTest, HeaderCellsAndSortGlyphs)
{
    addFiles(2);
    struct Case {
        quint8 sortMode;
        int col;  // the column that shows a triangle, -1 none
        bool up;
    };
    const Case cases[] = {
        {smNone, -1, false},   {smNameAsc, 0, true}, {smNameDesc, 0, false}, {smSizeDesc, 1, false},
        {smSizeAsc, 1, true},  {smDiskAsc, 2, true}, {smDiskDesc, 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.sortMode));
        list().SortMode = c.sortMode;
        m_main->Up();
        const QImage image = gridImage();
        for (int col = 0; col < 3; ++col) {
            SCOPED_TRACE(col);
            const QRect r = cell(col, 0);
            const int right = r.x() + r.width();
            ASSERT_EQ(r.height(), 16);
            // The separator strip: the last three pixel columns, full height.
            for (int dx = 1; dx <= 3; ++dx) {
                EXPECT_EQ(image.pixelColor(right - dx, 0), Strip);
                EXPECT_EQ(image.pixelColor(right - dx, 15), Strip);
            }
            EXPECT_EQ(image.pixelColor(right - 4, 0), Header);
            EXPECT_EQ(image.pixelColor(r.x(), 15), Header);
            // The triangle's place is 16 pixels from right - 18; which of its
            // rows is wide tells up from down.
            const int gx = right - 18;
            const QColor low = image.pixelColor(gx + 10, 10), high = image.pixelColor(gx + 10, 6);
            if (col != c.col) {
                EXPECT_EQ(low, Header);
                EXPECT_EQ(high, Header);
            } else {
                EXPECT_EQ(low == Header, !c.up);
                EXPECT_EQ(high == Header, c.up);
            }
        }
    }
}

TEST_F(MainGridPaintTest, RowBackgroundsAndFrames)
{
    // Six rows; the cursor on row 4 (index 3); selected blocks at the very
    // top (indexes 0, 1) and at the very bottom (indexes 4, 5).
    addFiles(QList<qint64>(6, -1)); // unmeasured: the Size cells stay empty
    list().SetCurrent(3);
    select({0, 1, 4, 5});
    const QImage image = gridImage();

    struct Case {
        int row;
        QColor fill;
        QColor top;    // colour of the top pixel row
        QColor bottom; // colour of the bottom pixel row
    };
    const Case cases[] = {
        {1, Selected, Selected, Selected},   // block starting at the first element: no top line
        {2, Selected, Selected, BlockFrame}, // its lower edge
        {3, White, White, White},            // odd row
        {4, Even, Black, Black},             // current row
        {5, Selected, BlockFrame, Selected},
        {6, Selected, Selected, Selected},   // block ending at the last element: no bottom line
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        for (int col = 0; col < 3; ++col) {
            SCOPED_TRACE(col);
            const QRect r = cell(col, c.row);
            ASSERT_EQ(r.height(), 16);
            const int x = col == 0 ? r.x() + 14 : r.x() + 6; // between check box and type glyph
            EXPECT_EQ(image.pixelColor(x, r.y()), c.top);
            EXPECT_EQ(image.pixelColor(x, r.y() + 8), c.fill);
            EXPECT_EQ(image.pixelColor(x, r.y() + 15), c.bottom);
        }
    }
    // Below the last row nothing is painted.
    const QRect last = cell(0, 6);
    EXPECT_EQ(image.pixelColor(50, last.y() + 20), White);
    EXPECT_EQ(image.pixelColor(cell(1, 6).x() + 5, last.y() + 30), White);
}

TEST_F(MainGridPaintTest, CurrentRowInsideASelectedBlockIsFramedBlack)
{
    addFiles(QList<qint64>(5, -1));
    select({1, 2, 3});
    list().SetCurrent(2);
    m_main->Up();
    const QImage image = gridImage();
    EXPECT_EQ(at(image, 1, 2, 6, 0), BlockFrame);
    EXPECT_EQ(at(image, 1, 2, 6, 15), Selected);
    EXPECT_EQ(at(image, 1, 3, 6, 0), Black);
    EXPECT_EQ(at(image, 1, 3, 6, 8), Selected);
    EXPECT_EQ(at(image, 1, 3, 6, 15), Black);
    EXPECT_EQ(at(image, 1, 4, 6, 0), Selected);
    EXPECT_EQ(at(image, 1, 4, 6, 15), BlockFrame);
}

TEST_F(MainGridPaintTest, CheckBoxesAndTypeGlyphs)
{
    const QString file = makeFile(QStringLiteral("file"), 3);
    const QString folder = QDir::toNativeSeparators(filePath(QStringLiteral("folder")));
    QDir().mkpath(folder);
    const QString missing = QDir::toNativeSeparators(filePath(QStringLiteral("gone")));
    list().Add(file);
    list().Add(folder);
    list().Add(missing);
    list().GetElement(1)->Checked = false;
    m_main->Up();
    const QImage image = gridImage();

    const QImage fileGlyph = Glyph(TGlyph::File).toImage();
    const QImage folderGlyph = Glyph(TGlyph::Folder).toImage();
    const QImage notFoundGlyph = Glyph(TGlyph::NotFound).toImage();
    const QImage checkOn = Glyph(TGlyph::CheckOn).toImage();
    const QImage checkOff = Glyph(TGlyph::CheckOff).toImage();
    struct Case {
        int row;
        const QImage *check;
        const QImage *type;
    };
    // The missing path came unchecked from its lookup.
    const Case cases[] = {{1, &checkOn, &fileGlyph}, {2, &checkOff, &folderGlyph}, {3, &checkOff, &notFoundGlyph}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        const QRect r = cell(0, c.row);
        // Opaque glyph pixels come out as drawn: box at (left, top), type at (left + 16, top).
        int compared = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                if (c.check->pixelColor(x, y).alpha() == 255) {
                    EXPECT_EQ(image.pixelColor(r.x() + x, r.y() + y), c.check->pixelColor(x, y)) << x << "," << y;
                    ++compared;
                }
                if (c.type->pixelColor(x, y).alpha() == 255) {
                    EXPECT_EQ(image.pixelColor(r.x() + 16 + x, r.y() + y), c.type->pixelColor(x, y))
                        << x << "," << y;
                    ++compared;
                }
            }
        EXPECT_GT(compared, 150);
    }
    // The box's inside: green when checked, white when not.
    EXPECT_EQ(at(image, 0, 1, 8, 8), QColor(0x22, 0xAA, 0x22));
    EXPECT_EQ(at(image, 0, 2, 8, 8), White);
}

TEST_F(MainGridPaintTest, GroupsClosedAndOpen)
{
    const QString a = makeFile(QStringLiteral("a.txt"), 1), b = makeFile(QStringLiteral("b.txt"), 1);
    const QString photos = QDir::toNativeSeparators(filePath(QStringLiteral("Photos")));
    QDir().mkpath(photos);
    const QString gone = QDir::toNativeSeparators(filePath(QStringLiteral("gone")));
    list().Add(makeFile(QStringLiteral("single"), 1));
    list().Add(a + u';' + b + u';' + photos);
    list().Add(a + QStringLiteral("x;") + gone); // a group with paths not found
    list().SetCurrent(1);
    m_main->Up();

    QImage image = gridImage();
    const QRect closed = cell(0, 2);
    EXPECT_EQ(closed.height(), 16);
    // Plus box at left + 32: its vertical bar crosses the horizontal one.
    EXPECT_EQ(at(image, 0, 2, 40, 6), Black);
    EXPECT_EQ(at(image, 0, 2, 40, 8), Black);
    EXPECT_EQ(at(image, 0, 2, 37, 6), White);
    // Stack of pages; with the red cross for the group that misses a path.
    const QImage stack = Glyph(TGlyph::Group).toImage(), stackMissing = Glyph(TGlyph::GroupMissing).toImage();
    EXPECT_EQ(at(image, 0, 2, 16 + 4, 10), stack.pixelColor(4, 10));
    EXPECT_EQ(at(image, 0, 3, 16 + 12, 12), stackMissing.pixelColor(12, 12));
    EXPECT_NE(stack.pixelColor(12, 12), stackMissing.pixelColor(12, 12));

    list().GetElement(1)->Expanded = true;
    m_main->Up();
    image = gridImage();
    const QRect open = cell(0, 2);
    ASSERT_EQ(open.height(), 64);
    EXPECT_EQ(cell(0, 3).y(), open.y() + 64);
    // Minus box: no vertical bar.
    EXPECT_EQ(at(image, 0, 2, 40, 6), White);
    EXPECT_EQ(at(image, 0, 2, 40, 8), Black);
    // The connector in the current row's frame colour, from top + 17 down.
    EXPECT_EQ(at(image, 0, 2, 24, 16), Even);
    for (int dy = 17; dy < 63; ++dy)
        EXPECT_EQ(at(image, 0, 2, 24, dy), Black) << dy;
    EXPECT_EQ(at(image, 0, 2, 23, 30), Even);
    // One glyph per path at left + 32: file, file, folder.
    const QImage fileGlyph = Glyph(TGlyph::File).toImage(), folderGlyph = Glyph(TGlyph::Folder).toImage();
    const QImage *expected[] = {&fileGlyph, &fileGlyph, &folderGlyph};
    for (int i = 0; i < 3; ++i)
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x) {
                if (expected[i]->pixelColor(x, y).alpha() == 255) {
                    EXPECT_EQ(at(image, 0, 2, 32 + x, 16 * (i + 1) + y), expected[i]->pixelColor(x, y))
                        << i << ":" << x << "," << y;
                }
            }
    // The frame of the current row spans the whole open group.
    EXPECT_EQ(at(image, 1, 2, 6, 0), Black);
    EXPECT_EQ(at(image, 1, 2, 6, 63), Black);
    EXPECT_EQ(at(image, 1, 2, 6, 32), Even);
}

TEST_F(MainGridPaintTest, ConnectorOfAnUnframedRowTakesTheLastFrameColour)
{
    // Element 0 selected (its block ends with a #556666 line), element 1 an
    // open group neither selected nor current.
    const QString a = makeFile(QStringLiteral("a"), 1), b = makeFile(QStringLiteral("b"), 1);
    list().Add(makeFile(QStringLiteral("first"), 1));
    list().Add(a + u';' + b);
    list().Add(makeFile(QStringLiteral("last"), 1));
    list().GetElement(1)->Expanded = true;
    list().SetCurrent(2);
    select({0});
    QImage image = gridImage();
    EXPECT_EQ(at(image, 0, 2, 24, 20), BlockFrame);

    // Nothing framed above it: black.
    select({});
    image = gridImage();
    EXPECT_EQ(at(image, 0, 2, 24, 20), Black);
}

TEST_F(MainGridPaintTest, SizeAndDiskCells)
{
    const QString empty = makeFile(QStringLiteral("empty"), 0);
    const QString big = makeFile(QStringLiteral("big"), 1234567);
    list().Add(empty);
    list().Add(big);
    list().Add(makeFile(QStringLiteral("unmeasured"), 5));
    list().CalcSizes();
    list().GetElement(2)->Bytes = -1;
    const int disks[] = {0, 3, -2};
    for (int i = 0; i < 3; ++i)
        list().GetElement(i)->DiskNo = disks[i];
    m_main->Up();
    const QImage image = gridImage();

    struct Case {
        int row;
        bool sizeInk;
        bool diskInk;
    };
    const Case cases[] = {{1, true, false}, {2, true, true}, {3, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        const QColor bg = c.row % 2 ? White : Even;
        const QRect size = cell(1, c.row).adjusted(0, 1, 0, -1);
        const QRect disk = cell(2, c.row).adjusted(0, 1, 0, -1);
        EXPECT_EQ(darkest(image, size, bg).isValid(), c.sizeInk);
        EXPECT_EQ(darkest(image, disk, bg).isValid(), c.diskInk);
        // Right-aligned: nothing in the last four pixel columns.
        EXPECT_FALSE(darkest(image, QRect(size.right() - 3, size.top(), 4, size.height()), bg).isValid());
        EXPECT_FALSE(darkest(image, QRect(disk.right() - 3, disk.top(), 4, disk.height()), bg).isValid());
    }
    // 1,234,567 is wider than 0: its ink starts further left.
    const auto inkLeft = [&](int row) {
        const QRect r = cell(1, row).adjusted(0, 1, 0, -1);
        const QColor bg = row % 2 ? White : Even;
        for (int x = r.left(); x <= r.right(); ++x)
            if (darkest(image, QRect(x, r.top(), 1, r.height()), bg).isValid())
                return x;
        return -1;
    };
    EXPECT_LT(inkLeft(2), inkLeft(1) - 20);
}

TEST_F(MainGridPaintTest, TextThatWouldNotFitBesideTheSelectionIsGray)
{
    // Disk of 1000 bytes; elements of 1001, 1000, 600 and 400 bytes.
    addFiles({1001, 1000, 600, 400});
    list().DiskCapacity = 1000;
    m_main->Up();
    const auto textColour = [&](int row) {
        const QImage image = gridImage();
        const QRect r = cell(0, row);
        const QColor bg = list().GetElement(row - 1)->IsSelected ? Selected : (row % 2 ? White : Even);
        return darkest(image, QRect(r.x() + 34, r.y() + 2, r.width() - 40, 12), bg);
    };
    // Nothing selected: only what is larger than a disk is gray.
    EXPECT_EQ(textColour(1), Gray);
    EXPECT_EQ(textColour(2), Black);
    EXPECT_EQ(textColour(3), Black);
    EXPECT_EQ(textColour(4), Black);

    // 600 bytes selected leave 400: the 1000-byte element turns gray, the
    // 400-byte one stays black, the selected one is black.
    select({2});
    EXPECT_EQ(textColour(2), Gray);
    EXPECT_EQ(textColour(3), Black);
    EXPECT_EQ(textColour(4), Black);

    select({2, 3});
    EXPECT_EQ(textColour(1), Gray);
    EXPECT_EQ(textColour(3), Black);
    EXPECT_EQ(textColour(4), Black);
}

TEST_F(MainGridPaintTest, ColumnWidthRules)
{
    addFiles(1);
    gridImage();
    const int cw = viewport()->width();
    struct Case {
        int w1, w2;       // set by the user
        int e0, e1, e2;   // after the next paint
    };
    const Case cases[] = {
        {77, 39, cw - 116, 77, 39},
        {150, 60, cw - 210, 150, 60},
        {cw, 39, 100, cw - 40, 40},          // Size too wide: table width - 40
        {77, cw, 100, 77, cw - 117},
        {10, 5, cw - 15, 10, 5},             // narrow columns stay narrow
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w1 << "/" << c.w2);
        grid()->SetColWidth(1, c.w1);
        grid()->SetColWidth(2, c.w2);
        gridImage();
        EXPECT_EQ(grid()->ColWidth(0), c.e0);
        EXPECT_EQ(grid()->ColWidth(1), c.e1);
        EXPECT_EQ(grid()->ColWidth(2), c.e2);
    }
    // A narrow table: the Size column keeps at least 80, Disk 40, Element 100.
    grid()->setFixedWidth(100);
    QApplication::processEvents();
    grid()->SetColWidth(1, 77);
    grid()->SetColWidth(2, 39);
    gridImage();
    EXPECT_EQ(grid()->ColWidth(1), 80);
    EXPECT_EQ(grid()->ColWidth(2), 40);
    EXPECT_EQ(grid()->ColWidth(0), 100);
}

TEST_F(MainGridPaintTest, ShortNamesShortenTheNameAndThePathLines)
{
    const QString a = makeFile(QStringLiteral("a"), 1), b = makeFile(QStringLiteral("b"), 1);
    list().Add(a);
    list().Add(a + u';' + b);
    list().GetElement(1)->Expanded = true;
    m_main->Up();
    // The right end of the ink of a text line that starts at x in row 1 (odd, white).
    const auto inkRight = [&](int row, int x, int dy) {
        const QImage image = gridImage();
        const QRect r = cell(0, row);
        const QColor bg = row % 2 ? White : Even;
        for (int px = r.right(); px >= r.x() + x; --px)
            if (darkest(image, QRect(px, r.y() + dy, 1, 12), bg).isValid())
                return px - r.x();
        return -1;
    };
    m_settings.ShortNamesInTable = false;
    const int fullName = inkRight(1, 34, 2), fullPath = inkRight(2, 50, 18);
    const int summary = inkRight(2, 50, 2);
    m_settings.ShortNamesInTable = true;
    const int shortName = inkRight(1, 34, 2), shortPath = inkRight(2, 50, 18);
    EXPECT_GT(fullName, 150);
    EXPECT_GT(fullPath, 150);
    EXPECT_LT(shortName, 34 + 15); // "a"
    EXPECT_LT(shortPath, 50 + 15);
    EXPECT_EQ(inkRight(2, 50, 2), summary); // "Group: 2" either way
}

TEST_F(MainGridPaintTest, OnlyTheHeaderOnAnEmptyList)
{
    const QImage image = gridImage();
    EXPECT_EQ(image.pixelColor(150, 8), Header);
    EXPECT_EQ(image.pixelColor(150, 16), White);
    EXPECT_EQ(image.pixelColor(5, 24), White);
}

#include "moc_MainWindowFixture.cpp"
