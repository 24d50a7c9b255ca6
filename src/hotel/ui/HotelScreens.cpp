#include "hotel/ui/HotelScreens.h"

#include "hotel/ui/TFArsivleme.h"
#include "hotel/ui/TFCIN2.h"
#include "hotel/ui/TFGorusme.h"
#include "hotel/ui/TFInfoRack.h"
#include "hotel/ui/TFTELTARIFE.h"
#include "security/ui/FormOpener.h"

namespace HotelScreens {

void openCallsList(FormOpener &opener, TFSDM &sdm, FolioPosting &folio)
{
    opener.ShowFormModal({QStringLiteral("TFGorusme"),
                          [&] { return std::make_unique<TFGorusme>(sdm, folio); }});
}

void openRoomList(FormOpener &opener, TFSDM &sdm)
{
    opener.ShowFormModal(
        {QStringLiteral("TFCIN2"), [&] { return std::make_unique<TFCIN2>(sdm); }});
}

void openGuestList(FormOpener &opener, TFSDM &sdm)
{
    opener.ShowFormModal(
        {QStringLiteral("TFInfoRack"), [&] { return std::make_unique<TFInfoRack>(sdm); }});
}

void openTariffList(FormOpener &opener, TFSDM &sdm)
{
    opener.ShowFormModal(
        {QStringLiteral("TFTELTARIFE"), [&] { return std::make_unique<TFTELTARIFE>(sdm); }});
}

void openArchiving(TFSDM &sdm, QWidget *parent)
{
    TFArsivleme dialog(sdm, parent);
    dialog.exec();
}

} // namespace HotelScreens
