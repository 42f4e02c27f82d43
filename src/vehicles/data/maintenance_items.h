#pragma once

#include "platform/core/input_checks.h"
#include "platform/core/result.h"
#include "vehicles/data/maintenance_schedule.h"
#include "vehicles/data/typed_entries.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace mobrivex {

class Database;

// The schedule items the add and edit dialogs set up: how often an item is
// due and when it is next due, with the due date the program recommends.

// An interval in the unit in use and in months.
struct ItemFrequency {
    int distance = 0;
    int months = 0;
    bool operator==(const ItemFrequency&) const = default;
};

// When and at what reading the item was last performed; a null date and a
// reading of 0 are not recorded.
struct LastPerformed {
    QDate date;
    int reading = 0;
    bool operator==(const LastPerformed&) const = default;
};

// Last-performed values as the dialogs keep them, out of the user's reach:
// never past the current odometer or today, so that a lowered odometer or a
// clock set back cannot make an item impossible to save.
LastPerformed ClampLastPerformed(LastPerformed last, int currentOdometer);

// ---- Recommended due date -------------------------------------------------------

struct RecommendationInput {
    LastPerformed last;    // the dialog's last-performed values
    LastPerformed history; // the item's latest maintenance in the log; none for a new item
    ItemFrequency user;    // what the user typed (0: nothing)
    ItemFrequency recommended;
    int currentOdometer = 0;
    int milesPerYear = 0;
};
// Whether the calculator and OK recompute the recommendation: both typed
// intervals above 0, or a last-performed value recorded.
bool RecommendationApplies(const ItemFrequency& user, const LastPerformed& last);
// The latest day the item should be done: one interval after it was last
// done (as recorded, else as estimated), never before today.
QDate RecommendedDueDate(const RecommendationInput& input);

// ---- Checks of OK and Apply -----------------------------------------------------

struct ItemEntry {
    // What the visible description shows; none where the item's own is shown
    // read-only (editing), which is not checked.
    std::optional<QString> description;
    NumberEntry userDistance;
    NumberEntry userMonths;
    ItemFrequency recommended; // 0 0 when the recommendation is off
    LastPerformed last;
    DateEntry dueDate;
    std::optional<QDate> recommendedDate; // the recommended due date, when enabled
};

enum class ItemInput { Description, Distance, Months, LastDate, LastReading, DueDate };
using ItemProblem = InputCheck<ItemInput>;

// What a schedule row is saved with.
struct ItemSettings {
    ItemFrequency frequency;
    QDate dueDate;
    LastPerformed last;
    bool frequencyIsUserEntered = false;
    bool dueDateIsUserEntered = false;
    bool recommendationTaken = false; // the empty due date took the recommended one
};

struct ItemCheck {
    std::optional<ItemProblem> problem;
    bool declined = false; // the user did not want the due date after the recommendation
    ItemSettings settings;
    bool ok() const { return !problem && !declined; }
};

// Asks the user a Yes/No question; true for Yes.
using AskYesNo = std::function<bool(const QString& question)>;

// The checks of OK and Apply in their order, asking when a typed due date is
// later than the recommended one. distanceUnit is the plural word of the
// measurement system in use ("Miles"), as the messages name it.
ItemCheck CheckItemEntry(const ItemEntry& entry, int currentOdometer, const QString& distanceUnit,
                         const AskYesNo& ask);

// ---- Adding ---------------------------------------------------------------------

// A schedule item out of use that the add dialog offers.
struct InactiveItem {
    int mid = 0;
    QString description;
};
Result<QList<InactiveItem>> ReadInactiveItems(Database& db, int vehicleKey, bool miles);

// What choosing an item in the add dialog loads.
struct ChosenItem {
    ItemFrequency recommended; // the template's
    LastPerformed history;     // the latest maintenance in the log, kept within reach
};
Result<ChosenItem> ReadChosenItem(Database& db, const MaintenanceVehicle& vehicle, int mid);

// The item to put into use: one of the list (mid above 0), or a new one of
// the typed description (mid 0), which becomes a template of the user's own.
struct ItemChoice {
    int mid = 0;
    QString description;
};
// Puts the item into use with its to-do; all or nothing.
Result<> SaveAddedItem(Database& db, const MaintenanceVehicle& vehicle, const ItemChoice& choice,
                       const ItemSettings& settings);

// ---- Editing --------------------------------------------------------------------

struct EditedItem {
    QString description;
    ItemFrequency recommended;         // the template's
    LastPerformed last;                // the row's, kept within reach
    LastPerformed history;             // the latest maintenance in the log
    std::optional<ItemFrequency> user; // the row's own interval, when the user set it
    std::optional<QDate> dueDate;      // the row's due date, when the user set it
};
// None when the item is not in the vehicle's schedule.
Result<std::optional<EditedItem>> ReadEditedItem(Database& db, const MaintenanceVehicle& vehicle,
                                                 int mid);
// Saves the row and rewrites its to-do (a new one when it is gone); all or nothing.
Result<> SaveEditedItem(Database& db, const MaintenanceVehicle& vehicle, int mid,
                        const ItemSettings& settings);

} // namespace mobrivex
