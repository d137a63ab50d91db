// Ending on the system's request, and the recovery copy of a changed list
// that such an ending keeps for the next start.
#include "MainForm.h"

#include "FileError.h"
#include "RecoveryCopy.h"
#include "StringTable.h"
#include "WorkRunner.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

void TMain::endSession()
{
    if (m_ending)
        return;
    m_ending = true;
    m_commands->runner()->cancel();
    // Each step closes what stands in the way (a question, a dialog, the
    // writing, work in progress) and, once nothing does, the window. Steps
    // run from the event loop, whichever loop a question is waiting in.
    m_endTimer = new QTimer(this);
    m_endTimer->setInterval(20);
    connect(m_endTimer, &QTimer::timeout, this, &TMain::endStep);
    m_endTimer->start();
    endStep();
}

void TMain::endStep()
{
    if (QWidget *popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    // A question is answered as by Escape (Cancel, No); a progress dialog
    // cancels its work and stays until the work has stopped.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->close();
        return;
    }
    if (busy()) {
        m_commands->runner()->cancel();
        return;
    }
    if (!isVisible()) {
        m_endTimer->stop();
        return;
    }
    close(); // closeEvent: stops the writing first; keeps the list
}

void TMain::keepRecoveryCopy()
{
    m_commands->recordChange();
    if (!m_commands->listModified())
        return;
    try {
        TRecoveryCopy(m_paths.recoveryListFile()).keep(*m_elements, m_commands->listFileName());
    } catch (const TFileError &e) {
        // No one is there to answer a message box while the session ends.
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    }
}

void TMain::offerRecoveredList()
{
    const TRecoveryCopy copy(m_paths.recoveryListFile());
    if (!copy.exists())
        return;
    if (m_languageTimer->isActive()) {
        m_languageTimer->stop();
        m_commands->run([this] { loadFirstLanguage(); });
    }
    const bool restore = Prompts.YesNo && Prompts.YesNo(this, LocalText(QStringLiteral("RestoreList")));
    // Ended by the system while asking: the question was not answered, and
    // the copy waits for the next start.
    if (m_ending)
        return;
    if (restore) {
        m_commands->run([this, &copy] {
            const QString fromFile = copy.restoreInto(*m_elements);
            m_commands->setListFileName(fromFile);
            // The refresh records the list as changed against the file it
            // came from (or as unsaved): closing asks to save it again.
            Up();
        });
    }
    copy.remove();
}
