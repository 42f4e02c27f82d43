#include "test_support.h"

#include "platform/core/database.h"
#include "shell/data/program_state.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QWidget>

namespace mobrivex::test {

QString sourceDbFolder() {
    return QStringLiteral(MOBRIVEX_SOURCE_DB_DIR);
}

TempDataFolder::TempDataFolder(bool withStartingRows) {
    QStringList scripts{QDir(sourceDbFolder()).filePath(QStringLiteral("schema.sql"))};
    if (withStartingRows)
        scripts << QDir(sourceDbFolder()).filePath(QStringLiteral("rows.sql"));
    Database::createFromScripts(dir_.path(), scripts);
    setDataDir(path());
}

TempDataFolder::~TempDataFolder() {
    if (globals().dataDir == path())
        setDataDir(QString());
}

QString TempDataFolder::path() const {
    return dir_.path() + QLatin1Char('/');
}

Database& TempDataFolder::database() {
    return dataDatabase();
}

void SaveWindowImage(QWidget& window, const QString& folder, const QString& name) {
    window.show();
    QApplication::processEvents();
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    window.grab().save(file);
    QTextStream(stdout) << file << "\n";
    window.hide();
}

} // namespace mobrivex::test
