#pragma once

#include "organizer/ui/information_page.h"

namespace mobrivex {

class Database;

// Page 13 of the main window: a click on its picture or title opens the
// to-do list.
class TFormToDoList : public TInformationPage {
    Q_OBJECT
public:
    explicit TFormToDoList(Database& db, QWidget* parent = nullptr);
};

} // namespace mobrivex
