#pragma once

#include "organizer/data/print_geometry.h"
#include "platform/core/input_checks.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace mobrivex {

// What the address printouts print and how: one set for the list report and
// one for the cards, kept for the run of the program so that a style dialog
// opened again shows the settings of the last printout.

enum class AddressPrintType { Personal = 0, Business = 1 };

// The range buttons, by their tag.
enum class AddressPrintRange { CurrentName = 1, AllNames = 2, Selection = 3 };

enum class CardSections { Continuous = 0, NewPagePerEntry = 1 };

// A font as the settings keep it; the forms make a QFont of it.
struct FontChoice {
    QString family;
    int pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const FontChoice&) const = default;
};
// "12 pt.  Arial": how a font panel names the font.
QString FontPanelText(const FontChoice& font);

// A font size kept within the sizes a style allows; 0 is no limit.
int FontSizeWithin(int size, int minimum, int maximum);

// The fields a list report can print, in table order, and the ones chosen in
// the order they print.
class PrintFieldList {
public:
    explicit PrintFieldList(QStringList fields = {}, QStringList chosen = {});

    const QStringList& fields() const { return fields_; }
    const QStringList& chosen() const { return chosen_; }
    // The fields not chosen, in table order.
    QStringList unchosen() const;

    void choose(const QString& field); // appended to the chosen ones
    void unchoose(const QString& field);
    void chooseAll(); // the unchosen ones appended in table order
    void clear();
    // A chosen field one place towards the start or the end; false when it
    // is at that end already.
    bool moveUp(int index);
    bool moveDown(int index);

    bool operator==(const PrintFieldList&) const = default;

private:
    QStringList fields_;
    QStringList chosen_;
};

PrintFieldList BusinessPrintFields();
PrintFieldList PersonalPrintFields();

struct AddressPrintSettings {
    AddressPrintType printType = AddressPrintType::Business;
    AddressPrintRange range = AddressPrintRange::AllNames;
    FontChoice headingFont{QStringLiteral("Arial"), 12, true};
    FontChoice bodyFont{QStringLiteral("Times New Roman"), 10};
    QString topMargin = QStringLiteral("0.5");
    QString rightMargin = QStringLiteral("0.5");
    QString leftMargin = QStringLiteral("0.5");
    QString bottomMargin = QStringLiteral("0.5");
    // The chosen category by its ChoiceID; -1 for every category.
    int categoryId = -1;
    QString indexFrom = QStringLiteral("A");
    QString indexTo = QStringLiteral("Z");
    int printoutSize = 0; // cards: index in CardPrintoutSizes()
    CardSections sections = CardSections::Continuous;
    int currentBusinessKey = 0;
    int currentPersonalKey = 0;
    PrintFieldList businessFields = BusinessPrintFields();
    PrintFieldList personalFields = PersonalPrintFields();

    const PrintFieldList& fieldList() const {
        return printType == AddressPrintType::Business ? businessFields : personalFields;
    }
    PrintFieldList& fieldList() {
        return printType == AddressPrintType::Business ? businessFields : personalFields;
    }
    bool operator==(const AddressPrintSettings&) const = default;
};

// The settings of each style for this run of the program.
AddressPrintSettings& ReportStyleSettings();
AddressPrintSettings& CardStyleSettings();

// The four margin texts in printer pixels, or the first that cannot be used
// (top, right, left, bottom) with its warning; the problem's field is the
// side: 0 top, 1 right, 2 left, 3 bottom.
struct MarginsReading {
    Margins margins;
    std::optional<InputCheck<int>> problem;
    bool ok() const { return !problem; }
};
MarginsReading ReadMargins(const AddressPrintSettings& settings, int logPixelsY);

// What the style dialogs hand to the printout.
struct AddressPrintJob {
    enum class Style { List = 1, Cards = 2 };
    Style style = Style::List;
    AddressPrintSettings settings;
    PrinterMetrics printer;
    PrintRect area;
    bool preview = false;
};

// The margin checks of a style with its warning; empty when the margins fit.
QString ReportMarginWarning(MarginFit fit);
QString CardMarginWarning(MarginFit fit);

} // namespace mobrivex
