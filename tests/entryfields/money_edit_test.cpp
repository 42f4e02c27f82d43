/*
 * Tests the money edit at three levels: MoneyKeyAccepted as a pure key filter over a text, a
 * selection, a key, a currency character and separator settings; CheckMoneyText, which reads a
 * text into an amount or a problem message; and a TMoneyEdit in a shown window, driven by typing,
 * pasting, SetValue and leaving with Tab. Warnings the edit raises are captured by MessageRecorder
 * and compared as texts. Default TFldIntlSup settings give '.' for decimals, ',' for thousands,
 * and "1,234.56" as the form named in the invalid-amount warning.
 */
#include "entryfields/core/international_settings.h"
#include "entryfields/core/money_format.h"
#include "entryfields/widgets/money_edit.h"
#include "platform/ui/message_dialogs.h"
#include "window_waits.h"

#include "qt_print.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// Passed as the currency character to the filter and the checker; the fixture test confirms the
// edit uses the same one.
const QChar Dollar = QLatin1Char('$');

// selStart..selEnd is the selection the key replaces; equal values mean a bare caret at that
// index.
struct KeyCase {
    const char* text;
    int selStart;
    int selEnd;
    char key;
    bool accepted;
};

// Each failure names the key, the selection and the text, since one call checks many cases.
void expectKeys(const TFldIntlSup& intl, std::initializer_list<KeyCase> cases) {
    for (const KeyCase& c : cases) {
        EXPECT_EQ(MoneyKeyAccepted(QString::fromLatin1(c.text), c.selStart, c.selEnd,
                                   QLatin1Char(c.key), Dollar, intl),
                  c.accepted)
            << "'" << c.key << "' at " << c.selStart << ".." << c.selEnd << " in \"" << c.text
            << "\"";
    }
}

// A window with the money edit and a second control to leave it for.
class MoneyEditTest : public ::testing::Test {
protected:
    // The window is shown and waited for until active before the edit takes focus, so QTest key
    // clicks reach it; the line edit gives Tab somewhere to go.
    MoneyEditTest() {
        auto* layout = new QVBoxLayout(&window);
        edit = new TMoneyEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        test::waitForActive(&window);
        edit->setFocus();
    }

    void leave() {
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents(); // a bad amount's queued warning is shown
    }

    // Declared before the window, so it is constructed before the widgets and destroyed after
    // them.
    MessageRecorder messages;
    QWidget window;
    TMoneyEdit* edit;
    QLineEdit* other;
};

} // namespace

// The currency character only at index 0 and only once; a sign only at 0 or right after the
// currency; nothing may go in front of either.
TEST(MoneyKeyFilter, AcceptsOnlyAmountCharactersWhereTheyMayStand) {
    const TFldIntlSup intl;
    expectKeys(intl, {
                         {"", 0, 0, '5', true},
                         {"", 0, 0, 'a', false},
                         {"", 0, 0, ' ', false},
                         // Once taken for the arrow and Delete keys: never typed characters.
                         {"12", 2, 2, '%', false},
                         {"12", 2, 2, '\'', false},
                         // Currency character: at the start, once.
                         {"12", 0, 0, '$', true},
                         {"$12", 3, 3, '$', false},
                         {"12", 1, 1, '$', false},
                         // Sign: first, or right after the currency character, once.
                         {"", 0, 0, '-', true},
                         {"$12", 1, 1, '+', true},
                         {"12", 1, 1, '-', false},
                         {"-12", 3, 3, '-', false},
                         {"-12", 0, 0, '+', false},
                         // Nothing in front of the currency character or the sign.
                         {"$12", 0, 0, '5', false},
                         {"-12", 0, 0, '$', false},
                         {"$-12", 1, 1, '5', false},
                         // Separators and digits go in wherever they are typed: a key
                         // dropped would make the amount another; a text that is no
                         // amount is told of when the edit is left.
                         {"12", 2, 2, '.', true},
                         {"1234", 2, 2, '.', true},
                         {"1234", 1, 1, '.', true},
                         {"12.5", 4, 4, '.', true},
                         {"12,3", 2, 2, '.', true},
                         {"12.5", 2, 2, ',', true},
                         {"12.5", 3, 3, ',', true},
                         {"12.5", 4, 4, '0', true},
                         {"12.50", 5, 5, '1', true},
                         {"12.50", 1, 1, '7', true},
                     });
}

