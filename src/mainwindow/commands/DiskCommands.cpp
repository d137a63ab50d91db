// Commands on disk numbers and collating.
#include "MainCommands.h"

#include "CapturedTrees.h"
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
    if (DiskAssignment::assignDisk(m_list, int(*n))) {
        pinAssigned(int(*n));
        m_refresh();
    }
}

void TMainCommands::autosetDisk()
{
    const int n = DiskAssignment::firstFreeDiskNumber(m_list);
    if (DiskAssignment::assignDisk(m_list, n)) {
        pinAssigned(n);
        m_refresh();
    }
}

// A disk set by hand is a pin: the element is unchecked, and every collating
// method leaves an unchecked element on the disk it has. Disk 0 takes the pin
// away again: a pinned element is checked, so that the next run places it.
void TMainCommands::pinAssigned(int n)
{
    const bool selection = m_list.GetSelectedCount() > 0;
    int changed = 0;
    for (int i = 0; i < m_list.Count(); ++i) {
        TElement *e = m_list.GetElement(i);
        if (selection ? !e->IsSelected : i != m_list.Current)
            continue;
        if (n > 0 && e->Checked) {
            e->Checked = false;
            ++changed;
        } else if (n <= 0 && !e->Checked) {
            e->Checked = true;
            ++changed;
        }
    }
    if (changed == 0)
        return;
    QString text = LocalText(n > 0 ? QStringLiteral("PinnedToDisk") : QStringLiteral("Unpinned"));
    text.replace(QStringLiteral("%0"), QString::number(changed)).replace(QStringLiteral("%1"), QString::number(n));
    emit statusMessage(text);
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

void TMainCommands::forgetRun()
{
    m_lastRun.Medium.reset();
    m_actions[WriteDisks]->setEnabled(false);
}

void TMainCommands::unlimitedDisks()
{
    m_settings.UnlimitedDisks = m_actions[UnlimDisks]->isChecked();
    m_refresh();
}
