#pragma once

#include "data/Result.h"

#include <QString>

// The name under which one capture program numbers its lines in the shared database: the
// host name and an id made once for the home folder, kept in its spool folder. Two home
// folders on one host, or two machines with the same host name, thus never share a name;
// SANTRAL_STATION gives one of one's own.
class CaptureStation
{
public:
    // The file of the spool folder that keeps the name.
    static const QString kFileName;

    // The name kept in spoolFolder, made (and kept) when there is none yet. `chosen` (the
    // SANTRAL_STATION setting) wins when not empty. Fails when the folder cannot be written.
    static Result<QString> name(
        const QString &spoolFolder, const QString &hostName, const QString &chosen = {});
};
