/*
 * Reads report HTML into a flat list of rows with cells, colours and bold spans. PageReader walks
 * the text once: tags go through readMarkup to handle, which opens and closes tables, rows and
 * cells on a stack of levels, and characters go to one shared collector while a title or cell is
 * open. Closing a table closes its row, and closing a row closes its cell, so HTML with closing
 * tags left out still gives its rows. A row reaches the page when it closes, and only if it has
 * cells and holds no nested table.
 */
#include "ReportPage.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace {

// The non-breaking space is not among these, so it is kept as text and never merged with its
// neighbours.
bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

// The exclamation mark lets a tag such as <!DOCTYPE> be read with a name, which handle then
// ignores like any unknown tag.
bool isNameChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
           || c == u'!';
}

// A "#RRGGBB" or "RRGGBB" value; fallback when it is none.
quint32 parseColor(QStringView value, quint32 fallback)
{
    if (value.startsWith(u'#'))
        value = value.mid(1);
    bool ok = false;
    const uint rgb = value.toUInt(&ok, 16);
    // Six digits are required, so the short form "#FFF" gives the fallback although it is a valid
    // number.
    return ok && value.size() == 6 ? quint32(rgb) : fallback;
}

// Text gathered the way the report's earlier view read it: runs of white
// space as one space, none at the start of a line; one kept at the end.
class TextCollector {
public:
    void clear()
    {
        m_text.clear();
        m_bold.clear();
        m_space = false;
        m_boldStart = -1;
    }
    // Only notes the space; append writes it before the next character. So "a", three blanks and
    // "b" give "a b", and blanks before a line break vanish.
    void appendSpace() { m_space = !m_text.isEmpty() && !m_text.endsWith(u'\n'); }
    void append(QChar c)
    {
        if (m_space)
            m_text += u' ';
        m_space = false;
        m_text += c;
    }
    void lineBreak()
    {
        m_space = false;
        m_text += u'\n';
    }
    void boldOn()
    {
        // Counts a waiting space in advance, so that the span starts at the letter: after "a" and
        // a blank the start is 2, the place of "b" in "a b". A second opening inside a bold
        // stretch changes nothing, and the first closing ends it.
        if (m_boldStart < 0)
            m_boldStart = m_text.size() + (m_space ? 1 : 0);
    }
    void boldOff()
    {
        // Bold tags with no text between them leave no span. A space still waiting is not part of
        // it either.
        if (m_boldStart >= 0 && m_text.size() > m_boldStart)
            m_bold.append({m_boldStart, m_text.size() - m_boldStart});
        m_boldStart = -1;
    }
    QString takeText()
    {
        // Ends a bold stretch left open, so that its span is in the list before takeBold fetches
        // it. This comes before the last space is added, which therefore stays outside the span.
        boldOff();
        if (m_space)
            m_text += u' ';
        m_space = false;
        return std::exchange(m_text, QString());
    }
    QList<TReportSpan> takeBold() { return std::exchange(m_bold, {}); }
    bool isEmpty() const { return m_text.isEmpty(); }

private:
    QString m_text;
    QList<TReportSpan> m_bold;
    qsizetype m_boldStart = -1;
    bool m_space = false;
};

// The views point into the HTML being read, so a Tag must not outlive that text.
struct Tag {
    QStringView name; // lower case compared; without the '/'
    bool closing = false;
    QStringView attributes;

    QStringView attribute(QStringView wanted) const;
};

