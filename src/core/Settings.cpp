#include "Settings.h"

#include "DiscMedium.h"
#include "FileError.h"
#include "IniFile.h"

#include <algorithm>
#include <limits>

namespace {
const QString kDisk = QStringLiteral("disk");
const QString kMain = QStringLiteral("main");
const QString kView = QStringLiteral("view");
const QString kWindow = QStringLiteral("window");
const QString kRecent = QStringLiteral("recent");
const QString kFolders = QStringLiteral("folders");
const QString kArchive = QStringLiteral("archive");

// A number outside the signed 32-bit range is no value of these keys: it
// gives the default like any other text that does not parse.
int readInt32(const IniFile &ini, const QString &section, const QString &key, int def)
{
    const qint64 v = ini.ReadInteger(section, key, def);
    return v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max() ? def : int(v);
}

// A value outside [lo, hi] is no value of the key either: it gives the default.
int readInRange(const IniFile &ini, const QString &section, const QString &key, int def, int lo, int hi)
{
    const int v = readInt32(ini, section, key, def);
    return v < lo || v > hi ? def : v;
}

// Window coordinates beyond any screen would put the window out of reach or
// overflow the layout's arithmetic; they keep the window's own value.
constexpr int kMaxCoordinate = 1 << 20;

std::optional<int> readOptional(const IniFile &ini, const QString &key, int lo, int hi)
{
    if (!ini.HasKey(kWindow, key))
        return std::nullopt;
    bool ok = false;
    const int v = ini.ReadString(kWindow, key).toInt(&ok);
    return ok && v >= lo && v <= hi ? std::optional<int>(v) : std::nullopt;
}

// The language is a file name inside the languages folder: anything that
// could lead elsewhere is no language.
QString languageFileName(const QString &name)
{
    const bool plain = !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String(".")
        && name != QLatin1String("..") && std::none_of(name.begin(), name.end(), [](QChar c) {
               return c.unicode() < 32;
           });
    return plain ? name : QString();
}
} // namespace

TDiskSizePresets BuildDiskSizePresets(const QString &customName, qint64 customBytes)
{
    return {{
        {QStringLiteral("CD (650MB)"), 681574400LL},
        {QStringLiteral("CD (700MB)"), 734003200LL},
        {QStringLiteral("CD (800MB)"), 838860800LL},
        {QStringLiteral("DVD 5 (4.7GB)"), 4699500000LL},
        {QStringLiteral("DVD 9 (8.5GB)"), 8543666176LL},
        {customName, customBytes},
    }};
}

// Every value read is one the program can use: a value out of its range gives
// the default as a missing one does, silently, so that a damaged or hand-edited
// file can neither break the window nor bring up a message at every start.
void ReadSettings(const IniFile &ini, TSettings &s)
{
    constexpr int maxInt = std::numeric_limits<int>::max();
    s.DiskCount = readInRange(ini, kDisk, QStringLiteral("diskcount"), 1, 0, maxInt);
    // The custom size is kept in two signed 32-bit halves; a negative size
    // is none.
    const quint32 lo = quint32(readInt32(ini, kDisk, QStringLiteral("diskcustomlo"), 0));
    const qint64 hi = readInt32(ini, kDisk, QStringLiteral("diskcustomhi"), 0);
    s.CustomDiskSize = qint64(quint64(hi) << 32 | lo);
    if (s.CustomDiskSize < 0)
        s.CustomDiskSize = 0;
    // Outside the six presets the first one is taken, as the window does.
    s.DiskProfile = readInt32(ini, kDisk, QStringLiteral("diskprofile"), 3);
    if (s.DiskProfile < 0 || s.DiskProfile >= DiskSizePresetCount)
        s.DiskProfile = 0;
    s.UnlimitedDisks = ini.ReadBool(kDisk, QStringLiteral("unlimiteddisks"), true);
    s.FastMethod = ini.ReadBool(kMain, QStringLiteral("fastmethod"), false);
    s.ShortNamesInTable = ini.ReadBool(kView, QStringLiteral("shortnameintable"), false);
    s.ShortNamesInResult = ini.ReadBool(kView, QStringLiteral("shortnameinresult"), false);
    s.SplitterPos = readInRange(ini, kView, QStringLiteral("splitter"), 500, 0, 1000);
    s.LanguageName = languageFileName(ini.ReadString(kMain, QStringLiteral("language")));
    const TDiscMedium *medium = FindDiscMedium(ini.ReadString(kDisk, QStringLiteral("medium")));
    s.Medium = medium ? medium->Key : QString();
    s.KeepStructure = ini.ReadBool(kDisk, QStringLiteral("keepstructure"), false);
    s.KeepOrder = ini.ReadBool(kMain, QStringLiteral("keeporder"), false);
    s.UnixText = ini.ReadBool(kMain, QStringLiteral("unixtext"), false);
    s.SplitFiles = ini.ReadBool(kMain, QStringLiteral("splitfiles"), false);
    s.ParityDiscs = readInRange(ini, kMain, QStringLiteral("paritydiscs"), 0, 0, 8);
    s.RecentLists.clear();
    for (int i = 1; i <= RecentListCount; ++i) {
        const QString name = ini.ReadString(kRecent, QStringLiteral("list%1").arg(i));
        if (!name.isEmpty() && !s.RecentLists.contains(name))
            s.RecentLists << name;
    }
    s.CatalogFile = ini.ReadString(kArchive, QStringLiteral("catalog"));
    s.LastFolders.clear();
    for (const QString &kind : ini.Keys(kFolders)) {
        const QString folder = ini.ReadString(kFolders, kind);
        if (!folder.isEmpty())
            s.LastFolders.insert(kind, folder);
    }
}

