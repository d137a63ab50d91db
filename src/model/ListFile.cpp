// The element list file: one line per element, a group's paths joined by ";".
// Written as UTF-16LE with a byte-order mark and CR LF between lines (none
// after the last); read in any encoding and line-break style other programs
// produce.
//
// Names holding ";". A line is read as follows: when the whole line names an
// existing entry, it is that one path. Otherwise it is split at every ";";
// a piece that names no existing entry on its own is joined (with its ";")
// with the pieces that follow it, one more at a time and at most 16 in all,
// until the joined text names an existing entry; when none does, the piece
// stays as it was, a missing path. A group holding "Rome; Italy" is therefore
// written as before, its paths joined by ";", and reads back the same while
// its paths exist. Files without such names read exactly as before.
//
// Names holding a line break cannot be written: each CR or LF in a path is
// written as a blank, so the element stays one (missing) element instead of
// breaking into others. ListFileLosses names every path the file would not
// give back, so that the caller can warn before saving.
//
// Memory: opening costs about as much as the file's text and its elements
// take. A file whose elements would take more than 20 times its size (plus a
// fixed allowance for small files) is refused with an error naming the file,
// before any element is built.
#include "Elements.h"

#include "FileError.h"
#include "FileSystem.h"
#include "FolderLookups.h"
#include "ListFileForm.h"
#include "PathTrim.h"
#include "TextCodec.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// Pieces joined with the ones after them when looking for a name with ";".
constexpr int kMaxJoinedPieces = 16;
// What a list may take beyond 20 times its file size: room for small files
// of very short paths.
constexpr qint64 kMemoryAllowance = 64LL << 20;
constexpr qint64 kMemoryFactor = 20;
// Heap cost of a text beside its characters, and of one allocation.
constexpr qint64 kAllocationCost = 48;

// Calls f for each line. A line ends at CR, at LF or at CR LF; after a line
// one CR and then one LF are skipped, so CR CR LF leaves an empty line and LF
// CR starts one. A line break at the very end starts no further line.
template <typename F>
void forEachLine(QStringView text, F f)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        while (i < n && text[i] != u'\r' && text[i] != u'\n')
            ++i;
        f(text.mid(start, i - start));
        if (i < n && text[i] == u'\r')
            ++i;
        if (i < n && text[i] == u'\n')
            ++i;
    }
}

bool endsWithSeparator(QStringView text)
{
    return !text.isEmpty() && (text.back() == u'/' || text.back() == QDir::separator());
}

// A trailing separator is dropped ("/folder/" opens as "/folder"), except
// where it is the whole last path: the root folder "/".
QStringView withoutTrailingSeparator(QStringView line)
{
    if (!endsWithSeparator(line) || line.size() == 1 || line[line.size() - 2] == u';')
        return line;
    return line.chopped(1);
}

bool names(QStringView path)
{
    return !path.isEmpty() && LookupEntry(TrimmedPath(path).toString()).has_value();
}

// The folder part of a path: everything before its last separator.
QStringView parentOf(QStringView path)
{
    const qsizetype cut = path.lastIndexOf(u'/');
    return cut <= 0 ? path.left(cut + 1) : path.left(cut);
}

// The paths of one line, by the rule at the top of this file.
QStringList pathsOfLine(QStringView line)
{
    if (!line.contains(u';'))
        return {line.toString()};
    if (names(line))
        return {line.toString()};
    const QList<QStringView> pieces = line.split(u';');
    QStringList paths;
    qsizetype i = 0;
    while (i < pieces.size()) {
        qsizetype taken = 1;
        // A joined name lies in the folder of its first piece: when that
        // folder is missing too, no join can name anything.
        if (!names(pieces[i]) && names(parentOf(TrimmedPath(pieces[i])))) {
            const qsizetype last = qMin(pieces.size(), i + kMaxJoinedPieces);
            for (qsizetype j = i + 1; j < last; ++j) {
                const QStringView joined(pieces[i].data(), pieces[j].data() + pieces[j].size() - pieces[i].data());
                if (names(joined)) {
                    taken = j - i + 1;
                    break;
                }
            }
        }
        const QStringView first = pieces[i];
        const QStringView end = pieces[i + taken - 1];
        paths.append(QStringView(first.data(), end.data() + end.size() - first.data()).toString());
        i += taken;
    }
    return paths;
}

// The line written for an element: its paths joined by ";", line breaks
// inside a name written as blanks.
QString lineOf(const TElement &element)
{
    QString line = element.GetPaths();
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    return line;
}

// What the elements of a decoded list would take in memory, roughly.
qint64 memoryFor(QStringView text)
{
    qint64 lines = 0;
    qint64 paths = 0;
    forEachLine(text, [&](QStringView line) {
        ++lines;
        paths += 1 + line.count(u';');
    });
    const qint64 perElement = qint64(sizeof(std::unique_ptr<TElement>) + sizeof(TElement)) + kAllocationCost;
    // Each path keeps its text once (the name is read out of it) in one allocation.
    const qint64 perPath = qint64(sizeof(TItem)) + kAllocationCost;
    return lines * perElement + paths * perPath + 2 * text.size() * qint64(sizeof(QChar));
}

