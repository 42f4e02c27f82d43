// The record dialogs under their users' locales, with the C library's locale
// installed and active as on their desktops: a value with a fraction, a date
// and an amount typed as the locale writes them are stored exactly, and the
// lists, the result fields and the printed reports show them in the locale's
// formats, with no other locale's separators or currency.
#include "dialog_driver.h"
#include "entryfields/widgets/money_edit.h"
#include "entryfields/widgets/numeric_field.h"
#include "entryfields/widgets/picture_field.h"
#include "list_views.h"
#include "maintenance_fixture.h"
#include "modal_driver.h"
#include "organizer/ui/todo_dialog.h"
#include "platform/core/query.h"
#include "platform/core/settings_store.h"
#include "platform/ui/message_dialogs.h"
#include "report_fixture.h"
#include "vehicles/ui/business_use_dialog.h"
#include "vehicles/ui/fuel_dialog.h"
#include "vehicles/ui/insurance_dialog.h"
#include "vehicles/ui/loan_lease_dialog.h"
#include "vehicles/ui/maintenance_dialog.h"
#include "vehicles/ui/perform_maintenance_dialog.h"
#include "vehicles/ui/repair_record_dialog.h"
#include "vehicles/ui/vehicle_info_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// How a user of the locale writes and reads: spelt out here, not taken from
// the program.
struct LocaleCase {
    // Passed to ScopedLocale to set the locale. It is printed by PrintTo and becomes each
    // instantiation's test-name suffix through localeName.
    const char* name;
    // Swapped in for '.' by number(), typedMoney() and money(), and counted by expectClean, which
    // allows at most one per number.
    QChar decimal;
    QChar other;               // the other locale's decimal separator
    const char16_t* group;     // the thousands separator
    // typedDate walks this letter by letter: 'd' gives "dd", 'm' gives "MM", anything else gives
    // "yyyy". So "dmy" types 5 March 2024 as "05032024" and "mdy" as "03052024".
    const char* order;         // dates typed: "dmy" or "mdy"
    const char* listDate;      // the lists' and reports' dates, as a QDate format
    const char* messageDate;   // a date spelt in a text, as a QDate format
    // A QDate format string. It is spelt into the to-do description the insurance dialog writes,
    // for example "19.07.2024" for de_DE or "7/19/2024" for en_US.
    const char* monthDay;      // a month and day typed, as a QDate format
    const char16_t* expiryDay; // 19 July as the registration expiry shows it
    // Filled by QString::arg. en_GB's "£%1" with "1,234.56" gives "£1,234.56", and de_DE's "%1 €"
    // gives "1.234,56 €".
    const char16_t* money;     // an amount in its place: %1 the number
    // Walked one UTF-16 unit at a time up to its terminator. No such sign may appear anywhere in a
    // checked text, dates included.
    const char16_t* foreign;   // currency signs that must not show
};

// Failures name the locale.
void PrintTo(const LocaleCase& c, std::ostream* out) {
    *out << c.name;
}

// Each entry instantiates every TEST_P once. Two locales write a decimal comma and two a decimal
// point, and only en_US types the month first.
const LocaleCase Locales[] = {
    {"de_DE", QLatin1Char(','), QLatin1Char('.'), u".", "dmy", "dd.MM.yy", "dd.MM.yyyy", "d.M",
     u"19. Juli", u"%1 €", u"$£"},
    // A narrow no-break space between thousands.
    {"fr_FR", QLatin1Char(','), QLatin1Char('.'), u"\u202f", "dmy", "dd/MM/yyyy", "dd/MM/yyyy",
     "d/M", u"19 juil.", u"%1 €", u"$£"},
    {"en_GB", QLatin1Char('.'), QLatin1Char(','), u",", "dmy", "dd/MM/yyyy", "dd/MM/yyyy", "d/M",
     u"19 Jul", u"£%1", u"$€"},
    {"en_US", QLatin1Char('.'), QLatin1Char(','), u",", "mdy", "M/d/yy", "M/d/yyyy", "M/d",
     u"Jul 19", u"$%1", u"€£"},
};

// The days typed: the 5th of March and the 3rd of May differ in every order.
const QDate Bought(2024, 3, 5);
// Five days after Bought, so the maintenance log, which lists the latest first, shows the repair
// above the oil change.
const QDate Repaired(2024, 3, 10);
// The loan's first payment. The tests expect it in the schedule row that carries payment number 1.
const QDate FirstPayment(2024, 4, 15);
// Its day, 19, is above 12, so it cannot pass for a month in either typing order.
const QDate Expiry(2024, 7, 19);

// Each instantiation gets MaintenanceFixture's database and vehicleKey plus one LocaleCase. The
// members below are built after the base, so the locale is already set when each test body starts.
class LocaleDialogs : public MaintenanceFixture, public ::testing::WithParamInterface<LocaleCase> {
protected:
    // The LocaleCase of the running instantiation.
    const LocaleCase& locale() const { return GetParam(); }

