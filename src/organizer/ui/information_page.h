#pragma once

#include "shell/ui/artwork.h"
#include "shell/ui/page_form.h"

#include <QStringList>
#include <functional>

namespace mobrivex {

// The organizer's pages of the main window: a title across the top, a
// picture with its caption that opens the page's window when clicked, and a
// panel of information texts at the right.
class TInformationPage : public TPageForm {
    Q_OBJECT
public:
    struct Content {
        QString objectName;
        QString title;
        Artwork picture;
        QString pictureName;    // objectName of the picture
        QString captionName;    // objectName of its caption
        QStringList paragraphs; // each wraps to the panel
    };
    TInformationPage(const Content& content, std::function<void()> open, QWidget* parent = nullptr);
};

// The paragraphs of a text written out in lines: the lines between empty
// ones joined by one blank, so that each paragraph wraps to the panel.
QStringList Paragraphs(const QStringList& lines);

} // namespace mobrivex
