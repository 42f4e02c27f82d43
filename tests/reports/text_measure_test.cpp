/*
 * Checks the cached font measures that wrapping and layout consult instead of laying text out.
 * ReferenceMeasure and ReferenceMetrics hand out one object per font. WidthBound and InkBound
 * answer from character advances where they can, and give no value when the text or the font needs
 * a real layout. The tests compare wrapping through a measure that may take the quick path with
 * wrapping through one forced to lay out, check that the bounds enclose what Qt lays out, and list
 * the inputs and fonts that must fall back.
 */
#include "reports/engine/printables.h"
#include "reports/output/text_metrics.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// Every check runs once for each of these two families.
const QStringList fonts = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};

QFont sized(const QString& family, int points) {
    QFont font(family);
    font.setPointSize(points);
    return font;
}

// The same font, with spacing of 100 % set: laid out the same, but always
// laid out to be measured.
QFont alwaysLaidOut(QFont font) {
    // Spacing of 100 % is Qt's normal spacing, so glyph positions do not change. The measure is
    // still expected to treat a set spacing as needing layout, which the wrapping test asserts
    // before comparing.
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    return font;
}

// Lines that fit are told from the characters' advances alone: at every
// width the lines come out as if each word had been laid out.
TEST(TextMeasure, WrappingMatchesMeasuringEveryWord) {
    // Lines where advances and layout could part: leading, doubled and trailing blanks, kerning
    // pairs and guillemets, an ffi ligature, a word wider than narrow widths, a tab, accented
    // letters and the empty string.
    const QStringList lines = {QStringLiteral("Oil and filter change"),
                               QStringLiteral("  two leading blanks"),
                               QStringLiteral("two  blanks between and one after "),
                               QStringLiteral("AVAVA Tyre «Æ«Æ«Æ office ffi"),
                               QStringLiteral("Unbreakablewordwiderthanthelabel x"),
                               QStringLiteral("a\ttab"),
                               QStringLiteral("Ünïcödé Æsir"),
                               QString()};
    for (const QString& family : fonts) {
        RpFontMeasure& measure = ReferenceMeasure(sized(family, 9));
        RpFontMeasure& laidOut = ReferenceMeasure(alwaysLaidOut(sized(family, 9)));
        // Guards the comparison: if the reference side also answered from advances, both sides
        // would agree trivially.
        ASSERT_FALSE(laidOut.WidthBound(u"a"));
        for (const QString& line : lines) {
            // Every whole width from 1 to 240 is tried for each line and family.
            for (int width = 1; width <= 240; ++width) {
                EXPECT_EQ(WrapLine(line, measure, width), WrapLine(line, laidOut, width))
                    << family.toStdString() << " " << line.toStdString() << " at " << width;
            }
        }
    }
}

TEST(TextMeasure, BoundsHoldTheLaidOutTextOrAreNone) {
    const QStringList texts = {QStringLiteral("«Æ«Æ«Æ«Æ"), QStringLiteral("AVAVAVTo"),
                               QStringLiteral("office affluent"), QStringLiteral("$1,234.56"),
                               QStringLiteral("W")};
    for (const QString& family : fonts) {
        for (int points : {7, 9, 20}) {
            RpFontMeasure& measure = ReferenceMeasure(sized(family, points));
            for (const QString& text : texts) {
                // tightBoundingRect is the ink Qt lays out. InkBound must contain it, and
                // WidthBound must be at least the laid-out advance, even for kerned and ligated
                // text.
                const QRectF laidOut = measure.Metrics().tightBoundingRect(text);
                const std::optional<qreal> width = measure.WidthBound(text);
                const std::optional<QRectF> ink = measure.InkBound(text);
                ASSERT_TRUE(width && ink) << text.toStdString();
                EXPECT_GE(*width, measure.Metrics().horizontalAdvance(text)) << text.toStdString();
                EXPECT_TRUE(ink->contains(laidOut))
                    << family.toStdString() << " " << points << " " << text.toStdString();
            }
            // A tab, a combining accent, a Cyrillic letter, and a soft hyphen with a control
            // character: for these, neither bound is given, so callers have to lay the text out.
            for (const QString& text : {QStringLiteral("a\tb"), QStringLiteral("e\u0301"),
                                        QStringLiteral("\u0416"), QStringLiteral("\u00ad\u007f")}) {
                EXPECT_FALSE(measure.WidthBound(text)) << text.toStdString();
                EXPECT_FALSE(measure.InkBound(text)) << text.toStdString();
            }
        }
    }
}

TEST(TextMeasure, SpacedOrCapitalisedFontsAreAlwaysLaidOut) {
    // Letter spacing and capitalisation change the text's shape beyond the per-character advances,
    // so neither font may take the quick path.
    QFont spaced = sized(fonts.front(), 9);
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    QFont capitals = sized(fonts.front(), 9);
    capitals.setCapitalization(QFont::AllUppercase);
    for (const QFont& font : {spaced, capitals})
        EXPECT_FALSE(ReferenceMeasure(font).WidthBound(u"abc"));
}

TEST(TextMeasure, OneMetricsObjectPerFont) {
    const QFont nine = sized(fonts.front(), 9);
    const QFont ten = sized(fonts.front(), 10);
    // Compares addresses: equal fonts, copies included, share one cached metrics object, and the
    // returned reference stays valid across calls.
    const QFontMetricsF* first = &ReferenceMetrics(nine);
    EXPECT_NE(&ReferenceMetrics(ten), first);
    EXPECT_EQ(&ReferenceMetrics(QFont(nine)), first);
    // RpTextHeight gives the same height as the shared metrics.
    EXPECT_EQ(ReferenceMetrics(nine).height(), RpTextHeight(nine));
}

} // namespace
