// What a collating run's result was made for: the disk each element went to,
// the disk size and the medium. The Result tab, the status line's disks and
// "Write disks..." describe the list only while the list's stamp is still the
// one the run left; a list cleared, opened, undone, re-measured or pinned
// otherwise, or another disk size or medium, makes the result out of date.
// Sorting and check marks keep it: they move no element to another disk.
#pragma once

#include <QString>
#include <QtGlobal>

class TElements;
struct TSettings;

class TPlanStamp {
public:
    // One pass over the list without touching its paths, cheap enough for
    // every refresh.
    static TPlanStamp of(const TElements &list, const TSettings &settings);
    bool operator==(const TPlanStamp &) const = default;

private:
    // The elements themselves (their identity, size and disk), summed so that
    // the list's order does not count.
    quint64 m_placement = 0;
    int m_count = 0;
    qint64 m_capacity = 0;
    QString m_medium;
    bool m_keepStructure = false;
};
