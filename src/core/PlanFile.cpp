/*
 * Turns a JSON report back into disk assignments for a list of elements. readPlanFile loads the
 * bytes and hands the document to parse, whose NotAPlan complaints it rewrites as a TFileError
 * carrying the file name. applyPlan then matches elements by their set of paths and fixes the
 * matches to the plan's disks; the two share nothing but the Plan.
 */
#include "PlanFile.h"

#include "Elements.h"
#include "FileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace {

QString shownName(const QString &fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

// The same element whatever the order of its paths.
QString elementKey(QStringList paths)
{
    // Sorting makes {b, a} and {a, b} give one key; the NUL between paths keeps {ab, c} apart from
    // {a, bc}.
    paths.sort();
    return paths.join(QChar(0));
}

struct NotAPlan {
    QString what;
};

qint64 wholeNumber(const QJsonValue &v, const QString &what, qint64 min, qint64 max)
{
    // Qt keeps integers of a JSON text exactly; a fraction or a text is no count.
    if (!v.isDouble())
        throw NotAPlan{what + QStringLiteral(" is not a number")};
    // toInteger gives the fallback for a fraction such as 1.5, so the lowest qint64 stands for
    // failure and can never be accepted as a value.
    const qint64 n = v.toInteger(std::numeric_limits<qint64>::min());
    if (n == std::numeric_limits<qint64>::min() || double(n) != v.toDouble() || n < min || n > max)
        throw NotAPlan{what + QStringLiteral(" is out of range")};
    return n;
}

Plan parse(const QJsonDocument &doc)
{
    if (!doc.isObject())
        throw NotAPlan{QStringLiteral("it holds no JSON object")};
    const QJsonObject root = doc.object();
    Plan plan;
    plan.capacity = wholeNumber(root.value(QStringLiteral("capacity")), QStringLiteral("\"capacity\""), 1,
                                std::numeric_limits<qint64>::max());
    plan.method = root.value(QStringLiteral("method")).toString();
    plan.medium = root.value(QStringLiteral("medium")).toString();
    const QJsonValue disks = root.value(QStringLiteral("disks"));
    if (!disks.isArray())
        throw NotAPlan{QStringLiteral("\"disks\" is not a list")};
    for (const QJsonValue &diskValue : disks.toArray()) {
        // A list entry that is no object becomes an empty one here, so its missing number is what
        // gets reported.
        const QJsonObject disk = diskValue.toObject();
        const int number = int(wholeNumber(disk.value(QStringLiteral("number")), QStringLiteral("a disk \"number\""), 1,
                                           std::numeric_limits<int>::max()));
        const QJsonValue elements = disk.value(QStringLiteral("elements"));
        if (!elements.isArray())
            throw NotAPlan{QStringLiteral("disk %1 has no \"elements\" list").arg(number)};
        for (const QJsonValue &elementValue : elements.toArray()) {
            const QJsonValue paths = elementValue.toObject().value(QStringLiteral("paths"));
            if (!paths.isArray() || paths.toArray().isEmpty())
                throw NotAPlan{QStringLiteral("an element of disk %1 has no \"paths\"").arg(number)};
            PlannedElement element;
            element.disk = number;
            for (const QJsonValue &path : paths.toArray()) {
                if (!path.isString())
                    throw NotAPlan{QStringLiteral("a path of disk %1 is not a text").arg(number)};
                element.paths << path.toString();
            }
            plan.elements << element;
        }
    }
    return plan;
}

} // namespace

Plan readPlanFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    // A missing file passes this test, so that open() supplies the reason; a folder or a device
    // stops here.
    if (info.exists() && !info.isFile())
        throw TFileError::cannotOpen(shownName(fileName), QStringLiteral("Not a regular file"));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TFileError::cannotOpen(shownName(fileName), file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll returns no failure of its own: without this test a read broken off midway would be
    // reported as bad JSON.
    if (file.error() != QFileDevice::NoError)
        throw TFileError::cannotOpen(shownName(fileName), file.errorString());

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    try {
        if (error.error != QJsonParseError::NoError)
            throw NotAPlan{QStringLiteral("%1 at byte %2").arg(error.errorString()).arg(error.offset)};
        return parse(doc);
    } catch (const NotAPlan &e) {
        // Both texts go into one arg call, so a %2 in the file name is not taken for a
        // placeholder.
        throw TFileError(QStringLiteral("\"%1\" is not a plan: %2").arg(shownName(fileName), e.what));
    }
}

int applyPlan(TElements &list, const Plan &plan)
{
    QHash<QString, int> diskOf;
    // A repeated set of paths keeps the disk of its last entry: disk 1, then disk 3, gives 3.
    for (const PlannedElement &e : plan.elements)
        diskOf.insert(elementKey(e.paths), e.disk);
    int pinned = 0;
    for (const auto &owned : list.Items) {
        TElement &e = *owned;
        if (e.Missing)
            continue;
        QStringList paths;
        for (const TItem &item : e.Items)
            paths << item.Path;
        const auto found = diskOf.constFind(elementKey(paths));
        // An element absent from the plan keeps its Checked and DiskNo, and is not counted.
        if (found == diskOf.cend())
            continue;
        e.Checked = false;
        e.DiskNo = *found;
        ++pinned;
    }
    return pinned;
}
