#pragma once

#include "organizer/data/address_print_settings.h"
#include "platform/core/result.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace mobrivex {

class Database;

// A line of a card: label + ": " + text; a later line of a memo has no label
// and stands indented by five blanks.
struct CardBodyLine {
    QString label;
    QString text;
    QString printed() const;
    bool operator==(const CardBodyLine&) const = default;
};

// One address as the printouts print it.
struct AddressPrintRecord {
    QString heading; // the card's name heading
    // The list report's value of each field by its name: one line, or two
    // for an address or a memo of more than one line.
    QHash<QString, QStringList> values;
    QList<CardBodyLine> cardLines;
};

// The addresses a printout covers, in name order: businesses from BizAddr or
// personal addresses from ResAddr, as the settings choose (the current one,
// all, a category, or a range of initial letters of the last name).
Result<QList<AddressPrintRecord>>
ReadAddressPrintRecords(Database& db, const AddressPrintSettings& settings, bool indexRange);

// The letters of an index range as the personal query takes them: each end
// in upper and in lower case, the upper end widened to take whole names.
struct IndexRangeBounds {
    QString upperFrom, upperTo, lowerFrom, lowerTo;
    bool operator==(const IndexRangeBounds&) const = default;
};
IndexRangeBounds IndexRangeOf(const QString& from, const QString& to);

// "June 09,1996"; "" for no date.
QString PrintedDate(const QDate& date);

} // namespace mobrivex
