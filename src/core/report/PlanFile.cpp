/*
 * Reads a JSON report back as a plan and pins the list's elements to the disks it gave them.
 * readPlanFile loads and decodes the file, parse checks it and builds the Plan, and applyPlan then
 * matches plan and list by their sets of paths. Faults in the content travel as NotAPlan up to
 * readPlanFile, which adds the file name and throws TFileError. applyPlan compares sizes, so the
 * list must be measured before it is called.
 */
#include "PlanFile.h"

#include "Elements.h"
#include "FileError.h"
#include "StringTable.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace {

// The same element whatever the order of its paths.
QString elementKey(QStringList paths)
{
    // Sorting makes "b", "a" and "a", "b" the same key. The joining null character cannot occur in
    // a file path, so neighbouring paths cannot run together into a different one.
    paths.sort();
    return paths.join(QChar(0));
}

// Carries the reason only; it never leaves this source file, as readPlanFile catches it.
struct NotAPlan {
    QString what;
};

qint64 wholeNumber(const QJsonValue &v, const QString &what, qint64 min, qint64 max)
{
    // Qt keeps integers of a JSON text exactly; a fraction or a text is no count.
    if (!v.isDouble())
        throw NotAPlan{MessageText(QStringLiteral("PlanNotANumber"), {what})};
    // toInteger returns the given default for a number that is not whole or does not fit, so the
    // smallest qint64 serves as the mark for failure. No caller allows negative numbers, so no
    // valid value is lost.
    const qint64 n = v.toInteger(std::numeric_limits<qint64>::min());
    if (n == std::numeric_limits<qint64>::min() || double(n) != v.toDouble() || n < min || n > max)
        throw NotAPlan{MessageText(QStringLiteral("PlanOutOfRange"), {what})};
    return n;
}

// Takes only the elements listed under "disks"; those the report has on no disk are not read and
// so are free to be placed again.
Plan parse(const QJsonDocument &doc)
{
    if (!doc.isObject())
        throw NotAPlan{MessageText(QStringLiteral("PlanNoObject"))};
    const QJsonObject root = doc.object();
    Plan plan;
    plan.capacity = wholeNumber(root.value(QStringLiteral("capacity")), QStringLiteral("\"capacity\""), 1,
                                std::numeric_limits<qint64>::max());
    // A missing or null value reads as an empty text, which is how a report made without a medium
    // comes back.
    plan.method = root.value(QStringLiteral("method")).toString();
    plan.medium = root.value(QStringLiteral("medium")).toString();
    const QJsonValue disks = root.value(QStringLiteral("disks"));
    if (!disks.isArray())
        throw NotAPlan{MessageText(QStringLiteral("PlanNoDisks"))};
    for (const QJsonValue &diskValue : disks.toArray()) {
        // An entry that is no object turns into an empty one and is then refused for its lacking
        // number.
        const QJsonObject disk = diskValue.toObject();
        // The upper limit is that of int, so the cast loses nothing.
        const int number = int(wholeNumber(disk.value(QStringLiteral("number")), MessageText(QStringLiteral("PlanDiskNumber")), 1,
                                           std::numeric_limits<int>::max()));
        const QJsonValue elements = disk.value(QStringLiteral("elements"));
        if (!elements.isArray())
            throw NotAPlan{MessageText(QStringLiteral("PlanNoElements"), {QString::number(number)})};
        for (const QJsonValue &elementValue : elements.toArray()) {
            const QJsonValue paths = elementValue.toObject().value(QStringLiteral("paths"));
            if (!paths.isArray() || paths.toArray().isEmpty())
                throw NotAPlan{MessageText(QStringLiteral("PlanNoPaths"), {QString::number(number)})};
            PlannedElement element;
            element.disk = number;
            // A part of a split file is cut anew by every plan: it keeps no disk.
            if (elementValue.toObject().contains(QStringLiteral("part")))
                continue;
            const QJsonValue bytes = elementValue.toObject().value(QStringLiteral("bytes"));
            // Without the key, bytes stays at -1 and applyPlan accepts the element at any size.
            if (!bytes.isUndefined())
                element.bytes = wholeNumber(bytes, MessageText(QStringLiteral("PlanElementBytes"), {QString::number(number)}),
                                            0, std::numeric_limits<qint64>::max());
            for (const QJsonValue &path : paths.toArray()) {
                if (!path.isString())
                    throw NotAPlan{MessageText(QStringLiteral("PlanPathNotText"), {QString::number(number)})};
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
    // Refuses a folder or a device by name; a path that does not exist passes on to ReadWholeFile.
    if (info.exists() && !info.isFile())
        throw TFileError::cannotOpen(TFileError::shownName(fileName), MessageText(QStringLiteral("NotARegularFile")));
    const QByteArray bytes = ReadWholeFile(fileName, TFileError::shownName(fileName));

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    try {
        // Thrown inside the try so that broken JSON takes the same way out as a wrong structure.
        if (error.error != QJsonParseError::NoError)
            throw NotAPlan{MessageText(QStringLiteral("PlanJsonError"), {error.errorString(), QString::number(error.offset)})};
        return parse(doc);
    } catch (const NotAPlan &e) {
        throw TFileError(MessageText(QStringLiteral("PlanNotAPlan"), {TFileError::shownName(fileName), e.what}));
    }
}

PlanApplied applyPlan(TElements &list, const Plan &plan)
{
    // Holds pointers into plan.elements, which stays untouched during the call. If two plan
    // elements have the same paths, the later one replaces the earlier.
    QHash<QString, const PlannedElement *> planned;
    for (const PlannedElement &e : plan.elements)
        planned.insert(elementKey(e.paths), &e);
    PlanApplied applied;
    QHash<const PlannedElement *, const TElement *> changed;
    for (const auto &owned : list.Items) {
        TElement &e = *owned;
        if (e.Missing)
            continue;
        QStringList paths;
        for (const TItem &item : e.Items)
            paths << item.Path;
        const auto found = planned.constFind(elementKey(paths));
        if (found == planned.cend())
            continue;
        const PlannedElement &p = **found;
        // A planned size of 700 against 650 now makes the element changed: it keeps the disk
        // number and check mark it came with. A negative planned size matches any.
        if (p.bytes >= 0 && e.Bytes != p.bytes) {
            changed.insert(&p, &e);
            continue;
        }
        e.Checked = false;
        e.DiskNo = p.disk;
        ++applied.pinned;
    }
    // A second pass over the plan, because the hash has no order and the loop above follows the
    // list. An element that is not in the hash gives nullptr and is skipped.
    for (const PlannedElement &p : plan.elements)
        if (const TElement *e = changed.value(&p))
            applied.changed.push_back({e, p.disk, p.bytes});
    return applied;
}
