// Finds in the archive's catalog on a thread of its own, so that typing in
// "Find in archive" never waits for a query. Each request carries a serial
// number; a request overtaken by a newer one is dropped unread, and the
// answer names the request it answers.
#pragma once

#include "CatalogRecords.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class Catalog;
class QThread;

struct TCatalogFound {
    int serial = 0;
    QList<CatalogMatch> matches; // at most the limit asked for
    bool more = false;           // more matched than the limit
    QString error;               // the catalog could not be opened or read
    bool empty = false;          // there is no catalog file yet
};
Q_DECLARE_METATYPE(TCatalogFound)

class TCatalogSearch : public QObject {
    Q_OBJECT
public:
    // Works on its own thread, which it ends when destroyed.
    explicit TCatalogSearch(const QString &catalogFile, QObject *parent = nullptr);
    ~TCatalogSearch() override;

    // Asks for the files matching text; found answers with the serial returned.
    int find(const QString &text, int limit);

signals:
    void found(const TCatalogFound &result);
    void requested(int serial, const QString &text, int limit); // to the worker

private:
    class Worker;
    QThread *m_thread;
    Worker *m_worker;
    std::shared_ptr<std::atomic<int>> m_latest;
};
