// What the benchmarks that run other programs share: one temporary folder per
// run, programs started with an argument list (never through a shell), and a
// main that runs the benchmarks inside a QCoreApplication and then prints
// the comparison figures.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

namespace benchsupport {

inline QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// True when program ended normally with status 0. Its standard output goes
// to outputFile, or nowhere when that is empty.
inline bool runProgram(const QString &program, const QStringList &arguments, const QString &outputFile = QString())
{
    QProcess process;
    process.setStandardOutputFile(outputFile.isEmpty() ? QProcess::nullDevice() : outputFile);
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The benchmarks given on the command line, then summary().
inline int runBenchmarks(int argc, char **argv, const std::function<void()> &summary)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    summary();
    return 0;
}

} // namespace benchsupport
