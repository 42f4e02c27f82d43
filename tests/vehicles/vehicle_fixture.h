#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace mobrivex::test {

// Small helpers over the data folder's tables for building fixtures and
// checking what the routines wrote. Values are typed by their QVariant type:
// QDate as a date, QDateTime as a moment, bool as 0/1, the rest as they are.

// Adds a row and gives its key (the rowid, which is the table's auto key).
int insertRow(const QString& table, const QVariantMap& values);
// The row whose keyColumn is key, column by column; empty when there is none.
QVariantMap rowOf(const QString& table, const QString& keyColumn, int key);
// The number of rows, or of those where column equals value.
int countRows(const QString& table);
int countRows(const QString& table, const QString& column, int value);
void runSql(const QString& sql);

} // namespace mobrivex::test
