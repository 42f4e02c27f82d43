#pragma once

#include "platform/core/clock.h"
#include "qt_print.h"
#include "shell/data/calendar_store.h"
#include "test_support.h"
#include "vehicles/data/maintenance_schedule.h"

#include <QDate>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace mobrivex::test {

inline const QDate MaintenanceToday(2024, 3, 15);

// A data folder with no maintenance templates but the test's own, and one
// vehicle, "Family Car", at 25,000 with 12,000 a year; miles, unless a test
// switches to kilometres; the clock on 2024-03-15.
class MaintenanceFixture : public ::testing::Test {
protected:
    MaintenanceFixture();
    ~MaintenanceFixture() override;

    Database& db() { return folder.database(); }
    // Kilometres for the data calls (miles) and for the dialogs alike.
    void useKilometres();

    // A template with its intervals in miles and in kilometres.
    int addTemplate(const QString& description, int everyMiles, int months, int kms = 0,
                    int kmMonths = 0, bool userEntered = false);
    // A schedule row of the vehicle; values override the defaults (in use,
    // no links).
    void addScheduleRow(int mid, QVariantMap values = {});
    // A template and its schedule row.
    int addItem(const QString& description, int everyMiles, int months, QVariantMap values = {});
    // A log row of the vehicle; MRType 1 unless values say otherwise.
    int addLogRow(const QString& description, const QDate& done, int mileDone,
                  QVariantMap values = {});

    // A one-off calendar event on the date, with an alarm two days before when asked.
    int addEvent(const QString& text, const QDate& date, bool alarm = false);
    QVariantMap scheduleRow(int mid) { return scheduleRowOf(vehicleKey, mid); }
    QVariantMap scheduleRowOf(int vehicle, int mid);
    // The table helpers of the data folder.
    int insertRow(const QString& table, const QVariantMap& values) {
        return folder.insertRow(table, values);
    }
    QVariantMap rowOf(const QString& table, const QString& keyColumn, int key) {
        return folder.rowOf(table, keyColumn, key);
    }
    int countRows(const QString& table) { return folder.countRows(table); }
    void runSql(const QString& sql) { folder.runSql(sql); }
    QVariantMap logRow(int mnum) {
        return rowOf(QStringLiteral("vehmhist"), QStringLiteral("MNum"), mnum);
    }
    QVariantMap todo(int id) {
        return rowOf(QStringLiteral("TODO01"), QStringLiteral("Todoid"), id);
    }
    QVariantMap event(int id) {
        return rowOf(QStringLiteral("CalInfo"), QStringLiteral("InfoID"), id);
    }
    // The event as the calendar store reads it; a missing event fails the test.
    CalEvent storedEvent(int eventId);
    // The vehicle as the dialogs read it.
    MaintenanceVehicle vehicle();

    TempDataFolder folder;
    FixedClock clock{MaintenanceToday};
    int vehicleKey = 0;
    bool miles = true; // the unit the data calls are given
};

QString isoDate(const QDate& date);

} // namespace mobrivex::test
