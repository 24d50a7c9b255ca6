/*
 * Builds the layout run context from the system data module, the form permissions and the named
 * passwords. The callbacks capture permissions, passwords and sdm by reference. Each of them must
 * therefore outlive every LayoutRun that uses the returned context.
 */
#include "reports/layout/LayoutRunSetup.h"

#include "data/TFSDM.h"
#include "reports/ReportRunContext.h"
#include "security/FormPermissions.h"
#include "security/SystemPasswords.h"

LayoutRunContext layoutRunContextFor(TFSDM &sdm, FormPermissions &permissions,
    SystemPasswords &passwords)
{
    LayoutRunContext c;
    c.home = &sdm.home();
    c.messages = &sdm.messages();
    c.userLevel = sdm.userLevel();
    // No user code means no lookup, and YetkiliAdi keeps the layout's own text.
    if (!sdm.login().userCode.isEmpty())
        c.userName = sdm.sql().SQLLookup(QStringLiteral("SELECT ADI FROM [USER] WHERE KODU = ?"),
            { sdm.login().userCode });
    c.branchId = sdm.login().branchCode;
    // Only the exact value "1" turns the list right on; a missing parameter reads as "0".
    c.listRightRequired = sdm.params().ReadParam(QStringLiteral("Raporlar"),
                              QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"),
                              QStringLiteral("0"))
        == QLatin1String("1");
    const QString group = sdm.login().groupCode;
    // The group code is copied into the callback, while permissions is held by reference.
    c.canList = [&permissions, group](const QString &name) { return permissions.CanList(group, name); };
    c.askPassword = [&passwords](const QString &name) { return passwords.AskPassword(name); };
    c.title2 = sdm.startup().reportTitle2;
    // The older engine's two form settings are read so that a site finds them, with their
    // defaults, among its parameters; our layouts size their own fonts and fields.
    sdm.params().ReadParam(QStringLiteral("Fast Report"), QStringLiteral("Bilgi Font Size"),
        QStringLiteral("8"));
    sdm.params().ReadParam(QStringLiteral("Fast Report"),
        QStringLiteral("Font-Alan Genislik Katsayisi"), QStringLiteral("10"));
    // Detail queries run through openReportRows on sdm, and their rows are walked into memory as a
    // layout dataset.
    c.openQuery = [&sdm](const QString &sql) -> Result<std::shared_ptr<LayoutDataset>> {
        Result<std::unique_ptr<SqlReportRows>> rows = openReportRows(sdm, sql);
        if (!rows)
            return Result<std::shared_ptr<LayoutDataset>>::failure(rows.error());
        return layoutDatasetOf(**rows);
    };
    return c;
}

std::shared_ptr<LayoutDataset> layoutDatasetOf(ReportRows &rows)
{
    // Every record is read at once into memory, held by a shared pointer so that several bindings
    // can share one dataset.
    return std::make_shared<LayoutDataset>(LayoutDataset::readAll(rows));
}
