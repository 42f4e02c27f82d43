// Makes the shipped data folder from the schema and starting rows, once:
// an existing data folder is never touched.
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
    if (QDir(folder).exists())
        return 0;
    try {
        mobrivex::Database::createFromScripts(folder, args.mid(2));
    } catch (const mobrivex::EDatabaseError& e) {
        QTextStream(stderr) << "mobrivex-mkdb: " << e.message() << "\n";
        QDir(folder).removeRecursively();
        return 1;
    }
    return 0;
}
