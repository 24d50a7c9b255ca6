#pragma once

class QObject;

// `HasProperty`: whether the object's class offers a property of that name; false for no
// object.
bool HasProperty(const QObject *object, const char *name);
