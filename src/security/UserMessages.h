#pragma once

#include "data/Result.h"

#include <QDateTime>
#include <QString>

class SqlExecutor;

// Short messages between the program's users in MESAJ.
namespace UserMessages {

// One unread message for every row of USER, groups included; the number written.
Result<int> SendToEveryone(
    SqlExecutor &sql, const QString &sender, const QString &text, const QDateTime &at);

} // namespace UserMessages
