#pragma once

#include "shell/ui/page_form.h"

namespace mobrivex {

class Database;

// The internet resources page of the main window: a click on its picture or
// its caption opens the resources tree.
class TFormInternetInfoResources : public TPageForm {
    Q_OBJECT
public:
    explicit TFormInternetInfoResources(Database& db, QWidget* parent = nullptr);

    void OpenInternetResources();

private:
    Database& db_;
};

} // namespace mobrivex
