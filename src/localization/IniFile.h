// An INI file kept in memory with the profile rules the program relies on:
// sections and keys match without regard to case; writing a key that exists
// replaces its line in place (the line then bears the key as spelled by the
// later write); a new key is appended to its section and a new section to the
// end. Lines the program does not understand are kept as they were.
//
// Reading: every line is trimmed; empty lines and lines beginning with ";" are
// ignored; "[name]" starts a section (name trimmed); "key=value" splits at the
// first "=" (both trimmed); lines before the first section are ignored.
//
// settings.ini and the language files share this one implementation.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class IniFile {
public:
    enum class Encoding {
        Utf16LE, // byte-order mark FF FE, then UTF-16LE (language files)
        Utf8,    // no byte-order mark (settings.ini)
    };

    // Reads the file. False when it does not exist (the content is then
    // empty). Throws TFileError("Cannot open file ...") when it exists but
    // cannot be read.
    bool Load(const QString &fileName);
    // Replaces the content with a decoded text.
    void SetText(const QString &text);
    // The content as text: each section is its "[name]" line, its lines and
    // one empty line; lines end in CR LF.
    QString Text() const;
    // Writes the whole file or nothing. Throws TFileError("Cannot create
    // file ...") on failure.
    void Save(const QString &fileName, Encoding encoding) const;

    bool HasSection(const QString &section) const;
    bool HasKey(const QString &section, const QString &key) const;
    QStringList Sections() const;
    QStringList Keys(const QString &section) const;

    QString ReadString(const QString &section, const QString &key, const QString &def = {}) const;
    // A value that does not parse as a signed decimal integer gives def.
    qint64 ReadInteger(const QString &section, const QString &key, qint64 def) const;
    // Any non-zero integer reads as true; a value that does not parse gives def.
    bool ReadBool(const QString &section, const QString &key, bool def) const;

    // A line break in the section, key or value is written as a blank: a
    // value is one line of text, without quoting or escaping.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, qint64 value);
    void WriteBool(const QString &section, const QString &key, bool value);

    void Clear();

private:
    struct Line {
        QString raw;   // the line as it stands in the file
        QString key;   // empty when the line holds no key
        QString value;
    };
    struct Section {
        QString header; // the "[name]" line as it stands
        QString name;
        std::vector<Line> lines;
    };

    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    static const Line *findKey(const Section &s, const QString &key);

    std::vector<Section> m_sections;
};
