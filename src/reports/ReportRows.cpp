/*
 * Default helpers of ReportRows built on fieldName and fieldCount: numeric detection by a value's
 * type, currency detection by a field's name, and index lookup by name.
 */
#include "reports/ReportRows.h"

namespace {

bool numericType(int typeId)
{
    switch (typeId) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double: return true;
    default: return false;
    }
}

} // namespace

// Only the value's type decides, so a string holding digits is not numeric.
bool ReportRows::isNumericValue(int, const QVariant &value) const
{
    return numericType(value.typeId());
}

bool ReportRows::isCurrency(int index) const
{
    const QString name = fieldName(index);
    return name.contains(QLatin1Char('$')) || name.contains(QChar(0x20AC));
}

// Case-insensitive; the first match wins, and -1 is returned when none matches.
int ReportRows::indexOf(const QString &name) const
{
    const int n = fieldCount();
    for (int i = 0; i < n; ++i)
        if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
