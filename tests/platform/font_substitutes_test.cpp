#include "platform/ui/font_substitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sorted and joined, so that a failure reads as names.
std::string names(const QSet<QString>& set) {
    QStringList list(set.begin(), set.end());
    list.sort();
    return list.join(QStringLiteral(", ")).toStdString();
}

QFont styled(const char* family, bool bold, bool italic) {
    QFont font(QLatin1String(family), 10);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

TEST(FontSubstitutes, EachNamedFamilyResolvesToItsStandInInEveryStyle) {
    struct Case {
        const char* named;
        bool bold;
        bool italic;
        const char* family;
    } cases[] = {
        {"Arial", false, false, "Liberation Sans"},
        {"Arial", true, false, "Liberation Sans"},
        {"Arial", true, true, "Liberation Sans"},
        {"Times New Roman", false, false, "Liberation Serif"},
        {"Times New Roman", false, true, "Liberation Serif"},
        {"Courier New", false, false, "Liberation Mono"},
        {"Courier New", true, false, "Liberation Mono"},
        {"MS Sans Serif", false, false, "Liberation Sans"},
    };
    for (const Case& c : cases) {
        const QFontInfo info(styled(c.named, c.bold, c.italic));
        EXPECT_EQ(info.family().toStdString(), c.family) << c.named;
        EXPECT_EQ(info.bold(), c.bold) << c.named;
        EXPECT_EQ(info.italic(), c.italic) << c.named;
    }
}

// The point of a stand-in: text named in Arial wraps exactly where text in
// the stand-in does.
TEST(FontSubstitutes, NamedFamiliesMeasureAsTheirStandIns) {
    const QString text = QStringLiteral("Maintenance due at 12,500 miles (Oil & Filter)");
    for (const mobrivex::FontStandIn& font : mobrivex::fontStandIns()) {
        const QFontMetricsF named(QFont(QLatin1String(font.named), 10));
        const QFontMetricsF standIn(QFont(QLatin1String(font.standIn), 10));
        EXPECT_EQ(named.horizontalAdvance(text), standIn.horizontalAdvance(text)) << font.named;
        EXPECT_EQ(named.height(), standIn.height()) << font.named;
    }
}

TEST(FontSubstitutes, EveryStandInIsInstalled) {
    EXPECT_EQ(mobrivex::missingFontStandIns().join(QLatin1Char('\n')).toStdString(), "");
}

// The tests' own font configuration hides whatever else the machine has.
TEST(FontSubstitutes, TestsSeeOnlyTheFontsTheSetUpInstalls) {
    QSet<QString> installed;
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isPrivateFamily(family))
            installed << family;
    }
    // Qt's own names for the generic families stand beside the real ones.
    installed -= QSet<QString>{QStringLiteral("Sans Serif"), QStringLiteral("Serif"),
                               QStringLiteral("Monospace")};
    EXPECT_EQ(names(installed), "Liberation Mono, Liberation Sans, Liberation Serif");
}

// A PDF embeds the family that was drawn with: the stand-in, not whatever
// the system would have matched the named family to.
TEST(FontSubstitutes, PrintedTextEmbedsTheStandIn) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fonts.pdf"));
    {
        QPdfWriter writer(file);
        QPainter painter(&writer);
        int y = 500;
        for (const mobrivex::FontStandIn& font : mobrivex::fontStandIns()) {
            painter.setFont(QFont(QLatin1String(font.named), 12));
            painter.drawText(500, y += 500, QLatin1String(font.named));
        }
    }
    QProcess pdffonts;
    pdffonts.start(QStringLiteral("pdffonts"), {file});
    ASSERT_TRUE(pdffonts.waitForFinished(-1)) << "pdffonts (poppler-utils) did not run";
    const QStringList lines = QString::fromUtf8(pdffonts.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                  .mid(2); // the heading and its rule
    QSet<QString> embedded;
    for (const QString& line : lines)
        embedded << line.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('+'), -1);
    EXPECT_EQ(names(embedded), "LiberationMono, LiberationSans, LiberationSerif");
}

} // namespace
