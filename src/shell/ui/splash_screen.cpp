/*
 * Builds the borderless splash window: the logo, product name, version, subtitle and notice are
 * stacked and centred in one column. The window is then placed in the middle of the primary
 * screen's free area.
 */
#include "shell/ui/splash_screen.h"

#include "shell/data/program_state.h"
#include "shell/ui/artwork.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace mobrivex {

TFormSplash::TFormSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FormSplash"));
    // Closing the window deletes it, so any plain pointer kept to it dangles once it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QStringLiteral(
        "TFormSplash, QWidget#FormSplash { background: white; border: 1px solid #1f3a5f; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    auto* logo = new QLabel;
    logo->setPixmap(drawArtwork(Artwork::Logo, 96));
    logo->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(ProductName);
    QFont f = name->font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    name->setFont(f);
    name->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(QStringLiteral("Version ") + ProductVersion);
    version->setObjectName(QStringLiteral("LabelVersion"));
    version->setAlignment(Qt::AlignCenter);
    auto* subtitle = new QLabel(ProductSubtitle);
    subtitle->setObjectName(QStringLiteral("LabelSubtitle"));
    subtitle->setAlignment(Qt::AlignCenter);
    auto* notice = new QLabel(ProductNotice);
    notice->setObjectName(QStringLiteral("LabelNotice"));
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    for (QWidget* w :
         {static_cast<QWidget*>(logo), static_cast<QWidget*>(name), static_cast<QWidget*>(version),
          static_cast<QWidget*>(subtitle), static_cast<QWidget*>(notice)})
        layout->addWidget(w);
    // The width is fixed first so that adjustSize only has to choose the height the word-wrapped
    // notice needs at 380 pixels. The centring below uses that final size.
    setFixedWidth(380);
    adjustSize();
    // Without a primary screen the window stays wherever the window system puts it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace mobrivex
