#pragma once

#include "data/Result.h"

#include <QFile>
#include <QString>

#include <memory>

// A file written beside its name and put in its place in one step when complete. Until
// commit() a file of that name stays exactly as it was, whether the run fails, is stopped
// or is killed; a reader never sees half a file.
// - Writers that take a device write device(); a library that opens files by name writes
//   partPath(), the file beside, after open().
// - A file never committed is removed when this goes; a killed run leaves at most a file
//   named like the good one with ".part" at its end, beside it.
// - A replaced file keeps its permissions; a new one gets the usual ones (owner-only when
//   asked).
class OutputFile
{
public:
    explicit OutputFile(QString path);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Makes the file beside and opens it for writing; the folder must be there.
    Status open();
    QIODevice *device() { return m_part.get(); }
    QString partPath() const;
    // Files that hold a password are readable by their owner only.
    void setOwnerOnly(bool on) { m_ownerOnly = on; }

    // Writes what is buffered to the disk and puts the file in place of the old one.
    Status commit();
    // Drops what was written; the old file stays.
    void discard();

    const QString &path() const { return m_path; }

private:
    Status failure(const QString &reason);

    QString m_path;
    std::unique_ptr<QFile> m_part;
    bool m_ownerOnly = false;
};
