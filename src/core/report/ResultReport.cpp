/*
 * Builds the result report by filling nested templates: a line template gives the rows, a block
 * template wraps the rows of one disk or topic, and the page template takes the joined blocks.
 * GenerateResult runs this from the disk table to the finished page, calling a row builder for
 * each block and ReplacePlaceholders at each level. Rows meet their block sorted by collation key
 * where they name paths, and in a fixed or given order otherwise. In HTML, names and string table
 * texts are escaped before they enter a template, since substitution itself escapes nothing. The
 * disk table must already be calculated, as this code only reads it.
 */
#include "ResultReport.h"

#include "ArchiveNews.h"

#include "CompareNoCase.h"
#include "Elements.h"
#include "FileAttributes.h"
#include "FileError.h"
#include "FileNameCodec.h"
#include "MediumReport.h"
#include "PlanFile.h"
#include "SizeFormat.h"
#include "StringTable.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

// The quote after $Color and the "<" after $Element end the placeholder names. A letter, digit or
// underscore placed directly behind either would be read as part of the name, and the placeholder
// would stay unreplaced.
const QString HtmlLineTemplate = QStringLiteral("\r<tr><td colspan=\"2\" bgcolor=\"#$Color\">$Element</td></tr>");
const QString TextLineTemplate = QStringLiteral("$Element\r");

namespace {

// Index in the Disks table of the entry whose members are reported as oversized rather than as a
// numbered disk.
constexpr int OversizedBucket = 2;
// Index of the first entry reported as a numbered disk. A table with fewer than 4 entries counts
// as no table at all in GenerateResult.
constexpr int FirstRealDisk = 4;

// Deliberately narrower than QChar::isLetterOrNumber: an accented letter ends a name. The
// underscore belongs to it, so "$Title_size" is looked up whole and never taken for "$Title"
// followed by "_size".
bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_';
}

// Adds 0x20 to A-Z, so 'A' (0x41) becomes 'a' (0x61), and returns every other code unit as it is.
// No locale is involved, so a template resolves alike on every system.
char16_t foldAscii(char16_t u)
{
    return (u >= u'A' && u <= u'Z') ? char16_t(u + (u'a' - u'A')) : u;
}

// Equal without regard to the case of A-Z only; other letters must match exactly.
bool equalAsciiNoCase(QStringView a, QStringView b)
{
    // Also what makes b[i] valid in the loop below, which runs to the length of a.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i].unicode()) != foldAscii(b[i].unicode()))
            return false;
    }
    return true;
}

// Appends the value of the first entry that matches, so an earlier entry hides a later one of the
// same name. Without a match the "$" that the scanner swallowed is put back before the name, which
// leaves unknown placeholders readable in the output. A lone "$" arrives here with an empty name
// and comes out as "$".
void appendResolved(QString &out, QStringView name, const TPlaceholderTable &table)
{
    for (const TPlaceholder &p : table) {
        if (equalAsciiNoCase(p.Name, name)) {
            out += p.Value;
            return;
        }
    }
    out += u'$';
    out += name;
}

// Apply it exactly once to a text: a second pass would turn "&amp;" into "&amp;amp;". Row builders
// therefore keep their texts plain until the line template is filled, while titles are escaped
// before they reach buildBlock.
QString htmlOrPlain(const QString &text, bool html)
{
    return html ? text.toHtmlEscaped() : text;
}

const QString BorderColor = QStringLiteral("223333");
const QString BlockTitleColor = QStringLiteral("C6D7D7");
const QString SizeColor = QStringLiteral("C6D7D7");
const QString LineColor = QStringLiteral("88AAAA");

// Fills one block. The four texts go in as they stand, so in the HTML form they must already be
// escaped or be finished markup. A table entry the template does not mention has no effect, which
// lets both output forms share this table.
QString buildBlock(const QString &blockTemplate, const QString &title, const QString &list, const QString &size,
                   const QString &titleSize)
{
    return ReplacePlaceholders(blockTemplate, {
                                                  {QStringLiteral("Title"), title},
                                                  {QStringLiteral("List"), list},
                                                  {QStringLiteral("Size"), size},
                                                  {QStringLiteral("Title_size"), titleSize},
                                                  {QStringLiteral("Border_color"), BorderColor},
                                                  {QStringLiteral("Title_color"), BlockTitleColor},
                                                  {QStringLiteral("Size_color"), SizeColor},
                                                  {QStringLiteral("Line_color"), LineColor},
                                              });
}

