// Runs the real tessapart-cli (built beside the tests) on real files in a
// temporary folder: arguments as a list, never through a shell.
#pragma once

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::runTool;

struct CliResult {
    int exitCode = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
};

class CliTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString root() const { return m_dir.path(); }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    // A file of size bytes; large ones are sparse and cost no disk space.
    QString makeFile(const QString &relative, qint64 size)
    {
        const QString p = path(relative);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << p.toStdString();
        if (size <= 65536)
            f.write(QByteArray(size, 'x'));
        else
            EXPECT_TRUE(f.resize(size));
        return p;
    }
    QString makeFolder(const QString &relative)
    {
        QDir().mkpath(path(relative));
        return path(relative);
    }

    CliResult run(const QStringList &arguments) { return runProgram(QStringLiteral(TESSAPART_CLI), arguments); }

    // Runs program with arguments in the test folder and waits for its end.
    CliResult runProgram(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.setWorkingDirectory(root());
        process.start(program, arguments);
        CliResult r;
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "tessapart-cli did not end";
        }
        r.crashed = process.exitStatus() != QProcess::NormalExit;
        r.exitCode = process.exitCode();
        r.out = process.readAllStandardOutput();
        r.err = process.readAllStandardError();
        return r;
    }

    // Burns the burn list listFile (relative) into an image with xorriso, as
    // a user would, and extracts the image into the folder back (relative).
    void burnListAndExtract(const QString &listFile, const QString &back)
    {
        QByteArray output;
        ASSERT_EQ(runTool(QStringLiteral("xorriso"),
                          {QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-R"), QStringLiteral("-graft-points"),
                           QStringLiteral("-path-list"), path(listFile), QStringLiteral("-o"), path(QStringLiteral("burned.iso"))},
                          &output),
                  0)
            << output.toStdString();
        ASSERT_EQ(runTool(QStringLiteral("xorriso"), {QStringLiteral("-osirrox"), QStringLiteral("on"), QStringLiteral("-indev"),
                                                      path(QStringLiteral("burned.iso")), QStringLiteral("-extract"),
                                                      QStringLiteral("/"), path(back)},
                          &output),
                  0)
            << output.toStdString();
    }

    QTemporaryDir m_dir;
};
