// Draws the program's icon, its logo, into a PNG file for the desktop entry.
#include "shell/ui/artwork.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    // Run by the build: no display needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: mobrivex-icon <file.png>\n";
        return 2;
    }
    return mobrivex::drawArtwork(mobrivex::Artwork::Logo, 256).save(QString::fromLocal8Bit(argv[1]))
               ? 0
               : 1;
}
