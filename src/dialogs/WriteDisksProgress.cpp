/*
 * Runs the disk writing on a worker thread and shows its progress, its problems and its summary.
 * The caller sets the recorder and the parity before start(); the worker then runs the job and, if
 * asked for, writeParity(). Progress reaches the window queued, while an overwrite question blocks
 * the worker until the window has answered. The worker fills the result fields, and jobDone()
 * reads them on the window's thread once the worker has finished. m_cancelled and m_finished
 * decide what reject() does and whether late progress is still shown.
 */
#include "WriteDisksProgress.h"

#include "CatalogRecorder.h"
#include "DiskWriteJob.h"
#include "SizeFormat.h"
#include "StringTable.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString text(const char *key, const QStringList &args = {})
{
    return LocalText(QString::fromLatin1(key), args);
}

// Hours are not padded and may pass 24; minutes and seconds have two digits. 3725 seconds give
// 1:02:05.
QString durationText(qint64 seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// The job gets its own copy of the options, while m_options stays here for the parity images and
// the summary. The job has no parent: the destructor deletes it.
TWriteDisksProgress::TWriteDisksProgress(QList<DiskPlan> disks, DiskWriteOptions options,
                                         std::function<bool(const QString &)> askOverwrite,
                                         std::function<void(const QString &)> showError, QWidget *parent)
    : QDialog(parent), m_options(options), m_job(new DiskWriteJob(std::move(disks), options)),
      m_askOverwrite(std::move(askOverwrite)), m_showError(std::move(showError))
{
    setObjectName(QStringLiteral("WriteDisksProgress"));
    setWindowTitle(text("WriteProgressTitle"));
    m_disk = new QLabel(this);
    m_disk->setObjectName(QStringLiteral("lblWriteDisk"));
    m_file = new QLabel(this);
    m_file->setObjectName(QStringLiteral("lblWriteFile"));
    m_file->setTextFormat(Qt::PlainText);
    m_file->setMinimumWidth(420);
    m_disk->setTextFormat(Qt::PlainText);
    m_disk->setWordWrap(true);
    // A message names files by their whole paths and the system's reason:
    // it wraps, anywhere in a long path, and can be selected and copied.
    m_problems = new QPlainTextEdit(this);
    m_problems->setObjectName(QStringLiteral("txtWriteProblems"));
    m_problems->setReadOnly(true);
    m_problems->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_problems->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_problems->setMinimumHeight(5 * m_problems->fontMetrics().lineSpacing());
    m_problems->hide();
    m_bytes = new QLabel(this);
    m_bytes->setObjectName(QStringLiteral("lblWriteBytes"));
    m_speed = new QLabel(this);
    m_speed->setObjectName(QStringLiteral("lblWriteSpeed"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("barWrite"));
    // The bar works in thousandths, because byte counts of a whole set would not fit the int it
    // takes.
    m_bar->setRange(0, 1000);
    m_cancel = new QPushButton(text("WriteCancel"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancelWrite"));
    m_open = new QPushButton(text("WriteOpenFolder"), this);
    m_open->setObjectName(QStringLiteral("btnOpenTarget"));
    m_open->hide();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_open);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    // The element type is spelled out because the pointers are of different widget classes, from
    // which no common type is deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{m_disk, m_file, m_problems, m_bar, m_bytes, m_speed})
        layout->addWidget(w);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &TWriteDisksProgress::reject);
    connect(m_open, &QPushButton::clicked, this, &TWriteDisksProgress::openTarget);
    // The job emits on the worker thread: the dialog hears it queued.
    connect(m_job, &DiskWriteJob::progress, this, &TWriteDisksProgress::showProgress);
    // The overwrite question is asked here, on the window's thread, while
    // the worker waits for the answer.
    m_job->setOverwriteQuestion([this](const QString &path) {
        bool yes = false;
        // The worker stands still until the window's thread has run the lambda, so path can be
        // captured by reference and yes is filled on return. Called from the window's own thread
        // this would deadlock. Without a question function the answer is no.
        QMetaObject::invokeMethod(
            this, [this, &path] { return m_askOverwrite && m_askOverwrite(path); }, Qt::BlockingQueuedConnection,
            &yes);
        return yes;
    });
}

TWriteDisksProgress::~TWriteDisksProgress()
{
    if (m_thread) {
        m_job->cancel();
        m_thread->wait();
    }
    delete m_job;
}

void TWriteDisksProgress::setRecorder(std::function<QString(const DiskWriteResult &)> recorder)
{
    m_job->setRecorder(std::move(recorder));
}

// Belongs before start(), as the worker reads these fields while it runs. For folders and lists
// the count becomes 0, which turns off the parity stage and its checks in jobDone(). The job needs
// to hash the images only when parity follows, since writeParity() passes the checksums on.
void TWriteDisksProgress::setParity(int count, const QString &catalogFile, const QString &medium)
{
    m_parityCount = m_options.form == DiskForm::Image ? count : 0;
    m_job->setHashImages(m_parityCount > 0);
    m_catalogFile = catalogFile;
    m_medium = medium;
}

void TWriteDisksProgress::start()
{
    m_disk->setText(text("WriteStarting"));
    m_clock.start();
    m_thread = QThread::create([this] {
        m_results = m_job->run();
        // A cancel during the disk stage is remembered in the parity control, so the second stage
        // does not begin after it.
        if (m_parityCount > 0 && !m_parityControl.isCancelled())
            writeParity();
    });
    m_thread->setParent(this);
    // The signal is queued to the window's thread and comes after the worker's function has
    // returned, so jobDone() finds the results complete.
    connect(m_thread, &QThread::finished, this, &TWriteDisksProgress::jobDone);
    m_thread->start();
}

void TWriteDisksProgress::reject()
{
    // Before start() and after jobDone() nothing is running, and the button really closes the
    // dialog.
    if (m_finished || !m_thread) {
        QDialog::reject();
        return;
    }
    // During a run the dialog stays open until jobDone() turns the button into Close. Both stages
    // are told to stop, as either may be the one at work; further requests change nothing.
    if (!m_cancelled) {
        m_cancelled = true;
        m_job->cancel();
        m_parityControl.cancel();
        m_cancel->setEnabled(false);
        m_disk->setText(text("WriteCancelling"));
    }
}

void TWriteDisksProgress::showProgress(const DiskWriteProgress &p)
{
    // Reports already queued can arrive after Cancel and would overwrite the cancelling text.
    if (m_finished || m_cancelled)
        return;
    const QString phase = p.phase == DiskWriteProgress::Phase::Verifying ? text("WriteVerifying") : text("WriteWriting");
    m_disk->setText(text("WriteDiskOf", {phase, QString::number(p.diskNumber), QString::number(p.diskIndex + 1),
                                         QString::number(p.diskCount)}));
    m_filePath = p.file;
    m_file->setText(m_file->fontMetrics().elidedText(m_filePath, Qt::ElideMiddle, m_file->width()));
    m_bytes->setText(text("WriteBytesDone", {FormatSizeMB(p.jobBytesDone, true), FormatSizeMB(p.jobBytesTotal, true)}));
    // 150 MB of 600 MB sets the bar to 250 of 1000. A total of 0 would be a division by zero and
    // leaves the bar as it is.
    if (p.jobBytesTotal > 0)
        m_bar->setValue(int(1000 * double(p.jobBytesDone) / double(p.jobBytesTotal)));
    const double seconds = m_clock.elapsed() / 1000.0;
    // The first half second gives no steady rate, and zero bytes done would make the rate below a
    // zero divisor.
    if (seconds > 0.5 && p.jobBytesDone > 0) {
        const double rate = p.jobBytesDone / seconds;
        // The time left assumes the average rate since start(): 100 MB of 300 MB in 20 seconds is
        // 5 MB a second, so 40 seconds remain.
        const qint64 left = qint64((p.jobBytesTotal - p.jobBytesDone) / rate);
        m_speed->setText(text("WriteSpeed", {FormatSizeMB(qint64(rate), true), durationText(qMax<qint64>(0, left))}));
    }
}

// The parity images of the set, once every disk of it is a verified image:
// as tessapart-cli --parity writes them, beside the data images.
void TWriteDisksProgress::writeParity()
{
    QList<ParityEncoder::DataImage> images;
    for (const DiskWriteResult &r : std::as_const(m_results)) {
        // Parity needs the whole set, and a disk that is written but not verified does not count.
        // The first such disk is kept for the message in jobDone(), and no parity image is made.
        if (r.status != DiskWriteResult::Status::Verified) {
            m_parityMissingDisk = r.diskNumber;
            return;
        }
        images.append({r.path, QFileInfo(r.path).fileName(), r.volumeId, r.imageMd5});
    }
    if (images.isEmpty())
        return;
    // An earlier set's parity image is replaced only when the user says so.
    bool replace = false;
    // One yes covers the whole set: if images 1 and 2 exist, the question comes for 1 only. A no
    // ends the loop as well, and replace goes to the writer as false.
    for (int j = 1; j <= m_parityCount && !replace; ++j) {
        const QString target = QDir(m_options.targetFolder).filePath(ParitySetWriter::imageFileName(m_options.label, j));
        // exists() follows links and reports false for one whose target is gone, so links are
        // checked on their own.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
            QMetaObject::invokeMethod(
                this, [this, &target] { return m_askOverwrite && m_askOverwrite(target); }, Qt::BlockingQueuedConnection,
                &replace);
            if (!replace)
                break;
        }
    }
    ParitySetWriter::write(images, m_options.label, m_parityCount, m_options.targetFolder, replace, m_parityControl,
                           &m_parity, &m_parityError, [this](qint64 done, qint64 total) {
                               // This callback runs on the worker, which may not touch widgets.
                               // The numbers are copied into the queued call because the worker
                               // does not wait for it.
                               QMetaObject::invokeMethod(this, [this, done, total] { showParityProgress(done, total); },
                                                         Qt::QueuedConnection);
                               // The return value tells the writer whether to go on, so a cancel
                               // takes effect at its next report.
                               return !m_parityControl.isCancelled();
                           });
    // From here on the message of a written image holds what the catalog recording returned.
    // jobDone() lists any text in it as a problem, though the image itself still counts as
    // written.
    for (ParitySetWriter::Result &r : m_parity)
        if (r.written)
            r.message = CatalogRecorder::recordImage(m_catalogFile, m_medium, r.path);
}

void TWriteDisksProgress::showParityProgress(qint64 done, qint64 total)
{
    // As with the data disks, late reports are dropped. The bar then starts again from the left,
    // since done and total here belong to the parity stage alone.
    if (m_finished || m_cancelled)
        return;
    m_disk->setText(text("WriteParityWriting", {QString::number(m_parityCount)}));
    m_file->clear();
    m_filePath.clear();
    m_bytes->setText(text("WriteBytesDone", {FormatSizeMB(done, true), FormatSizeMB(total, true)}));
    m_speed->clear();
    if (total > 0)
        m_bar->setValue(int(1000 * double(done) / double(total)));
}

void TWriteDisksProgress::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The label holds only the shortened path, so a new width needs m_filePath to cut from. It is
    // empty during the parity stage and after the end.
    if (!m_finished && !m_filePath.isEmpty())
        m_file->setText(m_file->fontMetrics().elidedText(m_filePath, Qt::ElideMiddle, m_file->width()));
}

