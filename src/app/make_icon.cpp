// Draws the program's icon, its logo, into the folders of an icon theme,
// <theme>/<size>x<size>/apps/mobrivex.png, one per size, for the desktop.
#include "shell/ui/artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    // Run by the build: no display needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: mobrivex-icon <theme folder>\n";
        return 2;
    }
    const QDir theme(QString::fromLocal8Bit(argv[1]));
    for (const int size : mobrivex::ProgramIconSizes) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        if (!theme.mkpath(folder) ||
            !mobrivex::drawArtwork(mobrivex::Artwork::Logo, size)
                 .save(theme.filePath(folder + QStringLiteral("/mobrivex.png"))))
            return 1;
    }
    return 0;
}
