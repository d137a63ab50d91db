// Writing disks, side by side in one run with the tools the user would
// otherwise use: `cat` of the same files (reading speed), `xorriso -as mkisofs
// -iso-level 3 -R -J --md5 -o` making the same image, and our image writer
// with and without reading the image back. Two sets of originals, made once:
// four large files of 512 MiB (2 GiB), and 20,000 files of 1 KB to 1 MB
// (about 0.7 GB). Rates in MiB/s of original bytes; the ratios are printed at
// the end. xorriso and our writer take turns, twice each, and the faster run
// of each counts: on a shared machine the load changes within a minute. CPU
// seconds (every thread; a tool's as a child's) per GiB tell the work done
// apart from the share of the cores a run got.
#include "BenchSupport.h"
#include "DiskFileList.h"
#include "DiskWriteJob.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <sys/resource.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

using benchsupport::runProgram;
using benchsupport::workDir;

void writeRandomFile(const QString &path, qint64 size, std::mt19937_64 &random)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    std::vector<quint64> block(1 << 17); // 1 MiB
    while (size > 0) {
        const qint64 n = qMin<qint64>(size, qint64(block.size() * sizeof(quint64)));
        for (size_t i = 0; i < size_t(n + 7) / 8; ++i)
            block[i] = random();
        file.write(reinterpret_cast<const char *>(block.data()), n);
        size -= n;
    }
}

struct Originals {
    QString folder;
    QStringList files;
    qint64 bytes = 0;
};

const Originals &largeFiles()
{
    static const Originals made = [] {
        Originals o;
        o.folder = workDir().path() + QStringLiteral("/large");
        QDir().mkpath(o.folder);
        std::mt19937_64 random(1);
        for (int i = 0; i < 4; ++i) {
            const QString path = o.folder + QStringLiteral("/part%1.bin").arg(i);
            writeRandomFile(path, Q_INT64_C(512) * 1024 * 1024, random);
            o.files.append(path);
            o.bytes += Q_INT64_C(512) * 1024 * 1024;
        }
        return o;
    }();
    return made;
}

// Sizes from 1 KB to 1 MB, most of them small: about 36 KB on average.
const Originals &smallFiles()
{
    static const Originals made = [] {
        Originals o;
        o.folder = workDir().path() + QStringLiteral("/small");
        std::mt19937_64 random(2);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int f = 0; f < 100; ++f) {
            const QString folder = o.folder + QStringLiteral("/folder%1").arg(f, 3, 10, QLatin1Char('0'));
            QDir().mkpath(folder);
            for (int i = 0; i < 200; ++i) {
                const qint64 size = 1024 + qint64(std::pow(unit(random), 27.0) * (1048576 - 1024));
                writeRandomFile(folder + QStringLiteral("/file%1.bin").arg(i), size, random);
                o.bytes += size;
            }
        }
        o.files.append(o.folder);
        return o;
    }();
    return made;
}

QList<DiskPlan> planOf(const Originals &o)
{
    DiskPlan plan;
    plan.number = 1;
    for (const QString &path : o.files)
        plan.entries.append({path, QFileInfo(path).fileName(), -1});
    plan.measuredBytes = o.bytes;
    return {plan};
}

QMap<QString, double> &rates()
{
    static QMap<QString, double> r;
    return r;
}

QMap<QString, double> &cpuPerGiB()
{
    static QMap<QString, double> c;
    return c;
}

// CPU seconds used so far by this process's threads, or by its ended children.
double cpuSeconds(int who)
{
    struct rusage usage;
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Keeps the fastest run of name.
void finish(benchmark::State &state, const QString &name, qint64 bytes, double seconds, double cpu = 0)
{
    const double rate = double(bytes) / 1048576.0 / seconds;
    state.counters["MiB/s"] = rate;
    if (rate > rates().value(name)) {
        rates()[name] = rate;
        if (cpu > 0)
            cpuPerGiB()[name] = cpu / (double(bytes) / 1073741824.0);
    }
    QDir out(workDir().path() + QStringLiteral("/out"));
    out.removeRecursively();
}

QString outFolder()
{
    const QString folder = workDir().path() + QStringLiteral("/out");
    QDir().mkpath(folder);
    return folder;
}

const Originals &originalsOf(const benchmark::State &state)
{
    return state.range(0) == 0 ? largeFiles() : smallFiles();
}

QString setName(const benchmark::State &state)
{
    return state.range(0) == 0 ? QStringLiteral("large") : QStringLiteral("small");
}

void BM_Cat(benchmark::State &state)
{
    const Originals &o = originalsOf(state);
    QStringList files = o.files;
    if (state.range(0) != 0) {
        files.clear();
        for (const DiskFile &f : DiskFileList::collect(planOf(o).first(), nullptr))
            if (f.kind == DiskFile::Kind::File)
                files.append(f.sourcePath);
    }
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!runProgram(QStringLiteral("cat"), files, outFolder() + QStringLiteral("/cat.out")))
            state.SkipWithError("cat failed");
        finish(state, QStringLiteral("cat ") + setName(state), o.bytes, timer.nsecsElapsed() / 1e9);
    }
}

