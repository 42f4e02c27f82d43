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
        QString pictureName; // objectName of the picture
        QString captionName; // objectName of its caption
        QStringList paragraphs;
        // Paragraphs wrap to the panel; lines written out as they are keep
        // their breaks.
        bool wrap = true;
    };
    TInformationPage(const Content& content, std::function<void()> open, QWidget* parent = nullptr);
};

} // namespace mobrivex
