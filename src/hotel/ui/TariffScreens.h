#pragma once

class FormOpener;
class QMenu;
class QWidget;
class TFSDM;

// The destination tariff's screens: its four tables as standard screens, the CSV import and
// the calls the tariff could not price.
namespace TariffScreens {

// "Hedef Tarifesi", "Tarife Bantları", "Tatil Günleri", "Tarife Karları" and the import.
void addCommands(QMenu *menu, FormOpener &opener, TFSDM &sdm, QWidget *parent);
// "Tarifesiz Çağrılar": the stored calls whose number the tariff did not know.
void openUnpricedCalls(FormOpener &opener, TFSDM &sdm);
void openTable(FormOpener &opener, TFSDM &sdm, const char *table, const char *caption);

} // namespace TariffScreens
