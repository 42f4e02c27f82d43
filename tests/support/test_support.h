#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

class QWidget;

namespace mobrivex {
class Database;
}

namespace mobrivex::test {

// The source tree's db/ folder (schema.sql, rows.sql).
QString sourceDbFolder();

// A data folder of its own with a database made from the shipped schema and
// starting rows; the program's data folder points at it while it lives.
class TempDataFolder {
public:
    explicit TempDataFolder(bool withStartingRows = true);
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    // With its trailing separator, as the program keeps it.
    QString path() const;
    Database& database();

private:
    QTemporaryDir dir_;
};

// Shows the window, saves what it shows as <folder>/<name>.png, names the
// file on standard output and hides the window: for the programs that render
// the forms to look at them.
void SaveWindowImage(QWidget& window, const QString& folder, const QString& name);

} // namespace mobrivex::test
