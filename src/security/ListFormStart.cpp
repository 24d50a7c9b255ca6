#include "security/ListFormStart.h"

#include "data/Messages.h"
#include "data/TDDSet.h"
#include "data/TableColumns.h"

namespace ListFormStart {

QString addFilter(const QString &filter, const QString &condition)
{
    if (condition.isEmpty())
        return filter;
    if (filter.trimmed().isEmpty())
        return condition;
    return filter + QStringLiteral(" AND ") + condition;
}

Status prepare(TDDSet &dataset, int mode, const QString &filter, Messages &messages)
{
    if (mode == -1) {
        dataset.eFilter = QStringLiteral("1=0");
        if (Status s = ReopenDataSet(dataset); !s)
            return s;
        return dataset.Append();
    }
    if (mode == 1) {
        dataset.eFilter = addFilter(dataset.eFilter, filter);
        // An older table may lack a column the screen declares: add it and go on.
        if (Status s = ReopenDataSet(dataset); !s)
            if (Status added = EnsureTableColumns(dataset); !added)
                return added;
        if (dataset.RecordCount() == 0) {
            messages.ShowWarning(
                QStringLiteral("Aradığınız kayıt olmadığından yeni kayıt açılacaktır!"));
            return dataset.Append();
        }
        return dataset.Edit();
    }
    if (!filter.isEmpty()) {
        // The screen opens the dataset itself, with the narrowed filter.
        dataset.Close();
        dataset.eFilter = addFilter(dataset.eFilter, filter);
    }
    return {};
}

} // namespace ListFormStart
