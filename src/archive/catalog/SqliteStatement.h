// One prepared SQLite statement: bind, step, read columns. Throws
// CatalogError (naming the database's file) when SQLite reports an error.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement {
public:
    SqliteStatement(sqlite3 *db, const char *sql, const QString &fileName);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Parameters count from 1, as in SQLite.
    void bind(int index, qint64 value);
    void bind(int index, const QByteArray &text); // UTF-8 text; a null array binds ""
    void bindBlob(int index, const QByteArray &bytes); // a null array binds NULL
    void bindNull(int index);

    // true while a row is there to read; false when done.
    bool step();
    // Runs the statement to its end and makes it ready to run again.
    void run();
    void reset();

    qint64 integer(int column) const;
    bool isNull(int column) const;
    QByteArray text(int column) const; // UTF-8
    QByteArray blob(int column) const;
    // The same without a copy: valid until the next step or reset.
    QByteArrayView textView(int column) const;
    QByteArrayView blobView(int column) const;

private:
    void check(int code) const;

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_fileName;
};
