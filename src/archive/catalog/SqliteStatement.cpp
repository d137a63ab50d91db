/*
 * Keeps one prepared statement from its preparation in the constructor to its release in the
 * destructor. Values are bound, step moves to a row, the column readers take it, and reset makes
 * the statement ready for new values. Errors from preparing, binding and stepping become a
 * CatalogError in check. The connection is used but not owned, so it must stay open longer than
 * the statement.
 */
#include "SqliteStatement.h"

#include "CatalogError.h"
#include "WriteText.h"

#include <sqlite3.h>

SqliteStatement::SqliteStatement(sqlite3 *db, const char *sql, const QString &fileName)
    : m_db(db), m_fileName(fileName)
{
    // A failed prepare leaves m_stmt null, so nothing leaks although the destructor does not run
    // after a throwing constructor.
    check(sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr));
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::check(int code) const
{
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE)
        return;
    throw CatalogError{writeText("CatalogFailed", {m_fileName, QString::fromUtf8(sqlite3_errmsg(m_db))})};
}

void SqliteStatement::bind(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt, index, value));
}

void SqliteStatement::bind(int index, const QByteArray &text)
{
    // A null pointer would bind NULL, hence the "". SQLITE_TRANSIENT makes SQLite copy the bytes,
    // so the caller's array need not outlive the call.
    check(sqlite3_bind_text(m_stmt, index, text.isNull() ? "" : text.constData(), int(text.size()), SQLITE_TRANSIENT));
}

void SqliteStatement::bindBlob(int index, const QByteArray &bytes)
{
    if (bytes.isNull())
        check(sqlite3_bind_null(m_stmt, index));
    else
        check(sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT));
}

void SqliteStatement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt, index));
}

bool SqliteStatement::step()
{
    const int code = sqlite3_step(m_stmt);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // Resetting first leaves the statement usable after the exception; code still holds the step's
    // error for check.
    sqlite3_reset(m_stmt);
    check(code);
    return false;
}

void SqliteStatement::run()
{
    while (step()) {
    }
    reset();
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
    // sqlite3_reset keeps the bound values; once cleared, a parameter not bound again counts as
    // NULL.
    sqlite3_clear_bindings(m_stmt);
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QByteArray SqliteStatement::text(int column) const
{
    // The text is fetched before its size: fetching may convert the value to UTF-8, which changes
    // the byte count.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
}

QByteArray SqliteStatement::blob(int column) const
{
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
    // SQLite gives a null pointer for NULL and for a blob of length zero alike; isNull tells them
    // apart.
    if (!data)
        return QByteArray();
    return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
}

QByteArrayView SqliteStatement::textView(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(data, sqlite3_column_bytes(m_stmt, column));
}

QByteArrayView SqliteStatement::blobView(int column) const
{
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
    if (!data)
        return QByteArrayView();
    return QByteArrayView(data, sqlite3_column_bytes(m_stmt, column));
}
