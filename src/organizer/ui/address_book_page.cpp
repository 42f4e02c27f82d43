/*
 * Supplies the address book's information page: the texts and picture it shows, and the action
 * that opens the address book dialog over the page.
 */
#include "organizer/ui/address_book_page.h"

#include "organizer/ui/address_book_dialog.h"

namespace mobrivex {

namespace {

// Builds the page's content by aggregate initialization, so the values must stay in the member
// order of TInformationPage::Content; the last braced list holds the paragraphs in display order.
TInformationPage::Content pageContent() {
    return {QStringLiteral("FormAddrBook"),
            QStringLiteral("Address Book"),
            Artwork::AddressBook,
            QStringLiteral("ImageAddrBook"),
            QStringLiteral("LabelAddrBook"),
            {QStringLiteral("The Address Book works like your resource card file.  Many entries "
                            "are created automatically from information you entered elsewhere in "
                            "Mobrivex.  You may add additional information to it."),
             QStringLiteral("You may supplement your regular personal phone book with this "
                            "Address Book by entering information you normally have no place to "
                            "keep, such as stores or home service numbers you may someday need or "
                            "individuals you contact irregularly."),
             QStringLiteral("You can add or edit an address by either.."),
             QStringLiteral("- clicking on a name and then using the buttons, or"),
             QStringLiteral("- double clicking on a name"),
             QStringLiteral("The view category feature let you look up an address by its "
                            "category, much like using a Yellow Page.")}};
}

} // namespace

// The callback captures db by reference, so the Database must outlive this page; each time it
// runs, it opens the address book with this page as parent.
TFormAddrBook::TFormAddrBook(Database& db, QWidget* parent)
    : TInformationPage(
          pageContent(), [this, &db] { ShowAddressBook(db, this); }, parent) {}

} // namespace mobrivex
