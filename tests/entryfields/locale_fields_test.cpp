// The entry fields under their users' locales, with the C library's locale
// installed and active as on their desktops: numbers typed with the locale's
// decimal separator, amounts and dates in the locale's order are read as
// typed and shown back in the locale's formats; the other locale's decimal
// separator typed never makes a value ten or a hundred times larger.
#include "entryfields/core/international_settings.h"
#include "entryfields/core/money_format.h"
#include "entryfields/widgets/money_edit.h"
#include "entryfields/widgets/numeric_field.h"
#include "entryfields/widgets/picture_field.h"
#include "entryfields/widgets/simple_field.h"
#include "platform/core/locale_provider.h"
#include "platform/ui/message_dialogs.h"
#include "window_waits.h"

#include "qt_print.h"
#include "test_support.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

struct LocaleCase {
    const char* name;
    QChar decimal;
    QChar other;             // the other locale's decimal separator
    const char* dateMask;    // the mask "MM/DD/yyyy" in the locale's order
    const char* typedDate;   // 5 March 2024 as typed into it
    const char* shownDate;   // and as the field shows it
    const char16_t* amount;  // 1234.5 in a money edit and a result
    const char16_t* garbled; // a typed amount that is no amount here
    const char16_t* form;    // the form amounts are typed in
    // The other separator as this locale's thousands separator, where it is:
    // "1.234" under a German locale is 1234.
    bool otherGroups;
};

const LocaleCase Locales[] = {
    {"de_DE", QLatin1Char(','), QLatin1Char('.'), "DD/MM/yyyy", "05032024", " 5. 3.2024",
     u"1.234,50 €", u"41.30", u"1.234,56", true},
    {"fr_FR", QLatin1Char(','), QLatin1Char('.'), "DD/MM/yyyy", "05032024", " 5/ 3/2024",
     u"1\u202f234,50 €", u"41.30", u"1\u202f234,56", false},
    {"en_GB", QLatin1Char('.'), QLatin1Char(','), "DD/MM/yyyy", "05032024", " 5/ 3/2024",
     u"£1,234.50", u"41,30", u"1,234.56", true},
    {"en_US", QLatin1Char('.'), QLatin1Char(','), "MM/DD/yyyy", "03052024", " 3/ 5/2024",
     u"$1,234.50", u"41,30", u"1,234.56", true},
};

QString moneyInvalid(const LocaleCase& c) {
    return MoneyInvalidText + QStringLiteral("  Type amounts as ") + QString::fromUtf16(c.form) +
           QLatin1Char('.');
}

void PrintTo(const LocaleCase& c, std::ostream* out) {
    *out << c.name;
}

// A rate, a fuel amount, an odometer reading, a date, an amount and a
// result, as the record dialogs hold them.
class FieldsDialog : public QDialog {
public:
    FieldsDialog() {
        new TFldController(this);
        auto* layout = new QVBoxLayout(this);
        const auto decimal = [this](int places) {
            auto* field = new TFldSimpleField(this);
            field->SetDataType(sftReal);
            field->Model().SetDecimalPlaces(places);
            field->SetMaxLength(14);
            field->Model().SetSoftValidation(true);
            return field;
        };
        rate = decimal(3);
        fuel = decimal(2);
        odometer = new TFldSimpleField(this);
        odometer->SetDataType(sftLongInt);
        odometer->SetPictureMask(QLatin1Char('9'));
        odometer->SetMaxLength(8);
        odometer->Model().SetSoftValidation(true);
        date = new TFldPictureField(this);
        date->SetDataType(pftDate);
        date->SetPictureMask(TFldIntlSup::shared().DateMaskInOrder(QStringLiteral("MM/DD/yyyy")));
        date->Model().SetSoftValidation(true);
        amount = new TMoneyEdit(this);
        result = new TFldNumericField(this);
        result->SetDataType(nftReal);
        result->SetPictureMask(
            MoneyMaskInOrder(QStringLiteral("$#,###,###.##"), TFldIntlSup::shared()));
        for (QWidget* field :
             std::initializer_list<QWidget*>{rate, fuel, odometer, date, amount, result})
            layout->addWidget(field);
        show();
        QApplication::setActiveWindow(this);
        test::waitForActive(this);
    }
    // Typed into the field entered as Tab enters it, then left with Tab.
    static void type(QWidget* field, const QString& text) {
        field->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
        QApplication::processEvents();
    }

    TFldSimpleField* rate;
    TFldSimpleField* fuel;
    TFldSimpleField* odometer;
    TFldPictureField* date;
    TMoneyEdit* amount;
    TFldNumericField* result;
};

class LocaleFields : public ::testing::TestWithParam<LocaleCase> {
protected:
    test::ScopedLocale scoped{QString::fromLatin1(GetParam().name)};
    MessageRecorder messages;
};

std::string localeName(const ::testing::TestParamInfo<LocaleCase>& info) {
    return info.param.name;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Locales, LocaleFields, ::testing::ValuesIn(Locales), localeName);

