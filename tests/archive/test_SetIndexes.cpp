// The set's indexes inside the discs (tessapart-cli --write ... --disc-index):
// every disc carries its own index and those of the discs written before it,
// read here by xorriso from the images as any computer would; the plan leaves
// their room; --catalog-add of the last disc alone brings back the whole set,
// row for row as recorded while writing, and a disc read itself later is the
// same disc of the catalog.
#include "ArchiveCli.h"
#include "Catalog.h"
#include "DiscIndex.h"
#include "TestSupport.h"
#include "TreeRemover.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using archivetest::CliRun;
using archivetest::cli;
using testsupport::readFile;

// The folder disc-index of image, extracted by xorriso into out.
void extractIndexes(const QString &image, const QString &out)
{
    QByteArray output;
    ASSERT_EQ(testsupport::runTool(QStringLiteral("xorriso"),
                                   {QStringLiteral("-osirrox"), QStringLiteral("on"), QStringLiteral("-indev"), image,
                                    QStringLiteral("-extract"), QStringLiteral("/disc-index"), out},
                                   &output),
              0)
        << output.toStdString();
}

// Eight photos of 3,000 bytes at the top of a folder (each its own element),
// one with a tab and a name that is not UTF-8, planned on disks of 12,000
// bytes: four to a disk without the indexes.
class SetIndexes : public ::testing::Test {
protected:
    void SetUp() override
    {
        src = dir.filePath(QStringLiteral("Photos"));
        QDir().mkpath(src);
        for (int i = 0; i < 8; ++i) {
            QByteArray name = QFile::encodeName(src) + "/IMG_" + QByteArray::number(100 + i) + ".JPG";
            if (i == 5)
                name = QFile::encodeName(src) + "/odd\t\xff name.jpg";
            QByteArray bytes(3000, char('a' + i));
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
            ::close(fd);
        }
        catalog = dir.filePath(QStringLiteral("catalog.sqlite"));
    }
    void TearDown() override { TreeRemover::remove(dir.path()); }

    CliRun write(const QString &form, const QString &to, const QStringList &more = {})
    {
        return cli(QStringList{QStringLiteral("--from-folder"), src, QStringLiteral("--size"), QStringLiteral("12000"),
                               QStringLiteral("--write"), form, QStringLiteral("--to"), to, QStringLiteral("--label"),
                               QStringLiteral("photos"), QStringLiteral("--catalog"), catalog, QStringLiteral("-q"),
                               QStringLiteral("-o"), dir.filePath(QStringLiteral("plan.json"))}
                   + more);
    }

    // Every disc of the two catalogs the same, file rows equal.
    static void expectSameRows(const Catalog &a, const Catalog &b)
    {
        const QList<CatalogDisc> x = a.discs(), y = b.discs();
        ASSERT_EQ(x.size(), y.size());
        for (qsizetype i = 0; i < x.size(); ++i) {
            EXPECT_EQ(x[i].volumeId, y[i].volumeId);
            EXPECT_EQ(x[i].number, y[i].number);
            EXPECT_EQ(x[i].sessionMd5, y[i].sessionMd5);
            EXPECT_EQ(x[i].imageBytes, y[i].imageBytes);
            EXPECT_EQ(x[i].written, y[i].written);
            EXPECT_EQ(a.filesOf(x[i].id), b.filesOf(y[i].id)) << x[i].volumeId.toStdString();
        }
    }

    QTemporaryDir dir;
    QString src;
    QString catalog;
};

} // namespace

TEST_F(SetIndexes, LastImageCarriesTheSetAndRebuildsTheCatalog)
{
    const QString images = dir.filePath(QStringLiteral("images"));
    const CliRun written = write(QStringLiteral("images"), images, {QStringLiteral("--disc-index")});
    ASSERT_EQ(written.status, 0) << written.err.toStdString();
    const QStringList isos = QDir(images).entryList({QStringLiteral("*.iso")}, QDir::Files, QDir::Name);
    // The room of the set's indexes: fewer photos to a disk than the four of
    // a plan without them.
    ASSERT_GT(isos.size(), 2);

    // Read by xorriso: the last disc holds the index of every disc of the set.
    const QString out = dir.filePath(QStringLiteral("extracted"));
    extractIndexes(images + u'/' + isos.last(), out);
    QStringList expected;
    for (qsizetype i = 1; i <= isos.size(); ++i) {
        const QString id = QStringLiteral("PHOTOS_%1").arg(i, 2, 10, QLatin1Char('0'));
        expected << id + QStringLiteral(".tsv") << id + QStringLiteral(".txt");
    }
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name), expected);
    // The text a person reads: MD5, size and path of each file of its disc.
    const QByteArray text = readFile(out + QStringLiteral("/PHOTOS_01.txt"));
    const QByteArray md5 = QCryptographicHash::hash(QByteArray(3000, 'a'), QCryptographicHash::Md5).toHex();
    EXPECT_TRUE(text.startsWith("# PHOTOS_01 (disc 1): ")) << text.toStdString();
    EXPECT_TRUE(text.contains('\n' + md5 + "  3000  IMG_100.JPG\n")) << text.toStdString();
    // An earlier disc's table names its image (session MD5), the disc's own
    // cannot yet.
    DiscIndexDisc first, last;
    ASSERT_TRUE(DiscIndex::parseTable(readFile(out + QStringLiteral("/PHOTOS_01.tsv")), &first));
    ASSERT_TRUE(DiscIndex::parseTable(readFile(out + u'/' + expected[expected.size() - 2]), &last));
    EXPECT_EQ(first.sessionMd5.size(), 16);
    EXPECT_GT(first.imageBytes, 0);
    EXPECT_TRUE(last.sessionMd5.isEmpty());

    // The last image alone: the whole set, the others known from its index.
    const QString rebuilt = dir.filePath(QStringLiteral("rebuilt.sqlite"));
    CliRun added = cli({QStringLiteral("--catalog"), rebuilt, QStringLiteral("--catalog-add"), images + u'/' + isos.last()});
    ASSERT_EQ(added.status, 0) << added.err.toStdString();
    EXPECT_EQ(added.out.count("from the index on"), isos.size() - 1) << added.out.toStdString();
    {
        const Catalog recorded(catalog), again(rebuilt);
        expectSameRows(recorded, again);
        const QList<CatalogDisc> discs = again.discs();
        EXPECT_EQ(discs.front().status, QString::fromLatin1(CatalogDisc::Indexed));
        EXPECT_EQ(discs.back().status, QString::fromLatin1(CatalogDisc::Added));
    }
    // The odd name is found as the report prints it.
    const CliRun found = cli({QStringLiteral("--catalog"), rebuilt, QStringLiteral("--find"), QStringLiteral("\\xFF")});
    EXPECT_EQ(found.status, 0);
    EXPECT_TRUE(found.out.contains("odd\t\\xFF name.jpg")) << found.out.toStdString();

    // The first disc read itself later: the same disc, the same rows.
    added = cli({QStringLiteral("--catalog"), rebuilt, QStringLiteral("--catalog-add"), images + u'/' + isos.first()});
    ASSERT_EQ(added.status, 0) << added.err.toStdString();
    const Catalog recorded(catalog), again(rebuilt);
    expectSameRows(recorded, again);
    EXPECT_EQ(again.discs().front().status, QString::fromLatin1(CatalogDisc::Added));
}

