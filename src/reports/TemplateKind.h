#pragma once

#include <QString>

// What a template file is, told by its extension: compared without regard to letter case
// and by containment, as names like "X.RPR.BAK" have always been taken for definitions.
enum class TemplateKind {
    Definition, // ".RPR": SQL and layout, run from the report dialog
    List, // ".Lst": a table screen's list
    Record, // ".RPF": one record (slips, invoices, cards)
    PerRecord, // ".SBL": printed once per record of the query
    Other,
};

TemplateKind templateKindOf(const QString &fileName);
