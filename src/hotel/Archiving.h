#pragma once

#include "data/Result.h"

#include <QDate>
#include <QtGlobal>

#include <functional>

class ParamStore;
class TVarneloDB;

// Moves the calls up to a day from SANTRAL into the archive SANTARV in one transaction:
// either every such call moves or none does, and exactly the rows copied are deleted, so a
// call that another workstation stores meanwhile is never lost.
class Archiving
{
public:
    // Told after each batch; a failure it returns undoes the whole move.
    using Progress = std::function<Status(qint64 moved, qint64 total)>;

    Archiving(TVarneloDB &db, ParamStore &params);

    // The day offered when the dialog opens: the day before the program date.
    static QDate defaultDay(const QDate &programDate) { return programDate.addDays(-1); }

    // Moves the calls dated up to and including `upTo`; returns how many moved, or the
    // database's error text with both tables as they were.
    Result<qint64> archive(const QDate &upTo, const Progress &progress = {});

    // Calls per batch between progress reports.
    void setBatchSize(qint64 rows) { m_batch = qMax<qint64>(1, rows); }

private:
    Result<qint64> moveAll(const QDate &upTo, const Progress &progress);

    TVarneloDB &m_db;
    ParamStore &m_params;
    qint64 m_batch = 10000;
    bool m_copyCounter = false;
};
