/*
 * Moves bytes between tests and disk, builds fixture paths from one folder fixed at compile time,
 * and runs outside programs, blocking until they end.
 */
#include "TestSupport.h"

#include <QProcess>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace testsupport {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT leaves only this function, so the caller runs on without the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray utf16le(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        // Low byte first: U+20AC becomes AC 20. A character beyond U+FFFF is already two QChars
        // and gives four bytes.
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

QString dataDir()
{
    return QStringLiteral(TESSAPART_TEST_DATA);
}

QString shippedLanguageFile(const QString &name)
{
    return dataDir() + QStringLiteral("/../../resources/languages/") + name;
}

int runTool(const QString &program, const QStringList &arguments, QByteArray *output, const QString &workingFolder)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    // Also false when the program could not start. *output then stays untouched, and the QProcess
    // destructor kills a program still running.
    if (!process.waitForFinished(300000))
        return -1;
    if (output)
        *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace testsupport
