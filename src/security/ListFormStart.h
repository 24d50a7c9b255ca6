#pragma once

#include "data/Result.h"

#include <QString>

class Messages;
class TDDSet;

// How the form opener starts the main dataset of a list/record screen for its mode: -1 an
// empty new record, 1 the record the filter finds (a new one when there is none), any
// other mode the list, narrowed by the filter when one is given.
namespace ListFormStart {

// The condition joined to the screen's filter with " AND ", or the condition alone.
QString addFilter(const QString &filter, const QString &condition);

Status prepare(TDDSet &dataset, int mode, const QString &filter, Messages &messages);

} // namespace ListFormStart
