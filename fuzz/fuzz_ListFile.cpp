// The list file reader on any bytes: it never crashes, and a list it opened
// saves and opens again to the same paths, element by element, unless
// ListFileLosses names a path the file cannot carry.
#include "Elements.h"
#include "FileError.h"
#include "FuzzSupport.h"

#include <QStringList>

namespace {

QStringList pathsOf(const TElements &list)
{
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out.append(list.GetElement(i)->GetPaths());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = fuzz::scratchFile("input.txt");
    const QString saved = fuzz::scratchFile("saved.txt");
    fuzz::writeBytes(input, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    TElements list;
    try {
        list.LoadFromFile(input);
    } catch (const TFileError &) {
        fuzz::require(list.Count() == 0, "a refused list leaves the list alone");
        return 0;
    }
    list.SaveToFile(saved);
    TElements back;
    back.LoadFromFile(saved);
    if (list.ListFileLosses().empty())
        fuzz::require(pathsOf(back) == pathsOf(list), "save and open give the same paths");
    else
        fuzz::require(back.Count() == list.Count(), "no element splits into others");
    return 0;
}