// How many lines are read between two calls of a load's progress.
constexpr qint64 kLoadProgressLines = 256;

} // namespace

void TElements::SaveToFile(const QString &fileName) const
{
    SaveListFile(*this, fileName, TTextForm::Utf16Crlf);
}

void SaveListFile(const TElements &list, const QString &fileName, TTextForm form)
{
    const bool unix = form == TTextForm::Utf8Lf;
    QByteArray bytes = unix ? QByteArray() : QByteArray("\xFF\xFE", 2);
    bool first = true;
    for (int i = 0; i < list.Count(); ++i) {
        // A file cut into parts is one path of the list: its first part names it.
        if (list.Items[i]->Part.Number > 1)
            continue;
        if (!first)
            bytes.append(unix ? QByteArray("\n") : EncodeUtf16LE(QStringLiteral("\r\n")));
        first = false;
        QString line = lineOf(*list.Items[i]);
        // An empty last line would vanish (a file's final line break starts
        // no line): a blank keeps that element, and reads back as empty.
        if (line.isEmpty() && i == list.Count() - 1)
            line = QStringLiteral(" ");
        bytes.append(unix ? line.toUtf8() : EncodeUtf16LE(line));
    }
    // The old file stays as it was unless the new one was written in full.
    const QString reason = WriteWholeFile(fileName, bytes);
    if (!reason.isEmpty())
        throw TFileError::cannotCreate(TFileError::shownName(fileName), reason);
}

void TElements::LoadFromFile(const QString &fileName)
{
    LoadFromFile(fileName, {});
}

bool TElements::LoadFromFile(const QString &fileName, const ListLoadProgress &progress)
{
    // Only an existing entry that is not a folder counts as a file; anything
    // else leaves the list alone without a word.
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists() || info.isDir())
        return true;
    // Devices and pipes may never end; only plain files are read.
    if (!info.isFile())
        throw TFileError::cannotOpen(TFileError::shownName(fileName), QStringLiteral("Not a regular file"));
    QString text;
    qint64 fileSize = 0;
    {
        const QByteArray bytes = ReadWholeFile(fileName, TFileError::shownName(fileName));
        fileSize = bytes.size();
        text = DecodeTextFile(bytes);
    }
    const qint64 needed = memoryFor(text);
    if (needed > kMemoryFactor * fileSize + kMemoryAllowance)
        throw TFileError::cannotOpen(
            TFileError::shownName(fileName),
            QStringLiteral("It holds too many paths for its size: opening it would take about %1 MB of memory.")
                .arg(needed >> 20));

    // The elements are made aside (each looks its paths up in the file
    // system, the long part); the list is replaced only once all are made.
    qint64 total = 0;
    forEachLine(text, [&total](QStringView) { ++total; });
    std::vector<std::unique_ptr<TElement>> loaded;
    loaded.reserve(size_t(total));
    bool stopped = false;
    FolderLookups lookups;
    forEachLine(text, [&](QStringView line) {
        if (stopped)
            return;
        loaded.push_back(std::make_unique<TElement>());
        loaded.back()->SetPathList(pathsOfLine(withoutTrailingSeparator(line)), lookups);
        if (progress && loaded.size() % kLoadProgressLines == 0 && !progress(qint64(loaded.size()), total))
            stopped = true;
    });
    if (stopped)
        return false;
    Clear();
    Items = std::move(loaded);
    return true;
}

std::vector<TListFileLoss> TElements::ListFileLosses() const
{
    std::vector<TListFileLoss> losses;
    for (int i = 0; i < Count(); ++i) {
        const TElement &element = *Items[i];
        if (element.Items.empty())
            continue;
        // What reading gives back at best: line breaks written as blanks,
        // blanks at either end trimmed.
        QStringList expected;
        bool needsReading = endsWithSeparator(lineOf(element));
        for (const TItem &item : element.Items) {
            const QString &path = item.Path;
            needsReading = needsReading || path.contains(u';');
            QString written = path;
            written.replace(u'\r', u' ').replace(u'\n', u' ');
            expected.append(TrimmedPath(written).toString());
            if (expected.back() != path)
                losses.push_back({i, path});
        }
        if (!needsReading)
            continue;
        // Read the line back as opening the file would, against the file
        // system as it is now.
        QStringList read;
        for (const QString &path : pathsOfLine(withoutTrailingSeparator(lineOf(element))))
            read.append(TrimmedPath(path).toString());
        if (read == expected)
            continue;
        const size_t before = losses.size();
        for (int k = 0; k < element.ItemCount(); ++k) {
            if (!read.contains(expected[k]) && expected[k] == element.Items[size_t(k)].Path)
                losses.push_back({i, element.Items[size_t(k)].Path});
        }
        if (losses.size() == before)
            losses.push_back({i, element.Items.back().Path});
    }
    return losses;
}