void TWriteDisksProgress::jobDone()
{
    m_finished = true;
    QStringList problems;
    // An empty result list is not a success, although the loop below would find no failure in it.
    bool whole = !m_cancelled && !m_results.isEmpty();
    for (const DiskWriteResult &r : std::as_const(m_results)) {
        if (r.status == DiskWriteResult::Status::Failed)
            problems << text("WriteDiskFailed", {QString::number(r.diskNumber), r.message});
        // A disk that is neither written nor verified spoils the whole without needing a message:
        // only failed ones are listed as problems.
        whole = whole && (r.status == DiskWriteResult::Status::Written || r.status == DiskWriteResult::Status::Verified);
    }
    // After a cancel, missing parity images are expected and not reported as problems.
    if (m_parityCount > 0 && !m_cancelled) {
        if (m_parityMissingDisk > 0)
            problems << text("WriteParityNoDisk", {QString::number(m_parityMissingDisk)});
        for (int j = 0; j < m_parity.size(); ++j)
            if (!m_parity[j].written || !m_parity[j].message.isEmpty())
                problems << text("WriteParityFailed", {QDir::toNativeSeparators(m_parity[j].path), m_parity[j].message});
        // The general error is shown only when there are no results for single images; otherwise
        // those carry the messages.
        if (m_parity.isEmpty() && !m_parityError.isEmpty())
            problems << m_parityError;
        // The number is compared too, as a list cut short could hold only written images: 1 result
        // for 2 requested is not whole.
        whole = whole && m_parity.size() == m_parityCount;
        for (const ParitySetWriter::Result &r : std::as_const(m_parity))
            whole = whole && r.written;
    }
    // Only a run that made every disk ends with a full bar: a failed or
    // cancelled one stays where it stopped.
    if (whole)
        m_bar->setValue(1000);
    m_disk->setText(summary());
    m_filePath.clear();
    m_file->clear();
    m_problems->setPlainText(problems.join(u'\n'));
    m_problems->setVisible(!problems.isEmpty());
    if (!problems.isEmpty()) {
        // Tall enough for the messages as they wrap at the dialog's width, up
        // to a dozen lines; more scroll.
        QTextDocument *document = m_problems->document();
        document->setTextWidth(m_problems->viewport()->width());
        const int frame = m_problems->height() - m_problems->viewport()->height();
        const int wanted = int(std::ceil(document->size().height())) + frame;
        m_problems->setMinimumHeight(qMin(wanted, 12 * m_problems->fontMetrics().lineSpacing() + frame));
    }
    // The summary and the messages wrap: the dialog grows to show them whole.
    adjustSize();
    m_bytes->clear();
    m_speed->clear();
    m_cancel->setText(text("WriteClose"));
    m_cancel->setEnabled(true);
    m_open->show();
    m_open->setFocus();
    emit jobEnded();
}

