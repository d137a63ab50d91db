// TElement: building an element from paths and naming it.
#include "Elements.h"

#include "CompareNoCase.h"
#include "FileSystem.h"
#include "FolderLookups.h"
#include "PathIndex.h"
#include "PathTrim.h"

TItem::TItem(QString path, const QString &name, qint64 bytes, quint32 attributes, qint64 foundBytes,
             std::shared_ptr<const TItemFiles> only)
    : Path(std::move(path))
    , Bytes(bytes)
    , Attributes(attributes)
    , FoundBytes(foundBytes)
    , Only(std::move(only))
{
    // SetName compares the name with the tail of Path, so it has to run after Path is initialized.
    SetName(name);
}

namespace {

// What follows the last "/" of a path: the name an item has unless set otherwise.
QStringView pathTail(const QString &path)
{
    // Without a "/", lastIndexOf gives -1 and the view starts at 0, the whole path.
    return QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}


// The name of a path that was not found: what follows the last separator or drive colon.
QString lastComponent(const QString &path)
{
    // "C:a.txt" gives "a.txt" here, whereas pathTail would keep "C:a.txt".
    const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char(':')));
    return path.mid(cut + 1);
}

// One text of every item, joined with separator.
template <typename Text>
QString joined(const std::vector<TItem> &items, Text text, QLatin1String separator)
{
    QString all;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            all += separator;
        all += text(items[i]);
    }
    return all;
}

QString joinedNames(const std::vector<TItem> &items)
{
    return joined(items, [](const TItem &item) { return item.Name(); }, QLatin1String(", "));
}

} // namespace

// The view points into Path or m_ownName, so it must not outlive a change to either.
QStringView TItem::Name() const
{
    return m_ownName.isEmpty() ? pathTail(Path) : QStringView(m_ownName);
}

void TItem::SetName(const QString &name)
{
    // A name equal to the tail is not stored, so it keeps following Path when that is rewritten.
    // The comparison is case-sensitive: for "D:/x/readme" the name "README" is stored as its own.
    if (name.isEmpty() || name == pathTail(Path))
        m_ownName.clear();
    else
        m_ownName = name;
}

void TElement::pathsChanged()
{
    if (m_listPaths)
        ++m_listPaths->value;
}

// Sets the state that lookUp builds on: lookUp can turn Checked off and Missing on, but never
// back. IsSelected is left as it was.
void TElement::Clear()
{
    pathsChanged();
    Items.clear();
    Deleted = false;
    Bytes = -1;
    Unreadable.clear();
    Missing = false;
    Expanded = false;
    Checked = true;
    DiskNo = 0;
    Part = {};
}

// Counts as a path change even if the caller only reads; the const overload does not. The pointer
// is good until Items is resized or cleared.
TItem *TElement::GetItem(int i)
{
    if (i < 0 || i >= ItemCount())
        return nullptr;
    pathsChanged(); // the caller may rewrite the path
    return &Items[size_t(i)];
}

const TItem *TElement::GetItem(int i) const
{
    if (i < 0 || i >= ItemCount())
        return nullptr;
    return &Items[size_t(i)];
}

// Emptying the element also marks it Deleted, so the next TElements::Pack drops it. Raising the
// count later does not take the mark back.
void TElement::SetItemCount(int n)
{
    pathsChanged();
    Items.resize(size_t(qMax(0, n)));
    if (n <= 0)
        Deleted = true;
}

QString TElement::GetPaths() const
{
    return joined(Items, [](const TItem &item) { return QStringView(item.Path); }, QLatin1String(";"));
}

// Empty pieces are kept: "a;;b" makes three items, the middle one with an empty path.
void TElement::SetPaths(const QString &text)
{
    setPieces(QStringView(text).split(QLatin1Char(';')));
}

void TElement::SetPathList(const QStringList &paths)
{
    QList<QStringView> pieces;
    pieces.reserve(paths.size());
    for (const QString &path : paths)
        pieces.append(path);
    setPieces(pieces);
}

void TElement::SetPathList(const QStringList &paths, FolderLookups &lookups)
{
    QList<QStringView> pieces;
    pieces.reserve(paths.size());
    for (const QString &path : paths)
        pieces.append(path);
    setPieces(pieces, &lookups);
}

// The pieces are views, and Clear destroys the old items before they are read. They must therefore
// not point into this element's own paths.
void TElement::setPieces(const QList<QStringView> &pieces, FolderLookups *lookups)
{
    Clear();
    Items.resize(size_t(pieces.size()));
    for (qsizetype i = 0; i < pieces.size(); ++i)
        lookUp(Items[size_t(i)], TrimmedPath(pieces[i]).toString(), lookups);
}

void TElement::SetPath(const QString &path)
{
    SetWholePaths({path});
}

// Takes paths as they are, neither trimmed nor split, so a path containing ";" stays one item.
void TElement::SetWholePaths(const QStringList &paths)
{
    Clear();
    Items.resize(size_t(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i)
        lookUp(Items[size_t(i)], paths[i]);
}

// One path that is not found marks the whole element Missing and unchecked, even if its other
// items were found. Path is set before SetName, which compares against it.
void TElement::lookUp(TItem &item, const QString &path, FolderLookups *lookups)
{
    item.Path = path;
    item.Bytes = -1;
    if (const auto entry = lookups ? lookups->lookUp(item.Path) : LookupEntry(item.Path)) {
        item.SetName(entry->Name);
        item.Attributes = entry->Attributes;
        item.FoundBytes = FoundBytesOf(*entry);
    } else {
        Checked = false;
        Missing = true;
        item.SetName(lastComponent(item.Path));
        item.Attributes = 0;
        item.FoundBytes = -1;
    }
}

// Needs no lookup, as the entry is already at hand; the element stays checked and not missing, as
// Clear left it.
void TElement::SetFromEntry(const QString &path, const TEntry &entry)
{
    Clear();
    Items.push_back(TItem{path, entry.Name, -1, entry.Attributes, FoundBytesOf(entry), {}});
}

// A single item gives its full path, several give just their names, and none gives an empty text.
QString TElement::GetFullName() const
{
    if (Items.size() == 1)
        return Items.front().Path;
    return joinedNames(Items);
}

QString TElement::GetShortName() const
{
    if (Items.size() == 1)
        return Items.front().Name().toString();
    return joinedNames(Items);
}

// Compares whole paths, ignoring case, and returns the first match.
int TElement::IndexOf(const QString &path) const
{
    for (size_t i = 0; i < Items.size(); ++i)
        if (CompareNoCase(Items[i].Path, path) == 0)
            return int(i);
    return -1;
}
