#pragma once

#include "data/Result.h"

#include <QStringList>

// "Alarm" / "Komut": a program run with an alert's fields as its arguments, without a shell
// (an argument is never interpreted), and stopped when it outlasts the timeout.
class CommandHook
{
public:
    // Blocking; run away from the capture's thread. A program that does not start, ends
    // with a code other than 0 or outlasts the timeout is a failure that says so.
    static Status run(const QString &program, const QStringList &arguments, int timeoutMs,
                      const QString &workingDirectory = {});
};
