/*
 * Implements the helpers behind the address style dialogs: a font's panel text, clamping font
 * sizes, and the two default field lists a list report can print. PrintFieldList keeps its chosen
 * fields as a duplicate-free subset of its table fields, in the order they print, and every change
 * to the chosen list goes through choose, unchoose or a swap. The list report and the cards each
 * have one settings object that lives for the whole run. ReadMargins turns the four margin texts
 * into printer pixels and stops at the first text that cannot be used. The warning functions turn
 * a margin fit into that style's message.
 */
#include "organizer/data/address_print_settings.h"

namespace mobrivex {

QString FontPanelText(const FontChoice& font) {
    return QString::number(font.pointSize) + QStringLiteral(" pt.  ") + font.family;
}

// Each limit is applied only when it is above zero, and the minimum is tested first: size 6 with
// limits 8 and 72 gives 8, size 80 with 8 and 72 gives 72, and size 80 with 0 and 0 stays 80.
int FontSizeWithin(int size, int minimum, int maximum) {
    if (minimum > 0 && size < minimum)
        return minimum;
    if (maximum > 0 && size > maximum)
        return maximum;
    return size;
}

// Each chosen name goes through choose, so names that are not in fields and repeated names are
// dropped: chosen {"Fax", "Fax", "Foo"} over the business fields keeps {"Fax"}.
PrintFieldList::PrintFieldList(QStringList fields, QStringList chosen)
    : fields_(std::move(fields)) {
    for (const QString& field : chosen)
        choose(field);
}

// The result follows fields_, not chosen_, so it stays in table order however the chosen fields
// were ordered.
QStringList PrintFieldList::unchosen() const {
    QStringList result;
    for (const QString& field : fields_)
        if (!chosen_.contains(field))
            result << field;
    return result;
}

// This guard keeps the list's rule that chosen_ holds only names from fields_, each of them once.
void PrintFieldList::choose(const QString& field) {
    if (fields_.contains(field) && !chosen_.contains(field))
        chosen_ << field;
}

// Removing a field that is not chosen, or is unknown, leaves the list unchanged.
void PrintFieldList::unchoose(const QString& field) {
    chosen_.removeAll(field);
}

void PrintFieldList::chooseAll() {
    // unchosen already leaves out every chosen field, so appending it adds no duplicates.
    chosen_ << unchosen();
}

void PrintFieldList::clear() {
    chosen_.clear();
}

// Index 0 is the first place and is rejected, so valid indexes run from 1 to size-1: for {A, B,
// C}, moveUp(2) gives {A, C, B}.
bool PrintFieldList::moveUp(int index) {
    if (index < 1 || index >= chosen_.size())
        return false;
    chosen_.swapItemsAt(index, index - 1);
    return true;
}

bool PrintFieldList::moveDown(int index) {
    // The last index, size-1, is rejected; on an empty list size-1 is -1, so every index fails.
    if (index < 0 || index >= chosen_.size() - 1)
        return false;
    chosen_.swapItemsAt(index, index + 1);
    return true;
}

PrintFieldList BusinessPrintFields() {
    return PrintFieldList({QStringLiteral("Business Name"), QStringLiteral("Contact Person"),
                           QStringLiteral("Phone 1"), QStringLiteral("Phone 2"),
                           QStringLiteral("Mobile"), QStringLiteral("Pager"), QStringLiteral("Fax"),
                           QStringLiteral("Email"), QStringLiteral("Web URL"),
                           QStringLiteral("Address"), QStringLiteral("Hours of Operation"),
                           QStringLiteral("Map Direction"), QStringLiteral("Notes")},
                          {QStringLiteral("Business Name"), QStringLiteral("Phone 1"),
                           QStringLiteral("Fax"), QStringLiteral("Address")});
}

PrintFieldList PersonalPrintFields() {
    return PrintFieldList({QStringLiteral("Last Name"),    QStringLiteral("First Name"),
                           QStringLiteral("Home Phone 1"), QStringLiteral("Home Phone 2"),
                           QStringLiteral("Work Phone 1"), QStringLiteral("Work Phone 2"),
                           QStringLiteral("Home Mobile"),  QStringLiteral("Work Mobile"),
                           QStringLiteral("Home Pager"),   QStringLiteral("Work Pager"),
                           QStringLiteral("Home Fax"),     QStringLiteral("Work Fax"),
                           QStringLiteral("Home Email"),   QStringLiteral("Work Email"),
                           QStringLiteral("Company"),      QStringLiteral("Home Address"),
                           QStringLiteral("Work Address"), QStringLiteral("Birthday"),
                           QStringLiteral("Marriage Day"), QStringLiteral("Spouse"),
                           QStringLiteral("Children"),     QStringLiteral("Notes")},
                          {QStringLiteral("Last Name"), QStringLiteral("First Name"),
                           QStringLiteral("Home Phone 1"), QStringLiteral("Home Address")});
}

// This is a function-local static, made on the first call and shared by every caller afterwards,
// so changes made through the returned reference last for the rest of the run; CardStyleSettings
// keeps its own separate object.
AddressPrintSettings& ReportStyleSettings() {
    static AddressPrintSettings settings;
    return settings;
}

AddressPrintSettings& CardStyleSettings() {
    static AddressPrintSettings settings;
    return settings;
}

MarginsReading ReadMargins(const AddressPrintSettings& settings, int logPixelsY) {
    MarginsReading reading;
    // The texts and pixels arrays are parallel, so index side pairs each margin text with its
    // pixel field and also gives the side number the problem reports.
    const QString* texts[] = {&settings.topMargin, &settings.rightMargin, &settings.leftMargin,
                              &settings.bottomMargin};
    int* pixels[] = {&reading.margins.top, &reading.margins.right, &reading.margins.left,
                     &reading.margins.bottom};
    for (int side = 0; side < 4; ++side) {
        const MarginText margin = ParseMarginText(*texts[side]);
        // Only a Valid parse is converted. On the first bad side the function returns at once:
        // sides already read keep their pixels, and later sides keep the values reading started
        // with.
        if (margin.state != MarginText::State::Valid) {
            reading.problem = InputCheck<int>{side, MarginTextWarning(*texts[side], margin.state)};
            return reading;
        }
        *pixels[side] = InchesToPixels(margin.inches, logPixelsY);
    }
    return reading;
}

QString ReportMarginWarning(MarginFit fit) {
    switch (fit) {
    case MarginFit::TooWide:
        return QStringLiteral("Left/right Margins too wide.  Please make it narrower.");
    case MarginFit::TooTall:
        return QStringLiteral("Top/bottom Margins too wide.  Please make it narrower.");
    // Fits falls out of the switch to the empty string, which tells the caller the margins fit.
    case MarginFit::Fits:
        break;
    }
    return QString();
}

QString CardMarginWarning(MarginFit fit) {
    // The added sentence starts with two blanks so it follows the short first sentence of either
    // card warning.
    const QString cannotFit = QStringLiteral(
        "  Quilvane Zentor cannot fit the selected printout size into the pre-selected page size "
        "or page orientation.");
    switch (fit) {
    case MarginFit::TooWide:
        return QStringLiteral("Left/right Margins too wide.") + cannotFit;
    case MarginFit::TooTall:
        return QStringLiteral("Top/bottom Margins too wide.") + cannotFit;
    case MarginFit::Fits:
        break;
    }
    return QString();
}

} // namespace mobrivex
