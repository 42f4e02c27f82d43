#include "platform/ui/font_substitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <array>

namespace mobrivex {

namespace {

// Liberation Sans, Serif and Mono advance every glyph as far as Arial, Times
// New Roman and Courier New do, so a report laid out for those wraps and
// breaks its pages where it was designed to. MS Sans Serif, the old dialogs'
// font, has no such twin; Liberation Sans comes nearest. scripts/setup
// installs fonts-liberation2; without it the system's font matching decides
// and text measures differently.
constexpr std::array<FontStandIn, 4> standIns{{
    {"Arial", "Liberation Sans", "fonts-liberation2"},
    {"Times New Roman", "Liberation Serif", "fonts-liberation2"},
    {"Courier New", "Liberation Mono", "fonts-liberation2"},
    {"MS Sans Serif", "Liberation Sans", "fonts-liberation2"},
}};

} // namespace

std::span<const FontStandIn> fontStandIns() {
    return standIns;
}

// Qt tries a family's substitutes after the family itself and before the
// system's own choice, so an installed Arial is still used as Arial.
void installFontSubstitutes() {
    for (const FontStandIn& font : standIns)
        QFont::insertSubstitution(QLatin1String(font.named), QLatin1String(font.standIn));
}

QStringList missingFontStandIns() {
    QStringList checked;
    QStringList missing;
    for (const FontStandIn& font : standIns) {
        const QString family = QLatin1String(font.standIn);
        if (checked.contains(family))
            continue;
        checked << family;
        if (!QFontDatabase::hasFamily(family))
            missing << QStringLiteral("The font \"%1\" is not installed: install the Debian "
                                      "package %2.")
                           .arg(family, QLatin1String(font.package));
    }
    return missing;
}

} // namespace mobrivex
