// Runs a disk-writing job on a worker thread and shows it: the current disk
// and file, bytes done of the total, speed and time left, and Cancel (also
// Escape), which the job answers within one block. The window stays live.
// At the end the dialog shows the summary (disks written, where, verified)
// and a button that opens the target folder.
#pragma once

#include "DiskPlan.h"
#include "DiskWriteControl.h"
#include "DiskWriteTypes.h"
#include "ParitySetWriter.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>

#include <functional>

class DiskWriteJob;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThread;

class TWriteDisksProgress : public QDialog {
    Q_OBJECT
public:
    // askOverwrite is asked on the window's thread with an existing path;
    // showError shows a message (the folder could not be opened).
    TWriteDisksProgress(QList<DiskPlan> disks, DiskWriteOptions options,
                        std::function<bool(const QString &path)> askOverwrite,
                        std::function<void(const QString &message)> showError, QWidget *parent = nullptr);
    ~TWriteDisksProgress() override;

    // Records each finished disk in the archive's catalog (before start()).
    void setRecorder(std::function<QString(const DiskWriteResult &)> recorder);

    // After every disk is written and verified as an image, writes count
    // parity images of the set (ParitySetWriter) and records each in
    // catalogFile on medium (before start()).
    void setParity(int count, const QString &catalogFile, const QString &medium);
    const QList<ParitySetWriter::Result> &parityResults() const { return m_parity; }

    // Starts the job; the dialog is then shown with exec() or open().
    void start();
    bool finished() const { return m_finished; }
    const QList<DiskWriteResult> &results() const { return m_results; }
    QString summary() const;

signals:
    // The job has ended (done, failed or cancelled); the summary shows.
    void jobEnded();

public slots:
    // Cancels a running job and keeps the dialog until it has stopped;
    // closes a finished one.
    void reject() override;

private:
    void showProgress(const DiskWriteProgress &progress);
    // On the worker thread, after the job.
    void writeParity();
    void showParityProgress(qint64 done, qint64 total);
    void jobDone();
    void openTarget();
    void resizeEvent(QResizeEvent *event) override;

    QString m_filePath; // the file being written, shown elided to the label's width
    DiskWriteOptions m_options;
    DiskWriteJob *m_job;
    QThread *m_thread = nullptr;
    std::function<bool(const QString &)> m_askOverwrite;
    std::function<void(const QString &)> m_showError;
    QList<DiskWriteResult> m_results;
    QElapsedTimer m_clock;
    bool m_finished = false;
    bool m_cancelled = false;
    int m_parityCount = 0;
    QString m_catalogFile;
    QString m_medium;
    DiskWriteControl m_parityControl;
    QList<ParitySetWriter::Result> m_parity;
    QString m_parityError;        // why no parity image was written
    int m_parityMissingDisk = 0;  // a disk not written and verified: no parity images

    QLabel *m_disk;
    QLabel *m_file;
    QPlainTextEdit *m_problems; // what failed, whole and wrapped; shown once something did
    QLabel *m_bytes;
    QLabel *m_speed;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    QPushButton *m_open;
};
