// Commands on disk numbers and collating.
#include "MainCommands.h"

#include "DiscContents.h"
#include "DiscMedium.h"
#include "DiscPlanner.h"
#include "DiskAssignment.h"
#include "DiskImageCheck.h"
#include "Elements.h"
#include "NumberInput.h"
#include "Settings.h"
#include "StringTable.h"

#include <QAction>

#include <limits>

void TMainCommands::setDiskFromText(const QString &text)
{
    // A disk number is 32 bits wide: a number beyond that range is refused
    // and nothing changes, rather than putting the elements on a disk the
    // user did not type.
    const std::optional<qint64> n =
        NumberInput::leading(text, std::numeric_limits<int>::max(), NumberInput::Overflow::Refuse);
    if (!n)
        return;
    if (DiskAssignment::assignDisk(m_list, int(*n)))
        m_refresh();
}

void TMainCommands::autosetDisk()
{
    if (DiskAssignment::assignDisk(m_list, DiskAssignment::firstFreeDiskNumber(m_list)))
        m_refresh();
}

void TMainCommands::resetDisks()
{
    m_list.ResetDisks(false);
    m_refresh();
}

void TMainCommands::uncheckWithDisk()
{
    for (const auto &element : m_list.Items)
        if (element->DiskNo > 0)
            element->Checked = false;
    m_refresh();
}

void TMainCommands::unlimitedDisks()
{
    m_settings.UnlimitedDisks = m_actions[UnlimDisks]->isChecked();
    m_refresh();
}
