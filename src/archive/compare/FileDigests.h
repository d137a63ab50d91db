// The MD5 of many files, read by several threads at once (md5sum reads one
// file after the other on one core). A file is opened without following a
// link and without waiting (a FIFO put in a file's place does not block);
// what cannot be opened or read as a plain file gets no digest.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

class MeasureProgress;

class FileDigests {
public:
    // digests[i] is the 16-byte MD5 of paths[i] (encoded names), or empty
    // when it could not be read. progress, when given, counts each file and
    // its bytes and may cancel: then false, and the digests are incomplete.
    static bool compute(const std::vector<QByteArray> &paths, std::vector<QByteArray> &digests,
                        MeasureProgress *progress = nullptr, int threads = 0);

    // One file's, on the calling thread; empty when it could not be read.
    static QByteArray of(const QByteArray &path, MeasureProgress *progress = nullptr);
};
