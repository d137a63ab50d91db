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

#include <exception>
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

void TMainCommands::startCollating()
{
    if (m_list.Count() == 0 || m_list.DiskCapacity == 0)
        return;

    // An error while measuring or collating is reported only after the result
    // of what was done has been shown.
    std::exception_ptr failure;
    m_mediumReport.reset();
    try {
        m_list.CalcSizes();
        const int limit = m_settings.UnlimitedDisks ? 0 : m_settings.DiskCount;
        const TCollateMethod method = m_settings.FastMethod ? &TElements::CollateFast : &TElements::CollateStandard;
        if (const TDiscMedium *medium = FindDiscMedium(m_settings.Medium)) {
            // On a medium: planned with on-disc sizes, then every disk's
            // exact image measured from the trees captured while planning.
            DiscContents contents;
            PlanDisks(m_list, {medium, m_list.DiskCapacity, TDiscLayout::AtRoot}, method, limit, contents);
            if (m_list.Distributable) {
                m_list.CalcDisks();
                m_mediumReport = TMediumReport{LocalText(medium->Key),
                                               CheckDiskImages(m_list, contents, medium->bytes())};
            }
        } else {
            (m_list.*method)(limit, {});
        }
        if (m_list.Distributable)
            m_list.Sort(smDiskAsc);
    } catch (...) {
        failure = std::current_exception();
    }

    if (m_list.Distributable)
        emit collated();
    if (failure)
        std::rethrow_exception(failure);
}