TEST_P(LocaleFields, TakeAndShowWhatTheLocaleWrites) {
    const LocaleCase& c = GetParam();
    FieldsDialog dialog;
    EXPECT_EQ(dialog.date->Model().GetMask(), QLatin1String(c.dateMask));
    for (const char* plain : {"42.5", "1234.75", "6.9"}) {
        dialog.rate->ClearWindowText();
        FieldsDialog::type(dialog.rate, QString::fromLatin1(plain).replace('.', c.decimal));
        EXPECT_EQ(dialog.rate->GetAsFloat(), QString::fromLatin1(plain).toDouble()) << plain;
        EXPECT_EQ(dialog.rate->Model().lastError(), 0) << plain;
    }
    dialog.rate->SetAsFloat(1234.5);
    EXPECT_EQ(dialog.rate->Model().text(), QStringLiteral("1234") + c.decimal + QLatin1Char('5'));

    FieldsDialog::type(dialog.date, QLatin1String(c.typedDate));
    EXPECT_EQ(dialog.date->GetAsDate(), QDate(2024, 3, 5));
    EXPECT_EQ(dialog.date->Model().text(), QLatin1String(c.shownDate));

    FieldsDialog::type(dialog.amount, QStringLiteral("1234") + c.decimal + QStringLiteral("5"));
    EXPECT_EQ(dialog.amount->GetMoney(), Money::fromCents(123450));
    EXPECT_EQ(dialog.amount->text(), QString::fromUtf16(c.amount));
    // What the edit wrote, it reads back; a separator out of place it refuses.
    EXPECT_EQ(dialog.amount->GetMoney(), Money::fromCents(123450));
    dialog.amount->setText(QString::fromUtf16(c.garbled));
    EXPECT_FALSE(dialog.amount->CheckText());
    EXPECT_EQ(messages.texts(), QStringList{moneyInvalid(c)});

    dialog.result->SetAsFloat(1234.5);
    EXPECT_EQ(dialog.result->Model().DisplayText().trimmed(), QString::fromUtf16(c.amount));
}

// The other locale's decimal separator, as hands used to it type it: a field
// with a fraction and no thousands groups takes it for the decimal
// separator; a count takes it for no digit, as this locale's thousands
// separator or a key it refuses; a money edit refuses an amount it cannot
// read, tells the form it reads and keeps the focus until the amount reads.
TEST_P(LocaleFields, TheOtherDecimalSeparatorNeverMakesAValueLarger) {
    const LocaleCase& c = GetParam();
    const QString other(c.other);
    FieldsDialog dialog;
    FieldsDialog::type(dialog.fuel, QStringLiteral("41") + other + QStringLiteral("3"));
    EXPECT_EQ(dialog.fuel->GetAsFloat(), 41.3);
    EXPECT_EQ(dialog.fuel->Model().text(), QStringLiteral("41") + c.decimal + QStringLiteral("3"));
    FieldsDialog::type(dialog.rate, QStringLiteral("4") + other + QStringLiteral("5"));
    EXPECT_EQ(dialog.rate->GetAsFloat(), 4.5);
    FieldsDialog::type(dialog.odometer, QStringLiteral("12") + other + QStringLiteral("500"));
    EXPECT_EQ(dialog.odometer->GetAsInteger(), 12500);
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));

    // "89.90" under a comma locale: refused, said how, the focus kept; the
    // next keys land in the amount, not in the field after it.
    FieldsDialog::type(dialog.amount, QStringLiteral("89") + other + QStringLiteral("90"));
    EXPECT_EQ(messages.texts(), QStringList{moneyInvalid(c)});
    EXPECT_TRUE(dialog.amount->hasFocus());
    EXPECT_EQ(dialog.amount->text(), QStringLiteral("89") + other + QStringLiteral("90"));
    EXPECT_EQ(dialog.amount->GetMoney(), Money());
    QTest::keyClick(dialog.amount, Qt::Key_A, Qt::ControlModifier);
    FieldsDialog::type(dialog.amount, QStringLiteral("89") + c.decimal + QStringLiteral("90"));
    EXPECT_EQ(dialog.amount->GetMoney(), Money::fromCents(8990));
    EXPECT_FALSE(dialog.amount->hasFocus());
    EXPECT_EQ(messages.texts().size(), 1);

    // A thousands group in the other locale's way is this one's, or refused.
    messages.clear();
    FieldsDialog::type(dialog.amount, QStringLiteral("1") + other + QStringLiteral("234"));
    if (c.otherGroups) {
        EXPECT_EQ(dialog.amount->GetMoney(), Money::fromCents(123400));
        EXPECT_TRUE(messages.texts().isEmpty());
    } else {
        EXPECT_EQ(messages.texts(), QStringList{moneyInvalid(c)});
        EXPECT_TRUE(dialog.amount->hasFocus());
    }
}

// With no locale chosen the program takes the US forms, however the session
// says so: dates typed month first (a day of 12 or less is where a day-first
// reading would go wrong), dollars, Letter paper and miles.
TEST(NoLocaleChosen, MeansTheUsForms) {
    const struct {
        const char* what;
        test::LocaleEnvironment environment;
    } cases[] = {
        {"LANG=C", {{"LANG", "C"}}},
        {"LANG=C.UTF-8", {{"LANG", "C.UTF-8"}}},
        {"LANG=POSIX", {{"LANG", "POSIX"}}},
        {"no LANG", {}},
        {"LC_ALL=C over a German LANG", {{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "C"}}},
        // LANGUAGE names translations; Qt takes its language from it.
        {"LANGUAGE=de", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test::ScopedLocale none(c.environment);
        MessageRecorder messages;
        FieldsDialog dialog;
        EXPECT_EQ(dialog.date->Model().GetMask(), QStringLiteral("MM/DD/yyyy"));
        FieldsDialog::type(dialog.date, QStringLiteral("03/04/2026"));
        EXPECT_EQ(dialog.date->GetAsDate(), QDate(2026, 3, 4));
        EXPECT_EQ(shortDateText(QDate(2026, 3, 4)), QStringLiteral("3/4/26"));
        FieldsDialog::type(dialog.amount, QStringLiteral("1234.5"));
        EXPECT_EQ(dialog.amount->text(), QStringLiteral("$1,234.50"));
        EXPECT_TRUE(LocaleProvider::current().letterPaper);
        EXPECT_EQ(LocaleProvider::current().measurement, QStringLiteral("1"));
        EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    }
}
