// Messages of the core a user reads come from the string table: German with
// the shipped Deutsch.ini, the built-in English while no language is set up.
#include "ByteSize.h"
#include "FileError.h"
#include "IniFile.h"
#include "PlanFile.h"
#include "StringTable.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The texts of the shipped German language file, as choosing it applies them.
void applyShippedGerman(TLocalization &localization)
{
    IniFile ini;
    ASSERT_TRUE(ini.Load(testsupport::shippedLanguageFile(QStringLiteral("Deutsch.ini"))));
    localization.initBuiltIn();
    for (TLngItem &item : localization.items())
        item.Text = ini.ReadString(QStringLiteral("Nonvisual"), item.Key, item.Text);
}

QString planError(const QString &fileName)
{
    try {
        readPlanFile(fileName);
    } catch (const TFileError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(CoreMessages, FollowTheLanguageAndAreNeverEmpty)
{
    QTemporaryDir dir;
    const QString plan = dir.filePath(QStringLiteral("plan.json"));
    testsupport::writeFile(plan, R"({ "capacity": 700, "disks": [ { "number": 3, "elements": [ {} ] } ] })");

    // Not set up (the fresh localization of every test): English all the same.
    EXPECT_EQ(byteSizeErrorText(ByteSizeError::Zero, u"0"), QStringLiteral("\"0\" is no size: it must be 1 byte or more"));
    EXPECT_EQ(planError(plan), QStringLiteral("\"%1\" is not a plan: an element of disk 3 has no \"paths\"").arg(plan));
    EXPECT_EQ(MessageText(QStringLiteral("NotARegularFile")), QStringLiteral("Not a regular file"));
    EXPECT_EQ(LocalText(QStringLiteral("NotARegularFile")), QString()); // the plain lookup has nothing yet

    TLocalization german;
    applyShippedGerman(german);
    const TLocalizationScope scope(german);
    EXPECT_EQ(byteSizeErrorText(ByteSizeError::Zero, u"0"),
              QStringLiteral("\"0\" ist keine Größe: Sie muss 1 Byte oder mehr sein"));
    EXPECT_EQ(byteSizeErrorText(ByteSizeError::NotWhole, u"4.7"), QStringLiteral("\"4.7\" ist keine ganze Zahl von Bytes"));
    EXPECT_EQ(planError(plan), QStringLiteral("\"%1\" ist kein Plan: ein Element der Disk 3 hat keine \"paths\"").arg(plan));
    EXPECT_EQ(planError(dir.path()),
              QStringLiteral("Cannot open file \"%1\". Keine reguläre Datei").arg(dir.path()));
}
