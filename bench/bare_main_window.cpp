// The start-up benchmark's yardstick: a bare main window with a menu, a
// toolbar and a label, ended at its first frame the way the program is.
#include "platform/ui/first_frame.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    for (const QString& title :
         {QStringLiteral("File"), QStringLiteral("&View"), QStringLiteral("&Help")})
        window.menuBar()->addMenu(title)->addAction(QStringLiteral("Item"));
    QToolBar* toolbar = window.addToolBar(QStringLiteral("Toolbar"));
    for (const QString& text :
         {QStringLiteral("Exit"), QStringLiteral("Print"), QStringLiteral("Backward"),
          QStringLiteral("Forward"), QStringLiteral("Home"), QStringLiteral("Go To Tree View")})
        toolbar->addAction(text);
    window.setCentralWidget(new QLabel(QStringLiteral("Mobrivex")));
    window.resize(800, 600);
    window.show();
    mobrivex::exitAtFirstFrameWhenAsked(&window);
    return app.exec();
}