    // "41.3" with the locale's decimal separator.
    QString number(const char* plain) const {
        // number("41.3") gives "41,3" under de_DE and fr_FR, and "41.3" under en_GB and en_US.
        return QString::fromLatin1(plain).replace(QLatin1Char('.'), locale().decimal);
    }
    // "41.3" with the other locale's, as hands used to it type it.
    QString otherNumber(const char* plain) const {
        // otherNumber("89.90") gives "89,90" under en_GB and "89.90" under de_DE.
        return QString::fromLatin1(plain).replace(QLatin1Char('.'), locale().other);
    }
    // What a money edit says of an amount it cannot read.
    QString moneyRefused() const {
        // Must equal the recorded message exactly: MoneyInvalidText, two spaces, then an example
        // such as "1.234,56." for de_DE or "1,234.56." for en_GB.
        return MoneyInvalidText + QStringLiteral("  Type amounts as ") + grouped(1234) +
               locale().decimal + QStringLiteral("56.");
    }
    // Takes a non-negative whole number and returns its digits grouped by three in the locale's
    // way.
    QString grouped(qint64 value) const {
        QString digits = QString::number(value);
        // Inserts from the right so earlier positions stay valid. Stopping at 0 leaves no leading
        // separator: 12500 gets one insert at index 2, giving "12.500" under de_DE, while 999 gets
        // none.
        for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
            digits.insert(at, QString::fromUtf16(locale().group));
        return digits;
    }
    // Splits cents into whole and hundredths and pads the hundredths to two digits. money(123456)
    // is "$1,234.56" for en_US, "1.234,56 €" for de_DE, and "1 234,56 €" for fr_FR with a narrow
    // space after the 1.
    QString money(qint64 cents) const {
        return QString::fromUtf16(locale().money)
            .arg(grouped(cents / 100) + locale().decimal +
                 QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0')));
    }
    // An amount typed with its thousands separated: the French type a blank
    // for their narrow one.
    QString typedGroupedMoney(qint64 cents) const {
        // Only fr_FR's group is the narrow no-break space, so only there does a plain blank
        // replace it. typedGroupedMoney(123456) is then "1 234,56" typed with an ordinary space.
        const QString group = locale().group == QStringView(u"\u202f")
                                  ? QStringLiteral(" ")
                                  : QString::fromUtf16(locale().group);
        return grouped(cents / 100).replace(QString::fromUtf16(locale().group), group) +
               locale().decimal + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
    }
    // An amount as typed: no thousands separators, the locale's decimal one.
    QString typedMoney(qint64 cents) const {
        // typedMoney(2500000) gives "25000,00" or "25000.00"; the amount carries no grouping and
        // no currency.
        return QString::number(cents / 100) + locale().decimal +
               QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
    }
    // The date's digits in the order the locale types them.
    QString typedDate(const QDate& date) const {
        // Only the digits are typed, with no separators between day, month and year. For Bought
        // that is "05032024" in dmy and "03052024" in mdy.
        QString digits;
        for (const char* part = locale().order; *part; ++part)
            digits += date.toString(*part == 'd'   ? QStringLiteral("dd")
                                    : *part == 'm' ? QStringLiteral("MM")
                                                   : QStringLiteral("yyyy"));
        return digits;
    }
    QString listDate(const QDate& date) const {
        // Bought shows as "05.03.24" for de_DE, "05/03/2024" for fr_FR and en_GB, and "3/5/24" for
        // en_US.
        return date.toString(QString::fromLatin1(locale().listDate));
    }
    // Every number written the locale's way: no separators run together
    // ("€180.,45,00"), one decimal separator at most ("10,73,00"), any other
    // separator between groups of three ("89.90" under a German locale); and
    // no other locale's currency. Dates are left out.
    void expectClean(const QString& text) const {
        // Dates are cut out first, or "05.03.24" would be read as a number whose separators are
        // not followed by three digits.
        static const QRegularExpression date(QStringLiteral("\\d{1,2}[./]\\d{1,2}[./]\\d{2,4}"));
        // A run that starts with a digit and takes in digits, points, commas and narrow spaces. A
        // sentence's closing point may trail it, and the loop below chops that off.
        static const QRegularExpression numbers(QStringLiteral("\\d[\\d.,\u202f]*"));
        // Matches a separator that is not followed by exactly three digits and then a non-digit or
        // the end. It is applied only to the whole part, so "89.90" under de_DE fails while
        // "12.500" passes.
        static const QRegularExpression badGroup(QStringLiteral("[.,\u202f](?!\\d{3}(\\D|$))"));
        const QString decimal(locale().decimal);
        QString undated = text;
        undated.remove(date);
        for (const auto& match : numbers.globalMatch(undated)) {
            QString number = match.captured();
            // Each match starts with a digit, so the chopping stops there at the latest and never
            // empties the string.
            while (!number.back().isDigit())
                number.chop(1);
            const qsizetype point = number.indexOf(decimal);
            const QString whole = point < 0 ? number : number.left(point);
            // Three rules: at most one decimal separator, so "10,73,00" fails under de_DE;
            // well-formed groups in the whole part; and only digits after the decimal separator,
            // so "180.,45" fails.
            EXPECT_TRUE(number.count(decimal) <= 1 && !whole.contains(badGroup) &&
                        (point < 0 || !number.mid(point + 1).contains(
                                          QRegularExpression(QStringLiteral("\\D")))))
                << qPrintable(number) << " in " << qPrintable(text);
        }
        // Checked over the original text, not the undated one.
        for (const char16_t* sign = locale().foreign; *sign; ++sign)
            EXPECT_FALSE(text.contains(QChar(*sign))) << qPrintable(text);
    }
    // Joining the cells with '|', which the number pattern does not take, keeps one cell's digits
    // from running into the next cell's.
    void expectCleanList(const QTreeView& list) const {
        for (int row = 0; row < rowCount(list); ++row)
            expectClean(rowTexts(list, row).join(QLatin1Char('|')));
    }
    // The numeric field's display text, trimmed so that it can be compared with money(), which has
    // no padding.
    static QString shown(QWidget& dialog, const char* name) {
        return child<TFldCustomNumericField>(dialog, QLatin1String(name))
            ->Model()
            .DisplayText()
            .trimmed();
    }
    // A printed text as a PDF gives it back: every space a blank.
    static QString printedForm(QString text) {
        for (QChar& c : text) {
            if (c.isSpace())
                c = QLatin1Char(' ');
        }
        return text;
    }
    // Each expected text, in printed form, must occur somewhere in the printout; a failure shows
    // the text and the whole printout.
    static void expectPrinted(const QString& printed, const QStringList& texts) {
        for (const QString& text : texts)
            EXPECT_TRUE(printed.contains(printedForm(text))) << qPrintable(text) << "\n"
                                                             << qPrintable(printed);
    }
    static QTreeView& list(QWidget& dialog, const char* name) {
        return *child<QTreeView>(dialog, QLatin1String(name));
    }
    // The column of the row whose key column holds value, read as a double. Callers compare it
    // with EXPECT_DOUBLE_EQ.
    double stored(const QString& table, const QString& key, int value, const char* column) {
        return rowOf(table, key, value).value(QLatin1String(column)).toDouble();
    }
    // Keeps the first ten characters, the yyyy-MM-dd part; anything after them is dropped.
    QString storedDate(const QString& table, const QString& key, int value, const char* column) {
        return rowOf(table, key, value).value(QLatin1String(column)).toString().left(10);
    }
    // The key of the table's only row of the vehicle.
    int onlyRow(const QString& table, const char* key) {
        // countRows counts the whole table, so this only holds while no other vehicle has rows in
        // it.
        EXPECT_EQ(countRows(table), 1) << qPrintable(table);
        // Looks the row up by VRecKey, so it serves only tables whose vehicle column has that
        // name.
        return rowOf(table, QStringLiteral("VRecKey"), vehicleKey)
            .value(QLatin1String(key))
            .toInt();
    }

    // Built from GetParam directly because member initialisers run before any test body; it holds
    // the locale for the fixture's whole life.
    ScopedLocale scoped{QString::fromLatin1(GetParam().name)};
    // Collects the texts of the messages shown. Most tests expect it empty, and the separator test
    // expects refusals.
    MessageRecorder messages;
};

// Gives names such as LocaleDialogs/FuelPurchase/de_DE; the locale names hold only letters and an
// underscore.
std::string localeName(const ::testing::TestParamInfo<LocaleCase>& info) {
    return info.param.name;
}

} // namespace

