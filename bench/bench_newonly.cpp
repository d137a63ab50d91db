// "Archive what's new" at its sizes: tessapart-cli --new-only over a tree of
// 1,000,000 files of which a catalog holds all but 1,000, against the same
// run without it (goal: at most 1.5 times as long), and --compare content
// over 10,000 files against md5sum over the same files (goal: at least 80 %
// of its speed). Both runs plan on a 100 GB BD-R XL, on which every top
// folder of the tree fits (about 50 GB each at a million files).
//
// The trees are those of bench_scanning (kept in TESSAPART_BENCH_DIR when
// set); TESSAPART_BENCH_FOLDERS makes the path tree smaller (100 files a
// folder; 10 gives a smoke run of 1,000 files).
#include "BenchSupport.h"
#include "BenchTrees.h"
#include "Catalog.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QCryptographicHash>
#include <QFileInfo>

#include <map>
#include <vector>

namespace {

constexpr int kNew = 1000;

int folders()
{
    const int asked = qEnvironmentVariableIntValue("TESSAPART_BENCH_FOLDERS");
    return asked > 0 ? asked : 10000;
}

const QString &pathTree()
{
    static const QString root = benchtrees::makeTree(QStringLiteral("newonly-%1").arg(folders()), folders());
    return root;
}

// A tree's files, in a stable order.
QStringList filesOf(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.removeAll(root + QStringLiteral("/complete"));
    files.sort();
    return files;
}

// A catalog of discs of 100,000 files holding every file of root but
// leaveOut of them (spread over the tree), as verified discs record them.
QString catalogOf(const QString &root, int leaveOut, bool withMd5, const QString &name)
{
    const QString path = benchsupport::workDir().filePath(name);
    if (QFileInfo::exists(path))
        return path;
    const QStringList files = filesOf(root);
    const qsizetype step = leaveOut > 0 ? qMax<qsizetype>(1, files.size() / leaveOut) : files.size() + 1;
    Catalog catalog(path);
    CatalogDisc disc;
    int number = 0;
    const auto flush = [&] {
        if (disc.files.isEmpty())
            return;
        disc.setLabel = QStringLiteral("BENCH");
        disc.number = ++number;
        disc.volumeId = QStringLiteral("BENCH_%1").arg(number);
        disc.form = QStringLiteral("image");
        disc.status = QString::fromLatin1(CatalogDisc::Verified);
        catalog.recordDisc(disc);
        disc.files.clear();
    };
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (i % step == 0)
            continue;
        const QFileInfo info(files[i]);
        CatalogFile file{QDir(root).relativeFilePath(files[i]), files[i], info.size(),
                         info.lastModified().toSecsSinceEpoch(), QByteArray()};
        if (withMd5) {
            QFile f(files[i]);
            if (f.open(QIODevice::ReadOnly)) {
                QCryptographicHash hash(QCryptographicHash::Md5);
                hash.addData(&f);
                file.md5 = hash.result();
            }
        }
        disc.files.append(file);
        if (disc.files.size() == 100000)
            flush();
    }
    flush();
    return path;
}

std::map<std::string, double> g_seconds;

void runCli(benchmark::State &state, const char *key, const QStringList &arguments)
{
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        if (!benchsupport::runProgram(QStringLiteral(TESSAPART_CLI), arguments))
            state.SkipWithError("tessapart-cli failed");
        g_seconds[key] += double(timer.nsecsElapsed()) / 1e9 / double(state.max_iterations);
    }
}

void BM_PlainRun(benchmark::State &state)
{
    runCli(state, "plain", {QStringLiteral("--from-folder"), pathTree(), QStringLiteral("--medium"), QStringLiteral("bd100"),
                            QStringLiteral("-q")});
}
BENCHMARK(BM_PlainRun)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_NewOnlyByPath(benchmark::State &state)
{
    const QString catalog = catalogOf(pathTree(), kNew, false, QStringLiteral("paths.sqlite"));
    runCli(state, "newonly", {QStringLiteral("--from-folder"), pathTree(), QStringLiteral("--medium"), QStringLiteral("bd100"),
                              QStringLiteral("--new-only"), QStringLiteral("--catalog"), catalog, QStringLiteral("-q")});
}
BENCHMARK(BM_NewOnlyByPath)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// 10,000 files of the hundred-thousand tree (sparse, about 5 GB), read from
// the page cache by both after a first run.
QString contentTree()
{
    return benchtrees::hundredThousandTree() + QStringLiteral("/top0");
}

void BM_Md5sum(benchmark::State &state)
{
    const QStringList files = filesOf(contentTree());
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        for (qsizetype first = 0; first < files.size(); first += 1000)
            if (!benchsupport::runProgram(QStringLiteral("md5sum"), files.mid(first, 1000)))
                state.SkipWithError("md5sum failed");
        g_seconds["md5sum"] += double(timer.nsecsElapsed()) / 1e9 / double(state.max_iterations);
    }
}
BENCHMARK(BM_Md5sum)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_NewOnlyByContent(benchmark::State &state)
{
    const QString catalog = catalogOf(contentTree(), 0, true, QStringLiteral("content.sqlite"));
    runCli(state, "content", {QStringLiteral("--from-folder"), contentTree(), QStringLiteral("--new-only"),
                              QStringLiteral("--compare"), QStringLiteral("content"), QStringLiteral("--catalog"), catalog,
                              QStringLiteral("-q")});
}
BENCHMARK(BM_NewOnlyByContent)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::runBenchmarks(argc, argv, [] {
        if (g_seconds.count("plain") && g_seconds.count("newonly"))
            std::printf("--new-only by path: %.2f times the run without it (goal: at most 1.5)\n",
                        g_seconds["newonly"] / g_seconds["plain"]);
        if (g_seconds.count("md5sum") && g_seconds.count("content"))
            std::printf("--new-only by content: %.0f %% of md5sum's speed (goal: at least 80 %%)\n",
                        100.0 * g_seconds["md5sum"] / g_seconds["content"]);
    });
}