TEST_F(SetIndexes, LastFolderRebuildsTheSetAndPlansWithoutTheOptionStay)
{
    const QString folders = dir.filePath(QStringLiteral("folders"));
    const CliRun written = write(QStringLiteral("folders"), folders, {QStringLiteral("--disc-index")});
    ASSERT_EQ(written.status, 0) << written.err.toStdString();
    QStringList disks = QDir(folders).entryList({QStringLiteral("Disk *")}, QDir::Dirs, QDir::Name);
    ASSERT_GT(disks.size(), 2);
    EXPECT_TRUE(QFileInfo::exists(folders + u'/' + disks.last() + QStringLiteral("/disc-index/PHOTOS_01.txt")));
    EXPECT_FALSE(QFileInfo::exists(folders + u'/' + disks.first() + QStringLiteral("/disc-index/PHOTOS_02.txt")));

    const QString rebuilt = dir.filePath(QStringLiteral("rebuilt.sqlite"));
    const CliRun added = cli({QStringLiteral("--catalog"), rebuilt, QStringLiteral("--catalog-add"), folders + u'/' + disks.last()});
    ASSERT_EQ(added.status, 0) << added.err.toStdString();
    const Catalog recorded(catalog), again(rebuilt);
    const QList<CatalogDisc> x = recorded.discs(), y = again.discs();
    ASSERT_EQ(x.size(), y.size());
    for (qsizetype i = 0; i < x.size(); ++i) {
        EXPECT_EQ(x[i].volumeId, y[i].volumeId);
        EXPECT_EQ(recorded.filesOf(x[i].id), again.filesOf(y[i].id)) << x[i].volumeId.toStdString();
    }

    // Without the option: four photos to a disk, as ever, and no index inside.
    const QString plain = dir.filePath(QStringLiteral("plain"));
    ASSERT_EQ(write(QStringLiteral("folders"), plain).status, 0);
    disks = QDir(plain).entryList({QStringLiteral("Disk *")}, QDir::Dirs, QDir::Name);
    EXPECT_EQ(disks.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(plain + u'/' + disks.first() + QStringLiteral("/disc-index")));
}

// A run stopped before its last disc and run again: the discs it finished
// are kept (their indexes inside are checked with them), and the last disc
// written now still carries the indexes of the whole set.
TEST_F(SetIndexes, RerunKeepsFinishedDiscsAndTheLastCarriesTheSet)
{
    const QString images = dir.filePath(QStringLiteral("images"));
    ASSERT_EQ(write(QStringLiteral("images"), images, {QStringLiteral("--disc-index")}).status, 0);
    const QStringList isos = QDir(images).entryList({QStringLiteral("*.iso")}, QDir::Files, QDir::Name);
    ASSERT_GT(isos.size(), 2);
    const QString number = QStringLiteral("%1").arg(isos.size(), 2, 10, QLatin1Char('0'));
    for (const QString &name : {isos.last(), QStringLiteral("disk%1.md5").arg(number), QStringLiteral("disk%1-index.txt").arg(number)})
        ASSERT_TRUE(QFile::remove(images + u'/' + name)) << name.toStdString();

    const CliRun again = write(QStringLiteral("images"), images, {QStringLiteral("--disc-index")});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(again.err.count("kept"), isos.size() - 1) << again.err.toStdString();
    const QString out = dir.filePath(QStringLiteral("extracted"));
    extractIndexes(images + u'/' + isos.last(), out);
    EXPECT_EQ(QDir(out).entryList({QStringLiteral("*.tsv")}, QDir::Files).size(), isos.size());
    DiscIndexDisc first;
    ASSERT_TRUE(DiscIndex::parseTable(readFile(out + QStringLiteral("/PHOTOS_01.tsv")), &first));
    EXPECT_EQ(first.sessionMd5.size(), 16);
}
