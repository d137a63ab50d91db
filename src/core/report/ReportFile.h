// Reports as files: the bytes the window saves and the command line prints,
// and the one way they reach a file.
#pragma once

#include <QByteArray>
#include <QString>

#include "TextCodec.h"

// A saved HTML or text report: the byte-order mark FF FE, then the text in
// UTF-16LE, nothing else.
QByteArray reportFileBytes(const QString &report);
// The same in the given text form (TextCodec.h).
QByteArray reportFileBytes(const QString &report, TTextForm form);

// Writes bytes as the whole content of fileName, or nothing: a failure leaves
// an existing file as it was. Throws TFileError "Cannot create file ..." with
// the system's reason.
void writeReportFile(const QString &fileName, const QByteArray &bytes);
