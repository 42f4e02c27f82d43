// Cuts at a field's length: never inside a character as a reader sees it,
// never leaving a directional override, embedding or isolate open to reorder
// what follows the cut text.
#include "platform/core/text_cuts.h"

#include "qt_print.h"

#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// PDF closes RLO and LRE, and PDI closes RLI; the cases below rely on that pairing and on an RLI's
// PDI also closing any LRE or RLO opened inside it.
const QString RLO = QStringLiteral("\u202E");
const QString LRE = QStringLiteral("\u202A");
const QString PDF = QStringLiteral("\u202C");
const QString RLI = QStringLiteral("\u2067");
const QString PDI = QStringLiteral("\u2069");
const QString Smile = QStringLiteral("\U0001F600"); // two UTF-16 units
const QString Acute = QStringLiteral("\u0301");     // combines with the letter before it

// Every cut keeps the closers it adds inside the length. Example: RLO plus "Mercedes" at length 4
// gives RLO, "Me" and PDF, which is 4 units. With two open overrides and length 1, nothing fits
// beside its closer, so the result is empty.
TEST(TextCuts, CutTextKeepsCharactersWholeAndClosesWhatTheCutLeavesOpen) {
    struct Case {
        const char* name;
        QString text;
        qsizetype length;
        QString cut;
    };
    const QList<Case> cases = {
        {"fits: as it is, open override and all", RLO + QStringLiteral("abc"), 4,
         RLO + QStringLiteral("abc")},
        {"plain", QStringLiteral("abcdef"), 4, QStringLiteral("abcd")},
        {"inside a surrogate pair", QStringLiteral("ab") + Smile + QStringLiteral("c"), 3,
         QStringLiteral("ab")},
        {"after a surrogate pair", QStringLiteral("ab") + Smile + QStringLiteral("c"), 4,
         QStringLiteral("ab") + Smile},
        {"between a letter and its accent", QStringLiteral("cafe") + Acute + QStringLiteral("s"), 4,
         QStringLiteral("caf")},
        {"after the accent", QStringLiteral("cafe") + Acute + QStringLiteral("s"), 5,
         QStringLiteral("cafe") + Acute},
        {"an override cut open is closed within the length", RLO + QStringLiteral("Mercedes"), 4,
         RLO + QStringLiteral("Me") + PDF},
        {"an override closed before the cut",
         RLO + QStringLiteral("ab") + PDF + QStringLiteral("cd"), 5,
         RLO + QStringLiteral("ab") + PDF + QStringLiteral("c")},
        {"nested: each closed, inner first", LRE + RLI + QStringLiteral("abcd"), 5,
         LRE + RLI + QStringLiteral("a") + PDI + PDF},
        {"a line end closes everything before it", RLO + QStringLiteral("a\nbcd"), 4,
         RLO + QStringLiteral("a\nb")},
        {"a stray closer closes nothing", PDF + QStringLiteral("abcd"), 3,
         PDF + QStringLiteral("ab")},
        {"an embedding's closer does not close an isolate",
         RLI + QStringLiteral("abc") + PDF + QStringLiteral("xyz"), 7,
         RLI + QStringLiteral("abc") + PDF + QStringLiteral("x") + PDI},
        {"an isolate's closer closes the embeddings inside it",
         RLI + LRE + QStringLiteral("a") + PDI + QStringLiteral("bcd"), 5,
         RLI + LRE + QStringLiteral("a") + PDI + QStringLiteral("b")},
        {"no room for anything but closers", RLO + RLO + QStringLiteral("abc"), 1, QString()},
    };
    // Each case is checked twice: against the exact expected text, and against the length limit,
    // so an added closer can never push a cut past the field.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString cut = cutText(c.text, c.length);
        EXPECT_EQ(cut, c.cut);
        EXPECT_LE(cut.size(), c.length);
    }
}

// closedDirections appends one closer for each override, embedding or isolate still open at the
// end, innermost first. directionClosers returns only those closers, and returns nothing when
// every opener is already closed.
TEST(TextCuts, ATextJoinedToAnotherHasItsDirectionsClosed) {
    EXPECT_EQ(closedDirections(QStringLiteral("Ford")), QStringLiteral("Ford"));
    EXPECT_EQ(closedDirections(RLO + QStringLiteral("Ford")), RLO + QStringLiteral("Ford") + PDF);
    EXPECT_EQ(closedDirections(LRE + RLI + QStringLiteral("x")),
              LRE + RLI + QStringLiteral("x") + PDI + PDF);
    EXPECT_EQ(directionClosers(RLO + QStringLiteral("a") + PDF), QString());
}

