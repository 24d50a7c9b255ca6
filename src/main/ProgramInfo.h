#pragma once

#include <QString>

// The suite's module values, set before anything else exists.
namespace ProgramInfo {
inline const QString ProgramName = QStringLiteral("SANTRAL");
inline constexpr int ModuleNumber = 4;
inline const QString CompanyWord = QStringLiteral("Hotel");
inline const QString EmptyDatabaseFile = QStringLiteral("RawHotel.MDB");
inline const QString ApplicationTitle = QStringLiteral("Varnelo 2000 Santral");
} // namespace ProgramInfo
