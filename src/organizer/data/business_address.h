#pragma once

#include "organizer/data/choice_lists.h"
#include "platform/core/result.h"
#include "shell/data/shared_stores.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace mobrivex {

class Database;

// ---- Contact slots ----------------------------------------------------------
// The business dialog shows seven contact fields through four slots, each a
// kind chosen from a list beside an edit box. The working values live here,
// by kind, so two slots showing the same kind show the same text.
class ContactSlots {
public:
    static constexpr int SlotCount = 4;
    static constexpr int KindCount = 7;
    static constexpr int NoKind = -1;
    // Phone, Fax, Email and Web Page.
    static constexpr std::array<int, SlotCount> DefaultKinds{0, 2, 5, 6};

    // "Phone " (with its blank), "Phone 2", "Fax", "Mobile", "Pager", "Email", "Web Page".
    static const QStringList& kindNames();
    // 50 for Email and Web Page, 30 for the rest.
    static int maxLengthOf(int kind);

    void load(const BusinessRecord& business);
    void clear();
    void storeInto(BusinessRecord& business) const;

    int kind(int slot) const { return kinds_.at(slot); }
    QString value(int kind) const;
    // What the slot's edit box shows: its kind's value, empty with no kind.
    QString slotText(int slot) const { return value(kind(slot)); }
    int slotMaxLength(int slot) const { return maxLengthOf(kind(slot)); }

    // The slot's text is kept under the kind it showed; then it shows newKind.
    void changeKind(int slot, int newKind, const QString& slotText);
    // Leaving a slot's edit box: its text becomes its kind's value.
    void leave(int slot, const QString& text);
    void setDefaultKinds();

private:
    std::array<QString, KindCount> values_;
    std::array<int, SlotCount> kinds_{NoKind, NoKind, NoKind, NoKind};
};

// ---- Opening and saving -----------------------------------------------------

// What the caller hands the dialog: the name typed in its own box, the
// category it works in (-1 any) and its current business key (0 none).
struct BusinessAddrRequest {
    QString name;
    int category = -1;
    int bizId = 0;
};

// The business the dialog opens on: the caller's key when that row still has
// the caller's name and category, else the first business of that name. With
// no row the dialog is a new entry of the passed name.
struct BusinessAddrStart {
    int bizId = 0;
    int category = -1;
    std::optional<BusinessRecord> row;
};
BusinessAddrStart OpenBusinessAddr(Database& db, const BusinessAddrRequest& request);

// Writes the business (under bizId, or as a new row when bizId is 0) with the
// category its combo names, adding a typed category to the list; all or
// nothing. Gives the business's key.
Result<int> SaveBusinessAddr(Database& db, int bizId, BusinessRecord business,
                             const CategoryEntry& category);

} // namespace mobrivex
