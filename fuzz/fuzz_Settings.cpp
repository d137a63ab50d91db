// settings.ini on any text: every value read lies in its range, and settings
// written and read again are the same settings.
#include "FuzzSupport.h"
#include "IniFile.h"
#include "Settings.h"
#include "TextCodec.h"

// Decodes the input in memory, without a scratch file, checks the ranges first and then makes two
// round trips. s and p keep what was read first and serve as the expected values for both trips,
// so overwriting ini in the loop does not change them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    IniFile ini;
    ini.SetText(DecodeTextFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))));
    TSettings s;
    ReadSettings(ini, s);
    const TWindowPlacement p = ReadWindowPlacement(ini);
    fuzz::require(s.SplitterPos >= 0 && s.SplitterPos <= 1000, "splitter within 0..1000");
    fuzz::require(s.DiskCount >= 0, "disk count not negative");
    fuzz::require(s.CustomDiskSize >= 0, "custom size not negative");
    fuzz::require(s.DiskProfile >= 0 && s.DiskProfile < DiskSizePresetCount, "profile names a preset");
    fuzz::require(!s.LanguageName.contains(u'/'), "language is a plain file name");
    // Cmd may be absent, which passes; a value that is present must lie in 1 to 3.
    fuzz::require(!p.Cmd || (*p.Cmd >= 1 && *p.Cmd <= 3), "show state 1, 2 or 3");

    // Written over what was read (keys replaced in place) and from scratch.
    IniFile fresh;
    // ini goes in with the text it was read from, so leftovers of the input must not disturb the
    // written keys; fresh starts empty.
    for (IniFile *target : {&ini, &fresh}) {
        WriteSettings(*target, s, p);
        IniFile back;
        back.SetText(target->Text());
        TSettings again;
        ReadSettings(back, again);
        const TWindowPlacement q = ReadWindowPlacement(back);
        fuzz::require(again.DiskCount == s.DiskCount && again.CustomDiskSize == s.CustomDiskSize
                          && again.DiskProfile == s.DiskProfile && again.SplitterPos == s.SplitterPos
                          && again.UnlimitedDisks == s.UnlimitedDisks && again.FastMethod == s.FastMethod
                          && again.ShortNamesInTable == s.ShortNamesInTable
                          && again.ShortNamesInResult == s.ShortNamesInResult,
                      "settings read back as written");
        // Blanks may shrink on the way: simplified() trims the ends and turns inner runs into one
        // space, so "a  b" may come back as "a b". An empty name passes too.
        fuzz::require(again.LanguageName == s.LanguageName.simplified() || again.LanguageName == s.LanguageName
                          || again.LanguageName.isEmpty(),
                      "language read back");
        fuzz::require(q.Left == p.Left && q.Top == p.Top && q.Right == p.Right && q.Bottom == p.Bottom && q.Cmd == p.Cmd,
                      "placement read back as written");
    }
    return 0;
}
