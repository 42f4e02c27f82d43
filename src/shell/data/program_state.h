#pragma once

#include <QString>

namespace mobrivex {

// Program constants.
inline const QString ProductName = QStringLiteral("Mobrivex");
inline const QString ProductVersion = QStringLiteral("1.0");
inline const QString ProductSubtitle = QString();
inline const QString ProductNotice = QStringLiteral(
    "Copyright (c) Ostrelle Software Corp. Keep your vehicle records where you can find them.");

// The values the whole program reads. Start-up writes the folders and whether
// it is complete, the main window the distance unit; the current vehicle is
// written by page navigation, by the vehicle pages when a vehicle is chosen
// or a command runs for one, and by the remove-vehicle dialog (the vehicle
// chosen, and none once it is removed). The data folder is not among them:
// start-up opens its database and hands it on (Database::folder() names it).
struct Globals {
    QString exeDir;  // program folder, with its trailing separator
    QString rootDir; // its parent folder, with its trailing separator
    int currentVehicleKey = 0;
    QString distanceUnit = QStringLiteral("1"); // "1" miles, else kilometres
    QString distanceUnitPlural = QStringLiteral("Miles");
    bool startupComplete = false;
};

Globals& globals();

// Miles when the locale's measurement code is "1".
inline bool usesMiles() {
    return globals().distanceUnit == QLatin1String("1");
}

// Sets the distance unit and its plural word from a measurement code.
void setDistanceUnit(const QString& measurementCode);

} // namespace mobrivex
