/*
 * Opens the hotel's list screens and the archiving dialog. The list screens go through the form
 * opener's ShowFormModal, each under its form name and with a factory that builds the screen. The
 * calls, room and guest lists are also wired so that their phone book command opens the phone book
 * through the same opener. Archiving is shown as a plain modal dialog.
 */
#include "hotel/ui/HotelScreens.h"

#include "hotel/ui/TFArsivleme.h"
#include "hotel/ui/TFCIN2.h"
#include "hotel/ui/TFGorusme.h"
#include "hotel/ui/TFInfoRack.h"
#include "hotel/ui/TFTELTARIFE.h"
#include "reports/ui/TFRehber.h"
#include "security/ui/FormOpener.h"

namespace HotelScreens {

namespace {

// A list screen's "Rehber" command opens the phone book through the opener's rights.
template<typename Screen>
std::unique_ptr<Screen> withPhoneBook(std::unique_ptr<Screen> screen, FormOpener &opener,
    TFSDM &sdm)
{
    // The lambda holds the opener and the data module by reference, so both must outlive the
    // screen. Because the screen is the connection's context, the connection ends when the screen
    // is destroyed.
    QObject::connect(screen.get(), &TFStdDao::phoneBookRequested, screen.get(),
        [&opener, &sdm] { openPhoneBook(opener, sdm); });
    return screen;
}

} // namespace

void openCallsList(FormOpener &opener, TFSDM &sdm, FolioPosting &folio)
{
    // The calls list also needs the folio posting, which its "&Aktar" command uses.
    opener.ShowFormModal({QStringLiteral("TFGorusme"), [&] {
        return withPhoneBook(std::make_unique<TFGorusme>(sdm, folio), opener, sdm);
    }});
}

void openPhoneBook(FormOpener &opener, TFSDM &sdm)
{
    opener.ShowFormModal(
        {QStringLiteral("TFRehber"), [&] { return std::make_unique<TFRehber>(sdm); }});
}

void openRoomList(FormOpener &opener, TFSDM &sdm)
{
    opener.ShowFormModal(
        {QStringLiteral("TFCIN2"),
            [&] { return withPhoneBook(std::make_unique<TFCIN2>(sdm), opener, sdm); }});
}

void openGuestList(FormOpener &opener, TFSDM &sdm)
{
    opener.ShowFormModal(
        {QStringLiteral("TFInfoRack"),
            [&] { return withPhoneBook(std::make_unique<TFInfoRack>(sdm), opener, sdm); }});
}

void openTariffList(FormOpener &opener, TFSDM &sdm)
{
    // Unlike the other lists, the tariff list gets no phone book hook.
    opener.ShowFormModal(
        {QStringLiteral("TFTELTARIFE"), [&] { return std::make_unique<TFTELTARIFE>(sdm); }});
}

void openArchiving(TFSDM &sdm, QWidget *parent)
{
    // The dialog lives on the stack and is destroyed as soon as exec returns.
    TFArsivleme dialog(sdm, parent);
    dialog.exec();
}

} // namespace HotelScreens