void runXorriso(benchmark::State &state)
{
    const Originals &o = originalsOf(state);
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuSeconds(RUSAGE_CHILDREN);
    if (!runProgram(QStringLiteral("xorriso"),
                    QStringList{QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-iso-level"),
                                QStringLiteral("3"), QStringLiteral("-R"), QStringLiteral("-J"), QStringLiteral("--md5"),
                                QStringLiteral("-quiet"), QStringLiteral("-o"), outFolder() + QStringLiteral("/x.iso")}
                        + o.files))
        state.SkipWithError("xorriso failed");
    finish(state, QStringLiteral("xorriso ") + setName(state), o.bytes, timer.nsecsElapsed() / 1e9,
           cpuSeconds(RUSAGE_CHILDREN) - cpu);
}

void writeImageOnce(benchmark::State &state, bool verify)
{
    const Originals &o = originalsOf(state);
    DiskWriteOptions options;
    options.targetFolder = outFolder();
    options.label = QStringLiteral("BENCH");
    options.verify = verify;
    DiskWriteJob job(planOf(o), options);
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuSeconds(RUSAGE_SELF);
    const QList<DiskWriteResult> results = job.run();
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (results.isEmpty() || (results[0].status != DiskWriteResult::Status::Verified
                              && results[0].status != DiskWriteResult::Status::Written))
        state.SkipWithError(results.isEmpty() ? "no result" : results[0].message.toUtf8().constData());
    finish(state, (verify ? QStringLiteral("ours+verify ") : QStringLiteral("ours ")) + setName(state), o.bytes,
           seconds, cpuSeconds(RUSAGE_SELF) - cpu);
}

// xorriso and ours in turn, twice.
void BM_XorrisoThenOurs(benchmark::State &state)
{
    for (auto _ : state)
        for (int round = 0; round < 2; ++round) {
            runXorriso(state);
            writeImageOnce(state, false);
        }
}

void BM_WriteImageVerified(benchmark::State &state)
{
    for (auto _ : state)
        writeImageOnce(state, true);
}

BENCHMARK(BM_Cat)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_XorrisoThenOurs)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_WriteImageVerified)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void printRatios()
{
    const auto &r = rates();
    auto ratio = [&](const char *a, const char *b) {
        const double x = r.value(QString::fromLatin1(a)), y = r.value(QString::fromLatin1(b));
        if (x > 0 && y > 0)
            std::printf("%-34s %.2f\n", (QString::fromLatin1(a) + QStringLiteral(" / ") + QString::fromLatin1(b)).toUtf8().constData(), x / y);
    };
    std::printf("\nRatios of speeds (above 1 = faster):\n");
    ratio("ours large", "xorriso large");
    ratio("ours large", "cat large");
    ratio("ours small", "ours large");
    ratio("ours small", "xorriso small");
    ratio("ours+verify large", "ours large"); // at least 0.5: verifying at most doubles the time
    ratio("ours+verify small", "ours small");
    std::printf("\nCPU seconds per GiB of originals (every thread):\n");
    for (auto it = cpuPerGiB().cbegin(); it != cpuPerGiB().cend(); ++it)
        std::printf("%-34s %.2f\n", it.key().toUtf8().constData(), it.value());
    const auto &c = cpuPerGiB();
    for (const char *set : {"large", "small"}) {
        const double ours = c.value(QStringLiteral("ours ") + QLatin1String(set));
        const double theirs = c.value(QStringLiteral("xorriso ") + QLatin1String(set));
        if (ours > 0 && theirs > 0)
            std::printf("%-34s %.2f\n", (QStringLiteral("CPU ours / xorriso ") + QLatin1String(set)).toUtf8().constData(),
                        ours / theirs);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::runBenchmarks(argc, argv, printRatios);
}
