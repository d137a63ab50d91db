// The window and the command line side by side: the same list file, the same
// settings and method give every element the same disk, and the same text and
// HTML reports byte for byte.
//
// The window is driven only through its constructor, its element list and the
// action "actStart", so this holds whatever shape the window's pages take.
#include "CliFixture.h"
#include "ReportJson.h"

#include "Elements.h"
#include "MainForm.h"
#include "ReportFile.h"
#include "ResultReport.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <list>

#include <random>

namespace {

// Where an element ended: its disk number, or the bucket it is in.
using Placement = QMap<QString, QString>;

Placement placementOfWindow(const TElements &list)
{
    Placement out;
    for (const auto &e : list.Items) {
        QString where;
        if (e->DiskNo > 0)
            where = QString::number(e->DiskNo);
        else if (e->Missing)
            where = QStringLiteral("missing");
        else if (e->DiskNo == DiskOversized)
            where = QStringLiteral("oversized");
        else if (e->DiskNo == DiskEmpty)
            where = QStringLiteral("empty");
        else
            where = QStringLiteral("notPlaced");
        out.insert(e->GetPaths(), where);
    }
    return out;
}

class WindowAndCli : public CliTest {
protected:
    // 60 elements from 1 MB to 6 GB (sparse), a group, a folder, an empty
    // file and a path that is gone, in a list file as the window saves it.
    void SetUp() override
    {
        CliTest::SetUp();
        std::mt19937_64 random(7);
        std::uniform_int_distribution<qint64> small(1000000, 700000000), large(700000000, 3000000000);
        for (int i = 0; i < 60; ++i) {
            const qint64 size = i == 13 ? Q_INT64_C(6000000000) : (i % 3 == 0 ? large(random) : small(random));
            m_paths << makeFile(QStringLiteral("files/f%1.bin").arg(i, 2, 10, QLatin1Char('0')), size);
        }
        makeFile(QStringLiteral("files/folder/one"), 300000000);
        makeFile(QStringLiteral("files/folder/two"), 200000000);
        m_paths << path(QStringLiteral("files/folder"));
        m_paths << makeFile(QStringLiteral("files/g1"), 900000000) + u';' + makeFile(QStringLiteral("files/g2"), 800000000);
        m_paths << makeFile(QStringLiteral("files/empty"), 0);
        m_paths << path(QStringLiteral("files/gone"));

        QByteArray list("\xFF\xFE");
        list += testsupport::utf16le(m_paths.join(QStringLiteral("\r\n")));
        testsupport::writeFile(path(QStringLiteral("list.txt")), list);
    }

    // The window with settings.ini as given, the list opened, elements pinned
    // (path -> disk) as by hand, and "Start collating".
    std::unique_ptr<TMain> startWindow(const QByteArray &settings, const QMap<QString, int> &pins)
    {
        const QString appDir = makeFolder(QStringLiteral("app%1").arg(++m_windows));
        if (!settings.isEmpty())
            testsupport::writeFile(appDir + QStringLiteral("/settings.ini"), settings);
        auto window = std::make_unique<TMain>(m_windowSettings.emplace_back(), appDir);
        QTest::qWait(20); // the start-up tick (language) is over
        TElements &list = window->Elements();
        list.LoadFromFile(path(QStringLiteral("list.txt")));
        for (const auto &e : list.Items) {
            if (pins.contains(e->GetPaths())) {
                e->Checked = false;
                e->DiskNo = pins.value(e->GetPaths());
            }
        }
        QAction *start = window->findChild<QAction *>(QStringLiteral("actStart"));
        EXPECT_NE(start, nullptr);
        if (start)
            start->trigger();
        return window;
    }

    // A plan that pins the same elements for the command line.
    QString planFor(const QMap<QString, int> &pins)
    {
        QMap<int, QJsonArray> byDisk;
        for (auto it = pins.cbegin(); it != pins.cend(); ++it)
            byDisk[it.value()].append(QJsonObject{{QStringLiteral("paths"), QJsonArray::fromStringList(it.key().split(u';'))}});
        QJsonArray disks;
        for (auto it = byDisk.cbegin(); it != byDisk.cend(); ++it)
            disks.append(QJsonObject{{QStringLiteral("number"), it.key()}, {QStringLiteral("elements"), it.value()}});
        const QString file = path(QStringLiteral("plan.json"));
        testsupport::writeFile(file, QJsonDocument(QJsonObject{{QStringLiteral("capacity"), Q_INT64_C(4699500000)},
                                                                {QStringLiteral("method"), QStringLiteral("standard")},
                                                                {QStringLiteral("disks"), disks}})
                                         .toJson());
        return file;
    }

    QStringList m_paths;
    int m_windows = 0;
    // Each window's settings, kept until the test ends: they outlive the window.
    std::list<TSettings> m_windowSettings;
};

} // namespace

