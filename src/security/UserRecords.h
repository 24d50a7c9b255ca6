#pragma once

#include "data/Result.h"

class Messages;
class PasswordHasher;
class SqlExecutor;
class TDDSet;

// Rules of datasets over the USER table.
namespace UserRecords {

// Before post: a password typed into SIFRESI is replaced by its hash, so no screen ever
// writes one in the clear. A value that already is a hash is left alone.
Status HashPasswordField(TDDSet &users, const PasswordHasher &hasher);

// A user's (or group's) rights rows in USERD, so that a new user given the same code later
// does not inherit them. A failure is reported.
bool DeleteRights(SqlExecutor &sql, const QString &code);

// Before delete of the shared USER dataset: the user's rights go with him, after asking.
Status DeleteWithRights(TDDSet &users, SqlExecutor &sql, Messages &messages);

// Every row the dataset deletes takes its rights rows along, once the row itself is gone.
void DeleteRightsWithRows(TDDSet &users, SqlExecutor &sql);

} // namespace UserRecords
