#include "shell/mainprog.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mobrivex"));
    QApplication::setOrganizationName(QStringLiteral("Ostrelle Software Corp"));
    return mobrivex::RunProgram(app, [] {});
}
