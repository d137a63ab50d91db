// The main window's settings, kept in settings.ini next to the program, and
// the disk-size presets built from them at start.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>

class IniFile;

struct TSettings {
    QString AppDir;            // folder of the executable, ending in the separator
    int DiskCount = 1;         // disks to fill when their number is limited
    qint64 CustomDiskSize = 0; // size offered by the Custom preset at the next start
    int DiskProfile = 3;       // selected row of DiskSizePresets
    bool UnlimitedDisks = true;
    bool FastMethod = false;
    bool ShortNamesInTable = false;
    bool ShortNamesInResult = false;
    int SplitterPos = 500;     // table panel's share of the width, per mille
    QString LanguageName;      // file name of the language applied last
    // Key of the real medium chosen (DiscMedium.h), empty when disks are
    // planned in bytes. Kept as [disk] medium, written only once a medium
    // was chosen, so a settings file of a bytes-only user keeps its keys.
    QString Medium;
    // The disks keep the folders above their elements (the common base
    // folder's sub-folders) instead of holding each element at the root:
    // planned so on a medium, and what "Write disks..." offers first. Kept as
    // [disk] keepstructure, written only once it was set.
    bool KeepStructure = false;
    // "Keep order" chosen in Options: disks filled strictly in list order.
    // Kept as [main] keeporder beside fastmethod, which keeps its meaning
    // (the method used when keeporder is off); written only once it was set.
    bool KeepOrder = false;
    // Saved text reports and list files as UTF-8 without a byte-order mark
    // and with LF line ends. Kept as [main] unixtext, written once set.
    bool UnixText = false;
    // "Split files larger than a disc" in Options: a file too large for one
    // disk is cut into parts (FileSplit.h). Kept as [main] splitfiles,
    // written once set.
    bool SplitFiles = false;
    // Parity discs of a set (0 to 8), as last chosen in "Write disks...": a
    // plan on a medium leaves on every disk the room their images need.
    // Kept as [main] paritydiscs, written once set.
    int ParityDiscs = 0;
    // The list files opened or saved last, newest first, at most
    // RecentListCount. Kept as [recent] list1..list8, written once there is one.
    QStringList RecentLists;
    // The folder each kind of file dialog used last (TFileDialogKind), kept
    // as [folders] <kind>, written once one was used.
    QMap<QString, QString> LastFolders;
    // The archive's catalog file chosen in Options; empty: the default place
    // (AppPaths::catalogFile). Kept as [archive] catalog, written once set.
    QString CatalogFile;

    bool operator==(const TSettings &) const = default;
};

constexpr int RecentListCount = 8;

// The main window's restored rectangle and show state (1 normal, 2 minimized,
// 3 maximized). A value absent from settings.ini stays empty and the window
// keeps its own.
struct TWindowPlacement {
    std::optional<int> Left, Top, Right, Bottom, Cmd;
};

struct TDiskSize {
    QString Name;
    qint64 Bytes = 0;
};

constexpr int DiskSizePresetCount = 6;
constexpr int CustomPresetIndex = DiskSizePresetCount - 1;
using TDiskSizePresets = std::array<TDiskSize, DiskSizePresetCount>;

// The six presets: three CDs, two DVDs and the Custom row with customBytes.
// DVD 9 holds 8,543,666,176 bytes, what a double-layer DVD-R holds (both
// double-layer DVDs hold at least that).
TDiskSizePresets BuildDiskSizePresets(const QString &customName, qint64 customBytes);

// Reads the settings in the order settings.ini keeps them; absent or unreadable
// values give the defaults, and so do values out of their range: a negative
// disk count, a splitter outside 0..1000, a language that is not a plain file
// name; a negative custom size reads as 0 and a profile outside the presets as
// 0, as the window does. Does not touch AppDir.
void ReadSettings(const IniFile &ini, TSettings &settings);
// Coordinates beyond +-2^20, an inside-out pair and a show state other than
// 1, 2 or 3 are left empty.
TWindowPlacement ReadWindowPlacement(const IniFile &ini);

// Writes the settings and the placement into ini in the order of a file
// written from scratch: [disk] unlimiteddisks, diskcount, diskcustomlo,
// diskcustomhi, diskprofile; [main] fastmethod, language; [view]
// shortnameintable, shortnameinresult, splitter; [window] left, top, right,
// bottom, cmd; then [disk] medium once a medium was chosen, [disk] keepstructure,
// [main] keeporder
// unixtext, splitfiles and paritydiscs once set, [recent] and [folders] once they hold a value,
// [archive] catalog once chosen.
// Existing keys are replaced in place.
void WriteSettings(IniFile &ini, const TSettings &settings, const TWindowPlacement &placement);

// Reads fileName (a missing file gives the defaults; an unreadable one too).
void LoadSettingsFile(const QString &fileName, TSettings &settings, TWindowPlacement &placement);
// Rewrites fileName whole, keeping what else it held. Throws TFileError with
// "Unable to write to <fileName>" when it cannot be written; the previous file
// then stays as it was.
void SaveSettingsFile(const QString &fileName, const TSettings &settings, const TWindowPlacement &placement);
