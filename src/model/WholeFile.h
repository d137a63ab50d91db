// The one way the program writes a file: whole or not at all.
//
// The bytes go to a temporary file beside the target, written without a
// buffer so that every failing write is seen where it happens; the written
// size is checked against the text, and only then is the temporary file
// renamed over the target. On any failure the target keeps its previous bytes
// and the temporary file is removed.
#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes to fileName. Returns an empty text on success, otherwise the
// system's reason ("No space left on device", "Permission denied", ...), never
// empty and never "Unknown error". The callers build their own messages around
// it, so that every writer keeps its wording.
QString WriteWholeFile(const QString &fileName, const QByteArray &bytes);