// Lines of a block, one per text, their background alternating as the
// element rows' does.
QString stripedLines(const QStringList &texts, const QString &lineTemplate, bool html)
{
    // Takes plain texts, because the escaping happens here. Row 0 gets E4EDED, row 1 FFFFFF, row 2
    // E4EDED again; no texts give an empty string.
    QString out;
    for (qsizetype k = 0; k < texts.size(); ++k)
        out += ReplacePlaceholders(lineTemplate, {
                                                     {QStringLiteral("Color"), k % 2 == 0 ? QStringLiteral("E4EDED")
                                                                                         : QStringLiteral("FFFFFF")},
                                                     {QStringLiteral("Element"), htmlOrPlain(texts[k], html)},
                                                 });
    return out;
}

// Every file cut into parts, once: its path, its size and where each part went.
QString splitRows(const TElements &elements, const QString &lineTemplate, bool shortNames, bool html, int *files)
{
    // The hash finds a path's group; the list beside it remembers the order in which paths were
    // first met, since a QHash has no dependable order of its own. The element pointers are
    // borrowed from the list and used only during this call.
    QHash<QString, std::vector<const TElement *>> parts;
    QStringList order;
    for (const auto &owned : elements.Items) {
        const TElement &e = *owned;
        // The test for no items must come before front() below, which is undefined on an empty
        // container.
        if (!e.Part.isPart() || e.Items.empty())
            continue;
        const QString &path = e.Items.front().Path;
        // Has to precede the push_back below: operator[] creates the missing entry, after which
        // contains() would be true and the path would never get into the order list.
        if (!parts.contains(path))
            order << path;
        parts[path].push_back(&e);
    }
    std::vector<std::pair<QByteArray, QString>> rows;
    for (const QString &path : std::as_const(order)) {
        // A reference into the hash, valid because this loop inserts nothing: each path in the
        // order list already has its entry, with at least one part in it, so front() below is
        // valid too.
        std::vector<const TElement *> &list = parts[path];
        // Parts may be met in any order in the element list; sorted by number, parts met as 2, 3,
        // 1 are listed as 1, 2, 3. A part with no disk number above 0 shows "-" for its disk.
        std::sort(list.begin(), list.end(), [](const TElement *a, const TElement *b) { return a->Part.Number < b->Part.Number; });
        QStringList where;
        for (const TElement *e : list)
            where << LocalText(QStringLiteral("SplitPartDisk"),
                               {QString::number(e->Part.Number), e->DiskNo > 0 ? QString::number(e->DiskNo) : QStringLiteral("-")});
        // The lowest-numbered part speaks for the whole file: its name in the short form, its
        // total bytes and its number of parts are taken from it alone.
        const QString name = shortNames ? list.front()->Part.WholeName : path;
        rows.emplace_back(CollationKey(name),
                          LocalText(QStringLiteral("SplitFileRow"),
                                    {name, QString::number(list.front()->Part.WholeBytes), QString::number(list.front()->Part.Of),
                                     where.join(QStringLiteral(", "))}));
    }
    // Sorts on the key alone. With short names two different paths can share a name, and the
    // stable sort then keeps them in the order they were first met.
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList lines;
    for (const auto &row : rows)
        lines.append(row.second);
    *files = int(rows.size());
    return stripedLines(lines, lineTemplate, html);
}

} // namespace

