#pragma once

#include "platform/core/column_map.h"
#include "platform/core/result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <utility>

namespace mobrivex {

class Database;

// The shared stores of the data folder: typed properties (GENERIC) and
// businesses (BizAddr), the one module that names either table. Every routine
// works on the database it is given and hands back a Result, but for the
// reads and deletes marked as run inside the caller's guard. Where the form
// that calls reports a failure in words of its own, it shows those; the
// failure's text ("Attempt to ... failed.") names the store's own work.

// ---- Typed properties -------------------------------------------------------

constexpr int DatabaseVersionProperty = 5;
constexpr int BackupPasswordProperty = 102;

// The database version (GENERIC property 5): "" when the row is missing.
Result<QString> ReadGenericString(Database& db);
// The same of another folder's database (a backup folder), opened read-only
// for the read.
Result<QString> ReadGenericString(const QString& folder);

// The property's text; none when the property does not exist.
Result<std::optional<QString>> ReadGenericStringById(Database& db, int propertyType, int objId);
// Edit the property's row, or add it.
Result<> WriteGenericString(Database& db, int propertyType, int objId, const QString& value);
Result<> WriteGenericInteger(Database& db, int propertyType, int objId, int value);

// ---- Businesses -------------------------------------------------------------

struct BusinessRecord {
    QString BusinessName;
    int CategoryNo = -1; // a category of the business choice list, -1 none
    QString Contacts;
    QString Addr;
    QString Addr2;
    QString City;
    QString State;
    QString Zip;
    QString Country;
    QString Phone1;
    QString Phone2;
    QString Fax;
    QString Mobile;
    QString Pager;
    QString Email;
    QString WebURL;
    QStringList OpHours;
    QStringList MapDirection;
    QStringList Note;

    bool operator==(const BusinessRecord&) const = default;
};

// The one map of a business's columns (all but its key BizId), which every
// read and write of a business walks.
std::span<const Column<BusinessRecord>> BusinessColumnMap();
// The map's column of that name, in any case; none when the map has no such column.
const Column<BusinessRecord>* BusinessColumnNamed(const QString& name);

// None when there is no such business.
Result<std::optional<BusinessRecord>> ReadBizAddr(Database& db, int bizId);
// Adds the business and gives its new BizId.
Result<int> AppendBizAddr(Database& db, const BusinessRecord& business);
// False when there is no such business.
Result<bool> UpdateBizAddr(Database& db, int bizId, const BusinessRecord& business);
// The BizId of the first business of exactly that name (in the category when
// it is 0 or more); 0 when none.
Result<int> FindBizId(Database& db, const QString& name, int category);

// Which businesses ReadBusinesses takes, and in what order.
struct BusinessSelection {
    std::optional<int> bizId;    // that business alone
    std::optional<int> category; // that category alone
    // Names within one of the ranges, both bounds included, compared as
    // stored; none: every name.
    QList<std::pair<QString, QString>> nameRanges;
    // The first of these columns the table has (in any case), compared
    // without regard to case, then the key; the key alone when none.
    QStringList orderBy;
    bool descending = false;
};
struct StoredBusiness {
    int BizId = 0;
    BusinessRecord business;
};
// Run inside the caller's guard: these raise EDatabaseError. The Row forms
// are the routines above for a write that holds its own guard.
QList<StoredBusiness> ReadBusinesses(Database& db, const BusinessSelection& selection);
void DeleteBizAddr(Database& db, int bizId);
int AppendBizAddrRow(Database& db, const BusinessRecord& business);
bool UpdateBizAddrRow(Database& db, int bizId, const BusinessRecord& business);
int FindBizIdRow(Database& db, const QString& name, int category);

// ---- Printed text -----------------------------------------------------------

// A description in two printed lines of at most width characters.
struct TextLines {
    QString first;
    QString rest;
};
TextLines ListToText(const QStringList& lines, int width);

// ---- Messages ---------------------------------------------------------------

// The shared warning about a typed date, with the locale's date separator
// (ShowDateEntryError shows it).
QString DateEntryErrorText();

} // namespace mobrivex