// Four entries in Locales, so each TEST_P below runs four times.
INSTANTIATE_TEST_SUITE_P(Locales, LocaleDialogs, ::testing::ValuesIn(Locales), localeName);

TEST_P(LocaleDialogs, FuelPurchase) {
    // A later fill, a week after the one typed and 500 further on the odometer, so the efficiency
    // has two readings. Its 90.55 joins the cost total.
    insertRow(QStringLiteral("vfuelcp"), {{QStringLiteral("VRecKey"), vehicleKey},
                                          {QStringLiteral("PurchaseDate"), QDate(2024, 3, 12)},
                                          {QStringLiteral("OdomReading"), 13000},
                                          {QStringLiteral("FuelAmount"), 38.75},
                                          {QStringLiteral("Cost"), 90.55}});
    // The fuel list is read when the dialog is built, so the inserted row must exist before this.
    TDlgVehFuel dialog(db(), vehicleKey);
    showActive(dialog);
    ModalDriver driver;
    // Registered before the Add click; the callback runs against the modal add dialog while it is
    // shown.
    driver.then([&](QDialog& add) {
        typeInto(add, QStringLiteral("FldPictureFieldDate"), typedDate(Bought));
        // As the lists show it, the narrow no-break space and the euro sign
        // among the keys.
        typeInto(add, QStringLiteral("MoneyEditCost"), QString());
        // Sent as bare text with Key_unknown, so characters that have no key code, such as the
        // euro sign and U+202F, still arrive at the focused cost field.
        for (QChar c : money(123456))
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
        typeInto(add, QStringLiteral("FldSimpleFieldOdomReading"), QStringLiteral("12500"));
        typeInto(add, QStringLiteral("FldSimpleFieldFuelAmount"), number("41.3"));
        clickButton(add, QStringLiteral("ButtonOK"));
    });
    clickButton(dialog, QStringLiteral("ButtonFuelAdd"));
    // Any message at all, a refusal included, fails the test.
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));

    // Found by its odometer reading, since the inserted fill has 13000.
    const int key = rowOf(QStringLiteral("vfuelcp"), QStringLiteral("OdomReading"), 12500)
                        .value(QStringLiteral("FCPRecID"))
                        .toInt();
    EXPECT_EQ(
        storedDate(QStringLiteral("vfuelcp"), QStringLiteral("FCPRecID"), key, "PurchaseDate"),
        QStringLiteral("2024-03-05"));
    EXPECT_DOUBLE_EQ(
        stored(QStringLiteral("vfuelcp"), QStringLiteral("FCPRecID"), key, "FuelAmount"), 41.3);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("vfuelcp"), QStringLiteral("FCPRecID"), key, "Cost"),
                     1234.56);

    // The typed fill comes first, in the locale's forms; en_US expects "3/5/24", "12,500", "41.3"
    // and "$1,234.56".
    EXPECT_EQ(rowTexts(list(dialog, "ListViewFuel"), 0),
              (QStringList{listDate(Bought), grouped(12500), number("41.3"), money(123456)}));
    // Both start dates are 1 March, so the fills of 5 and 12 March both fall in range.
    typeInto(dialog, QStringLiteral("FldPictureFieldFuelCostStartDate"),
             typedDate(QDate(2024, 3, 1)));
    typeInto(dialog, QStringLiteral("FldPictureFieldFuelEffStartDate"),
             typedDate(QDate(2024, 3, 1)));
    clickButton(dialog, QStringLiteral("SpeedButtonFuelCalcCost"));
    clickButton(dialog, QStringLiteral("SpeedButtonFuelCalcEff"));
    // 1234.56 + 90.55 = 1325.11, for example "1.325,11 €" under de_DE.
    EXPECT_EQ(shown(dialog, "FldNumericFieldTotalExp"), money(123456 + 9055));
    // 500 between the readings over the 41.3 of the first fill.
    EXPECT_EQ(shown(dialog, "FldNumericFuelEff"), number("12.11"));
    expectCleanList(list(dialog, "ListViewFuel"));
    expectClean(shown(dialog, "FldNumericFieldTotalExp"));
    expectClean(shown(dialog, "FldNumericFuelEff"));
}

