// Element lists built in memory, with no files behind them: what the model
// tests, the core tests and the benchmarks start from.
#pragma once

#include "Elements.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace testsupport {

struct GivenElement {
    qint64 bytes = 0;
    int disk = 0;
    bool checked = true;
    bool selected = false;
};

// Replaces the list's elements by one single-path element per given entry,
// at the path of the same index and named by the path's last component.
// Returns the elements in list order.
inline std::vector<TElement *> fillList(TElements &list, const std::vector<GivenElement> &given,
                                        const QStringList &paths)
{
    list.Clear();
    list.SetCount(int(given.size()));
    std::vector<TElement *> out;
    out.reserve(given.size());
    for (int i = 0; i < int(given.size()); ++i) {
        TElement *e = list.GetElement(i);
        TItem item;
        item.Path = paths.at(i);
        item.SetName(item.Path.mid(item.Path.lastIndexOf(u'/') + 1));
        item.Bytes = given[size_t(i)].bytes;
        item.Attributes = 0x80;
        e->Items = {item};
        e->Bytes = given[size_t(i)].bytes;
        e->DiskNo = given[size_t(i)].disk;
        e->Checked = given[size_t(i)].checked;
        e->IsSelected = given[size_t(i)].selected;
        out.push_back(e);
    }
    return out;
}

// The same with the paths folder + prefix + the index with at least width
// digits + suffix ("/d/e0", "/d/e1", ...).
inline std::vector<TElement *> fillList(TElements &list, const std::vector<GivenElement> &given,
                                        const QString &folder = QStringLiteral("/d/"),
                                        const QString &prefix = QStringLiteral("e"), int width = 1,
                                        const QString &suffix = QString())
{
    QStringList paths;
    paths.reserve(qsizetype(given.size()));
    for (int i = 0; i < int(given.size()); ++i)
        paths << folder + prefix + QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0')) + suffix;
    return fillList(list, given, paths);
}

} // namespace testsupport