// Text at or under the limit comes back as it is. Longer text is cut to the limit less four units
// and gets " ..." appended. Example: 11 letters at limit 10 become "abcdef" plus " ...", which is
// 10. An open RLO spends one of the six kept units on its PDF.
TEST(TextCuts, AQuotedTextIsShortenedWithAMark) {
    EXPECT_EQ(shortenedText(QStringLiteral("abcdefghij"), 10), QStringLiteral("abcdefghij"));
    EXPECT_EQ(shortenedText(QStringLiteral("abcdefghijk"), 10), QStringLiteral("abcdef ..."));
    EXPECT_EQ(shortenedText(RLO + QStringLiteral("abcdefghij"), 10),
              RLO + QStringLiteral("abcd") + PDF + QStringLiteral(" ..."));
    // A long text costs no more than the part kept.
    const QString huge = QString(1'000'000, QLatin1Char('x'));
    // The result is exactly as long as the limit, whatever the input's size.
    EXPECT_EQ(shortenedText(huge, 200).size(), 200);
}

// The part that stays the same before and after the insertion is always kept. Only what the edit
// inserted is cut to fit, and the cursor says where that insertion ends. Example: "ab" becoming
// "abab" with the cursor at 3 means "ba" was inserted after "a". At length 3 there is room for one
// unit, so the result is "abb" with the cursor at 2.
TEST(TextCuts, AnEditOfAFullFieldKeepsWhatFitsOfWhatItInserted) {
    struct Case {
        const char* name;
        QString before;
        QString after; // the field's text after the edit, uncut
        qsizetype cursor;
        qsizetype length;
        std::optional<QString> text;
        qsizetype fittedCursor = 0;
    };
    const QList<Case> cases = {
        {"fits", "abc", "abcd", 4, 5, QStringLiteral("abcd"), 4},
        {"typed into a full field", "abcde", "abcdeX", 6, 5, std::nullopt},
        {"pasted at the end", "abc", "abcXYZ", 6, 5, QStringLiteral("abcXY"), 5},
        {"pasted in the middle", "abcd", "abXYZcd", 5, 5, QStringLiteral("abXcd"), 3},
        {"pasted over a selection", "abcdef", "abXYZWef", 6, 6, QStringLiteral("abXYef"), 4},
        {"a surrogate pair that does not fit whole", "abcd", QStringLiteral("abcd") + Smile, 6, 5,
         std::nullopt},
        {"an accent kept with its letter", "ab",
         QStringLiteral("ab") + QStringLiteral("xe") + Acute, 5, 4, QStringLiteral("abx"), 3},
        {"an override pasted and cut", "ab", QStringLiteral("ab") + RLO + QStringLiteral("xyz"), 6,
         5, QStringLiteral("ab") + RLO + QStringLiteral("x") + PDF, 5},
        {"a text set whole", "", QString(300, QLatin1Char('w')), 300, 200,
         QString(200, QLatin1Char('w')), 200},
        {"a repeat of what was there", "ab", "abab", 3, 3, QStringLiteral("abb"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<FittedEdit> fitted = fitEdit(c.before, c.after, c.cursor, c.length);
        // No result means not one whole character of the insertion fits: a full field, or a
        // surrogate pair with room for only one unit.
        ASSERT_EQ(fitted.has_value(), c.text.has_value());
        if (fitted) {
            EXPECT_EQ(fitted->text, *c.text);
            EXPECT_EQ(fitted->cursor, c.fittedCursor);
        }
    }
}

TEST(TextCuts, AFieldOfOneLineTakesABreakAsABlankAndNoControlCharacter) {
    const QString Family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    struct Case {
        const char* name;
        QString text;
        QString line;
    };
    // CR LF counts as one break and becomes one blank. LF CR counts as two breaks. Tab, vertical
    // tab and form feed become blanks. Other C0 and C1 controls and DEL are dropped. Zero-width
    // joiners and direction marks are kept unchanged.
    const QList<Case> cases = {
        {"CR LF", "555\r\n1234", "555 1234"},
        {"LF", "555\n1234", "555 1234"},
        {"CR", "555\r1234", "555 1234"},
        {"two breaks", "a\r\n\r\nb", "a  b"},
        {"LF CR", "a\n\rb", "a  b"},
        {"a line separator", QStringLiteral("a\u2028b"), "a b"},
        {"a paragraph separator", QStringLiteral("a\u2029b"), "a b"},
        {"next line (NEL)", QStringLiteral("a\u0085b"), "a b"},
        {"a tab", "a\tb", "a b"},
        {"vertical tab and form feed", "a\vb\fc", "a b c"},
        {"NUL", QString::fromUtf16(u"a\0b", 3), "ab"},
        {"BEL", "a\ab", "ab"},
        {"escape", "a\x1B[31mb", "a[31mb"},
        {"delete",
         "a\x7F"
         "b",
         "ab"},
        {"a C1 control", QStringLiteral("a\u009Bb"), "ab"},
        {"an emoji joined by zero-width joiners", Family, Family},
        {"a direction mark", QStringLiteral("a\u200Fb"), QStringLiteral("a\u200Fb")},
        {"a break at the end", "ab\r\n", "ab "},
        {"nothing to change", "Main St. 4", "Main St. 4"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(singleLineText(c.text), c.line);
    }
}

} // namespace