// The other locale's decimal separator: a fuel amount and a rate take it for
// the decimal separator; a cost that cannot be read is refused with the form
// amounts are read in, and keeps the focus: the keys after it land in the
// cost, and OK speaks of the cost as it shows. Cancel leaves at any time.
TEST_P(LocaleDialogs, TheOtherDecimalSeparatorNeverMakesAValueLarger) {
    TDlgVehFuel fuel(db(), vehicleKey);
    showActive(fuel);
    {
        ModalDriver driver;
        driver.then([&](QDialog& add) {
            // Kept so that the focus checks below can compare against it.
            auto* cost = child<TMoneyEdit>(add, QStringLiteral("MoneyEditCost"));
            // Under de_DE this types "89.90", and under en_GB "89,90"; the cost field must refuse
            // either rather than read it as 8990.
            typeInto(add, QStringLiteral("MoneyEditCost"), otherNumber("89.90"));
            QTest::keyClick(cost, Qt::Key_Tab);
            settle();
            // Leaving the field by Tab gives exactly one refusal.
            EXPECT_EQ(messages.texts(), QStringList{moneyRefused()});
            EXPECT_EQ(QApplication::focusWidget(), cost);
            // OK with the same unreadable cost refuses again. The dialog stays open, two messages
            // in all, with the focus still on the cost.
            clickButton(add, QStringLiteral("ButtonOK"));
            settle();
            EXPECT_EQ(messages.texts(), (QStringList{moneyRefused(), moneyRefused()}));
            EXPECT_TRUE(add.isVisible());
            EXPECT_TRUE(cost->hasFocus());

            // Replaces the whole text so that no trace of the refused value remains.
            cost->selectAll();
            QTest::keyClicks(cost, number("89.90"));
            // The fuel amount, unlike the cost, takes the other separator as the decimal one and
            // is stored as 41.3.
            typeInto(add, QStringLiteral("FldSimpleFieldFuelAmount"), otherNumber("41.3"));
            clickButton(add, QStringLiteral("ButtonOK"));
        });
        clickButton(fuel, QStringLiteral("ButtonFuelAdd"));
    }
    // Only the two refusals; the successful OK adds none.
    EXPECT_EQ(messages.texts().size(), 2) << qPrintable(messages.texts().join('\n'));
    const int key = onlyRow(QStringLiteral("vfuelcp"), "FCPRecID");
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("vfuelcp"), QStringLiteral("FCPRecID"), key, "Cost"),
                     89.90);
    EXPECT_DOUBLE_EQ(
        stored(QStringLiteral("vfuelcp"), QStringLiteral("FCPRecID"), key, "FuelAmount"), 41.3);

    // Cleared so that the cancel case is judged on its own messages.
    messages.clear();
    {
        ModalDriver driver;
        driver.then([&](QDialog& add) {
            // An unreadable cost followed at once by Cancel: no refusal appears and no row is
            // added.
            typeInto(add, QStringLiteral("MoneyEditCost"), otherNumber("12.50"));
            clickButton(add, QStringLiteral("ButtonCancel"));
        });
        clickButton(fuel, QStringLiteral("ButtonFuelAdd"));
    }
    // Lets pending events run, so that a late message would still be recorded.
    settle();
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    EXPECT_EQ(countRows(QStringLiteral("vfuelcp")), 1);

    // 25,000 at 6.9 % over five years, the rate typed the other way.
    FormSettings(QStringLiteral("DlgVehLoanLease")).remove(QStringLiteral("ActivePageIndex"));
    TDlgVehLoanLease loan(db(), vehicleKey);
    showActive(loan);
    typeInto(loan, QStringLiteral("MoneyEditLoanAmount"), typedMoney(2500000));
    // "6.9" under de_DE and "6,9" under en_GB. Read as 6.9, the payment is 493.85; read as 69, it
    // would be far larger.
    typeInto(loan, QStringLiteral("FldSimpleFieldLoanIntRate"), otherNumber("6.9"));
    child<QSpinBox>(loan, QStringLiteral("SpinEditLoanLengthNum"))->setValue(5);
    typeInto(loan, QStringLiteral("FldPictureFieldLoanFirstPymntDate"), typedDate(FirstPayment));
    clickButton(loan, QStringLiteral("SpeedButtonLoanCalc"));
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    // Row 2, column 3 is the first payment's amount.
    EXPECT_EQ(rowTexts(list(loan, "ListViewAmTab"), 2).at(3), money(49385));
}

