#pragma once

#include "data/Result.h"

#include <QString>

// Sends a file unchanged to a printer: a CUPS queue in raw mode (lp -o raw), or, when the
// printer name is a path ("/dev/usb/lp0", "/dev/lp0"), the device itself.
class TTranPrn
{
public:
    QString FileName;
    QString PrinterName;
    QString DocumentName; // the file name when empty
    // The program that takes jobs for a queue; tests and sites without CUPS's lp change it.
    QString spoolProgram = QStringLiteral("lp");

    // Fails with "Error:OpenPrinter!", "Error:OpenFile!", "Error:WritePrinter!" or
    // "Error:EndDocPrinter!", followed by what the system said.
    Status Print() const;

    static bool isDevicePath(const QString &printerName);

private:
    Status printToDevice() const;
    Status printToQueue() const;
};
