/*
 * Makes test files of a given length and asks the external xorriso program how many sectors an
 * image of given paths takes. The paths go to it through a temporary list file, and the count is
 * read back from its printed output.
 */
#include "DiscFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace discfixtures {

void makeFile(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed assertion returns from makeFile only; the caller carries on with the failure
    // recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_TRUE(f.resize(size)) << path.toStdString();
}

namespace {
// A graft point's target name with "=" and "\" escaped as xorriso reads them.
QString escaped(QString name)
{
    // Backslashes go first, or the one added before "=" would be doubled: a=b becomes a\=b.
    name.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    name.replace(QLatin1Char('='), QLatin1String("\\="));
    return name;
}
} // namespace

qint64 xorrisoSectors(const QStringList &paths, Xorriso how, const QStringList &rootNames)
{
    QTemporaryFile list;
    if (!list.open())
        return -1;
    for (int i = 0; i < paths.size(); ++i) {
        const QString name = i < rootNames.size() ? rootNames[i] : QFileInfo(paths[i]).fileName();
        list.write((QLatin1Char('/') + escaped(name) + QLatin1Char('=') + escaped(paths[i]) + QLatin1Char('\n')).toUtf8());
    }
    // xorriso opens the list by name while it is still open here, so buffered lines must reach the
    // file first.
    list.flush();
    QStringList args{QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-iso-level"), QStringLiteral("3"),
                     QStringLiteral("-R"), QStringLiteral("-J"), QStringLiteral("--md5"),
                     QStringLiteral("-graft-points"), QStringLiteral("-path-list"), list.fileName()};
    if (how != Xorriso::PrintSize)
        args << QStringLiteral("-no-pad");
    if (how == Xorriso::WrittenNoPad)
        args << QStringLiteral("-o") << QStringLiteral("/dev/null");
    else
        args << QStringLiteral("-print-size") << QStringLiteral("-quiet");
    QProcess p;
    p.start(QStringLiteral("xorriso"), args);
    // Waits up to 30 minutes; a program that cannot start also ends here with -1.
    if (!p.waitForFinished(1800000) || p.exitCode() != 0)
        return -1;
    bool ok = false;
    qint64 sectors = -1;
    if (how == Xorriso::WrittenNoPad) {
        // "ISO image produced: N sectors" among its messages
        const QByteArray text = p.readAllStandardError() + p.readAllStandardOutput();
        // The number is the text from the key to the next space; without the key, ok stays false
        // and the result is -1.
        const QByteArray key = "ISO image produced: ";
        const qsizetype at = text.indexOf(key);
        if (at >= 0)
            sectors = text.mid(at + key.size()).split(' ').value(0).toLongLong(&ok);
    } else {
        const QList<QByteArray> lines = p.readAllStandardOutput().trimmed().split('\n');
        sectors = lines.last().trimmed().toLongLong(&ok);
    }
    return ok ? sectors : -1;
}

std::vector<qint64> randomSizes(int count, qint64 low, qint64 high, quint32 seed)
{
    QRandomGenerator g(seed);
    std::vector<qint64> sizes;
    sizes.reserve(size_t(count));
    // bounded excludes its upper limit, hence the + 1: for 1 to 4096 it draws 0 to 4095, and
    // adding low gives both ends. Needs low <= high.
    for (int i = 0; i < count; ++i)
        sizes.push_back(low + qint64(g.bounded(quint64(high - low + 1))));
    return sizes;
}

} // namespace discfixtures
