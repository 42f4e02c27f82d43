#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace mobrivex {

class Database;

// The shared stores of the data folder: typed properties (GENERIC),
// businesses (BizAddr) and to-do items (TODO01). Unless said otherwise a
// routine raises EDatabaseError on a database failure, and the caller reports
// it with databaseFailureText.

// ---- Typed properties -------------------------------------------------------

constexpr int DatabaseVersionProperty = 5;
constexpr int BackupPasswordProperty = 102;

// The database version (GENERIC property 5) of a folder's database: the data
// folder, or a backup folder opened read-only. "" when it cannot be read.
QString ReadGenericString(const QString& folder);
// The same of an open database; raises on a database failure.
QString ReadGenericString(Database& db);

// True when the property exists; value is then its text.
bool ReadGenericStringById(int propertyType, int objId, QString& value);
bool ReadGenericStringById(Database& db, int propertyType, int objId, QString& value);
// Edit the property's row, or add it. True when a row was written.
bool WriteGenericString(int propertyType, int objId, const QString& value);
bool WriteGenericString(Database& db, int propertyType, int objId, const QString& value);
bool WriteGenericInteger(int propertyType, int objId, int value);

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

// False when there is no such business.
bool ReadBizAddr(int bizId, BusinessRecord& business);
// Adds the business and gives its new BizId.
int AppendBizAddr(const BusinessRecord& business);
// False when there is no such business.
bool UpdateBizAddr(int bizId, const BusinessRecord& business);
// The BizId of the first business of exactly that name (in the category when
// it is 0 or more); 0 when none.
int FindBizId(const QString& name, int category);

// ---- To-do items ------------------------------------------------------------

constexpr int ToDoDialogModType = 132;

// Writes the to-do dialog's item: edits the row of todoId, or adds one when
// todoId is 0 or its row is gone, and gives back the row's key in todoId. The
// item is left not done. A database failure is reported here ("Internal
// error! ...") and leaves todoId as it was; the result is false then.
bool WriteToDoRecord(int& todoId, int categoryNo, bool hasDue, const QString& description,
                     const QDate& due);
bool SaveToDo(int& todoId, int categoryNo, const QString& description, const QDate& due);
// False also when the table cannot be read.
bool ToDoExists(int todoId);

// A description in two printed lines of at most width characters.
struct TextLines {
    QString first;
    QString rest;
};
TextLines ListToText(const QStringList& lines, int width);

// ---- Messages ---------------------------------------------------------------

// The shared warning about a typed date, with the locale's date separator.
QString DateEntryErrorText();
void ShowDateEntryError();

} // namespace mobrivex
