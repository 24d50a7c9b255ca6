/*
 * Sends a file to a printer as raw bytes. Print checks that a printer name and a readable file are
 * given, then either copies the file onto a device path or hands it to the spool program for a
 * queue. Every failure carries one of four fixed tags followed by the system's message.
 */
#include "reports/TTranPrn.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

Status error(const char *which, const QString &detail)
{
    // The tag alone when there is no detail, else the tag, a space and the trimmed detail.
    const QString text = QString::fromLatin1(which);
    return Status::failure(detail.isEmpty() ? text : text + QLatin1Char(' ') + detail.trimmed());
}

} // namespace

bool TTranPrn::isDevicePath(const QString &printerName)
{
    // Any name starting with a slash counts as a device, whatever file it names.
    return printerName.startsWith(QLatin1Char('/'));
}

Status TTranPrn::Print() const
{
    if (PrinterName.trimmed().isEmpty())
        return error("Error:OpenPrinter!", {});
    if (!QFileInfo(FileName).isReadable())
        return error("Error:OpenFile!", FileName);
    return isDevicePath(PrinterName) ? printToDevice() : printToQueue();
}

Status TTranPrn::printToDevice() const
{
    QFile in(FileName);
    if (!in.open(QIODevice::ReadOnly))
        return error("Error:OpenFile!", in.errorString());
    QFile out(PrinterName);
    // A device is written as it is; a plain file named as the printer is replaced.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return error("Error:OpenPrinter!", PrinterName + QStringLiteral(": ") + out.errorString());
    // Copied in 4096-byte chunks; a short write fails at once rather than retrying.
    char buffer[4096];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return error("Error:OpenFile!", in.errorString());
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            return error("Error:WritePrinter!", out.errorString());
    }
    if (!out.flush())
        return error("Error:EndDocPrinter!", out.errorString());
    out.close();
    return {};
}

Status TTranPrn::printToQueue() const
{
    const QString title = DocumentName.isEmpty() ? QFileInfo(FileName).fileName() : DocumentName;
    QProcess lp;
    lp.setProcessChannelMode(QProcess::MergedChannels);
    // "--" ends lp's options, so a file name starting with a dash is still taken as the file.
    lp.start(spoolProgram,
        { QStringLiteral("-d"), PrinterName, QStringLiteral("-o"), QStringLiteral("raw"),
            QStringLiteral("-t"), title, QStringLiteral("--"), FileName });
    if (!lp.waitForStarted())
        return error("Error:OpenPrinter!", spoolProgram + QStringLiteral(": ") + lp.errorString());
    // Waits up to 120 seconds; on timeout the spooler is killed and reaped before the failure
    // returns.
    if (!lp.waitForFinished(120000)) {
        lp.kill();
        lp.waitForFinished();
        return error("Error:WritePrinter!", spoolProgram);
    }
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        return error("Error:OpenPrinter!", QString::fromLocal8Bit(lp.readAll()));
    return {};
}
