#pragma once

#include "data/Result.h"
#include "reports/layout/ReportLayout.h"

#include <QByteArray>

// The file form of a layout: XML, one element per page, band and object. Reading checks
// every value, so a file damaged by hand gives a message naming the line, never a crash or
// a half layout.
namespace LayoutXml {

QByteArray write(const ReportLayout &layout);
Result<ReportLayout> read(const QByteArray &xml);

// The file's name leads the message of a failure.
Result<ReportLayout> load(const QString &path);
// Written whole or not at all.
Status save(const ReportLayout &layout, const QString &path);

} // namespace LayoutXml