QString TWriteDisksProgress::summary() const
{
    int written = 0;
    int verified = 0;
    for (const DiskWriteResult &r : m_results) {
        // Each comparison adds 0 or 1. A verified disk counts as written too, so two verified and
        // one failed give 2 written of 3, and 2 verified.
        written += r.status == DiskWriteResult::Status::Written || r.status == DiskWriteResult::Status::Verified;
        verified += r.status == DiskWriteResult::Status::Verified;
    }
    // One disk has a text of its own: "1 of 1 disks written" reads wrong.
    QString s = text(m_results.size() == 1 ? "WriteSummaryOneDisk" : "WriteSummary",
                     {QString::number(written), QString::number(m_results.size()),
                      QDir::toNativeSeparators(m_options.targetFolder)});
    if (m_options.form == DiskForm::Image)
        s += QLatin1Char(' ') + text("WriteSummaryVerified", {QString::number(verified)});
    QStringList parity;
    // Only parity images that were really written are named, so the sentence also fits a set that
    // stopped part way.
    for (const ParitySetWriter::Result &r : m_parity)
        if (r.written)
            parity << QFileInfo(r.path).fileName();
    if (!parity.isEmpty())
        s += QLatin1Char(' ') + text("WriteSummaryParity", {QString::number(parity.size()), parity.join(QStringLiteral(", "))});
    if (m_cancelled)
        s += QLatin1Char(' ') + text("WriteSummaryCancelled");
    return s;
}

// When no program opens folders, the message names the folder instead.
void TWriteDisksProgress::openTarget()
{
    // showError is reached only when opening the folder failed, and is skipped if the caller gave
    // none.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(m_options.targetFolder)) && m_showError)
        m_showError(text("WriteNoFolderProgram", {QDir::toNativeSeparators(m_options.targetFolder)}));
}