TEST_F(WindowAndCli, SameDisksAndReports)
{
    struct Case {
        const char *name;
        QByteArray settings;  // settings.ini of the window
        QStringList args;     // the same choice on the command line
        QMap<QString, int> pins;
    };
    const QMap<QString, int> pins{{m_paths.at(2), 1}, {m_paths.at(5), 3}, {m_paths.at(7), 3}, {m_paths.at(61), 2}};
    const Case cases[] = {
        {"defaults", {}, {}, {}},
        {"fast method, custom size", "[disk]\r\ndiskprofile=5\r\ndiskcustomlo=1500000000\r\ndiskcustomhi=0\r\n"
                                     "[main]\r\nfastmethod=1\r\n",
         {QStringLiteral("--size"), QStringLiteral("1.5G"), QStringLiteral("--method"), QStringLiteral("fast")}, {}},
        {"custom size beyond 32 bits", "[disk]\r\ndiskprofile=5\r\ndiskcustomlo=705032704\r\ndiskcustomhi=1\r\n",
         {QStringLiteral("--size"), QStringLiteral("5000000000")}, {}},
        {"CD, three disks", "[disk]\r\ndiskprofile=1\r\nunlimiteddisks=0\r\ndiskcount=3\r\n",
         {QStringLiteral("--size"), QStringLiteral("cd700"), QStringLiteral("--disks"), QStringLiteral("3")}, {}},
        {"DVD 9, fast, two disks", "[disk]\r\ndiskprofile=4\r\nunlimiteddisks=0\r\ndiskcount=2\r\n[main]\r\nfastmethod=1\r\n",
         {QStringLiteral("--size"), QStringLiteral("dvd9"), QStringLiteral("--method"), QStringLiteral("fast"),
          QStringLiteral("--disks"), QStringLiteral("2")}, {}},
        {"pinned by hand and by plan", {}, {QStringLiteral("--plan"), QStringLiteral("plan.json")}, pins},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TMain> window = startWindow(c.settings, c.pins);
        const TElements &list = window->Elements();
        if (!c.pins.isEmpty())
            planFor(c.pins);
        const QStringList args = QStringList{QStringLiteral("--list"), QStringLiteral("list.txt")} + c.args;

        const CliResult json = run(args);
        EXPECT_FALSE(json.crashed);
        EXPECT_EQ(json.exitCode, 3); // the 6 GB file, the missing path
        const Placement windowPlacement = placementOfWindow(list);
        EXPECT_EQ(reportjson::placements(reportjson::parse(json.out)), windowPlacement);
        EXPECT_EQ(windowPlacement.size(), m_paths.size());
        EXPECT_GE(list.UsedDiskCount, 2);

        const CliResult text = run(args + QStringList{QStringLiteral("--format"), QStringLiteral("text")});
        EXPECT_EQ(text.out, reportFileBytes(GenerateResult(list, false, false)));
        const CliResult html = run(args + QStringList{QStringLiteral("--format"), QStringLiteral("html")});
        EXPECT_EQ(html.out, reportFileBytes(GenerateResult(list, true, false)));
    }
}

// One planning run serves both: the same lists planned by either method, in
// bytes and on a medium (its layout too), with pinned elements and a disk
// limit, give the same disks, and on a medium the same size on the disc for
// every disk.
TEST_F(WindowAndCli, SamePlanInBytesAndOnAMedium)
{
    struct Case {
        const char *name;
        QByteArray settings; // settings.ini of the window
        QStringList args;    // the same choice on the command line
    };
    const QMap<QString, int> pins{{m_paths.at(4), 1}, {m_paths.at(9), 2}, {m_paths.at(60), 2}};
    const Case cases[] = {
        {"standard, bytes, five disks", "[disk]\r\nunlimiteddisks=0\r\ndiskcount=5\r\n",
         {QStringLiteral("--disks"), QStringLiteral("5")}},
        {"fast, bytes, five disks", "[disk]\r\nunlimiteddisks=0\r\ndiskcount=5\r\n[main]\r\nfastmethod=1\r\n",
         {QStringLiteral("--method"), QStringLiteral("fast"), QStringLiteral("--disks"), QStringLiteral("5")}},
        {"standard, DVD+R, six disks", "[disk]\r\nmedium=MediumDvdPlusR\r\nunlimiteddisks=0\r\ndiskcount=6\r\n",
         {QStringLiteral("--medium"), QStringLiteral("dvd+r"), QStringLiteral("--disks"), QStringLiteral("6")}},
        {"fast, BD-R 25 GB, folders kept, two disks",
         "[disk]\r\nmedium=MediumBdr25\r\nkeepstructure=1\r\nunlimiteddisks=0\r\ndiskcount=2\r\n[main]\r\nfastmethod=1\r\n",
         {QStringLiteral("--medium"), QStringLiteral("bd25"), QStringLiteral("--keep-structure"), QStringLiteral("--method"),
          QStringLiteral("fast"), QStringLiteral("--disks"), QStringLiteral("2")}},
    };
    planFor(pins);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TMain> window = startWindow(c.settings, pins);
        const CliResult json = run(QStringList{QStringLiteral("--list"), QStringLiteral("list.txt"), QStringLiteral("--plan"),
                                               QStringLiteral("plan.json")}
                                   + c.args);
        EXPECT_FALSE(json.crashed);
        EXPECT_EQ(json.exitCode, 3) << json.err.toStdString(); // the 6 GB file, the missing path, the limit

        const TElements &list = window->Elements();
        EXPECT_EQ(reportjson::placements(reportjson::parse(json.out)), placementOfWindow(list));
        EXPECT_GE(list.UsedDiskCount, 2);
        for (const auto &[path, disk] : pins.asKeyValueRange())
            EXPECT_EQ(placementOfWindow(list).value(path), QString::number(disk)) << path.toStdString();

        QMap<int, qint64> windowOnDisc;
        if (const TMediumReport *medium = window->LastRun().mediumReport())
            for (const TDiskImageSize &d : medium->Disks)
                windowOnDisc.insert(d.Number, d.DiscBytes);
        QMap<int, qint64> cliOnDisc;
        for (const QJsonValue &disk : reportjson::parse(json.out).value(QStringLiteral("disks")).toArray()) {
            const QJsonValue onDisc = disk.toObject().value(QStringLiteral("onDiscBytes"));
            if (!onDisc.isNull())
                cliOnDisc.insert(disk.toObject().value(QStringLiteral("number")).toInt(), onDisc.toInteger());
        }
        EXPECT_EQ(cliOnDisc, windowOnDisc);
        EXPECT_EQ(windowOnDisc.isEmpty(), !c.args.contains(QStringLiteral("--medium")));
    }
}