QString ReplacePlaceholders(const QString &templateText, const TPlaceholderTable &table)
{
    // Nothing could match, so the text is returned without a scan; it would come out the same
    // anyway.
    if (table.isEmpty())
        return templateText;
    // Room for every value once: a disk's list or the report's blocks are
    // then copied once, not again each time the text grows.
    qsizetype valueChars = 0;
    // Only a hint for the reservation: a value used twice still fits, as the string grows when it
    // must, and an unused one merely reserves too much.
    for (const TPlaceholder &p : table)
        valueChars += p.Value.size();
    QString out;
    out.reserve(templateText.size() + valueChars);
    // The scan has two states, outside a name and inside one that began at nameStart. Text outside
    // is copied one character at a time, while a name is only measured and then resolved in one
    // go.
    bool inName = false;
    qsizetype nameStart = 0;
    const qsizetype n = templateText.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = templateText.at(i);
        // The character that ends a name is not consumed here but falls through to the test below.
        // In "$Size]" the bracket is thus copied after the value, and in "$A$B" the second "$"
        // ends the first name and opens the next.
        if (inName) {
            if (isNameChar(c))
                continue;
            appendResolved(out, QStringView(templateText).mid(nameStart, i - nameStart), table);
            inName = false;
        }
        if (c == u'$') {
            inName = true;
            nameStart = i + 1;
        } else {
            out += c;
        }
    }
    // A name that runs to the end of the template has no following character to close it, so it is
    // resolved here; without this it would vanish from the output.
    if (inName)
        appendResolved(out, QStringView(templateText).mid(nameStart), table);
    return out;
}

QString BuildElementList(const TDisk *disk, const QString &lineTemplate, bool shortNames, bool html)
{
    if (!disk)
        return QString();
    // Sorting by collation keys gives the order of CompareNoCase with one
    // collator call per name; equal names keep the order of the members.
    std::vector<std::pair<QByteArray, QString>> names;
    // An element with three paths gives three rows. The key is made from the text as shown,
    // including the part wording of a split element, so what is sorted is what the reader sees.
    for (const TElement *element : disk->Members) {
        for (const TItem &item : element->Items) {
            QString name = shortNames ? item.Name().toString() : item.Path;
            if (element->Part.isPart())
                name = LocalText(QStringLiteral("SplitPartRow"),
                                 {name, QString::number(element->Part.Number), QString::number(element->Part.Of)});
            names.emplace_back(CollationKey(name), name);
        }
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });

    // Odd and even count from one here: index 0 is the first row and takes oddColor.
    const QString oddColor = QStringLiteral("E4EDED");
    const QString evenColor = QStringLiteral("FFFFFF");
    qsizetype nameChars = 0;
    for (const auto &name : names)
        nameChars += name.second.size();
    QString out;
    // With HtmlLineTemplate a row is 8 characters shorter than the template plus the name, as
    // "$Color" and "$Element" (14 characters) leave and a colour of 6 comes in. Reserving 8 more
    // than the template leaves 16 spare per row for character references.
    out.reserve(qsizetype(names.size()) * (lineTemplate.size() + 8) + nameChars);
    for (std::size_t k = 0; k < names.size(); ++k) {
        out += ReplacePlaceholders(lineTemplate, {
                                                     {QStringLiteral("Color"), k % 2 == 0 ? oddColor : evenColor},
                                                     {QStringLiteral("Element"), htmlOrPlain(names[k].second, html)},
                                                 });
    }
    // A size that misses a folder is said so under the disk's paths, naming
    // the first folder that could not be read.
    std::size_t k = names.size();
    // The row counter runs on from the names so that the stripes do not break: after three names
    // (0 to 2) the first note has index 3 and gets FFFFFF. The link notes further down continue
    // the same counter.
    for (const TElement *element : disk->Members) {
        if (element->Unreadable.isEmpty())
            continue;
        const QString line = LocalText(QStringLiteral("UnreadableReport")) + QStringLiteral(": ")
                             + ShownFileName(element->Unreadable);
        out += ReplacePlaceholders(lineTemplate, {
                                                     {QStringLiteral("Color"), k % 2 == 0 ? oddColor : evenColor},
                                                     {QStringLiteral("Element"), htmlOrPlain(line, html)},
                                                 });
        ++k;
    }
    // A path that is a symbolic link puts what it leads to on the disk: said
    // so, that no one is surprised by what a disk holds.
    for (const TElement *element : disk->Members) {
        // The attribute is tested per path, not per element, so an element with several paths gets
        // a note for each one that is a link.
        for (const TItem &item : element->Items) {
            if (!(item.Attributes & faSymLink))
                continue;
            const QString line = LocalText(QStringLiteral("ThroughLinkReport")) + QStringLiteral(": ") + ShownFileName(item.Path);
            out += ReplacePlaceholders(lineTemplate, {
                                                         {QStringLiteral("Color"), k % 2 == 0 ? oddColor : evenColor},
                                                         {QStringLiteral("Element"), htmlOrPlain(line, html)},
                                                     });
            ++k;
        }
    }
    return out;
}

