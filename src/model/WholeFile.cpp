#include "WholeFile.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace {

// A reason that says something even when Qt has none to give.
QString reasonOf(const QFileDevice &file, int savedErrno)
{
    QString reason = file.errorString();
    if (savedErrno != 0 && (reason.isEmpty() || reason == QLatin1String("Unknown error")))
        reason = QString::fromLocal8Bit(std::strerror(savedErrno));
    return reason.isEmpty() ? QStringLiteral("Unknown error") : reason;
}

} // namespace

QString WriteWholeFile(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    // A writable file in a folder that takes no new entries cannot get a
    // temporary sibling (EACCES): then, and only then, Qt writes the file in
    // place. Refusing would keep the user from saving a file they may change;
    // the price is that a failure half-way leaves that one file incomplete.
    file.setDirectWriteFallback(true);
    errno = 0;
    // Unbuffered: with Qt's buffer a write that fits reports success, the
    // real write fails later inside commit(), and commit() still renames the
    // empty temporary file over the target.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return reasonOf(file, errno);
    errno = 0;
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            const QString reason = reasonOf(file, errno);
            file.cancelWriting();
            return reason;
        }
        done += n;
    }
    if (!file.flush() || file.error() != QFileDevice::NoError || file.size() != bytes.size()) {
        const int savedErrno = errno;
        QString reason = reasonOf(file, savedErrno);
        if (file.error() == QFileDevice::NoError)
            reason = QStringLiteral("Only %1 of %2 bytes were written").arg(file.size()).arg(bytes.size());
        file.cancelWriting();
        return reason;
    }
    errno = 0;
    if (!file.commit())
        return reasonOf(file, errno);
    return {};
}
