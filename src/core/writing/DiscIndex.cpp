/*
 * Turns the record of one disc into two byte strings, a text for people and a table for programs,
 * and reads the table back. Escaping keeps tabs and line feeds out of the table's names, so
 * parseTable can split on them before it decodes a field. The two bound functions add up the
 * widths of the lines that text and table write, so a change to either format must be carried over
 * to them.
 */
#include "DiscIndex.h"

#include "DiskManifest.h"
#include "FileNameCodec.h"

namespace {

constexpr char kTableMagic[] = "tessapart disc index 1";
// The longest decimal of a qint64, with its sign.
constexpr qint64 kNumberBytes = 20;
// Room for a name made distinct (" (12345)") or a part's number (".123")
// and the folders "keep folder structure" may add beyond the original's.
constexpr qint64 kNameSlack = 32;

QByteArray escaped(const QString &name)
{
    QByteArray bytes = EncodeFileName(name);
    // The backslash is doubled before the others are replaced; done later, it would double the
    // backslashes those replacements add. A name a TAB b comes out as a\tb.
    if (bytes.contains('\\') || bytes.contains('\t') || bytes.contains('\n') || bytes.contains('\r'))
        bytes.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r");
    return bytes;
}

// Counts what escaped() would give without building it: a\b has 3 bytes and counts 4.
qint64 escapedBytes(const QByteArray &bytes)
{
    qint64 n = bytes.size();
    for (const char c : bytes)
        n += (c == '\\' || c == '\t' || c == '\n' || c == '\r') ? 1 : 0;
    return n;
}

// Sets *ok to false on a bad escape but never to true, so a caller can use one flag for several
// fields and must start it as true.
QString unescaped(const QByteArray &field, bool *ok)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        if (++i >= field.size()) {
            *ok = false;
            return QString();
        }
        switch (field[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: *ok = false; return QString();
        }
    }
    return DecodeFileName(out);
}

QByteArray headLine(const DiscIndexDisc &disc)
{
    qint64 bytes = 0;
    for (const WrittenFile &file : disc.files)
        bytes += file.size;
    return "# " + EncodeFileName(disc.volumeId) + " (disc " + QByteArray::number(disc.number) + "): "
           + QByteArray::number(disc.files.size()) + " files, " + QByteArray::number(bytes)
           + " bytes. MD5, size in bytes, path on the disc.\n";
}

} // namespace

QString DiscIndex::folderName()
{
    return QStringLiteral("disc-index");
}

QString DiscIndex::textName(const QString &volumeId)
{
    return folderName() + u'/' + volumeId + QStringLiteral(".txt");
}

QString DiscIndex::tableName(const QString &volumeId)
{
    return folderName() + u'/' + volumeId + QStringLiteral(".tsv");
}

QByteArray DiscIndex::text(const DiscIndexDisc &disc)
{
    QByteArray out = headLine(disc);
    for (const WrittenFile &file : disc.files) {
        QByteArray line = DiskManifest::checksumLine(file.discPath, file.md5);
        // "MD5  PATH" (or "\MD5  PATH") becomes "MD5  SIZE  PATH".
        const qsizetype at = line.indexOf("  ") + 2;
        // The first double space ends the digest, so double spaces within the path stay as they
        // are.
        line.insert(at, QByteArray::number(file.size) + "  ");
        out += line;
    }
    return out;
}

QByteArray DiscIndex::table(const DiscIndexDisc &disc)
{
    QByteArray out = kTableMagic;
    out += '\t' + escaped(disc.volumeId) + '\t' + QByteArray::number(disc.number) + '\t'
           + QByteArray::number(disc.written) + '\t' + QByteArray::number(disc.imageBytes) + '\t'
           + disc.sessionMd5.toHex() + '\n';
    for (const WrittenFile &file : disc.files) {
        // parseTable wants 32 digits here, so a digest that is not 16 bytes long goes out as 32
        // zeros instead of leaving the column short.
        out += (file.md5.size() == 16 ? file.md5 : QByteArray(16, '\0')).toHex();
        out += '\t' + QByteArray::number(file.size) + '\t' + QByteArray::number(file.mtime) + '\t';
        out += escaped(file.discPath) + '\t' + escaped(file.sourcePath) + '\n';
    }
    return out;
}

// Reads into a record of its own and assigns *disc at the very end, so a refused table leaves the
// caller's record as it was.
bool DiscIndex::parseTable(const QByteArray &bytes, DiscIndexDisc *disc)
{
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || !bytes.endsWith('\n'))
        return false;
    const QList<QByteArray> head = lines.front().split('\t');
    if (head.size() != 6 || head[0] != kTableMagic)
        return false;
    bool ok = true, okNumber = false, okWritten = false, okBytes = false;
    DiscIndexDisc read;
    read.volumeId = unescaped(head[1], &ok);
    read.number = head[2].toInt(&okNumber);
    read.written = head[3].toLongLong(&okWritten);
    read.imageBytes = head[4].toLongLong(&okBytes);
    read.sessionMd5 = QByteArray::fromHex(head[5]);
    if (!ok || !okNumber || !okWritten || !okBytes || (!head[5].isEmpty() && read.sessionMd5.size() != 16))
        return false;
    // The final line feed leaves an empty last element, which the loop skips: a head and two files
    // split into 4 elements, and i takes 1 and 2.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        if (fields.size() != 5 || fields[0].size() != 32)
            return false;
        WrittenFile file;
        bool okSize = false, okTime = false;
        // fromHex skips characters that are no hex digits, so the size is checked again after
        // decoding.
        file.md5 = QByteArray::fromHex(fields[0]);
        file.size = fields[1].toLongLong(&okSize);
        file.mtime = fields[2].toLongLong(&okTime);
        file.discPath = unescaped(fields[3], &ok);
        file.sourcePath = unescaped(fields[4], &ok);
        if (!ok || !okSize || !okTime || file.md5.size() != 16 || file.discPath.isEmpty())
            return false;
        read.files.append(file);
    }
    *disc = std::move(read);
    return true;
}

// For an original path of 20 plain bytes, path is 52, the text line at most 110 and the table line
// at most 149, so 259 in all.
qint64 DiscIndex::boundPerFile(const QByteArray &original)
{
    // The path on the disc is the original's end (its name, or its path below
    // the folder kept), give or take kNameSlack.
    const qint64 path = escapedBytes(original) + kNameSlack;
    const qint64 textLine = 1 + 32 + 2 + kNumberBytes + 2 + path + 1;
    const qint64 tableLine = 32 + 1 + kNumberBytes + 1 + kNumberBytes + 1 + path + 1 + escapedBytes(original) + 1;
    return textLine + tableLine;
}

qint64 DiscIndex::boundPerDisc(bool image)
{
    // The two head lines (a volume ID has at most 32 bytes) and, in an image,
    // each file's last sector and its records in the ISO 9660, Rock Ridge and
    // Joliet trees.
    constexpr qint64 heads = 2 * 200;
    constexpr qint64 sector = 2048;
    // A folder gets 400 bytes, an image 400 + 2 * 3072 = 6544.
    return image ? heads + 2 * (sector + 1024) : heads;
}
