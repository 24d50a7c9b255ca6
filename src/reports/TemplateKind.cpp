/*
 * Classifies a template file name by the first of four extensions found anywhere in it, without
 * regard to case.
 */
#include "reports/TemplateKind.h"

TemplateKind templateKindOf(const QString &fileName)
{
    // The order of the tests decides mixed names: "A.RPR.RPF" counts as Record because ".RPF" is
    // tested first.
    if (fileName.contains(QLatin1String(".RPF"), Qt::CaseInsensitive))
        return TemplateKind::Record;
    if (fileName.contains(QLatin1String(".LST"), Qt::CaseInsensitive))
        return TemplateKind::List;
    if (fileName.contains(QLatin1String(".SBL"), Qt::CaseInsensitive))
        return TemplateKind::PerRecord;
    if (fileName.contains(QLatin1String(".RPR"), Qt::CaseInsensitive))
        return TemplateKind::Definition;
    return TemplateKind::Other;
}
