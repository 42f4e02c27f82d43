#pragma once

#include "shell/ui/page_form.h"

namespace mobrivex {

// The home page: the product's pictures and five links to the main pages.
class TFormAutoHome : public TPageForm {
    Q_OBJECT
public:
    explicit TFormAutoHome(QWidget* parent = nullptr);
    QList<TMergedMenu> mergedMenus() const override { return {{MenuGroup::File, fileMenu_}}; }

private:
    QMenu* buildFileMenu();
    QMenu* fileMenu_ = nullptr;
};

} // namespace mobrivex
