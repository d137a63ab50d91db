#include "CompareNoCase.h"

#include <QLocale>

#include <unicode/ucol.h>

#include <memory>

namespace {

struct CollatorCloser {
    void operator()(UCollator *c) const { ucol_close(c); }
};

// Opened on first use and kept for the whole run. A default QCollator is not
// used on purpose: under the C locale it does not go through ICU at all.
UCollator *collator()
{
    static const std::unique_ptr<UCollator, CollatorCloser> instance = [] {
        const QLocale system = QLocale::system();
        const QByteArray name =
            system.language() == QLocale::C ? QByteArray() : system.name().toLatin1();
        UErrorCode status = U_ZERO_ERROR;
        UCollator *c = ucol_open(name.constData(), &status);
        if (U_FAILURE(status)) {
            status = U_ZERO_ERROR;
            c = ucol_open("", &status);
        }
        if (c)
            ucol_setStrength(c, UCOL_SECONDARY);
        return std::unique_ptr<UCollator, CollatorCloser>(c);
    }();
    return instance.get();
}

const UChar *chars(const QString &s)
{
    return reinterpret_cast<const UChar *>(s.utf16());
}

} // namespace

int CompareNoCase(const QString &a, const QString &b)
{
    UCollator *c = collator();
    if (!c)
        return QString::compare(a, b, Qt::CaseInsensitive);
    return int(ucol_strcoll(c, chars(a), int32_t(a.size()), chars(b), int32_t(b.size())));
}

QByteArray CollationKey(const QString &text)
{
    UCollator *c = collator();
    if (!c)
        return text.toCaseFolded().toUtf8();
    QByteArray key(qMax<qsizetype>(64, text.size() * 2 + 16), Qt::Uninitialized);
    int32_t length = ucol_getSortKey(c, chars(text), int32_t(text.size()),
                                     reinterpret_cast<uint8_t *>(key.data()), int32_t(key.size()));
    if (length > key.size()) {
        key.resize(length);
        length = ucol_getSortKey(c, chars(text), int32_t(text.size()),
                                 reinterpret_cast<uint8_t *>(key.data()), int32_t(key.size()));
    }
    // The key ends with a zero byte that adds nothing to comparisons.
    key.resize(qMax(0, length - 1));
    return key;
}

void AppendCollationKey(const QString &text, QByteArray &out)
{
    UCollator *c = collator();
    if (!c) {
        out.append(text.toCaseFolded().toUtf8());
        return;
    }
    const qsizetype start = out.size();
    qsizetype room = qMax<qsizetype>(64, text.size() * 2 + 16);
    for (;;) {
        out.resize(start + room);
        const int32_t length = ucol_getSortKey(c, chars(text), int32_t(text.size()),
                                               reinterpret_cast<uint8_t *>(out.data() + start), int32_t(room));
        if (length <= room) {
            // Without the closing zero byte, as in CollationKey.
            out.resize(start + qMax(0, length - 1));
            return;
        }
        room = length;
    }
}
