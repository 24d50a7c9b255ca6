#pragma once

class FolioPosting;
class FormOpener;
class QWidget;
class TFSDM;

// The main window's commands for the hotel's lists: each screen goes through the form
// openers, so its rights are checked before it shows.
namespace HotelScreens {

void openCallsList(FormOpener &opener, TFSDM &sdm, FolioPosting &folio);
// "Reh&ber": the phone book.
void openPhoneBook(FormOpener &opener, TFSDM &sdm);
void openRoomList(FormOpener &opener, TFSDM &sdm);
void openGuestList(FormOpener &opener, TFSDM &sdm);
void openTariffList(FormOpener &opener, TFSDM &sdm);
void openArchiving(TFSDM &sdm, QWidget *parent);

} // namespace HotelScreens
