#pragma once

#include "data/Result.h"

#include <QString>

class TVarneloDB;

// Integer keys handed out from SAYACLAR. Each number is taken by one statement that both
// reads and advances the counter, so two workstations asking at once never get the same one.
namespace KeyCounter {

// The next number for table; a table without a counter row starts after the highest
// keyField value it holds. The failure carries the database's own text.
Result<qint64> next(TVarneloDB &db, const QString &table, const QString &keyField);

} // namespace KeyCounter