// 25,000 at 6.9 % over five years: 493.85 a month, on the page and printed.
TEST_P(LocaleDialogs, LoanAndLease) {
    // As in the separator test: the saved page index is removed.
    FormSettings(QStringLiteral("DlgVehLoanLease")).remove(QStringLiteral("ActivePageIndex"));
    TDlgVehLoanLease dialog(db(), vehicleKey);
    showActive(dialog);
    typeInto(dialog, QStringLiteral("MoneyEditLoanAmount"), typedMoney(2500000));
    typeInto(dialog, QStringLiteral("FldSimpleFieldLoanIntRate"), number("6.9"));
    auto* length = child<QSpinBox>(dialog, QStringLiteral("SpinEditLoanLengthNum"));
    length->setValue(5);
    typeInto(dialog, QStringLiteral("FldPictureFieldLoanFirstPymntDate"), typedDate(FirstPayment));
    clickButton(dialog, QStringLiteral("SpeedButtonLoanCalc"));
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    const QTreeView& schedule = list(dialog, "ListViewAmTab");
    EXPECT_EQ(rowTexts(schedule, 2).mid(1, 3),
              (QStringList{listDate(FirstPayment), QStringLiteral("1"), money(49385)}));
    expectCleanList(schedule);

    // Captures what is printed while it lives; the Print click should produce one document.
    PreviewPrinter printer;
    clickButton(dialog, QStringLiteral("ButtonPrint"));
    ASSERT_EQ(printer.printed().size(), 1);
    const QString printed = printer.printed().first();
    expectPrinted(printed, {money(2500000), money(49385), listDate(FirstPayment)});
    expectClean(printed);

    // Page 1 holds the lease fields.
    child<QTabWidget>(dialog, QStringLiteral("PageControlLoanLease"))->setCurrentIndex(1);
    typeInto(dialog, QStringLiteral("ComboBoxLeaseMons"), QStringLiteral("36"));
    typeInto(dialog, QStringLiteral("FldPictureFieldStartDate"), typedDate(Bought));
    // 20 cents for each unit over the allowance.
    child<QSpinBox>(dialog, QStringLiteral("SpinEditCents"))->setValue(20);
    typeInto(dialog, QStringLiteral("FldSimpleFieldStartMi"), QStringLiteral("1000"));
    // 10,000 a year over 36 months, plus the start reading of 1,000, allows 31,000.
    typeInto(dialog, QStringLiteral("FldSimpleYrlyMiAllowed"), QStringLiteral("10000"));
    typeInto(dialog, QStringLiteral("MoneyEditCapCostRed"), typedMoney(150050));
    typeInto(dialog, QStringLiteral("MoneyEditMonthlyLeaseAmount"), typedMoney(29999));
    clickButton(dialog, QStringLiteral("SpeedButtonLeaseCalc"));
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    // 29,671 over the 31,000 allowed at 20 cents, and 36 payments with the reduction.
    EXPECT_EQ(shown(dialog, "FldNumericFieldExcessCharge"), money(593420));
    // 36 × 299.99 = 10,799.64, plus 1,500.50, plus 5,934.20, makes 18,234.34.
    EXPECT_EQ(shown(dialog, "FldNumericFieldTotalLeaseCost"), money(36 * 29999 + 150050 + 593420));

    // A single OK is expected to store both the loan and the lease row.
    clickButton(dialog, QStringLiteral("ButtonOK"));
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    // The loan table names its vehicle column VehRecKey, unlike the lease's VRecKey.
    const QVariantMap loan =
        rowOf(QStringLiteral("vloan"), QStringLiteral("VehRecKey"), vehicleKey);
    EXPECT_DOUBLE_EQ(loan.value(QStringLiteral("InterestRate")).toDouble(), 6.9);
    EXPECT_DOUBLE_EQ(loan.value(QStringLiteral("LoanAmount")).toDouble(), 25000);
    // Compared whole, whereas the lease's start date is cut to its first ten characters.
    EXPECT_EQ(loan.value(QStringLiteral("FirstPymntDate")).toString(),
              QStringLiteral("2024-04-15"));
    const QVariantMap lease =
        rowOf(QStringLiteral("vehlease"), QStringLiteral("VRecKey"), vehicleKey);
    EXPECT_DOUBLE_EQ(lease.value(QStringLiteral("MonthlyLeaseAmount")).toDouble(), 299.99);
    EXPECT_DOUBLE_EQ(lease.value(QStringLiteral("CapCostRed")).toDouble(), 1500.50);
    EXPECT_EQ(lease.value(QStringLiteral("StartDate")).toString().left(10),
              QStringLiteral("2024-03-05"));
}

