/*
 * Runs catalog queries on a second thread and hands an answer that is still wanted back as a
 * signal. find() takes the next serial, stores it in the atomic that both threads share and emits
 * requested, which is queued to the worker. The worker compares its serial with that atomic before
 * and after the query and drops the work when a newer one is there.
 */
#include "CatalogSearch.h"

#include "Catalog.h"
#include "CatalogError.h"

#include <QFileInfo>
#include <QThread>

class TCatalogSearch::Worker : public QObject {
public:
    Worker(QString file, std::shared_ptr<std::atomic<int>> latest) : m_file(std::move(file)), m_latest(std::move(latest)) {}

    TCatalogFound find(int serial, const QString &text, int limit)
    {
        TCatalogFound result;
        result.serial = serial;
        if (serial != m_latest->load())
            return result; // overtaken: nobody waits for it
        try {
            if (!m_catalog) {
                // Finding never makes a catalog: without one there is nothing to find.
                if (!QFileInfo::exists(m_file)) {
                    result.empty = true;
                    return result;
                }
                m_catalog = std::make_unique<Catalog>(m_file);
            }
            // One match beyond the limit tells whether there are more: for limit 1000 it asks for
            // 1001, and if 1001 come the last is removed.
            result.matches = m_catalog->find(text, limit + 1);
            result.more = result.matches.size() > limit;
            if (result.more)
                result.matches.removeLast();
        } catch (const CatalogError &e) {
            result.error = e.message;
            // The next request opens the file anew.
            m_catalog.reset();
        }
        return result;
    }

private:
    QString m_file;
    std::shared_ptr<std::atomic<int>> m_latest;
    std::unique_ptr<Catalog> m_catalog; // opened on the worker's thread, used only there
};

TCatalogSearch::TCatalogSearch(const QString &catalogFile, QObject *parent)
    : QObject(parent), m_thread(new QThread(this)), m_latest(std::make_shared<std::atomic<int>>(0))
{
    qRegisterMetaType<TCatalogFound>();
    m_worker = new Worker(catalogFile, m_latest);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(this, &TCatalogSearch::requested, m_worker, [this](int serial, const QString &text, int limit) {
        TCatalogFound result = m_worker->find(serial, text, limit);
        if (serial == m_latest->load())
            emit found(result); // queued to the window's thread
    }, Qt::QueuedConnection);
    m_thread->start();
}

TCatalogSearch::~TCatalogSearch()
{
    // Serials count up from 1, so -1 matches none. wait() must return before the members go, as
    // the worker's slot reads them.
    m_latest->store(-1); // what is still queued is dropped unread
    m_thread->quit();
    m_thread->wait();
}

int TCatalogSearch::find(const QString &text, int limit)
{
    const int serial = m_latest->load() + 1;
    m_latest->store(serial);
    emit requested(serial, text, limit);
    return serial;
}
