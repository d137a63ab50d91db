#include "Settings.h"

#include "DiscMedium.h"
#include "FileError.h"
#include "IniFile.h"

#include <limits>

TSettings Settings;
TDiskSizePresets DiskSizePresets;

namespace {
const QString kDisk = QStringLiteral("disk");
const QString kMain = QStringLiteral("main");
const QString kView = QStringLiteral("view");
const QString kWindow = QStringLiteral("window");

// A number outside the signed 32-bit range is no value of these keys: it
// gives the default like any other text that does not parse.
int readInt32(const IniFile &ini, const QString &section, const QString &key, int def)
{
    const qint64 v = ini.ReadInteger(section, key, def);
    return v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max() ? def : int(v);
}

std::optional<int> readOptional(const IniFile &ini, const QString &key)
{
    if (!ini.HasKey(kWindow, key))
        return std::nullopt;
    bool ok = false;
    const int v = ini.ReadString(kWindow, key).toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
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

void ReadSettings(const IniFile &ini, TSettings &s)
{
    s.DiskCount = readInt32(ini, kDisk, QStringLiteral("diskcount"), 1);
    // The custom size is kept in two signed 32-bit halves.
    const quint32 lo = quint32(readInt32(ini, kDisk, QStringLiteral("diskcustomlo"), 0));
    const qint64 hi = readInt32(ini, kDisk, QStringLiteral("diskcustomhi"), 0);
    s.CustomDiskSize = qint64(quint64(hi) << 32 | lo);
    s.DiskProfile = readInt32(ini, kDisk, QStringLiteral("diskprofile"), 3);
    s.UnlimitedDisks = ini.ReadBool(kDisk, QStringLiteral("unlimiteddisks"), true);
    s.FastMethod = ini.ReadBool(kMain, QStringLiteral("fastmethod"), false);
    s.ShortNamesInTable = ini.ReadBool(kView, QStringLiteral("shortnameintable"), false);
    s.ShortNamesInResult = ini.ReadBool(kView, QStringLiteral("shortnameinresult"), false);
    s.SplitterPos = readInt32(ini, kView, QStringLiteral("splitter"), 500);
    s.LanguageName = ini.ReadString(kMain, QStringLiteral("language"));
    const TDiscMedium *medium = FindDiscMedium(ini.ReadString(kDisk, QStringLiteral("medium")));
    s.Medium = medium ? medium->Key : QString();
}

TWindowPlacement ReadWindowPlacement(const IniFile &ini)
{
    TWindowPlacement p;
    p.Left = readOptional(ini, QStringLiteral("left"));
    p.Top = readOptional(ini, QStringLiteral("top"));
    p.Right = readOptional(ini, QStringLiteral("right"));
    p.Bottom = readOptional(ini, QStringLiteral("bottom"));
    p.Cmd = readOptional(ini, QStringLiteral("cmd"));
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