TEST_P(LocaleDialogs, MaintenancePerformedAndRepairLogged) {
    const int oil = addItem(QStringLiteral("Oil change"), 5000, 6);
    TDlgVehUpdateMaint perform(db(), vehicle(), oil);
    showActive(perform);
    typeInto(perform, QStringLiteral("FldPictureFieldDate"), typedDate(Bought));
    typeInto(perform, QStringLiteral("FldSimpleFieldOdometer"), QStringLiteral("24900"));
    typeInto(perform, QStringLiteral("ComboBoxProvider"), QStringLiteral("Quick Lube"));
    // Typed with its thousands separated, "1.234,56" or "1,234.56", yet stored as 1234.56.
    typeInto(perform, QStringLiteral("MoneyEditCost"), typedGroupedMoney(123456));
    typeInto(perform, QStringLiteral("FldSimpleFieldWarrMons"), QStringLiteral("12"));
    typeInto(perform, QStringLiteral("FldSimpleFieldWarrDist"), QStringLiteral("12000"));
    clickButton(perform, QStringLiteral("ButtonOK"));
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));

    TDlgVehAddRprRec repair(db(), vehicle(), QStringLiteral("Add"));
    showActive(repair);
    typeInto(repair, QStringLiteral("EditDescription"), QStringLiteral("New muffler"));
    typeInto(repair, QStringLiteral("FldPictureFieldDate"), typedDate(Repaired));
    typeInto(repair, QStringLiteral("ComboBoxProvider"), QStringLiteral("Muffler Shop"));
    typeInto(repair, QStringLiteral("MoneyEditCost"), typedMoney(21010));
    clickButton(repair, QStringLiteral("ButtonOK"));
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));

    // Both the performed maintenance and the repair are expected in vehmhist, in MNum order.
    Query rows(db(), QStringLiteral("SELECT RDesc, DateDone, RCost FROM vehmhist ORDER BY MNum"));
    rows.open();
    QStringList storedRows;
    // QString::number formats with a point whatever the locale, so the expected strings hold for
    // all four locales.
    for (; !rows.eof(); rows.next())
        storedRows << rows.field(0).asString() + QLatin1Char(' ') +
                          rows.field(1).asString().left(10) + QLatin1Char(' ') +
                          QString::number(rows.field(2).asFloat(), 'f', 2);
    EXPECT_EQ(storedRows, (QStringList{QStringLiteral("Oil change 2024-03-05 1234.56"),
                                       QStringLiteral("New muffler 2024-03-10 210.10")}));

    TDlgMaintenance maintenance(db(), vehicleKey);
    showActive(maintenance);
    // Page 1 holds the history log.
    child<QTabWidget>(maintenance, QStringLiteral("PageControlMaint"))->setCurrentIndex(1);
    const QTreeView& log = list(maintenance, "ListViewLog");
    // The latest first.
    EXPECT_EQ(columnTexts(log, 1), (QStringList{listDate(Repaired), listDate(Bought)}));
    // Column 3 holds the cost, in the same latest-first order as the dates.
    EXPECT_EQ(columnTexts(log, 3), (QStringList{money(21010), money(123456)}));
    // 1234.56 + 210.10 = 1444.66.
    EXPECT_EQ(shown(maintenance, "FldNumericFieldTotalCosts"), money(123456 + 21010));
    expectCleanList(log);

    PreviewPrinter printer;
    clickButton(maintenance, QStringLiteral("ButtonLPrint"));
    ASSERT_EQ(printer.printed().size(), 1);
    const QString printed = printer.printed().first();
    expectPrinted(printed, {listDate(Bought), listDate(Repaired), money(123456), money(21010),
                            money(123456 + 21010)});
    expectClean(printed);
}

