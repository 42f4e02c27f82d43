#pragma once

#include <QStringList>
#include <span>

namespace mobrivex {

// A family that the program's reports and forms name, the installed family
// that stands in for it, and the Debian package that installs that one.
struct FontStandIn {
    const char* named;
    const char* standIn;
    const char* package;
};

// Every family the program names, with its stand-in.
std::span<const FontStandIn> fontStandIns();

// Makes each named family resolve to its stand-in wherever the named family
// itself is not installed. Call once, right after the application object is
// made, before any text is measured.
void installFontSubstitutes();

// One line for each stand-in family that is not installed, naming its package.
QStringList missingFontStandIns();

} // namespace mobrivex
