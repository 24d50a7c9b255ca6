#pragma once

#include "data/Result.h"

#include <QString>

class PasswordHasher;
class TDDSet;

// Operating parameters that hold passwords: which they are, how a typed value is stored
// (as its hash) and how the parameter table shows them (masked).
namespace PasswordParameters {

// "Sistem" / any key named "... Şifresi" (the system password and one per protected
// operation), "Yetkilendirme" / "Kapatma Şifresi", and the exchange's command code.
bool isPasswordParameter(const QString &section, const QString &key);

// The value to store for a typed one: a password parameter's typed text becomes its hash;
// a hash, an empty value and every other parameter stay as they are.
QString storedValue(const QString &section, const QString &key, const QString &value,
    const PasswordHasher &hasher);

// Before post of a CONFIG row (SECTIONSTR, KEYNAME, VALUESTR).
Status HashPasswordValue(TDDSet &config, const PasswordHasher &hasher);

// What a grid shows in the value column: a password, set or not, never as stored.
QString displayValue(const QString &section, const QString &key, const QString &value);

} // namespace PasswordParameters
