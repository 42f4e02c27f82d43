// Makes the shipped data folder's database from the schema and starting rows,
// once: an existing database is never touched.
#include "platform/core/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: mobrivex-mkdb <data folder> <script.sql>...\n";
        return 2;
    }
    const QString folder = args.at(1);
    if (mobrivex::Database::existsIn(folder))
        return 0;
    const bool folderExisted = QDir(folder).exists();
    try {
        mobrivex::Database::createFromScripts(folder, args.mid(2));
    } catch (const mobrivex::EDatabaseError& e) {
        QTextStream(stderr) << "mobrivex-mkdb: " << e.message() << "\n";
        // Whatever else a folder that was there holds stays.
        if (!folderExisted)
            QDir(folder).removeRecursively();
        return 1;
    }
    return 0;
}