// "$12" with 0..1 selected takes '5' because the '$' is replaced, and "$-12" fully selected takes
// '$' again.
TEST(MoneyKeyFilter, TheSelectionIsReplacedSoItsCharactersDoNotCount) {
    const TFldIntlSup intl;
    expectKeys(intl, {
                         {"12.50", 4, 5, '1', true},
                         {"12.50", 2, 5, '.', true},
                         {"$12", 0, 1, '5', true},
                         {"-12", 0, 1, '+', true},
                         {"$-12", 0, 4, '$', true},
                         {"12.50", 0, 2, '-', true},
                     });
}

// Swapped separators: ',' goes in even where "12,5" already holds one, and '.' goes in mid-number.
TEST(MoneyKeyFilter, FollowsTheLocaleSeparators) {
    TFldIntlSup german;
    german.DecimalChar = QLatin1Char(',');
    german.CommaChar = QLatin1Char('.');
    expectKeys(german, {
                           {"12", 2, 2, ',', true},
                           {"12,5", 4, 4, ',', true},
                           {"1.234", 5, 5, ',', true},
                           {"12,5", 3, 3, '.', true},
                       });
    // The point is no French separator, but goes in to be refused as a whole:
    // dropped, "89.90" would be 8990.
    TFldIntlSup french;
    // The thousands separator is a narrow no-break space; a plain space is still accepted, ';' is
    // not.
    french.DecimalChar = QLatin1Char(',');
    french.CommaChar = QChar(0x202f);
    expectKeys(french, {
                           {"89", 2, 2, '.', true},
                           {"89", 2, 2, ' ', true},
                           {"89", 2, 2, ';', false},
                       });
}

// Where the currency follows the amount ("12,50 €"), keys go in front of it
// and its blank, and it is typed last.
TEST(MoneyKeyFilter, KeepsACurrencyThatFollowsTheAmountLast) {
    // CurrencyFormat 3 with the right string " €" places the currency after the amount, which the
    // cases below rely on.
    TFldIntlSup german;
    german.DecimalChar = QLatin1Char(',');
    german.CommaChar = QLatin1Char('.');
    german.CurrencyFormat = 3;
    german.CurrencyLtStr = QStringLiteral("€");
    german.CurrencyRtStr = QStringLiteral(" €");
    // The euro is the currency character here, so only it is checked for the last place.
    const QChar euro(0x20ac);
    struct Case {
        const char16_t* text;
        int selStart;
        int selEnd;
        char16_t key;
        bool accepted;
    } cases[] = {
        {u"12,50 €", 2, 2, u'3', true},  // in the amount
        {u"12,50 €", 5, 5, u'0', true},  // a third decimal, refused on leaving
        {u"12,50 €", 6, 6, u'1', false}, // between the blank and the currency
        {u"12,50 €", 7, 7, u'1', false}, // after the currency
        {u"12,50 €", 0, 0, u'-', true},  // the sign first
        {u"12,50 €", 0, 7, u'7', true},  // all of it replaced
        {u"12,50", 5, 5, euro.unicode(), true}, {u"12,50 €", 7, 7, euro.unicode(), false},
        {u"12", 0, 0, euro.unicode(), false},   {u"", 0, 0, euro.unicode(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoneyKeyAccepted(QString::fromUtf16(c.text), c.selStart, c.selEnd, QChar(c.key),
                                   euro, german),
                  c.accepted)
            << QString(QChar(c.key)).toStdString() << " at " << c.selStart << ".." << c.selEnd
            << " in " << QString::fromUtf16(c.text).toStdString();
    }
}

// Empty text reads as zero with no problem; "12-3" gets the invalid message with the default form;
// 15 digits fail to parse; "10,000,000,000,000" parses but is too large to format.
TEST(MoneyText, ChecksTheTextItLeavesAsAnAmountOrSaysWhy) {
    const TFldIntlSup intl;
    struct Case {
        QString text;
        std::optional<std::int64_t> cents;
        QString problem;
    } cases[] = {
        {QString(), 0, QString()},
        {QStringLiteral("$12.5"), 1250, QString()},
        {QStringLiteral("12-3"), std::nullopt,
         MoneyInvalidText + QStringLiteral("  Type amounts as 1,234.56.")},
        {QStringLiteral("123456789012345"), std::nullopt, MoneyParseTooLargeText},
        // Parses, but is beyond what can be shown.
        {QStringLiteral("10,000,000,000,000"), std::nullopt, MoneyFormatTooLargeText},
    };
    for (const Case& c : cases) {
        const MoneyTextCheck check = CheckMoneyText(c.text, Dollar, intl);
        EXPECT_EQ(check.problem, c.problem) << c.text.toStdString();
        // ASSERT, so the amount is dereferenced below only when its presence matched.
        ASSERT_EQ(check.amount.has_value(), c.cents.has_value()) << c.text.toStdString();
        if (c.cents) {
            EXPECT_EQ(*check.amount, Money::fromCents(*c.cents));
        }
    }
}

// The sign follows the currency character: -1234567.5 shows as "$-1,234,567.50". 1e13 is beyond
// what can be shown, so the text becomes "$0.00" and one too-large message is recorded.
TEST_F(MoneyEditTest, ShowsAndReadsAmountsWithTheCurrencyCharacter) {
    EXPECT_EQ(edit->currencyChar(), Dollar);
    edit->SetValue(0);
    EXPECT_EQ(edit->text(), QStringLiteral("$0.00"));
    EXPECT_EQ(edit->GetValue(), 0.0);
    edit->SetValue(-1234567.5);
    EXPECT_EQ(edit->text(), QStringLiteral("$-1,234,567.50"));
    EXPECT_EQ(edit->GetValue(), -1234567.5);
    EXPECT_TRUE(messages.messages().isEmpty());

    edit->SetValue(1e13);
    EXPECT_EQ(edit->text(), QStringLiteral("$0.00"));
    EXPECT_EQ(messages.texts(), QStringList{MoneyFormatTooLargeText});
}

// 'a' is refused anywhere and '-' because it is not first, leaving "12.56"; leaving then writes
// "$12.50" and the focus moves on to the other control.
TEST_F(MoneyEditTest, TypingIsFilteredAndLeavingWritesTheAmountOut) {
    QTest::keyClicks(edit, QStringLiteral("1a2.5-6"));
    EXPECT_EQ(edit->text(), QStringLiteral("12.56")) << "letter and sign in the middle refused";
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("12.5"));
    leave();
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(edit->text(), QStringLiteral("$12.50"));
    EXPECT_EQ(edit->GetValue(), 12.5);
    EXPECT_TRUE(messages.messages().isEmpty());
}

