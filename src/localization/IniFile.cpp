/*
 * Parses INI text into an ordered list of sections whose lines hold the raw text beside the key
 * and value taken from it, and joins the raw text again for writing. Load decodes a file and
 * passes it to SetText; Save encodes what Text returns. Lookups go through findSection and
 * findKey, which stop at the first match, so a later duplicate stays in the text but is not read.
 * The integer and bool calls are built on the string ones.
 */
#include "IniFile.h"

#include "FileError.h"
#include "TextCodec.h"
#include "WholeFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A written text must stay on its line: a line break in it would end the line
// early and let the rest be read as further keys or sections.
QString oneLine(QString text)
{
    for (QChar &c : text)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return text;
}

} // namespace

bool IniFile::Load(const QString &fileName)
{
    // Cleared first, so that a missing file, a folder or a read error leaves nothing of an earlier
    // load behind.
    Clear();
    QFileInfo info(fileName);
    if (!info.exists() || info.isDir())
        return false;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw TFileError::cannotOpen(fileName, f.errorString());
    const QByteArray bytes = f.readAll();
    // readAll does not report a failure itself and may return only part of the data, so the file's
    // error state decides.
    if (f.error() != QFileDevice::NoError)
        throw TFileError::cannotOpen(fileName, f.errorString());
    SetText(DecodeTextFile(bytes));
    return true;
}

void IniFile::SetText(const QString &text)
{
    Clear();
    Section *current = nullptr;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos <= n) {
        qsizetype end = pos;
        while (end < n && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        const QString raw = text.mid(pos, end - pos);
        // CR LF, a lone CR and a lone LF each end one line, so a CR LF pair does not produce an
        // empty line in between.
        if (end < n && text.at(end) == u'\r')
            ++end;
        if (end < n && text.at(end) == u'\n')
            ++end;
        // A break at the very end of the text opens no further line: "a=1" followed by CR LF is
        // one line, and the loop stops after it.
        const bool last = end >= n;
        pos = end;

        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
            m_sections.push_back(Section{line, line.mid(1, line.size() - 2).trimmed(), {}});
            // push_back may move the sections in memory, so the pointer is taken anew after each
            // one.
            current = &m_sections.back();
        } else if (current && !(line.isEmpty() && last)) {
            // raw stays untrimmed so that Text gives the line back with its spacing. The key stays
            // empty for comments, blank lines and lines without "=", and findKey passes over
            // these.
            Line l{raw, {}, {}};
            if (!line.isEmpty() && !line.startsWith(u';')) {
                const qsizetype eq = line.indexOf(u'=');
                // For "path = a=b" the key is "path" and the value is "a=b".
                if (eq >= 0) {
                    l.key = line.left(eq).trimmed();
                    l.value = line.mid(eq + 1).trimmed();
                }
            }
            current->lines.push_back(l);
        }
        if (last)
            break;
    }
    // The empty line that ends every section belongs to the layout, not to the
    // section: drop trailing empty lines so that rewriting does not add more.
    for (Section &s : m_sections)
        while (!s.lines.empty() && s.lines.back().raw.trimmed().isEmpty())
            s.lines.pop_back();
}

QString IniFile::Text() const
{
    QString out;
    for (const Section &s : m_sections) {
        out += s.header;
        out += QLatin1String("\r\n");
        for (const Line &l : s.lines) {
            out += l.raw;
            out += QLatin1String("\r\n");
        }
        out += QLatin1String("\r\n");
    }
    return out;
}

void IniFile::Save(const QString &fileName, Encoding encoding) const
{
    QByteArray bytes;
    if (encoding == Encoding::Utf16LE) {
        bytes = QByteArray("\xFF\xFE", 2);
        bytes += EncodeUtf16LE(Text());
    } else {
        bytes = Text().toUtf8();
    }
    // An empty reason means that the file was written.
    const QString reason = WriteWholeFile(fileName, bytes);
    if (!reason.isEmpty())
        throw TFileError::cannotCreate(fileName, reason);
}

bool IniFile::HasSection(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::HasKey(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    return s && findKey(*s, key);
}

QStringList IniFile::Sections() const
{
    QStringList out;
    for (const Section &s : m_sections)
        out << s.name;
    return out;
}

QStringList IniFile::Keys(const QString &section) const
{
    QStringList out;
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (!l.key.isEmpty())
                out << l.key;
    return out;
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const Section *s = findSection(section);
    const Line *l = s ? findKey(*s, key) : nullptr;
    // A key with nothing after its "=" gives an empty string, not def.
    return l ? l->value : def;
}

qint64 IniFile::ReadInteger(const QString &section, const QString &key, qint64 def) const
{
    if (!HasKey(section, key))
        return def;
    bool ok = false;
    // The whole value must be a number in range: "12px", "0x10" and "9223372036854775808" give
    // def, while "010" reads as 10.
    const qint64 v = ReadString(section, key).toLongLong(&ok, 10);
    return ok ? v : def;
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    if (!HasKey(section, key))
        return def;
    bool ok = false;
    // Words are not understood: "true" does not parse and gives def, while "-1" reads as true.
    const qint64 v = ReadString(section, key).toLongLong(&ok, 10);
    return ok ? v != 0 : def;
}

void IniFile::WriteString(const QString &rawSection, const QString &rawKey, const QString &rawValue)
{
    // Line breaks are replaced before the lookup, so the name searched for is the same one that
    // would be stored.
    const QString section = oneLine(rawSection);
    const QString key = oneLine(rawKey);
    const QString value = oneLine(rawValue);
    Section *s = findSection(section);
    if (!s) {
        m_sections.push_back(Section{QLatin1Char('[') + section + QLatin1Char(']'), section, {}});
        s = &m_sections.back();
    }
    const Line line{key + QLatin1Char('=') + value, key, value};
    for (Line &l : s->lines) {
        if (!l.key.isEmpty() && sameName(l.key, key)) {
            // raw, key and value change together, or Text and ReadString would disagree. Writing
            // "de" to "lang" turns "Lang = en" into "lang=de", so the old spacing goes too.
            l = line;
            return;
        }
    }
    s->lines.push_back(line);
}

void IniFile::WriteInteger(const QString &section, const QString &key, qint64 value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::Clear()
{
    m_sections.clear();
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    for (const Section &s : m_sections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    for (Section &s : m_sections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

const IniFile::Line *IniFile::findKey(const Section &s, const QString &key)
{
    // Without the test for an empty key, asking for an empty name would return a comment or a
    // blank line.
    for (const Line &l : s.lines)
        if (!l.key.isEmpty() && sameName(l.key, key))
            return &l;
    return nullptr;
}
