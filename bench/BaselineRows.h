#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

// The rows of one table held as SQLite's own values, to be written again by the engine alone:
// the baseline does exactly the inserts our program did, without the program.
class BaselineRows
{
public:
    ~BaselineRows()
    {
        for (auto &row : m_rows)
            for (sqlite3_value *v : row)
                sqlite3_value_free(v);
    }

    // Empty with `error` set when the file or table cannot be read.
    bool read(const QString &file, const char *table, std::string *error)
    {
        sqlite3 *db = nullptr;
        const QByteArray path = file.toLocal8Bit();
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return fail(db, error);
        sqlite3_stmt *stmt = nullptr;
        const std::string sql = std::string("SELECT * FROM ") + table + " ORDER BY rowid";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return fail(db, error);
        const int columns = sqlite3_column_count(stmt);
        std::string insert = std::string("INSERT INTO ") + table + " (";
        for (int i = 0; i < columns; ++i)
            insert += std::string(i ? "," : "") + "\"" + sqlite3_column_name(stmt, i) + "\"";
        insert += ") VALUES (";
        for (int i = 0; i < columns; ++i)
            insert += i ? ",?" : "?";
        m_insert = insert + ")";
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<sqlite3_value *> row;
            for (int i = 0; i < columns; ++i)
                row.push_back(sqlite3_value_dup(sqlite3_column_value(stmt, i)));
            m_rows.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return true;
    }

    // Forgets the first `n` rows (stored before the run measured).
    void dropFirst(size_t n)
    {
        n = std::min(n, m_rows.size());
        for (size_t i = 0; i < n; ++i)
            for (sqlite3_value *v : m_rows[i])
                sqlite3_value_free(v);
        m_rows.erase(m_rows.begin(), m_rows.begin() + std::ptrdiff_t(n));
    }

    // Inserts every row into `file` in durable transactions of `groups` rows each (the rest
    // one per row), as the program grouped them, on a connection set as the program sets its
    // own; `seconds`, when given, gets the time of each row's transaction.
    bool insertGrouped(const QString &file, const std::vector<int> &groups, std::string *error,
        std::vector<double> *seconds = nullptr) const
    {
        sqlite3 *db = nullptr;
        const QByteArray path = file.toLocal8Bit();
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return fail(db, error);
        sqlite3_exec(db, "PRAGMA secure_delete=ON", nullptr, nullptr, nullptr);
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, m_insert.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return fail(db, error);
        size_t at = 0;
        for (size_t g = 0; at < m_rows.size(); ++g) {
            const size_t end = std::min(m_rows.size(), at + size_t(g < groups.size() ? std::max(groups[g], 1) : 1));
            const auto start = std::chrono::steady_clock::now();
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            for (; at < end; ++at) {
                const auto &row = m_rows[at];
                for (size_t i = 0; i < row.size(); ++i)
                    sqlite3_bind_value(stmt, int(i) + 1, row[i]);
                if (sqlite3_step(stmt) != SQLITE_DONE) {
                    sqlite3_finalize(stmt);
                    return fail(db, error);
                }
                sqlite3_reset(stmt);
            }
            if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
                sqlite3_finalize(stmt);
                return fail(db, error);
            }
            if (seconds)
                seconds->push_back(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return true;
    }

    // One durable transaction per row, as a program storing calls one by one would.
    bool insertEach(const QString &file, std::string *error,
        std::vector<double> *seconds = nullptr) const
    {
        return insertGrouped(file, {}, error, seconds);
    }

    // The rows themselves, for a baseline on another engine.
    const std::vector<std::vector<sqlite3_value *>> &rows() const { return m_rows; }
    const std::string &insertSql() const { return m_insert; }

    size_t size() const { return m_rows.size(); }

private:
    static bool fail(sqlite3 *db, std::string *error)
    {
        *error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return false;
    }

    std::string m_insert;
    std::vector<std::vector<sqlite3_value *>> m_rows;
};
