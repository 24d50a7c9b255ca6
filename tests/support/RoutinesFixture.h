#pragma once

#include "data/ActionJournal.h"
#include "data/Branches.h"
#include "data/Currency.h"
#include "data/ErrorReporter.h"
#include "data/Messages.h"
#include "data/ParamStore.h"
#include "data/ProgramDateSource.h"
#include "data/SqlExecutor.h"
#include "data/SqlText.h"
#include "support/TestDatabase.h"

// The shared routines wired as the system data module wires them, over a test database,
// with the clock pinned and the login values in reach of the test.
struct RoutinesFixture
{
    explicit RoutinesFixture(TestDatabase &t)
        : now(QDate(2024, 2, 29), QTime(10, 15, 30)),
          clock([this] { return now; }),
          params(&t.db(), &t.ui(), &t.home()),
          messages(&t.ui()),
          errors(params, messages, t.home(), clock, [this] { return userCode; }),
          text(t.db()),
          journal(t.home(), clock),
          sql(t.db(), params, messages, errors),
          programDate(sql, text, messages, errors, clock,
                      [this] { return followsNightAudit; }),
          branches(sql, t.db(), messages, [this] { return allowedBranches; }),
          currency(sql, params, programDate)
    {
    }

    QDateTime now;
    QString userCode = QStringLiteral("ALI");
    bool followsNightAudit = true;
    QStringList allowedBranches;

    Clock clock;
    ParamStore params;
    Messages messages;
    ErrorReporter errors;
    SqlText text;
    ActionJournal journal;
    SqlExecutor sql;
    ProgramDateSource programDate;
    Branches branches;
    Currency currency;
};
