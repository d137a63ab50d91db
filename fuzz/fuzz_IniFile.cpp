// The INI reader shared by settings.ini and the language files, on any bytes
// in any encoding: it never crashes; what it read saves (as a language file
// and as settings.ini) and reads back to the same text, and a value written
// reads back as written (line breaks become blanks).
#include "FileError.h"
#include "FuzzSupport.h"
#include "IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = fuzz::scratchFile("input.ini");
    fuzz::writeBytes(input, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    IniFile ini;
    try {
        ini.Load(input);
    } catch (const TFileError &) {
        return 0;
    }
    const QString text = ini.Text();
    for (const auto encoding : {IniFile::Encoding::Utf16LE, IniFile::Encoding::Utf8}) {
        const QString saved = fuzz::scratchFile("saved.ini");
        ini.Save(saved, encoding);
        IniFile back;
        back.Load(saved);
        // UTF-8 cannot hold a lone surrogate; every other text must come back.
        if (encoding == IniFile::Encoding::Utf16LE || text.isValidUtf16())
            fuzz::require(back.Text() == text, "a saved INI file reads back to the same text");
    }
    for (const QString &section : ini.Sections()) {
        for (const QString &key : ini.Keys(section)) {
            const QString value = ini.ReadString(section, key);
            ini.ReadInteger(section, key, 0);
            IniFile copy;
            copy.WriteString(QStringLiteral("s"), QStringLiteral("k"), value);
            const QString again = copy.ReadString(QStringLiteral("s"), QStringLiteral("k"));
            QString expected = value;
            expected.replace(u'\r', u' ').replace(u'\n', u' ');
            fuzz::require(again == expected.trimmed() || again == expected, "a value reads back as written");
        }
    }
    return 0;
}
