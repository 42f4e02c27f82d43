#pragma once

#include "organizer/ui/information_page.h"

namespace mobrivex {

class Database;

// Page 52 of the main window: a click on its picture or title opens the
// address book.
class TFormAddrBook : public TInformationPage {
    Q_OBJECT
public:
    explicit TFormAddrBook(Database& db, QWidget* parent = nullptr);
};

} // namespace mobrivex
