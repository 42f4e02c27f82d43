#pragma once

#include "shell/ui/page_form.h"

class QScrollArea;

namespace mobrivex {

class Database;

// Page 126: every insurance policy as an icon with its company and number;
// a click opens the policy.
class TFormAutoInsu : public TPageForm {
    Q_OBJECT
public:
    explicit TFormAutoInsu(Database& db, QWidget* parent = nullptr);
    QList<TMergedMenu> mergedMenus() const override { return {{MenuGroup::File, fileMenu_}}; }

    void BuildIcons();

signals:
    void exitRequested();

private:
    QWidget* buildPolicyList();
    void buildMenu();
    void openPolicy(int policyKey);

    Database& db_;
    QScrollArea* ScrollBox = nullptr;
    QMenu* fileMenu_ = nullptr;
};

} // namespace mobrivex