// Reads attributes from the left until the name matches, so the first of two equal names counts.
// An absent attribute and one without a value both give an empty view.
QStringView Tag::attribute(QStringView wanted) const
{
    const QStringView a = attributes;
    qsizetype i = 0;
    while (i < a.size()) {
        while (i < a.size() && (isSpace(a[i].unicode()) || a[i] == u'/'))
            ++i;
        const qsizetype nameStart = i;
        while (i < a.size() && !isSpace(a[i].unicode()) && a[i] != u'=' && a[i] != u'/')
            ++i;
        const QStringView name = a.mid(nameStart, i - nameStart);
        // No name can be read at the end of the text or at a stray equals sign; stopping here also
        // keeps the loop from standing still.
        if (name.isEmpty())
            break;
        while (i < a.size() && isSpace(a[i].unicode()))
            ++i;
        QStringView value;
        if (i < a.size() && a[i] == u'=') {
            ++i;
            while (i < a.size() && isSpace(a[i].unicode()))
                ++i;
            if (i < a.size() && (a[i] == u'"' || a[i] == u'\'')) {
                const QChar quote = a[i++];
                const qsizetype start = i;
                while (i < a.size() && a[i] != quote)
                    ++i;
                value = a.mid(start, i - start);
                // Steps over the closing quote. If that is missing, i ends up one beyond the end,
                // which the loop conditions treat as the end.
                ++i;
            } else {
                const qsizetype start = i;
                while (i < a.size() && !isSpace(a[i].unicode()))
                    ++i;
                value = a.mid(start, i - start);
            }
        }
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// The character a reference such as "amp" or "#39" stands for; 0 when unknown.
char32_t referenceChar(QStringView name)
{
    // "#39" and "#x27" both give the apostrophe. Zero and codes above 0x10FFFF count as unknown,
    // and the caller then keeps the reference as plain text.
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                   : name.mid(1).toUInt(&ok, 10);
        return ok && code > 0 && code <= 0x10FFFF ? char32_t(code) : 0;
    }
    // Built once, at the first named reference. The names match by exact case, so "AMP" is
    // unknown.
    static const QHash<QString, char32_t> named{{QStringLiteral("amp"), U'&'}, {QStringLiteral("lt"), U'<'},
                                                 {QStringLiteral("gt"), U'>'},  {QStringLiteral("quot"), U'"'},
                                                 {QStringLiteral("apos"), U'\''}, {QStringLiteral("nbsp"), 0xA0}};
    return named.value(name.toString(), 0);
}

// One table being read: its background and the row and cell open in it.
struct Level {
    quint32 background = 0xFFFFFF;
    bool rowOpen = false;
    // Set when a table opens inside this row; the row then only serves the layout and is not
    // stored, since the inner table's rows are.
    bool rowHoldsTable = false;
    quint32 rowBackground = 0;
    // Tells whether the row tag named a colour; a cell without a colour of its own then takes the
    // row's, otherwise the table's.
    bool rowHasBackground = false;
    TReportRow row;
    bool cellOpen = false;
    // The cell tag had height="0". Together with an empty text this makes the cell part of a rule.
    bool cellEmptyRule = false;
    TReportCell cell;
};

// Good for one document: read moves the page out and does not reset the members, so
// ParseReportPage makes a new reader for each call.
class PageReader {
public:
    TReportPage read(const QString &html)
    {
        const QStringView text(html);
        qsizetype i = 0;
        const qsizetype n = text.size();
        while (i < n) {
            const char16_t c = text[i].unicode();
            if (c == u'<') {
                i = readMarkup(text, i);
            } else if (c == u'&') {
                const qsizetype end = text.indexOf(u';', i + 1);
                // Accepts one to nine characters between the ampersand and the semicolon. For
                // "&amp;" at 0 the end is 4 and the name "amp". The limit keeps a lone ampersand
                // from reaching for a semicolon far off in the text; it is then taken as a
                // character itself.
                const char32_t ch = end > i + 1 && end - i <= 10 ? referenceChar(text.mid(i + 1, end - i - 1)) : 0;
                if (ch) {
                    appendChar(ch);
                    i = end + 1;
                } else {
                    appendChar(c);
                    ++i;
                }
            } else {
                if (isSpace(c)) {
                    if (TextCollector *t = target())
                        t->appendSpace();
                } else {
                    appendChar(c);
                }
                ++i;
            }
        }
        // Tables still open at the end of the text are closed here, so that their last row is
        // stored too.
        while (!m_levels.empty())
            closeTable();
        return std::move(m_page);
    }

private:
    TReportPage m_page;
    std::vector<Level> m_levels;
    TextCollector m_text;
    bool m_inTitle = false;
    bool m_groupPending = false;

    // Text outside the title and the cells has no place on the page and is dropped. Only the
    // innermost table counts: between the cells of a nested table the answer is nullptr, even
    // though the outer cell is still open.
    TextCollector *target()
    {
        if (m_inTitle || (!m_levels.empty() && m_levels.back().cellOpen))
            return &m_text;
        return nullptr;
    }

    void appendChar(char32_t ch)
    {
        TextCollector *t = target();
        if (!t)
            return;
        // Only a numeric reference can bring a code above 0xFFFF, and it becomes two units:
        // 0x1F600 gives D83D and DE00. Characters straight from the HTML arrive as single units
        // and pass through unchanged.
        if (QChar::requiresSurrogates(ch)) {
            t->append(QChar(QChar::highSurrogate(ch)));
            t->append(QChar(QChar::lowSurrogate(ch)));
        } else {
            t->append(QChar(char16_t(ch)));
        }
    }

    // Returns the index just after the markup. Markup that never ends gives the text's size, which
    // stops the reading there.
    qsizetype readMarkup(QStringView text, qsizetype i)
    {
        // Comes before the search for ">", because a comment may contain whole tags and would
        // otherwise end at the first of them.
        if (text.mid(i, 4) == u"<!--") {
            const qsizetype end = text.indexOf(u"-->", i + 4);
            return end < 0 ? text.size() : end + 3;
        }
        const qsizetype end = text.indexOf(u'>', i + 1);
        if (end < 0)
            return text.size();
        Tag tag;
        qsizetype k = i + 1;
        if (k < end && text[k] == u'/') {
            tag.closing = true;
            ++k;
        }
        const qsizetype nameStart = k;
        while (k < end && isNameChar(text[k].unicode()))
            ++k;
        tag.name = text.mid(nameStart, k - nameStart);
        tag.attributes = text.mid(k, end - k);
        handle(tag);
        return end + 1;
    }

    static bool is(const Tag &tag, QStringView name) { return tag.name.compare(name, Qt::CaseInsensitive) == 0; }

    void handle(const Tag &tag)
    {
        if (is(tag, u"title")) {
            if (!tag.closing) {
                m_text.clear();
                m_inTitle = true;
            } else if (m_inTitle) {
                m_page.Title = m_text.takeText();
                m_inTitle = false;
            }
        } else if (is(tag, u"table")) {
            tag.closing ? closeTable() : openTable(tag);
        } else if (is(tag, u"tr")) {
            tag.closing ? closeRow() : openRow(tag);
        } else if (is(tag, u"td") || is(tag, u"th")) {
            tag.closing ? closeCell() : openCell(tag);
        } else if (TextCollector *t = target()) {
            // Line breaks and bold matter only where text is being gathered. Other tags are
            // ignored, but the text between them is kept.
            if (is(tag, u"br"))
                t->lineBreak();
            else if (is(tag, u"b") || is(tag, u"strong"))
                tag.closing ? t->boldOff() : t->boldOn();
        }
    }

    void openTable(const Tag &tag)
    {
        Level level;
        // An outermost table also sets the page's frame colour; with several of them the last one
        // decides.
        if (m_levels.empty()) {
            level.background = parseColor(tag.attribute(u"bgcolor"), 0xFFFFFF);
            m_page.Frame = level.background;
        } else {
            // This reference is good only until the push_back below, which may move the levels in
            // memory.
            Level &outer = m_levels.back();
            outer.rowHoldsTable = true;
            // The table's text so far in that cell is no row of its own.
            const quint32 inherited = outer.cellOpen ? outer.cell.Background : outer.background;
            // Without a colour of its own a nested table takes that of the cell around it, or of
            // the outer table when no cell is open.
            level.background = parseColor(tag.attribute(u"bgcolor"), inherited);
            // The next row to be stored begins a new group. The mark waits in the reader rather
            // than in the level, so it survives rows that are dropped.
            m_groupPending = true;
        }
        m_levels.push_back(std::move(level));
    }

    void closeTable()
    {
        if (m_levels.empty())
            return;
        // Has to run before the pop, as it works on the last level.
        closeRow();
        m_levels.pop_back();
    }

    void openRow(const Tag &tag)
    {
        if (m_levels.empty())
            return;
        // Stores a row whose closing tag was left out before the new one takes its place.
        closeRow();
        Level &level = m_levels.back();
        level.rowOpen = true;
        level.rowHoldsTable = false;
        level.row = TReportRow();
        const QStringView color = tag.attribute(u"bgcolor");
        level.rowHasBackground = !color.isEmpty();
        level.rowBackground = parseColor(color, level.background);
    }

    void closeRow()
    {
        if (m_levels.empty())
            return;
        // Comes first so that a cell still open counts among the row's cells when they are tested
        // below.
        closeCell();
        Level &level = m_levels.back();
        if (!level.rowOpen)
            return;
        level.rowOpen = false;
        // A dropped row leaves the group mark standing for the next row that is stored.
        if (level.rowHoldsTable || level.row.Cells.isEmpty())
            return;
        level.row.GroupStart = m_groupPending || m_page.Rows.empty();
        m_groupPending = false;
        // The tallest cell sets the height: cells with "a", a break and "b" beside a plain "c"
        // give 2 lines.
        int most = 1;
        for (const TReportCell &cell : std::as_const(level.row.Cells))
            most = std::max(most, int(cell.Text.count(u'\n')) + 1);
        level.row.Lines = most;
        level.row.Cells.squeeze();
        m_page.Rows.push_back(std::move(level.row));
    }

    void openCell(const Tag &tag)
    {
        if (m_levels.empty())
            return;
        closeCell();
        Level &level = m_levels.back();
        // A cell outside any row tag opens a row by itself, which has no colour of its own.
        if (!level.rowOpen) {
            level.rowOpen = true;
            level.rowHoldsTable = false;
            level.rowHasBackground = false;
            level.row = TReportRow();
        }
        level.cellOpen = true;
        level.cell = TReportCell();
        // The cell's own colour goes first, then the row's, then the table's. An unreadable colour
        // is treated as a missing one.
        level.cell.Background = parseColor(tag.attribute(u"bgcolor"),
                                           level.rowHasBackground ? level.rowBackground : level.background);
        level.cell.AlignRight = tag.attribute(u"align").compare(u"right", Qt::CaseInsensitive) == 0;
        level.cellEmptyRule = tag.attribute(u"height") == u"0";
        // Safe to empty only now, after closeCell has taken the previous cell's text. In a nested
        // table this also discards what the outer cell had gathered.
        m_text.clear();
    }

    void closeCell()
    {
        if (m_levels.empty())
            return;
        Level &level = m_levels.back();
        if (!level.cellOpen)
            return;
        level.cellOpen = false;
        level.cell.Text = m_text.takeText();
        // The text grew a character at a time: it keeps no spare room.
        level.cell.Text.squeeze();
        // Must follow takeText, which ends an open bold stretch.
        level.cell.Bold = m_text.takeBold();
        // A row is a rule only if every cell is empty and has height 0. The first cell sets the
        // value and later cells can only clear it.
        if (level.row.Cells.isEmpty())
            level.row.Rule = level.cellEmptyRule && level.cell.Text.isEmpty();
        else
            level.row.Rule = level.row.Rule && level.cellEmptyRule && level.cell.Text.isEmpty();
        level.row.Cells.append(std::move(level.cell));
    }
};

} // namespace

// Ends each cell with a line break, so cells "A" and "B" give two lines. The row must be below
// Rows.size(). Non-breaking spaces are replaced one for one, so positions in the text do not
// shift.
QString TReportPage::rowText(std::size_t row) const
{
    QString out;
    for (const TReportCell &cell : Rows[row].Cells) {
        out += cell.Text;
        out += u'\n';
    }
    out.replace(QChar(0xA0), u' ');
    return out;
}

QString TReportPage::plainText() const
{
    QString out;
    for (std::size_t r = 0; r < Rows.size(); ++r)
        out += rowText(r);
    return out;
}

TReportPage ParseReportPage(const QString &html)
{
    return PageReader().read(html);
}
