/*
 * Compares the files captured in the plan's tree with those found now and reports one difference.
 * Both sides are brought to the same form, encoded path below the folder mapped to counted size,
 * so they can be looked up in each other. Candidates are gathered in a map sorted by path, and its
 * first element is the answer.
 */
#include "FolderChange.h"

#include "FileNameCodec.h"
#include "WriteText.h"

#include <QHash>

#include <map>
#include <vector>

namespace {

// The size a file of the disk counts with: a link its own length, as measured.
qint64 countedSize(const DiskFile &file)
{
    return file.kind == DiskFile::Kind::SymLink ? file.linkTarget.size() : file.size;
}

// Every file below the folder's node, by its path below the folder.
std::map<QByteArray, qint64> plannedFiles(const DiscTree &tree, int folder)
{
    std::map<QByteArray, qint64> files;
    // An explicit stack replaces recursion, so deep trees do not use up the call stack. Each item
    // is a folder's first child and the path leading to it; a negative index ends a sibling chain,
    // and an empty folder adds nothing.
    std::vector<std::pair<int, QByteArray>> pending{{tree.node(folder).FirstChild, QByteArray()}};
    while (!pending.empty()) {
        auto [child, prefix] = std::move(pending.back());
        pending.pop_back();
        for (; child >= 0; child = tree.node(child).NextSibling) {
            const TDiscNode &node = tree.node(child);
            const QByteArray path = prefix.isEmpty() ? node.Name : prefix + '/' + node.Name;
            if (node.Folder)
                pending.emplace_back(node.FirstChild, path);
            else
                files.emplace(path, node.Size);
        }
    }
    return files;
}

} // namespace

QString FolderChangeSincePlan(const DiskEntry &entry, const QList<DiskFile> &now)
{
    if (entry.planned.isNull())
        return QString();
    // The slash keeps neighbours out: for "Photos", "Photos 2/a.jpg" is not below it, while
    // "Photos/a.jpg" gets the key "a.jpg".
    const QString below = entry.discPath + QLatin1Char('/');
    QHash<QByteArray, qint64> current;
    for (const DiskFile &file : now)
        if (file.kind != DiskFile::Kind::Folder && file.discPath.startsWith(below))
            current.insert(EncodeFileName(file.discPath.mid(below.size())), countedSize(file));
    const std::map<QByteArray, qint64> planned = plannedFiles(*entry.planned.Tree, entry.planned.Node);

    const auto sourceOf = [&entry](const QByteArray &path) {
        return entry.sourcePath + QLatin1Char('/') + DecodeFileName(path);
    };
    // The first difference in path order, whether a file went, changed or came.
    std::map<QByteArray, QString> differences;
    // The planned map is sorted, so the first file gone or changed is the earliest of its sort and
    // the loop can stop.
    for (const auto &[path, size] : planned) {
        const auto it = current.constFind(path);
        if (it == current.constEnd()) {
            differences.emplace(path, writeText("WriteFileGone", {sourceOf(path)}));
            break;
        }
        if (*it != size) {
            differences.emplace(path, writeText("WriteChangedSize",
                                                {sourceOf(path), QString::number(size), QString::number(*it)}));
            break;
        }
    }
    // The hash has no order, so each new file is entered. With b and c planned and a and c there
    // now, b is recorded as gone and a as added, and a is reported.
    for (auto it = current.constBegin(); it != current.constEnd(); ++it)
        if (planned.find(it.key()) == planned.end())
            differences.emplace(it.key(), writeText("WriteFileAdded", {sourceOf(it.key()), QString::number(*it)}));
    return differences.empty() ? QString() : differences.begin()->second;
}
