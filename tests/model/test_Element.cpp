// TElement: building from paths and entries, naming, item access.
#include "PrintQString.h"
#include "Elements.h"
#include "FileAttributes.h"
#include "FileSystem.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::writeFile;

namespace {

struct ExpectedItem {
    QString path;
    QString name;
    quint32 attributes;
};

class ElementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path();
        writeFile(m_root + QStringLiteral("/a.txt"), "aaaa");
        writeFile(m_root + QStringLiteral("/b.txt"), "bb");
        writeFile(m_root + QStringLiteral("/Ünïcode é.txt"), "u");
        QDir(m_root).mkpath(QStringLiteral("folder"));
    }
    QString at(const char *relative) const { return m_root + QLatin1Char('/') + QString::fromUtf8(relative); }

    QTemporaryDir m_dir;
    QString m_root;
};

} // namespace

TEST_F(ElementTest, SetPathsSplitsTrimsAndLooksUpEveryPath)
{
    struct Case {
        QString text;
        std::vector<ExpectedItem> items;
        bool missing;
    };
    const QString a = at("a.txt");
    const QString b = at("b.txt");
    const QString gone = at("gone.bin");
    const Case cases[] = {
        {a, {{a, QStringLiteral("a.txt"), faNormal}}, false},
        {a + QStringLiteral(" ; ") + b,
         {{a, QStringLiteral("a.txt"), faNormal}, {b, QStringLiteral("b.txt"), faNormal}}, false},
        {QStringLiteral("\t ") + a + QStringLiteral("\r\n"), {{a, QStringLiteral("a.txt"), faNormal}}, false},
        {at("folder"), {{at("folder"), QStringLiteral("folder"), faDirectory}}, false},
        {at("Ünïcode é.txt"), {{at("Ünïcode é.txt"), QStringLiteral("Ünïcode é.txt"), faNormal}}, false},
        {QString(), {{QString(), QString(), 0}}, true},
        {QStringLiteral(";"), {{QString(), QString(), 0}, {QString(), QString(), 0}}, true},
        {gone, {{gone, QStringLiteral("gone.bin"), 0}}, true},
        {a + QStringLiteral(";;") + gone,
         {{a, QStringLiteral("a.txt"), faNormal}, {QString(), QString(), 0}, {gone, QStringLiteral("gone.bin"), 0}},
         true},
        // The separator at the end names no entry; its last component is empty.
        {at("folder/"), {{at("folder/"), QString(), 0}}, true},
        {QStringLiteral("C:\\data\\x.bin"), {{QStringLiteral("C:\\data\\x.bin"), QStringLiteral("\\data\\x.bin"), 0}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TElement element;
        element.SetPaths(c.text);
        ASSERT_EQ(element.ItemCount(), int(c.items.size()));
        for (size_t i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(element.Items[i].Path, c.items[i].path);
            EXPECT_EQ(element.Items[i].Name().toString(), c.items[i].name);
            EXPECT_EQ(element.Items[i].Attributes, c.items[i].attributes);
            EXPECT_EQ(element.Items[i].Bytes, -1);
        }
        EXPECT_EQ(element.Missing, c.missing);
        EXPECT_EQ(element.Checked, !c.missing);
        EXPECT_EQ(element.Bytes, -1);
        EXPECT_FALSE(element.Deleted);
    }
}

TEST_F(ElementTest, SetPathsStartsFromTheClearStateButKeepsTheSelection)
{
    TElement element;
    element.SetPaths(at("gone"));
    element.Bytes = 500;
    element.DiskNo = 3;
    element.Expanded = true;
    element.Deleted = true;
    element.IsSelected = true;
    element.SetPaths(at("a.txt"));
    EXPECT_EQ(element.Bytes, -1);
    EXPECT_EQ(element.DiskNo, 0);
    EXPECT_FALSE(element.Expanded);
    EXPECT_FALSE(element.Deleted);
    EXPECT_FALSE(element.Missing);
    EXPECT_TRUE(element.Checked);
    EXPECT_TRUE(element.IsSelected);
    EXPECT_EQ(element.ItemCount(), 1);
}

TEST_F(ElementTest, SetFromEntryTakesTheEntryWithoutLookup)
{
    TElement element;
    element.SetPaths(at("gone"));
    element.SetFromEntry(QStringLiteral("/nowhere/x"), TEntry{QStringLiteral("x"), faHidden, 77});
    ASSERT_EQ(element.ItemCount(), 1);
    EXPECT_EQ(element.Items[0].Path, QStringLiteral("/nowhere/x"));
    EXPECT_EQ(element.Items[0].Name().toString(), QStringLiteral("x"));
    EXPECT_EQ(element.Items[0].Attributes, faHidden);
    EXPECT_EQ(element.Items[0].Bytes, -1);
    EXPECT_TRUE(element.Checked);
    EXPECT_FALSE(element.Missing);
    EXPECT_EQ(element.Bytes, -1);
}

TEST(ElementNames, FullNameShortNameAndPaths)
{
    struct Case {
        std::vector<std::pair<QString, QString>> items; // path, name
        QString fullName;
        QString shortName;
        QString paths;
    };
    const Case cases[] = {
        {{}, QString(), QString(), QString()},
        {{{QStringLiteral("/a/one.txt"), QStringLiteral("one.txt")}},
         QStringLiteral("/a/one.txt"), QStringLiteral("one.txt"), QStringLiteral("/a/one.txt")},
        {{{QStringLiteral("/a/one.txt"), QStringLiteral("one.txt")}, {QStringLiteral("/d/two"), QStringLiteral("two")}},
         QStringLiteral("one.txt, two"), QStringLiteral("one.txt, two"), QStringLiteral("/a/one.txt;/d/two")},
        {{{QString(), QString()}, {QStringLiteral("/x"), QStringLiteral("x")}, {QString(), QString()}},
         QStringLiteral(", x, "), QStringLiteral(", x, "), QStringLiteral(";/x;")},
    };
    for (const Case &c : cases) {
        TElement element;
        for (const auto &[path, name] : c.items)
            element.Items.push_back(TItem{path, name, -1, faNormal});
        EXPECT_EQ(element.GetFullName(), c.fullName);
        EXPECT_EQ(element.GetShortName(), c.shortName);
        EXPECT_EQ(element.GetPaths(), c.paths);
    }
}

TEST(ElementItems, IndexOfIgnoresCaseButNotAccents)
{
    TElement element;
    element.Items = {TItem{QStringLiteral("/data/x.bin"), {}, -1, 0}, TItem{QStringLiteral("/Data/Café"), {}, -1, 0},
                     TItem{QStringLiteral("/data/X.BIN"), {}, -1, 0}};
    const std::pair<QString, int> cases[] = {
        {QStringLiteral("/data/x.bin"), 0},
        {QStringLiteral("/DATA/X.bin"), 0},
        {QStringLiteral("/data/CAFÉ"), 1},
        {QStringLiteral("/data/cafe"), -1},
        {QStringLiteral("/data/x.bin "), -1},
        {QStringLiteral("/data/x.bin;/Data/Café"), -1},
        {QString(), -1},
    };
    for (const auto &[path, index] : cases)
        EXPECT_EQ(element.IndexOf(path), index) << path.toStdString();
}

TEST(ElementItems, GetItemSetItemCountAndClear)
{
    TElement element;
    element.Items = {TItem{QStringLiteral("/1"), {}, 1, 0}, TItem{QStringLiteral("/2"), {}, 2, 0},
                     TItem{QStringLiteral("/3"), {}, 3, 0}};
    EXPECT_EQ(element.GetItem(-1), nullptr);
    EXPECT_EQ(element.GetItem(3), nullptr);
    ASSERT_NE(element.GetItem(2), nullptr);
    EXPECT_EQ(element.GetItem(2)->Path, QStringLiteral("/3"));
    EXPECT_EQ(std::as_const(element).GetItem(0)->Path, QStringLiteral("/1"));

    element.SetItemCount(2);
    EXPECT_EQ(element.ItemCount(), 2);
    EXPECT_EQ(element.Items[1].Path, QStringLiteral("/2"));
    EXPECT_FALSE(element.Deleted);
    element.SetItemCount(4);
    EXPECT_EQ(element.ItemCount(), 4);
    EXPECT_EQ(element.Items[3].Bytes, -1);
    EXPECT_EQ(element.Items[3].Attributes, 0u);
    element.SetItemCount(0);
    EXPECT_EQ(element.ItemCount(), 0);
    EXPECT_TRUE(element.Deleted);

    element.Items.push_back(TItem{});
    element.Bytes = 9;
    element.Missing = true;
    element.Expanded = true;
    element.Checked = false;
    element.DiskNo = -2;
    element.IsSelected = true;
    element.Clear();
    EXPECT_EQ(element.ItemCount(), 0);
    EXPECT_FALSE(element.Deleted);
    EXPECT_EQ(element.Bytes, -1);
    EXPECT_FALSE(element.Missing);
    EXPECT_FALSE(element.Expanded);
    EXPECT_TRUE(element.Checked);
    EXPECT_EQ(element.DiskNo, 0);
    EXPECT_TRUE(element.IsSelected);
}
