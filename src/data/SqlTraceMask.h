#pragma once

#include <QString>

// The statement text as the SQL trace and the statement journal may show it: a literal
// given to the user password column SIFRESI, or to a parameter value (VALUESTR) in a
// statement about a password key, is replaced by '***'. Bound values never reach these
// texts; this covers statements that users write themselves.
QString SqlTraceMask(const QString &statement);
