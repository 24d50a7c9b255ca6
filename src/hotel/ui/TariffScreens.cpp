/*
 * Opens the destination-tariff tables and the list of unpriced calls as generic TFStdAdo screens
 * through FormOpener, and adds the commands for them to a menu. Each opening first calls
 * TariffBook::EnsureTables. Each screen is built only when needed, by a factory lambda registered
 * under "TF" plus the table name.
 */
#include "hotel/ui/TariffScreens.h"

#include "data/TFSDM.h"
#include "forms/ui/TFStdAdo.h"
#include "hotel/ui/TariffImportDialog.h"
#include "pipeline/TariffBook.h"
#include "security/ui/FormOpener.h"

#include <QMenu>

namespace TariffScreens {

namespace {

// Builds a standard table screen; the screens differ only in table, object name and title.
std::unique_ptr<TFStdAdo> screen(TFSDM &sdm, const QString &table, const QString &name,
                                 const QString &caption)
{
    auto form = std::make_unique<TFStdAdo>(sdm);
    form->tDBG().eTableName = table;
    form->setObjectName(name);
    form->setWindowTitle(caption);
    return form;
}

} // namespace

void openTable(FormOpener &opener, TFSDM &sdm, const char *table, const char *caption)
{
    // A database made before the tariff gets its tables when they are first opened.
    TariffBook::EnsureTables(sdm.DB(), sdm.params(), sdm.ui());
    const QString t = QString::fromLatin1(table);
    const QString c = QString::fromUtf8(caption);
    // The factory may run after this call returns, so it captures QString copies of table and
    // caption rather than the char pointers. sdm is captured by reference and must outlive the
    // form.
    opener.ShowFormModal({QStringLiteral("TF") + t,
                          [&sdm, t, c] { return screen(sdm, t, QStringLiteral("F") + t, c); }});
}

void openUnpricedCalls(FormOpener &opener, TFSDM &sdm)
{
    TariffBook::EnsureTables(sdm.DB(), sdm.params(), sdm.ui());
    opener.ShowFormModal({QStringLiteral("TFTarifesizCagrilar"), [&sdm] {
        auto form = screen(sdm, QStringLiteral("SANTRAL"), QStringLiteral("FTarifesizCagrilar"),
                           QStringLiteral("Tarifesiz Çağrılar"));
        form->tDBG().eFilter = TariffBook::unpricedCondition();
        form->tDBG().eOrder = QStringLiteral("TARIH,SAAT");
        return form;
    }});
}

void addCommands(QMenu *menu, FormOpener &opener, TFSDM &sdm, QWidget *parent)
{
    const struct
    {
        const char *table;
        const char *caption;
    } tables[] = {
        {"HEDEFTARIFE", "Hedef Tarifesi"},
        {"TARIFEBANT", "Tarife Bantları"},
        {"TATIL", "Tatil Günleri"},
        {"TARIFEKAR", "Tarife Karları"},
    };
    for (const auto &t : tables)
        QObject::connect(menu->addAction(QString::fromUtf8(t.caption)), &QAction::triggered,
                         menu, [&opener, &sdm, t] { openTable(opener, sdm, t.table, t.caption); });
    QObject::connect(menu->addAction(QStringLiteral("Tarife İçe Aktar (CSV)")),
                     &QAction::triggered, menu, [&sdm, parent] {
                         // The import dialog is modal and local to the handler, so it is destroyed
                         // as soon as exec returns.
                         TariffImportDialog dialog(sdm, parent);
                         dialog.exec();
                     });
    QObject::connect(menu->addAction(QStringLiteral("Tarifesiz Çağrılar")), &QAction::triggered,
                     menu, [&opener, &sdm] { openUnpricedCalls(opener, sdm); });
}

} // namespace TariffScreens