// The text stays as typed, and the focus with it until it reads.
TEST_F(MoneyEditTest, ATextWithoutAnAmountIsReportedAndStays) {
    // setText goes round the key filter, so texts such as "12-3" reach the edit as whole texts;
    // each case resets the messages and the focus first.
    struct Case {
        QString text;
        QString warning;
    } cases[] = {
        {QStringLiteral("12-3"), MoneyInvalidText + QStringLiteral("  Type amounts as 1,234.56.")},
        {QStringLiteral("12.5.6"),
         MoneyInvalidText + QStringLiteral("  Type amounts as 1,234.56.")},
        {QStringLiteral("123456789012345"), MoneyParseTooLargeText},
        {QStringLiteral("99,999,999,999,999"), MoneyFormatTooLargeText},
    };
    for (const Case& c : cases) {
        messages.clear();
        edit->setFocus();
        edit->setText(c.text);
        leave();
        EXPECT_EQ(edit->text(), c.text);
        EXPECT_TRUE(edit->hasFocus()) << c.text.toStdString();
        EXPECT_EQ(messages.texts(), QStringList{c.warning}) << c.text.toStdString();
        // A text that does not read gives a value of 0.
        EXPECT_EQ(edit->GetValue(), 0.0);
        EXPECT_FALSE(edit->CheckText());
    }
}

TEST_F(MoneyEditTest, PastedTextMayHoldOnlyAmountCharacters) {
    // A paste holding letters and a blank is refused as a whole, so the text stays empty.
    QApplication::clipboard()->setText(QStringLiteral("12 USD"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QString());
    QApplication::clipboard()->setText(QStringLiteral("$1,234.5"));
    // An amount pasted stays as pasted; "$1,234.5" is not rewritten to two decimals by the paste
    // itself.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("$1,234.5"));
}
