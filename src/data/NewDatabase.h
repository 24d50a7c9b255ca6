#pragma once

#include "data/Result.h"
#include "data/TVarneloDB.h"

// Writes the whole schema into a new database: a new SQLite file (made beside its final
// name and renamed into place, so a failure leaves no file behind) or an existing, empty
// PostgreSQL database (in one transaction, so a failure leaves it empty).
Status createNewDatabase(const ConnectionSettings &settings);
