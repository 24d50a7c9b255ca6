/*
 * Returns the connection's own database label unchanged.
 */
#include "data/DatabaseName.h"

#include "data/TVarneloDB.h"

QString DatabaseName(const TVarneloDB &connection)
{
    return connection.databaseLabel();
}
