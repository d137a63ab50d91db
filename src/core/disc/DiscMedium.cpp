/*
 * Keeps the recordable media in one constant table, built on the first call and shared by both
 * lookups. The span and the pointer they return refer to that static table, so callers may keep
 * them while the program runs and must not free them.
 */
#include "DiscMedium.h"

#include <array>

namespace {
const std::array<TDiscMedium, 10> &mediaTable()
{
    // The row count is part of the type here and in the return type, so a new medium means
    // changing both, and its row belongs at its place by size.
    static const std::array<TDiscMedium, 10> media{{
        {QStringLiteral("MediumCdr74"), QStringLiteral("CD-R 74 min"), 333000},
        {QStringLiteral("MediumCdr80"), QStringLiteral("CD-R 80 min"), 360000},
        {QStringLiteral("MediumDvdMinusR"), QStringLiteral("DVD-R"), 2298496},
        {QStringLiteral("MediumDvdPlusR"), QStringLiteral("DVD+R"), 2295104},
        {QStringLiteral("MediumDvdMinusRDL"), QStringLiteral("DVD-R DL"), 4171712},
        {QStringLiteral("MediumDvdPlusRDL"), QStringLiteral("DVD+R DL"), 4173824},
        {QStringLiteral("MediumBdr25"), QStringLiteral("BD-R 25 GB"), 12219392},
        {QStringLiteral("MediumBdr50"), QStringLiteral("BD-R 50 GB"), 24438784},
        {QStringLiteral("MediumBdrXL100"), QStringLiteral("BD-R XL 100 GB"), 48878592},
        {QStringLiteral("MediumBdrXL128"), QStringLiteral("BD-R XL 128 GB"), 62500864},
    }};
    return media;
}
} // namespace

std::span<const TDiscMedium> DiscMedia()
{
    return mediaTable();
}

const TDiscMedium *FindDiscMedium(const QString &key)
{
    for (const TDiscMedium &m : mediaTable())
        if (m.Key.compare(key, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}
