#pragma once

#include "organizer/ui/information_page.h"

namespace mobrivex {

class Database;

// The internet resources page of the main window: a click on its picture or
// its caption opens the resources tree.
class TFormInternetInfoResources : public TInformationPage {
    Q_OBJECT
public:
    explicit TFormInternetInfoResources(Database& db, QWidget* parent = nullptr);

    void OpenInternetResources();

private:
    Database& db_;
};

} // namespace mobrivex