QString LoadReportTemplate(const QString &name)
{
    // The name is looked up in the program's embedded resources, so it is a resource name such as
    // HTML_ELEM and not a path on disk.
    QFile file(QStringLiteral(":/templates/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw TFileError(MessageText(QStringLiteral("ResourceNotFound"), {name}));
    const QByteArray bytes = file.readAll();
    // UTF-16LE without a byte-order mark; a stray odd byte at the end is no character.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    // Joins low byte and high byte by hand, so the result does not depend on the byte order of the
    // machine: 24 00 gives 0x0024, "$". The casts to quint8 matter where char is signed, as a byte
    // of 0x80 or more would otherwise set all the higher bits.
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(quint8(bytes[2 * i]) | (quint8(bytes[2 * i + 1]) << 8)));
    return text;
}

namespace {

// The size row of a disk block planned on a medium: the summary size, then
// the medium's lines below it. The text template writes "[$Title_size $Size]",
// so each further line closes the bracket and opens its own.
std::pair<QString, QString> mediumSizeRow(const QString &titleSize, const QString &size,
                                          const TDiskImageSize *disk, bool html)
{
    // Returns the pair as titles, then values. In HTML both sides gain one "<br />" per medium
    // line, which keeps each caption level with its value. In text the titles stay unchanged and
    // caption and value both go into the values.
    QString titles = titleSize;
    QString values = size;
    for (const TMediumLine &line : MediumLines(disk)) {
        QString caption = htmlOrPlain(line.Caption, html);
        const QString value = line.Value;
        if (html) {
            if (line.Warning)
                caption = QStringLiteral("<b>") + caption + QStringLiteral("</b>");
            titles += QStringLiteral("<br />") + caption + QStringLiteral(":");
            values += QStringLiteral("<br />") + value;
        } else {
            // With size "S" and a line of caption "C" and value "V", the filled template reads
            // "[title S]", then "[C: V]" on the next line; the template's own bracket closes the
            // last one. A line without a value shows its caption alone, with no colon.
            values += QStringLiteral("]\r\n[") + caption + (value.isEmpty() ? QString() : QStringLiteral(": ") + value);
        }
    }
    return {titles, values};
}

// The rows of the elements changed since a plan, in the order of their first
// path (CompareNoCase), alternating colours as a disk's rows do.
QString changedRows(const std::vector<PlanChange> &changed, const QString &lineTemplate, bool shortNames, bool html)
{
    // One row per element, not per path: its names are joined with "; " and the joined text is the
    // sort key. Each change must point to a live element, since the pointer is dereferenced
    // unchecked and the present size is read from it.
    std::vector<std::pair<QByteArray, QString>> rows;
    for (const PlanChange &change : changed) {
        const TElement &e = *change.element;
        QStringList names;
        for (const TItem &item : e.Items)
            names << (shortNames ? item.Name().toString() : item.Path);
        const QString name = names.join(QStringLiteral("; "));
        rows.emplace_back(CollationKey(name),
                          LocalText(QStringLiteral("PlanChangedRow"),
                                    {name, QString::number(change.plannedDisk), QString::number(change.plannedBytes),
                                     QString::number(e.Bytes)}));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList lines;
    for (const auto &row : rows)
        lines.append(row.second);
    return stripedLines(lines, lineTemplate, html);
}

// The counts of what "archive what's new" found, one row each.
QString newsRows(const ArchiveNews &news, const QString &lineTemplate, bool html)
{
    // The five rows appear in this fixed order even when a count is 0. Only the unchanged and new
    // files carry a size; the other three show a count alone.
    const QStringList rows = {
        LocalText(QStringLiteral("NewsUnchanged"),
                  {QString::number(news.unchangedFiles), FormatSizeMB(news.unchangedBytes, true)}),
        LocalText(QStringLiteral("NewsNew"), {QString::number(news.newFiles), FormatSizeMB(news.newBytes, true)}),
        LocalText(QStringLiteral("NewsChanged"), {QString::number(news.changed.size())}),
        LocalText(QStringLiteral("NewsMoved"), {QString::number(news.moved.size())}),
        LocalText(QStringLiteral("NewsGone"), {QString::number(news.gone.size())}),
    };
    return stripedLines(rows, lineTemplate, html);
}

// The parity images of the set, one row each.
QString parityRows(const QList<ReportParityImage> &parity, const QString &lineTemplate, bool html)
{
    // The texts are left plain here, as stripedLines escapes each finished row, image name and
    // volume ID included.
    QStringList rows;
    for (const ReportParityImage &image : parity)
        rows << LocalText(QStringLiteral("ParityDiscRow"), {image.name, image.volumeId, QString::number(image.bytes)});
    return stripedLines(rows, lineTemplate, html);
}

} // namespace

QString GenerateResult(const TElements &elements, bool html, bool shortNames, const TMediumReport *medium,
                       const QString &methodName, const std::vector<PlanChange> *changed, const ArchiveNews *news,
                       const QList<ReportParityImage> *parity)
{
    const QString lineTemplate = html ? HtmlLineTemplate : TextLineTemplate;
    const QString pageTemplate = LoadReportTemplate(html ? QStringLiteral("HTML_RESULT") : QStringLiteral("TEXT_RESULT"));
    const QString blockTemplate = LoadReportTemplate(html ? QStringLiteral("HTML_ELEM") : QStringLiteral("TEXT_ELEM"));

    // Texts of the string table come from language files: in the HTML form
    // they are escaped like the names, so that only the report's own markup
    // (the bold disk number) is markup.
    const auto text = [html](const char *key) { return htmlOrPlain(LocalText(QString::fromLatin1(key)), html); };

    // Without a full table no disk, oversized or empty-element block is made and the disk count is
    // 0, while the blocks that do not depend on the table can still follow.
    const bool haveTable = int(elements.Disks.size()) >= FirstRealDisk;
    const int diskCount = haveTable ? elements.UsedDiskCount : 0;

    QString blocks;
    for (int i = 0; i < diskCount; ++i) {
        // With three used disks the entries 4, 5 and 6 are read. The title shows the number stored
        // in the disk, not this index.
        const std::size_t index = std::size_t(FirstRealDisk + i);
        if (index >= elements.Disks.size())
            break;
        const TDisk &disk = elements.Disks[index];
        const QString number = QString::number(disk.Number);
        const QString title = html ? text("Disk") + QStringLiteral(" #<b>") + number + QStringLiteral("</b> ")
                                   : text("Disk") + QStringLiteral(" #") + number + QStringLiteral(":");
        // Fill is a fraction of the disk, so 0.5 is passed on as 50.0.
        QString size = FormatSizeMB(disk.UsedBytes, true) + QStringLiteral(" (")
                             + FormatPercent(double(disk.Fill) * 100.0) + QStringLiteral("%)");
        QString titleSize = text("SummarySize") + QStringLiteral(":");
        // Both strings are replaced together. The function returns a new pair before tie assigns
        // it, so passing in the same two variables that receive the result is fine.
        if (medium)
            std::tie(titleSize, size) = mediumSizeRow(titleSize, size, medium->find(disk.Number), html);
        blocks += buildBlock(blockTemplate, title, BuildElementList(&disk, lineTemplate, shortNames, html), size,
                             titleSize);
    }
    if (haveTable) {
        const TDisk &oversized = elements.Disks[OversizedBucket];
        // Decided by the bytes used, not by the number of members.
        if (oversized.UsedBytes > 0) {
            blocks += buildBlock(blockTemplate, text("OversizedElements") + QStringLiteral(":"),
                                 BuildElementList(&oversized, lineTemplate, shortNames, html),
                                 FormatSizeMB(oversized.UsedBytes, true),
                                 text("OversizedSummarySize") + QStringLiteral(":"));
        }
        // Checked elements of size 0 go on no disk; they are named here so
        // that a report burnt by hand leaves nothing out unannounced.
        TDisk empty;
        // Borrows the list's element pointers into a temporary disk so that BuildElementList can
        // make the rows, notes on unreadable folders and links included. The test is for exactly
        // 0, which leaves out unmeasured elements with their -1. The block shows a number of
        // elements where the disks show a size.
        for (int i = 0; i < elements.Count(); ++i) {
            TElement *e = elements.GetElement(i);
            if (e->Checked && e->Bytes == 0)
                empty.Members.push_back(e);
        }
        if (!empty.Members.empty()) {
            blocks += buildBlock(blockTemplate, text("EmptyElements") + QStringLiteral(":"),
                                 BuildElementList(&empty, lineTemplate, shortNames, html),
                                 QString::number(empty.Members.size()), text("ElementsCount") + QStringLiteral(":"));
        }
    }
    if (changed && !changed->empty()) {
        blocks += buildBlock(blockTemplate, text("PlanChanged") + QStringLiteral(":"),
                             changedRows(*changed, lineTemplate, shortNames, html), QString::number(changed->size()),
                             text("ElementsCount") + QStringLiteral(":"));
    }

    int splitFiles = 0;
    // Called every time, since only its count tells whether there is a block to add. It reads the
    // element list and not the disk table, so split files are listed even without a table.
    const QString split = splitRows(elements, lineTemplate, shortNames, html, &splitFiles);
    if (splitFiles > 0)
        blocks += buildBlock(blockTemplate, text("SplitFiles") + QStringLiteral(":"), split, QString::number(splitFiles),
                             text("ElementsCount") + QStringLiteral(":"));

    // Given news is enough for the block, even if all its counts are 0. The place of the size
    // tells how files were compared, by content or by path.
    if (news) {
        blocks += buildBlock(blockTemplate, text("NewsTitle") + QStringLiteral(":"), newsRows(*news, lineTemplate, html),
                             text(news->byContent ? "NewsByContent" : "NewsByPath"),
                             text("NewsCompared") + QStringLiteral(":"));
    }

    if (parity && !parity->isEmpty())
        blocks += buildBlock(blockTemplate, text("ParityDiscs") + QStringLiteral(":"),
                             parityRows(*parity, lineTemplate, html), QString::number(parity->size()),
                             text("ParityDiscCount") + QStringLiteral(":"));

    // What is measured: an element not measured (a path not found) counts
    // nothing rather than its -1.
    qint64 measuredBytes = 0;
    // Sums every element of the list, checked or not, to match the element count on the page,
    // which also takes the whole list.
    for (const auto &e : elements.Items)
        measuredBytes += qMax<qint64>(0, e->Bytes);
    // The medium's name and the method name are escaped before they are joined on, because the
    // page template takes these texts as finished.
    QString diskSize = FormatSizeMB(elements.DiskCapacity, true);
    if (medium)
        diskSize += QStringLiteral(" (") + htmlOrPlain(medium->MediumName, html) + QStringLiteral(")");
    QString diskCountText = QString::number(diskCount);
    if (!methodName.isEmpty())
        diskCountText += QStringLiteral(" (") + htmlOrPlain(methodName, html) + QStringLiteral(")");
    // The blocks enter as one value that is not scanned again, so a file named "$Disk_Size" is
    // shown under that name instead of being replaced. The names here need not match the
    // template's capitals, only its letters.
    return ReplacePlaceholders(pageTemplate, {
                                                 {QStringLiteral("Elements_Count"), QString::number(elements.Count())},
                                                 {QStringLiteral("Elements_Size"), FormatSizeMB(measuredBytes, true)},
                                                 {QStringLiteral("Disk_Size"), diskSize},
                                                 {QStringLiteral("Elements"), blocks},
                                                 {QStringLiteral("Border_Color"), QStringLiteral("556666")},
                                                 {QStringLiteral("Title_color"), QStringLiteral("C6D7D7")},
                                                 {QStringLiteral("Result_Title"), text("ResultTitle")},
                                                 {QStringLiteral("Elements_Count_Title"), text("ElementsCount")},
                                                 {QStringLiteral("Elements_Size_Title"), text("ElementsSize")},
                                                 {QStringLiteral("Disk_Size_Title"), text("DiskSize")},
                                                 {QStringLiteral("Disk_Count_Title"), text("DiskCount")},
                                                 {QStringLiteral("Disk_Count"), diskCountText},
                                             });
}
