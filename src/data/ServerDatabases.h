#pragma once

#include "data/Result.h"
#include "data/TVarneloDB.h"

#include <QString>
#include <QStringList>

// The server page of the database choice: the company databases a PostgreSQL server holds,
// and a new company made from the creation script "DB/dbscript.sql".
class ServerDatabases
{
public:
    // At most the first hundred, without the server's own databases.
    static Result<QStringList> listCatalogues(const ConnectionSettings &server);

    // The code goes into the script's text, so only letters, digits and underscores pass.
    static bool isPlainCompanyCode(const QString &code);
    // Every "OTELADI" becomes the code; a line beginning with "GO" ends a batch, and lines
    // after the last "GO" are dropped.
    static QStringList scriptBatches(const QString &script, const QString &companyCode);
    // Runs the batches on the server's maintenance database, one statement batch each.
    static Status createCompany(const ConnectionSettings &server, const QString &scriptPath,
                                const QString &companyCode);
};