TWindowPlacement ReadWindowPlacement(const IniFile &ini)
{
    TWindowPlacement p;
    p.Left = readOptional(ini, QStringLiteral("left"), -kMaxCoordinate, kMaxCoordinate);
    p.Top = readOptional(ini, QStringLiteral("top"), -kMaxCoordinate, kMaxCoordinate);
    p.Right = readOptional(ini, QStringLiteral("right"), -kMaxCoordinate, kMaxCoordinate);
    p.Bottom = readOptional(ini, QStringLiteral("bottom"), -kMaxCoordinate, kMaxCoordinate);
    // A rectangle turned inside out has no size: the window keeps its own.
    if (p.Left && p.Right && *p.Right < *p.Left)
        p.Left = p.Right = std::nullopt;
    if (p.Top && p.Bottom && *p.Bottom < *p.Top)
        p.Top = p.Bottom = std::nullopt;
    p.Cmd = readOptional(ini, QStringLiteral("cmd"), 1, 3);
    return p;
}

void WriteSettings(IniFile &ini, const TSettings &s, const TWindowPlacement &p)
{
    ini.WriteBool(kDisk, QStringLiteral("unlimiteddisks"), s.UnlimitedDisks);
    ini.WriteBool(kMain, QStringLiteral("fastmethod"), s.FastMethod);
    ini.WriteBool(kView, QStringLiteral("shortnameintable"), s.ShortNamesInTable);
    ini.WriteBool(kView, QStringLiteral("shortnameinresult"), s.ShortNamesInResult);
    ini.WriteInteger(kView, QStringLiteral("splitter"), s.SplitterPos);
    ini.WriteString(kMain, QStringLiteral("language"), s.LanguageName);
    ini.WriteInteger(kDisk, QStringLiteral("diskcount"), s.DiskCount);
    const quint64 custom = quint64(s.CustomDiskSize);
    ini.WriteInteger(kDisk, QStringLiteral("diskcustomlo"), qint32(quint32(custom & 0xFFFFFFFFu)));
    ini.WriteInteger(kDisk, QStringLiteral("diskcustomhi"), qint32(quint32(custom >> 32)));
    ini.WriteInteger(kDisk, QStringLiteral("diskprofile"), s.DiskProfile);
    const auto writeOptional = [&ini](const QString &key, const std::optional<int> &v) {
        if (v)
            ini.WriteInteger(kWindow, key, *v);
    };
    writeOptional(QStringLiteral("left"), p.Left);
    writeOptional(QStringLiteral("top"), p.Top);
    writeOptional(QStringLiteral("right"), p.Right);
    writeOptional(QStringLiteral("bottom"), p.Bottom);
    writeOptional(QStringLiteral("cmd"), p.Cmd);
    if (!s.Medium.isEmpty() || ini.HasKey(kDisk, QStringLiteral("medium")))
        ini.WriteString(kDisk, QStringLiteral("medium"), s.Medium);
    if (s.KeepStructure || ini.HasKey(kDisk, QStringLiteral("keepstructure")))
        ini.WriteBool(kDisk, QStringLiteral("keepstructure"), s.KeepStructure);
    // Keys newer than the file format's first form: written once they hold
    // something, so that a settings file of a user who never chose them keeps
    // its bytes.
    const auto writeFlag = [&ini](const QString &key, bool value) {
        if (value || ini.HasKey(kMain, key))
            ini.WriteBool(kMain, key, value);
    };
    writeFlag(QStringLiteral("keeporder"), s.KeepOrder);
    writeFlag(QStringLiteral("unixtext"), s.UnixText);
    writeFlag(QStringLiteral("splitfiles"), s.SplitFiles);
    if (s.ParityDiscs != 0 || ini.HasKey(kMain, QStringLiteral("paritydiscs")))
        ini.WriteInteger(kMain, QStringLiteral("paritydiscs"), s.ParityDiscs);
    for (int i = 1; i <= RecentListCount; ++i) {
        const QString key = QStringLiteral("list%1").arg(i);
        const QString name = s.RecentLists.value(i - 1);
        if (!name.isEmpty() || ini.HasKey(kRecent, key))
            ini.WriteString(kRecent, key, name);
    }
    for (auto it = s.LastFolders.cbegin(); it != s.LastFolders.cend(); ++it)
        ini.WriteString(kFolders, it.key(), it.value());
    if (!s.CatalogFile.isEmpty() || ini.HasKey(kArchive, QStringLiteral("catalog")))
        ini.WriteString(kArchive, QStringLiteral("catalog"), s.CatalogFile);
}

void LoadSettingsFile(const QString &fileName, TSettings &settings, TWindowPlacement &placement)
{
    IniFile ini;
    try {
        ini.Load(fileName);
    } catch (const TFileError &) {
        // An unreadable settings file is treated like a missing one: defaults.
    }
    ReadSettings(ini, settings);
    placement = ReadWindowPlacement(ini);
}

void SaveSettingsFile(const QString &fileName, const TSettings &settings, const TWindowPlacement &placement)
{
    IniFile ini;
    try {
        ini.Load(fileName);
    } catch (const TFileError &) {
        ini.Clear();
    }
    WriteSettings(ini, settings, placement);
    try {
        ini.Save(fileName, IniFile::Encoding::Utf8);
    } catch (const TFileError &) {
        throw TFileError::unableToWrite(fileName);
    }
}
