/*
 * Looks the name up among the properties declared on the object's class, so dynamic properties set
 * at run time do not count.
 */
#include "data/HasProperty.h"

#include <QMetaObject>
#include <QObject>

bool HasProperty(const QObject *object, const char *name)
{
    return object && name && object->metaObject()->indexOfProperty(name) >= 0;
}
