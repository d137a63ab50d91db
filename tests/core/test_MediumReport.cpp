// The report and the status line of a plan on a real medium: per disk the
// data size, the size on the disc and the space left, a disk that does not
// fit said plainly; without a medium the report is the bytes-only one.
#include "Elements.h"
#include "IniFile.h"
#include "InstalledLocalization.h"
#include "ListBuilder.h"
#include "MediumReport.h"
#include "ResultReport.h"
#include "StringTable.h"
#include "TestSupport.h"
#include "../model/PrintQString.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr qint64 MiB = 1048576;
constexpr qint64 Cdr80 = 737280000;

// Two disks of CD-R 80 min: the first fits with 1,000,000 bytes to spare,
// the second is 3,000,000 bytes too large.
std::unique_ptr<TElements> twoDisks()
{
    auto list = std::make_unique<TElements>();
    testsupport::fillList(*list, {{700 * MiB, 1, true, false}, {700 * MiB, 2, true, false}},
                          {QStringLiteral("/d/a.bin"), QStringLiteral("/d/b.bin")});
    list->DiskCapacity = Cdr80;
    list->CalcDisks();
    return list;
}

TMediumReport mediumReport()
{
    TMediumReport r;
    r.MediumName = QStringLiteral("CD-R 80 min");
    r.Disks = {{1, 700 * MiB, Cdr80 - 1000000 - 150 * 2048, Cdr80 - 1000000, 1000000, true},
               {2, 700 * MiB, Cdr80 + 3000000 - 150 * 2048, Cdr80 + 3000000, -3000000, false}};
    return r;
}

// Disks of mediumReport() in the given order: the fitting first one where
// true, the failing second one where false.
TMediumReport reportOf(const std::vector<bool> &fits)
{
    const TMediumReport twoDisks = mediumReport();
    TMediumReport r = twoDisks;
    r.Disks.clear();
    for (const bool fit : fits)
        r.Disks.push_back(twoDisks.Disks[fit ? 0 : 1]);
    return r;
}

struct StatusCase {
    std::vector<bool> fits;
    const char *status; // UTF-8
};

const QString Equals43 = QStringLiteral("===========================================");

class MediumReport : public ::testing::Test {
protected:
    // The built-in English texts, as the program starts with them.
    void SetUp() override { LocalInitBuiltIn(); }
};

} // namespace

TEST_F(MediumReport, TextReportGivesEveryDiskItsSizeOnTheDisc)
{
    const auto list = twoDisks();
    const TMediumReport medium = mediumReport();
    const QString block1 = QStringLiteral("Disk #1:\r\n\r\n/d/a.bin\r\r\n"
                                          "[Summary size (occupancy percentage): 700.00 MB (99.56%)]\r\n"
                                          "[Size on the disc: 702.17 MB]\r\n"
                                          "[Space left on the medium: 0.95 MB]\r\n")
                           + Equals43 + QStringLiteral("\r\n");
    const QString block2 = QStringLiteral("Disk #2:\r\n\r\n/d/b.bin\r\r\n"
                                          "[Summary size (occupancy percentage): 700.00 MB (99.56%)]\r\n"
                                          "[Size on the disc: 705.99 MB]\r\n"
                                          "[Does not fit on the medium, too large by: 2.86 MB]\r\n")
                           + Equals43 + QStringLiteral("\r\n");
    const QString expected = QStringLiteral("Result\r\n") + Equals43
                             + QStringLiteral("\r\nElements count: 2\r\nElements total size: 1,400.00 MB\r\n"
                                              "Disk size: 703.13 MB (CD-R 80 min)\r\nDisks count: 2\r\n")
                             + Equals43 + QStringLiteral("\r\n") + block1 + block2;
    EXPECT_EQ(GenerateResult(*list, false, false, &medium), expected);
}

TEST_F(MediumReport, HtmlSizeRowHoldsOneLineEach)
{
    const auto list = twoDisks();
    const TMediumReport medium = mediumReport();
    const QString html = GenerateResult(*list, true, false, &medium);
    EXPECT_TRUE(html.contains(QStringLiteral(
        "Summary size (occupancy percentage):<br />Size on the disc:<br />Space left on the medium:</td>"
        "<td width=\"50%\" bgcolor=\"#C6D7D7\" align=\"right\">700.00 MB (99.56%)<br />702.17 MB<br />0.95 MB</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral(
        "Summary size (occupancy percentage):<br />Size on the disc:<br /><b>Does not fit on the medium, too large "
        "by</b>:</td><td width=\"50%\" bgcolor=\"#C6D7D7\" align=\"right\">700.00 MB (99.56%)<br />705.99 MB<br />"
        "2.86 MB</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("703.13 MB (CD-R 80 min)")));
}

TEST_F(MediumReport, WithoutAMediumTheReportIsTheBytesOnlyOne)
{
    const auto list = twoDisks();
    for (const bool html : {false, true}) {
        const QString bytesOnly = GenerateResult(*list, html, false);
        EXPECT_EQ(GenerateResult(*list, html, false, nullptr), bytesOnly);
        EXPECT_FALSE(bytesOnly.contains(QStringLiteral("on the disc")));
    }
}

TEST_F(MediumReport, DiskNotMeasuredIsNeverShownAsFitting)
{
    const auto lines = MediumLines(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Caption, QStringLiteral("Size on the disc could not be measured"));
    EXPECT_TRUE(lines[0].Warning);
    TDiskImageSize failed;
    failed.Number = 3;
    EXPECT_TRUE(MediumLines(&failed)[0].Warning);
}

// By the disks that fit, in disk order; one disk alone and one failing disk
// of several read right as well.
TEST_F(MediumReport, StatusLine)
{
    const StatusCase cases[] = {
        {{true, true}, "All 2 disks fit on CD-R 80 min"},
        {{true, false}, "1 of 2 disks does not fit on CD-R 80 min"},
        {{false, true, false}, "2 of 3 disks do not fit on CD-R 80 min"},
        {{false, false}, "2 of 2 disks do not fit on CD-R 80 min"},
        {{true}, "The disk fits on CD-R 80 min"},
        {{false}, "The disk does not fit on CD-R 80 min"},
        {{}, ""}, // every element larger than the medium
    };
    for (const StatusCase &c : cases)
        EXPECT_EQ(MediumFitStatus(reportOf(c.fits)), QString::fromUtf8(c.status));
}

// The shipped German says the same: the one disk and one disk of several
// take the singular verb.
TEST_F(MediumReport, StatusLineInGerman)
{
    IniFile german;
    ASSERT_TRUE(german.Load(testsupport::shippedLanguageFile(QStringLiteral("Deutsch.ini"))));
    for (TLngItem &item : installedLocalization().items())
        item.Text = german.ReadString(QStringLiteral("Nonvisual"), item.Key, item.Text);
    const StatusCase cases[] = {
        {{true, true}, "Alle 2 Disks passen auf CD-R 80 min"},
        {{true, false}, "1 von 2 Disks passt nicht auf CD-R 80 min"},
        {{false, false}, "2 von 2 Disks passen nicht auf CD-R 80 min"},
        {{true}, "Die Disk passt auf CD-R 80 min"},
        {{false}, "Die Disk passt nicht auf CD-R 80 min"},
    };
    for (const StatusCase &c : cases)
        EXPECT_EQ(MediumFitStatus(reportOf(c.fits)), QString::fromUtf8(c.status));
}
