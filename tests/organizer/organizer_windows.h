#pragma once

#include "access_keys.h"
#include "organizer/data/business_address.h"
#include "organizer/ui/address_style_dialog.h"

#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <vector>

namespace mobrivex {
class Database;
}

namespace mobrivex::test {

// What the organizer windows are opened over: a to-do item, the business the
// address dialog and the print styles open on, and the web site the edit
// dialog shows.
struct OrganizerRecords {
    int todo = 0;
    BusinessAddrRequest business;
    QString siteDescription = QStringLiteral("Dealer");
    QString siteAddress = QStringLiteral("https://example.com");
    QStringList siteNote;
    QString rootCaption = QStringLiteral("Resources");
};

// Every organizer dialog and window: the one table that the sweeps over all
// windows walk, so a new window is added once and every sweep sees it.
class OrganizerWindows {
public:
    OrganizerWindows(Database& db, OrganizerRecords records);
    std::vector<OpenWindow> all();

private:
    Database& db_;
    OrganizerRecords records_;
    TAddrStyleDlg::Opening style_;
    QTreeWidget resources_;
    const int productMode_ = 0;
    const bool webSite_ = true;
};

} // namespace mobrivex::test
