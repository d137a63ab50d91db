/*
 * Takes a message from the localization and, when that gives an empty text, from the built-in
 * table; a key missing there stands for its own text.
 */
#include "WriteText.h"

#include "SafeFile.h"
#include "StringTable.h"

namespace {

QString builtIn(const QString &key, const QStringList &args)
{
    QString text = key;
    for (const TLngItem &item : DefaultLngItems)
        if (item.Key == key) {
            text = item.Text;
            break;
        }
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only one digit counts: with two args "%1" becomes args[1], while "%5" and a final "%"
        // are copied as they are. Inserted args are not scanned again, so a "%0" in a file name
        // stays.
        const int d = i + 1 < text.size() && text.at(i) == u'%' ? int(text.at(i + 1).unicode()) - int(u'0') : -1;
        if (d >= 0 && d < args.size()) {
            out += args.at(d);
            ++i;
        } else {
            out += text.at(i);
        }
    }
    return out;
}

} // namespace

QString writeText(const char *key, const QStringList &args)
{
    const QString name = QString::fromLatin1(key);
    const QString text = LocalText(name, args);
    return text.isEmpty() ? builtIn(name, args) : text;
}

QString systemReason(int error)
{
    return SafeFile::reason(error);
}