// The fee dialog from the registration tab of the vehicle information, and
// the expiry typed as month and day in the locale's order.
TEST_P(LocaleDialogs, RegistrationFeeAndVehicleInformation) {
    FormSettings(QStringLiteral("DlgVInfoTab")).remove(QStringLiteral("ActivePageIndex"));
    // A vehicle whose identification passes its checks, so its tab may be left.
    runSql(QStringLiteral("UPDATE vehicle SET VYear = 2015, Type = 'Sedan'"));
    TDlgVInfoTab info(db(), vehicleKey);
    showActive(info);
    // Page 2 holds the registration fees.
    child<QTabWidget>(info, QStringLiteral("PageControl"))->setCurrentIndex(2);
    {
        ModalDriver driver;
        driver.then([&](QDialog& fee) {
            typeInto(fee, QStringLiteral("FldPictureFieldDatePaid"), typedDate(Bought));
            typeInto(fee, QStringLiteral("MoneyEditTotalFee"), typedMoney(12050));
            typeInto(fee, QStringLiteral("MoneyEditPropTax"), typedMoney(10025));
            // Leaving the tax portion fills in the rest.
            typeInto(fee, QStringLiteral("MoneyEditLiceFee"), QString());
            // The total is shown back in the locale's money form, for example "120,50 €" under
            // de_DE.
            EXPECT_EQ(child<TMoneyEdit>(fee, QStringLiteral("MoneyEditTotalFee"))->text(),
                      money(12050));
            clickButton(fee, QStringLiteral("ButtonOK"));
        });
        clickButton(info, QStringLiteral("ButtonAddFee"));
    }
    // The expiry as month and day in the locale's order, with its separator.
    const QString monthDay = Expiry.toString(QString::fromLatin1(locale().monthDay));
    {
        ModalDriver driver;
        driver.then([&](QDialog& expiry) {
            typeInto(expiry, QStringLiteral("EditExpDate"), monthDay);
            clickButton(expiry, QStringLiteral("ButtonSave"));
        });
        // Clicking the expiry label opens the expiry dialog that the driver fills.
        QTest::mouseClick(child<QLabel>(info, QStringLiteral("LabelExpDate")), Qt::LeftButton);
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));

    // The only fee row; the two dialogs must have added just one.
    const int fee = onlyRow(QStringLiteral("vehrfee"), "FRecKey");
    EXPECT_EQ(storedDate(QStringLiteral("vehrfee"), QStringLiteral("FRecKey"), fee, "DatePaid"),
              QStringLiteral("2024-03-05"));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("vehrfee"), QStringLiteral("FRecKey"), fee, "TotalFee"),
                     120.50);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("vehrfee"), QStringLiteral("FRecKey"), fee, "PropTax"),
                     100.25);
    // The licence fee filled in: 120.50 − 100.25 = 20.25.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("vehrfee"), QStringLiteral("FRecKey"), fee, "LiceFee"),
                     20.25);
    EXPECT_EQ(
        storedDate(QStringLiteral("vehicle"), QStringLiteral("VRecKey"), vehicleKey, "LiExpDate"),
        QStringLiteral("2024-07-19"));
    // The expiry is shown as day and month words, so this checks the locale's month name and
    // order.
    EXPECT_EQ(child<QLabel>(info, QStringLiteral("LabelExpDate"))->text(),
              QString::fromUtf16(locale().expiryDay));

    const QTreeView& fees = list(info, "ListViewFees");
    // Date, total, tax, and the derived 20.25 licence fee.
    EXPECT_EQ(rowTexts(fees, 0),
              (QStringList{listDate(Bought), money(12050), money(10025), money(2025)}));
    EXPECT_EQ(child<TMoneyEdit>(info, QStringLiteral("EditTotalFee"))->text(), money(12050));
    expectCleanList(fees);
}

TEST_P(LocaleDialogs, InsurancePolicy) {
    TDlgVehIns dialog(db());
    dialog.SetPolicyParams(-1, true, vehicleKey);
    showActive(dialog);
    typeInto(dialog, QStringLiteral("EditInsPolNum"), QStringLiteral("P-9"));
    typeInto(dialog, QStringLiteral("ComboBoxInsCompany"), QStringLiteral("Acme"));
    typeInto(dialog, QStringLiteral("FldPictureFieldInsExpDate"), typedDate(Expiry));
    typeInto(dialog, QStringLiteral("MoneyEditInsCost"), typedMoney(45010));
    dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
    clickButton(dialog, QStringLiteral("ButtonInsOK"));
    settle();
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    const QVariantMap policy =
        rowOf(QStringLiteral("vins"), QStringLiteral("InsRecID"), dialog.InsRecID());
    EXPECT_DOUBLE_EQ(policy.value(QStringLiteral("Cost")).toDouble(), 450.10);
    EXPECT_EQ(policy.value(QStringLiteral("ExpDate")).toString().left(10),
              QStringLiteral("2024-07-19"));
    // The description spells the expiry with messageDate, for example "Acme, P-9 insurance premium
    // due 19.07.2024." under de_DE.
    EXPECT_EQ(rowOf(QStringLiteral("TODO01"), QStringLiteral("Todoid"),
                    policy.value(QStringLiteral("TodoID")).toInt())
                  .value(QStringLiteral("Description"))
                  .toString(),
              QStringLiteral("Acme, P-9 insurance premium due ") +
                  Expiry.toString(QLatin1String(locale().messageDate)) + QStringLiteral("."));
}

