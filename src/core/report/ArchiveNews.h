// What "archive what's new" left out of a run and why: the files a disc
// already holds unchanged, and what the comparison with the catalog found
// changed, moved and gone. Paths as FileNameCodec holds them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

struct ArchiveMove {
    QString from; // the original a disc holds the content under
    QString to;   // where the file is now
    QString disc; // the volume ID of that disc
};

struct ArchiveNews {
    bool byContent = false;      // compared by MD5, not by size and time
    qint64 unchangedFiles = 0;   // left out: a disc holds them as they are
    qint64 unchangedBytes = 0;
    qint64 newFiles = 0;         // collated: no disc holds them
    qint64 newBytes = 0;
    QStringList changed;         // collated: a disc holds an older state
    QList<ArchiveMove> moved;    // left out: a disc holds the content under another path
    QStringList gone;            // catalogued below the elements, no longer there
};
