/*
 * Keeps the string table in use and the list of languages, and answers lookups in both. reset
 * builds the complete starting state, while initBuiltIn supplies the texts alone; until one of
 * them has run, text returns nothing. A lookup finds the entry by its key and passes the entry's
 * text to FillTextArguments, which puts the arguments in.
 */
#include "Localization.h"

#include "StringTable.h"

#include <QDir>

namespace {

// Keys are compared folding only the letters A to Z, so that no locale rule
// can make two different keys equal.
char16_t foldAscii(char16_t c)
{
    // 'K' becomes 'k', while a letter such as 'É' stays as it is and so differs from 'é'.
    return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
}

bool sameKey(const QString &a, const QString &b)
{
    // Equal lengths also keep the index within b in the loop below.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (foldAscii(a.at(i).unicode()) != foldAscii(b.at(i).unicode()))
            return false;
    return true;
}

QString withSeparator(QString path)
{
    if (!path.endsWith(u'/') && !path.endsWith(QDir::separator()))
        path += u'/';
    return path;
}

} // namespace

// m_languagesDir must be set before m_languages, because entry 0 takes it as its Folder.
void TLocalization::reset(const QString &appName, const QString &dir, const QString &defaultLanguage,
                          const QString &defaultISO, const QStringList &sharedDirs)
{
    // A copy of the defaults: loading a file changes the copy, and another reset brings the
    // built-in texts back.
    m_items = QList<TLngItem>(DefaultLngItems.begin(), DefaultLngItems.end());
    m_appName = appName;
    m_languagesDir = withSeparator(dir);
    m_sharedLanguagesDirs.clear();
    for (const QString &shared : sharedDirs)
        m_sharedLanguagesDirs << withSeparator(shared);
    m_languages = {TLanguage{defaultLanguage, defaultLanguage + QStringLiteral(".ini"), {},
                             defaultISO, {}, m_languagesDir}};
    m_currentLanguage = 0;
    m_options = TLanguageFileOptions();
    m_enabled = true;
}

void TLocalization::initBuiltIn()
{
    m_items = QList<TLngItem>(DefaultLngItems.begin(), DefaultLngItems.end());
    m_enabled = true;
}

QString TLocalization::text(const QString &key, const QStringList &args) const
{
    if (!m_enabled)
        return {};
    const TLngItem *item = nullptr;
    for (const TLngItem &i : m_items) {
        if (sameKey(i.Key, key)) {
            item = &i;
            break;
        }
    }
    if (!item)
        return key;
    return FillTextArguments(item->Text, args);
}

// Works in a single pass, so a "%1" inside an inserted argument is not replaced in turn. "%0 disk,
// %1% full" with "1" and "95" gives "1 disk, 95% full": the last "%" is followed by a space and
// stays.
QString FillTextArguments(const QString &text, const QStringList &args)
{
    // One digit is read after "%", so "%12" means argument 1 followed by the character "2".
    const qsizetype argCount = qMin<qsizetype>(args.size(), 10);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'%' && i + 1 < text.size()) {
            const int d = int(text.at(i + 1).unicode()) - int(u'0');
            if (d >= 0 && d < argCount) {
                out += args.at(d);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// The pointer leads into m_languages and holds only until that list changes.
const TLanguage *TLocalization::language(int index) const
{
    if (index < 0 || index >= m_languages.size())
        return nullptr;
    return &m_languages.at(index);
}

// A result of 0 can mean a match on the built-in entry or no match, which is why scanFolder
// compares with the first entry separately.
int TLocalization::findLanguageByFile(const QString &name) const
{
    for (int i = 0; i < m_languages.size(); ++i)
        if (m_languages.at(i).FileName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

int TLocalization::findLanguageByISO(const QString &code) const
{
    // No code names no language: a file that states no ISO must not be taken
    // for the system's language when the system names none either.
    if (code.isEmpty())
        return 0;
    for (int i = 0; i < m_languages.size(); ++i)
        if (m_languages.at(i).ISO.compare(code, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}
