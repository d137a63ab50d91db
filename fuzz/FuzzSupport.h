// What the fuzz targets share: a scratch folder for files, and a check that
// stops the run (libFuzzer then keeps the input) when a property fails.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline const QTemporaryDir &scratch()
{
    static const QTemporaryDir dir;
    return dir;
}

inline QString scratchFile(const char *name)
{
    return scratch().path() + u'/' + QString::fromLatin1(name);
}

inline void writeBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
}

inline void require(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "property failed: %s\n", what);
        std::abort();
    }
}

} // namespace fuzz
