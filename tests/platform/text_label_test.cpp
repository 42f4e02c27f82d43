#include "platform/ui/text_label.h"

#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// A label set up as a dialog sets its labels up; one text in many set-ups, so
// that each is measured for itself.
struct LabelCase {
    const char* name;
    QString text;
    std::function<void(QLabel&, QWidget& buddy)> setUp;
};

const LabelCase cases[] = {
    {"plain", QStringLiteral("&Loan Amount:"), [](QLabel&, QWidget&) {}},
    {"with a buddy", QStringLiteral("&Loan Amount:"),
     [](QLabel& l, QWidget& buddy) { l.setBuddy(&buddy); }},
    {"bold", QStringLiteral("&Loan Amount:"),
     [](QLabel& l, QWidget&) {
         QFont bold = l.font();
         bold.setBold(true);
         l.setFont(bold);
     }},
    {"aligned, with margins", QStringLiteral("&Loan Amount:"),
     [](QLabel& l, QWidget&) {
         l.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
         l.setMargin(3);
         l.setIndent(5);
         l.setContentsMargins(1, 2, 3, 4);
     }},
    {"with a frame", QStringLiteral("&Loan Amount:"),
     [](QLabel& l, QWidget&) { l.setFrameStyle(QFrame::Panel | QFrame::Sunken); }},
    {"wrapping", QStringLiteral("A caption long enough to wrap over a line or two at least"),
     [](QLabel& l, QWidget&) { l.setWordWrap(true); }},
    {"rich", QStringLiteral("<b>Vehicle</b> caption"), [](QLabel&, QWidget&) {}},
    {"empty", QString(), [](QLabel&, QWidget&) {}},
};

std::pair<QSize, QSize> hintsOf(QLabel& label) {
    return {label.sizeHint(), label.minimumSizeHint()};
}

} // namespace

// Made once or many times, in any order, a text label measures as a QLabel
// set up the same way.
TEST(TextLabel, MeasuresAsAQLabel) {
    QWidget window;
    QLineEdit buddy(&window);
    for (int round = 0; round < 2; ++round) {
        for (const LabelCase& c : cases) {
            SCOPED_TRACE(c.name);
            QLabel plain(c.text, &window);
            c.setUp(plain, buddy);
            TextLabel measured(c.text, &window);
            c.setUp(measured, buddy);
            EXPECT_EQ(hintsOf(measured), hintsOf(plain));
        }
    }
}

// A wrapping text measures at every width as a QLabel does, the second time
// from what the first measured.
TEST(TextLabel, AWrappingTextHasAQLabelsHeightAtEachWidth) {
    QWidget window;
    const QString help = QStringLiteral(
        "This page contains the maintenance schedule for your vehicle.  After you have performed "
        "a maintenance, select its description and then click the Perf. Maint. button.");
    for (int round = 0; round < 2; ++round) {
        QLabel plain(help, &window);
        plain.setWordWrap(true);
        TextLabel measured(help, &window);
        measured.setWordWrap(true);
        for (const int width : {0, 40, 200, 480, 900}) {
            SCOPED_TRACE(width);
            EXPECT_EQ(measured.heightForWidth(width), plain.heightForWidth(width));
        }
        measured.setWordWrap(false);
        plain.setWordWrap(false);
        EXPECT_EQ(measured.heightForWidth(300), plain.heightForWidth(300));
    }
}

// A text set later, or changed, is measured as it now is.
TEST(TextLabel, MeasuresTheTextItHoldsNow) {
    QWidget window;
    TextLabel label(QStringLiteral("cents per mile"), &window);
    const auto before = hintsOf(label);
    label.setText(QStringLiteral("cents per kilometer"));
    QLabel plain(QStringLiteral("cents per kilometer"), &window);
    EXPECT_EQ(hintsOf(label), hintsOf(plain));
    EXPECT_NE(hintsOf(label), before);
}