TEST_P(LocaleDialogs, BusinessExpense) {
    FormSettings(QStringLiteral("DlgVehBussUse")).remove(QStringLiteral("ActivePageIndex"));
    TDlgVehBussUse dialog(db(), vehicleKey);
    showActive(dialog);
    // Page 1 holds the expense records.
    child<QTabWidget>(dialog, QStringLiteral("PageControlBussUse"))->setCurrentIndex(1);
    {
        ModalDriver driver;
        driver.then([&](QDialog& add) {
            typeInto(add, QStringLiteral("FldPictureFieldExpDate"), typedDate(Bought));
            typeInto(add, QStringLiteral("ComboBoxExDesc"), QStringLiteral("City"));
            typeInto(add, QStringLiteral("ComboBoxExType"), QStringLiteral("Parking"));
            typeInto(add, QStringLiteral("MoneyEditAmount"), typedMoney(123456));
            clickButton(add, QStringLiteral("ButtonOK"));
        });
        clickButton(dialog, QStringLiteral("ButtonERAdd"));
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));

    const int expense = onlyRow(QStringLiteral("vbexrec"), "ERRecID");
    EXPECT_EQ(storedDate(QStringLiteral("vbexrec"), QStringLiteral("ERRecID"), expense, "ERDate"),
              QStringLiteral("2024-03-05"));
    EXPECT_DOUBLE_EQ(
        stored(QStringLiteral("vbexrec"), QStringLiteral("ERRecID"), expense, "ERAmount"), 1234.56);
    const QTreeView& expenses = list(dialog, "ListViewExpRecord");
    EXPECT_EQ(rowTexts(expenses, 0).at(0), listDate(Bought));
    // Column 3 holds the amount.
    EXPECT_EQ(rowTexts(expenses, 0).at(3), money(123456));
    EXPECT_EQ(shown(dialog, "FldNumericFieldTotalExp"), money(123456));
    expectCleanList(expenses);

    PreviewPrinter printer;
    // The print button first opens an options dialog, and its own Print starts the printout.
    ModalDriver options;
    options.then([](QDialog& d) { clickButton(d, QStringLiteral("ButtonPrint")); });
    clickButton(dialog, QStringLiteral("ButtonBussPrint"));
    ASSERT_EQ(printer.printed().size(), 1);
    const QString printed = printer.printed().first();
    expectPrinted(printed, {listDate(Bought), money(123456)});
    expectClean(printed);
}

TEST_P(LocaleDialogs, ToDoItem) {
    TDlgATodoForm dialog(db(), 0);
    showActive(dialog);
    child<QPlainTextEdit>(dialog, QStringLiteral("MemoDescription"))
        ->setPlainText(QStringLiteral("Renew the parking permit"));
    // Typed "03052024" in dmy and "05032024" in mdy; the wrong order would store 5 March instead
    // of 3 May.
    const QDate due(2024, 5, 3);
    typeInto(dialog, QStringLiteral("FldPFDate"), typedDate(due));
    clickButton(dialog, QStringLiteral("OKBtn"));
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    EXPECT_EQ(rowOf(QStringLiteral("TODO01"), QStringLiteral("Todoid"), dialog.TodoId())
                  .value(QStringLiteral("Due"))
                  .toString()
                  .left(10),
              QStringLiteral("2024-05-03"));
}

namespace {

// Unparameterised: the locale is set inside the test, and only en_GB is used.
class BritishLoan : public MaintenanceFixture {};

} // namespace

// £18,500 at 3.25 % over three years: £540.04 a month, the first month's
// interest £50.10, leaving £18,010.06.
TEST_F(BritishLoan, KeepsItsFigures) {
    // Held as a local, so en_GB stays set for the rest of the test.
    const ScopedLocale british(QStringLiteral("en_GB"));
    MessageRecorder messages;
    FormSettings(QStringLiteral("DlgVehLoanLease")).remove(QStringLiteral("ActivePageIndex"));
    TDlgVehLoanLease dialog(db(), vehicleKey);
    showActive(dialog);
    // Typed with the British thousands comma and decimal point.
    typeInto(dialog, QStringLiteral("MoneyEditLoanAmount"), QStringLiteral("18,500.00"));
    typeInto(dialog, QStringLiteral("FldSimpleFieldLoanIntRate"), QStringLiteral("3.25"));
    child<QSpinBox>(dialog, QStringLiteral("SpinEditLoanLengthNum"))->setValue(3);
    // Day, month, year: 15 April 2024.
    typeInto(dialog, QStringLiteral("FldPictureFieldLoanFirstPymntDate"),
             QStringLiteral("15042024"));
    clickButton(dialog, QStringLiteral("SpeedButtonLoanCalc"));
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    // 18,500 × 3.25 % ÷ 12 = 50.10 interest. 540.04 − 50.10 = 489.94 principal, and 18,500 −
    // 489.94 = 18,010.06.
    EXPECT_EQ(rowTexts(*child<QTreeView>(dialog, QStringLiteral("ListViewAmTab")), 2).mid(1),
              (QStringList{QStringLiteral("15/04/2024"), QStringLiteral("1"),
                           QStringLiteral("£540.04"), QStringLiteral("£489.94"),
                           QStringLiteral("£50.10"), QStringLiteral("£18,010.06")}));
}
