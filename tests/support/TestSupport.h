// Small helpers shared by the tests: real files in real temporary folders.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

// Writes bytes to a file, creating the folders on the way; fails the test when it cannot.
void writeFile(const QString &path, const QByteArray &bytes);
// The whole file as bytes; an empty array when it cannot be read.
QByteArray readFile(const QString &path);
// UTF-16LE bytes of a text, without a byte-order mark.
QByteArray utf16le(const QString &text);
// The folder of test fixtures kept in the repository (tests/data).
QString dataDir();
// A language file shipped with the program (resources/languages), by name.
QString shippedLanguageFile(const QString &name);
// Runs another program (xorriso, md5sum) with arguments, never through a
// shell: its exit code (-1 when it crashed or ran for more than five
// minutes), its output and errors merged in *output.
int runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr,
            const QString &workingFolder = QString());

} // namespace testsupport
