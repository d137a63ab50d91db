/*
 * Prints the progress of a run in one of two styles: a single line overwritten in place on a
 * terminal, or a plain line per message elsewhere. Steps, counts and notes go through show(),
 * which restarts the timer that measuring() and writing() consult to drop reports coming too soon.
 * An unfinished terminal line is remembered in m_lineOpen, and notes, warnings and the destructor
 * clear it through finish().
 */
#include "CliProgress.h"

#include "DiskWriteTypes.h"

namespace {

// A path shortened from the left so that the whole line fits a terminal of
// 80 columns.
QString fitted(const QString &text, int width)
{
    if (text.size() <= width)
        return text;
    // The three dots count towards the width: with a width of 10, the dots and the last 7
    // characters remain.
    return QStringLiteral("...") + text.right(width - 3);
}

} // namespace

CliProgress::CliProgress(bool enabled, bool terminal, FILE *stream)
    : m_enabled(enabled), m_terminal(terminal), m_stream(stream)
{
}

CliProgress::~CliProgress()
{
    finish();
}

void CliProgress::step(const QString &text)
{
    show(text);
}

void CliProgress::measuring(int done, int total, const QString &path)
{
    if (!m_enabled)
        return;
    const qint64 interval = m_terminal ? 100 : 1000;
    // The timer is invalid until something has been shown, so the first report passes; the last
    // one (done == total) passes too, whatever the interval.
    if (m_sinceShown.isValid() && m_sinceShown.elapsed() < interval && done != total)
        return;
    const QString head = QStringLiteral("Measuring %1 of %2: ").arg(done).arg(total);
    // "Measuring 3 of 120: " takes 20 characters, which leaves 59 for the path.
    show(head + fitted(path, 79 - int(head.size())));
}

void CliProgress::writing(const DiskWriteProgress &progress)
{
    if (!m_enabled)
        return;
    // The members start at -1, so the first report counts as a beginning; a change from writing to
    // verifying on the same disk does as well.
    const bool begins = progress.diskIndex != m_lastDisk || int(progress.phase) != m_lastPhase;
    m_lastDisk = progress.diskIndex;
    m_lastPhase = int(progress.phase);
    const qint64 interval = m_terminal ? 100 : 1000;
    if (!begins && m_sinceShown.isValid() && m_sinceShown.elapsed() < interval)
        return;
    const qint64 total = progress.diskBytesTotal;
    // A total of 0 gives 0 percent instead of a division by zero, and more bytes done than
    // expected stay at 100.
    const int percent = total > 0 ? int(qMin<qint64>(100, progress.diskBytesDone * 100 / total)) : 0;
    const QString head = QStringLiteral("%1 disk %2 (%3 of %4), %5%: ")
                             .arg(progress.phase == DiskWriteProgress::Phase::Writing ? QStringLiteral("Writing")
                                                                                      : QStringLiteral("Verifying"))
                             .arg(progress.diskNumber)
                             .arg(progress.diskIndex + 1)
                             .arg(progress.diskCount)
                             .arg(percent);
    show(head + fitted(progress.file, 79 - int(head.size())));
}

void CliProgress::note(const QString &text)
{
    if (!m_enabled)
        return;
    finish();
    show(text);
    // Marks the line as closed, so that a later finish() does not erase the note. The newline is
    // added here for a terminal only, since show() already ends the line elsewhere.
    m_lineOpen = false;
    if (m_terminal) {
        std::fputc('\n', m_stream);
        std::fflush(m_stream);
    }
}

void CliProgress::warn(const QString &text)
{
    finish();
    std::fputs(("tessapart-cli: " + text + u'\n').toLocal8Bit().constData(), m_stream);
    std::fflush(m_stream);
}

void CliProgress::finish()
{
    if (m_lineOpen) {
        std::fputs("\r\x1b[K", m_stream);
        std::fflush(m_stream);
        m_lineOpen = false;
    }
}

void CliProgress::show(const QString &text)
{
    if (!m_enabled)
        return;
    m_sinceShown.start();
    const QByteArray bytes = text.toLocal8Bit();
    if (m_terminal) {
        std::fputs("\r\x1b[K", m_stream);
        std::fputs(bytes.constData(), m_stream);
        m_lineOpen = true;
    } else {
        std::fputs(bytes.constData(), m_stream);
        std::fputc('\n', m_stream);
    }
    std::fflush(m_stream);
}
