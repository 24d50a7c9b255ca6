#pragma once

#include "data/Clock.h"

#include <QString>

class ParamStore;
class SqlExecutor;
class TVarneloDB;
class UserInterface;

// Logins on the server database: one ERISIM row per user holding the latest event, "P" when
// the login dialog was shown and "A" when a login succeeded.
class AccessRecorder
{
public:
    AccessRecorder(
        TVarneloDB &db, ParamStore &params, SqlExecutor &sql, UserInterface *ui, Clock clock);

    // Does nothing on the file database or while "Erisimleri izle" is off. Errors are
    // reported by the executors and change nothing else.
    void RecordAccess(const QString &status, const QString &userCode);

private:
    TVarneloDB &m_db;
    ParamStore &m_params;
    SqlExecutor &m_sql;
    UserInterface *m_ui;
    Clock m_clock;
};
