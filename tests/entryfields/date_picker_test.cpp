/*
 * Tests the shared date picker in two layers: first the pure step functions it relies on (choosing
 * a month, stepping a month, typing a year, placing the popup), then the live widget opened over a
 * modal dialog on the main window. The fixture builds the main window, takes the one shared picker
 * and shows a DateDialog. That dialog's button opens the picker through showFor, passing the
 * field's date and a callback that writes the picked day back and counts the call. Tests find the
 * picker's parts by object name and drive them with simulated clicks and keys. They call settle so
 * the posted hide and hand-back events run before checking visibility, the field text and the
 * callback count.
 */
#include "entryfields/core/field_exceptions.h"
#include "entryfields/widgets/date_picker.h"
#include "platform/core/clock.h"
#include "platform/ui/message_dialogs.h"
#include "shell/data/program_state.h"
#include "shell/ui/main_window.h"
#include "test_support.h"
#include "window_waits.h"

#include "qt_print.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace mobrivex;

// gtest finds this overload by argument lookup, so a failed QDate comparison prints as ISO text
// such as 2024-03-20.
inline void PrintTo(const QDate& d, std::ostream* os) {
    *os << d.toString(Qt::ISODate).toStdString();
}

namespace {

// The dialog parses the field with this mask and writes picks back in it, so "03/15/2024" opens
// the picker on 15 March 2024; an empty or unparsable text parses to a null QDate.
const QString FieldFormat = QStringLiteral("MM/dd/yyyy");

QDate day(int year, int month, int d) {
    return QDate(year, month, d);
}

// A dialog with a date field, its picker button and an OK button, as the
// program's dialogs use the picker.
class DateDialog : public QDialog {
public:
    explicit DateDialog(QWidget* parent) : QDialog(parent) {
        auto* layout = new QHBoxLayout(this);
        field = new QLineEdit(this);
        button = new QPushButton(QStringLiteral("..."), this);
        ok = new QPushButton(QStringLiteral("OK"), this);
        layout->addWidget(field);
        layout->addWidget(button);
        layout->addWidget(ok);
        // okClicks counts only clicks that reach OK, so a test can tell whether a press outside
        // the open picker was swallowed.
        connect(ok, &QPushButton::clicked, this, [this] { ++okClicks; });
        connect(button, &QPushButton::clicked, this, [this] {
            TFormDate* picker = sharedDatePicker();
            // showFor gets the button as the anchor for placement, the parsed field date and the
            // callback; each hand-back rewrites the field in FieldFormat and raises callbacks by
            // one.
            picker->showFor(button, QDate::fromString(field->text(), FieldFormat),
                            [this](const QDate& d) {
                                field->setText(d.toString(FieldFormat));
                                ++callbacks;
                            });
        });
        setWindowModality(Qt::ApplicationModal);
        // A fixed position away from the screen's left and top edges leaves the picker's placement
        // unclamped, which the exact position check when it opens relies on.
        move(120, 100);
    }

    QLineEdit* field;
    QPushButton* button;
    QPushButton* ok;
    int okClicks = 0;
    int callbacks = 0;
};

// The main window and its one shared picker, and a modal dialog over the window.
class PickerTest : public ::testing::Test {
protected:
    // The folder's database is needed before the main window exists; the dialog is a Qt child of
    // the window and is waited on until active, so simulated clicks reach a window that owns
    // input.
    PickerTest() {
        main = std::make_unique<TFormAutoMain>(folder.database());
        main->show();
        picker = sharedDatePicker();
        dialog = new DateDialog(main.get());
        dialog->show();
        dialog->activateWindow();
        test::waitForActive(dialog);
    }

    // After this body, the unique_ptr deletes the window and with it the dialog as its child;
    // members are destroyed in reverse order, so the window goes before messages and folder.
    ~PickerTest() override { main->close(); }

    // Searches all the picker's descendants by object name and type, and yields null when none
    // matches.
    template <typename T> T* part(const char* name) const {
        return picker->findChild<T*>(QString::fromLatin1(name));
    }

    // This is what the picker currently shows, which can differ from the dialog's field until a
    // date is handed back.
    QDate shown() const { return part<QCalendarWidget>("SelCalend")->selectedDate(); }

    // With the default empty text the field parses to a null date and the picker opens on today.
    void open(const QString& fieldText = QString()) {
        dialog->field->setText(fieldText);
        QTest::mouseClick(dialog->button, Qt::LeftButton);
        ASSERT_TRUE(picker->isVisible());
    }

    // In the tests below, SpinButton1 steps the year and SpinButton2 the month.
    void clickSpin(const char* name, bool up) {
        auto* spin = part<TSpinButton>(name);
        QTest::mouseClick(up ? spin->upButton() : spin->downButton(), Qt::LeftButton);
    }

    // Clicks a day of the shown month; days 13 to 22 stand only once in the grid.
    void clickDay(int dayOfMonth) {
        // The calendar's grid is its inner table view; row 0 holds the weekday headings, so the
        // search starts at row 1.
        auto* view = part<QCalendarWidget>("SelCalend")->findChild<QTableView*>();
        const QAbstractItemModel* model = view->model();
        for (int row = 1; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                if (model->data(index).toInt() == dayOfMonth) {
                    // The click goes to the viewport at the cell's centre, in the viewport's own
                    // coordinates as visualRect gives them.
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                      view->visualRect(index).center());
                    return;
                }
            }
        }
        // FAIL returns only from this helper; the test goes on and its later checks fail too.
        FAIL() << "no cell for day " << dayOfMonth;
    }

    // The picker asks to be hidden, and hands the day back, through posted events.
    static void settle() { QApplication::sendPostedEvents(); }

    // Declared first, so it is built first and removed last, after the window that uses its
    // database.
    test::TempDataFolder folder;
    // Records the texts of message boxes shown during the test, read back when a refused day is
    // reported.
    MessageRecorder messages;
    std::unique_ptr<TFormAutoMain> main;
    TFormDate* picker = nullptr;
    DateDialog* dialog = nullptr;
};

} // namespace

// The day is kept unless the chosen month is shorter: 31 Jan 2023 to February gives 28 Feb, while
// 2024 gives 29; 1900 is not a leap year, but 2000 is.
TEST(PickerSteps, MonthChoicesCutTheDayToTheMonth) {
    struct Case {
        QDate shown;
        int month;
        QDate result;
    } cases[] = {
        {day(2023, 1, 31), 2, day(2023, 2, 28)},    {day(2024, 1, 31), 2, day(2024, 2, 29)},
        {day(1900, 3, 30), 2, day(1900, 2, 28)},    {day(2000, 3, 30), 2, day(2000, 2, 29)},
        {day(2023, 3, 31), 4, day(2023, 4, 30)},    {day(2023, 5, 15), 9, day(2023, 9, 15)},
        {day(2023, 11, 30), 12, day(2023, 12, 30)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickerMonthChosen(c.shown, c.month), c.result)
            << c.shown.toString().toStdString();
}

// A step past December or before January changes the year (15 Dec 2023 + 1 gives 15 Jan 2024), but
// at the ends of the range, December 3999 and January 1600, the date stays as it was.
TEST(PickerSteps, MonthStepsWrapIntoTheNeighbouringYearsWithinTheFieldYears) {
    struct Case {
        QDate shown;
        int step;
        QDate result;
    } cases[] = {
        {day(2023, 1, 31), 1, day(2023, 2, 28)},   {day(2023, 12, 15), 1, day(2024, 1, 15)},
        {day(2024, 1, 31), -1, day(2023, 12, 31)}, {day(2024, 3, 31), -1, day(2024, 2, 29)},
        {day(3999, 12, 10), 1, day(3999, 12, 10)}, {day(1600, 1, 10), -1, day(1600, 1, 10)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickerMonthStepped(c.shown, c.step), c.result)
            << c.shown.toString().toStdString() << " by " << c.step;
}

// A year of the fields' range is chosen and keeps the day, but for a lost
// leap day; a text that is no number puts the calendar on the 1st, unchosen;
// any other number leaves the date alone.
TEST(PickerSteps, TypedYearsKeepTheDayAndATextThatIsNoNumberGoesToTheFirst) {
    // 2100 is not a leap year, so 29 Feb goes to 1 Feb; spaces around the number are accepted;
    // "20" is a number outside 1600 to 3999 and changes nothing; "2x" counts as no number, not as
    // 2.
    struct Case {
        QDate shown;
        const char* text;
        QDate result;
        bool chosen;
    } cases[] = {
        {day(2024, 2, 29), "2025", day(2025, 2, 1), true},
        {day(2024, 2, 29), "2028", day(2028, 2, 29), true},
        {day(2024, 2, 29), "2100", day(2100, 2, 1), true},
        {day(2023, 3, 15), " 1999 ", day(1999, 3, 15), true},
        {day(2023, 3, 15), "1600", day(1600, 3, 15), true},
        {day(2023, 3, 15), "3999", day(3999, 3, 15), true},
        {day(2023, 3, 15), "1599", day(2023, 3, 15), false},
        {day(2023, 3, 15), "4000", day(2023, 3, 15), false},
        {day(2023, 3, 15), "20", day(2023, 3, 15), false},
        {day(2023, 3, 15), "", day(2023, 3, 1), false},
        {day(2023, 3, 15), " ", day(2023, 3, 1), false},
        {day(2023, 3, 15), "2x", day(2023, 3, 1), false},
        {day(2024, 2, 29), "", day(2024, 2, 1), false},
    };
    for (const Case& c : cases) {
        // chosen tells whether the edit counts as a pick; in the widget tests an emptied box does
        // not reach the dialog, but a whole year does.
        const PickerYearEdit edit = PickerYearTyped(c.shown, QString::fromLatin1(c.text));
        EXPECT_EQ(edit.shown, c.result) << '"' << c.text << '"';
        EXPECT_EQ(edit.chosen, c.chosen) << '"' << c.text << '"';
    }
}

// The top left is the button's left minus 50 and its top plus its height (300 - 50 = 250, 200 + 23
// = 223), then pulled inside the screen: 650 + 250 exceeds 800, so x = 800 - 250 = 550; 523 + 220
// exceeds 600, so y = 600 - 220 = 380; 20 - 50 = -30 becomes 0.
TEST(PickerSteps, OpensFiftyPixelsLeftOfTheButtonAndBelowItInsideTheScreen) {
    const QRect screen(0, 0, 800, 600);
    const QSize size(250, 220);
    struct Case {
        QRect button;
        QPoint at;
    } cases[] = {
        {QRect(300, 200, 75, 23), QPoint(250, 223)},
        {QRect(700, 200, 75, 23), QPoint(550, 223)}, // touches the right edge
        {QRect(300, 500, 75, 23), QPoint(250, 380)}, // touches the bottom
        {QRect(20, 200, 75, 23), QPoint(0, 223)},    // not past the left edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickerPosition(c.button, size, screen), c.at);
    // Clamping uses the given screen's own rect: x 900 - 50 = 850 fits between 800 and 1600 - 250,
    // and y is pulled up to 600 - 220 = 380.
    EXPECT_EQ(PickerPosition(QRect(900, 700, 75, 23), size, QRect(800, 0, 800, 600)),
              QPoint(850, 380))
        << "a second screen";
}

TEST_F(PickerTest, OpensBelowTheButtonAndHandsThePickedDayBack) {
    open(QStringLiteral("03/15/2024"));
    const QPoint buttonCorner = dialog->button->mapToGlobal(QPoint(0, 0));
    // This is the unclamped PickerPosition: the button's global top left, 50 to the left and one
    // button height down.
    EXPECT_EQ(picker->pos(), buttonCorner + QPoint(-50, dialog->button->height()));
    EXPECT_EQ(shown(), day(2024, 3, 15));
    EXPECT_EQ(part<QComboBox>("ComboBoxMonth")->currentText(), QStringLiteral("March"));
    EXPECT_EQ(part<QLineEdit>("EditYear")->text(), QStringLiteral("2024"));
    // These expectations, like the short date 3/20/24 below, hold under the en_US locale.
    EXPECT_EQ(part<QCalendarWidget>("SelCalend")->firstDayOfWeek(), Qt::Sunday);

    // 20 lies in the band of days that appear once in the grid, so the click cannot land on a
    // neighbouring month's cell.
    clickDay(20);
    // Without settle, the posted hide and hand-back would not have run, and the picker would still
    // be visible.
    settle();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(dialog->field->text(), QStringLiteral("03/20/2024"));
    EXPECT_EQ(dialog->callbacks, 1);
    // The picked date outlasts the hiding and can be read afterwards.
    EXPECT_EQ(picker->pickedDate(), day(2024, 3, 20));
    EXPECT_EQ(picker->pickedDateText(), QStringLiteral("3/20/24")) << "the locale's short date";

    // Hidden again without a pick: no second call.
    open(QStringLiteral("03/20/2024"));
    // The hide is posted, the same way a pick hides the picker; since nothing was picked, the
    // callback count stays at one.
    PostHidePicker();
    settle();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(dialog->callbacks, 1);
}

// Month names, weekday names and the first day of the week all as the
// locale writes dates, whatever locale the picker was made under.
TEST_F(PickerTest, SpeaksTheLocalesDates) {
    const struct {
        const char* locale;
        const char16_t* march;
        Qt::DayOfWeek firstDay;
        const char16_t* firstHeading;
        const char16_t* picked; // 20 March 2024 in the locale's short form
    } cases[] = {
        {"fr_FR", u"mars", Qt::Monday, u"lun.", u"20/03/2024"},
        {"de_DE", u"März", Qt::Monday, u"Mo.", u"20.03.24"},
        {"en_GB", u"March", Qt::Monday, u"Mon", u"20/03/2024"},
        {"en_US", u"March", Qt::Sunday, u"Sun", u"3/20/24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // The picker was made by the fixture before this locale is set, so each opening must take
        // up the current locale again.
        const test::ScopedLocale locale(QString::fromLatin1(c.locale));
        open(QStringLiteral("03/15/2024"));
        auto* months = part<QComboBox>("ComboBoxMonth");
        EXPECT_EQ(months->currentText(), QString::fromUtf16(c.march));
        EXPECT_EQ(months->count(), 12);
        auto* calendar = part<QCalendarWidget>("SelCalend");
        EXPECT_EQ(calendar->firstDayOfWeek(), c.firstDay);
        const QAbstractItemModel* grid = calendar->findChild<QTableView*>()->model();
        // Index (0,0) is the first weekday heading, which follows the locale's first day of the
        // week.
        EXPECT_EQ(grid->data(grid->index(0, 0)).toString(), QString::fromUtf16(c.firstHeading));
        clickDay(20);
        settle();
        EXPECT_EQ(picker->pickedDateText(), QString::fromUtf16(c.picked));
    }
}

TEST_F(PickerTest, AClickOutsideClosesItAndGoesNoFurther) {
    // Pressing OK while the picker is open is a press outside it: the picker closes and the press
    // goes no further.
    open(QStringLiteral("03/15/2024"));
    QTest::mouseClick(dialog->ok, Qt::LeftButton);
    settle();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(dialog->okClicks, 0) << "the click was swallowed";
    EXPECT_EQ(dialog->callbacks, 0);
    EXPECT_EQ(dialog->field->text(), QStringLiteral("03/15/2024"));

    QTest::mouseClick(dialog->ok, Qt::LeftButton);
    EXPECT_EQ(dialog->okClicks, 1) << "with the picker closed the dialog works as before";
}

TEST_F(PickerTest, MonthAndYearStepsShowTheNewDateAtOnce) {
    // FixedClock pins today for as long as it lives, so the empty field opens on 31 January 2023.
    const FixedClock clock(day(2023, 1, 31));
    open();
    EXPECT_EQ(shown(), day(2023, 1, 31)) << "an empty field opens on today";
    struct Step {
        const char* spin;
        bool up;
        QDate result;
    } steps[] = {
        {"SpinButton2", true, day(2023, 2, 28)}, // 31 January to February
        {"SpinButton1", true, day(2024, 2, 28)},   {"SpinButton2", false, day(2024, 1, 28)},
        {"SpinButton2", false, day(2023, 12, 28)}, // back into the year before
        {"SpinButton2", true, day(2024, 1, 28)},   // on into the next year
    };
    // Each step hands the new date to the dialog at once while the picker stays open, so callbacks
    // rise by one per click. The day clamped to 28 in February stays 28 through every later step;
    // it does not return to 31.
    int calls = 0;
    for (const Step& s : steps) {
        clickSpin(s.spin, s.up);
        EXPECT_EQ(shown(), s.result) << s.spin << (s.up ? " up" : " down");
        EXPECT_EQ(dialog->field->text(), s.result.toString(FieldFormat));
        EXPECT_EQ(dialog->callbacks, ++calls);
    }
    EXPECT_EQ(part<QComboBox>("ComboBoxMonth")->currentText(), QStringLiteral("January"));
    EXPECT_EQ(part<QLineEdit>("EditYear")->text(), QStringLiteral("2024"));
    EXPECT_TRUE(picker->isVisible());

    // 29 February of a leap year, then a common year: the first of the month.
    auto* year = part<QLineEdit>("EditYear");
    auto* calendar = part<QCalendarWidget>("SelCalend");
    // Set directly on the calendar; the year step from 29 Feb 2024 lands on 1 Feb 2025, the
    // lost-leap-day rule of typed years, not the clamp to the 28th used for months.
    calendar->setSelectedDate(day(2024, 2, 29));
    clickSpin("SpinButton1", true);
    EXPECT_EQ(shown(), day(2025, 2, 1));

    // Typing a year: only a whole year of the fields' range counts.
    year->selectAll();
    // keyClicks types one character at a time: 1, 19 and 199 lie outside the range and change
    // nothing, and only 1999 moves the date, keeping month and day.
    QTest::keyClicks(year, QStringLiteral("1999"));
    EXPECT_EQ(shown(), day(1999, 2, 1));
    year->selectAll();
    QTest::keyClicks(year, QStringLiteral("15"));
    EXPECT_EQ(shown(), day(1999, 2, 1));
    EXPECT_EQ(year->text(), QStringLiteral("15"));
    // The year box still holds "15", but the step works from the shown 1999 and gives 1998.
    clickSpin("SpinButton1", false);
    EXPECT_EQ(shown(), day(1998, 2, 1)) << "a half typed year steps from the shown one";
    // The step wrote "1998" into the box; four backspaces empty it, and the shown date, already on
    // the 1st, does not change.
    QTest::keyClick(year, Qt::Key_Backspace);
    QTest::keyClick(year, Qt::Key_Backspace);
    QTest::keyClick(year, Qt::Key_Backspace);
    QTest::keyClick(year, Qt::Key_Backspace);
    EXPECT_EQ(year->text(), QString());
    EXPECT_EQ(shown(), day(1998, 2, 1));
    clickSpin("SpinButton1", true);
    EXPECT_EQ(shown(), day(1999, 2, 1));
    year->setText(QStringLiteral("1600"));
    // A step down from 1600, the lowest year of the range, leaves the year where it is.
    clickSpin("SpinButton1", false);
    EXPECT_EQ(year->text(), QStringLiteral("1600"));
}

// Emptying the year box puts the calendar on the 1st without telling the
// dialog; the year typed next hands the dialog the 1st of the month.
TEST_F(PickerTest, RetypingTheYearLandsOnTheFirstOfTheMonth) {
    open(QStringLiteral("03/17/2024"));
    auto* year = part<QLineEdit>("EditYear");
    year->setFocus();
    year->selectAll();
    // With the whole text selected, one backspace empties the box; the calendar goes to the 1st,
    // but nothing is handed to the dialog, which keeps 03/17/2024.
    QTest::keyClick(year, Qt::Key_Backspace);
    EXPECT_EQ(year->text(), QString()) << "the box keeps what is being typed";
    EXPECT_EQ(shown(), day(2024, 3, 1));
    EXPECT_EQ(part<QComboBox>("ComboBoxMonth")->currentText(), QStringLiteral("March"));
    EXPECT_EQ(dialog->callbacks, 0);
    EXPECT_EQ(dialog->field->text(), QStringLiteral("03/17/2024"));

    // "2", "20" and "202" are each outside the range, so none of them moves the date or calls
    // back.
    QTest::keyClicks(year, QStringLiteral("202"));
    EXPECT_EQ(shown(), day(2024, 3, 1)) << "a year half typed changes nothing";
    EXPECT_EQ(dialog->callbacks, 0);
    // The fourth digit completes 2025: the date becomes 1 March 2025, and it is handed to the
    // dialog once.
    QTest::keyClicks(year, QStringLiteral("5"));
    EXPECT_EQ(shown(), day(2025, 3, 1));
    EXPECT_EQ(dialog->callbacks, 1);
    EXPECT_EQ(dialog->field->text(), QStringLiteral("03/01/2025"));
    EXPECT_TRUE(picker->isVisible());
}

TEST_F(PickerTest, TheMonthListOpensInsideThePickerAndChoosesAMonth) {
    open(QStringLiteral("01/31/2023"));
    auto* month = part<QComboBox>("ComboBoxMonth");
    month->showPopup();
    QAbstractItemView* list = month->view();
    ASSERT_TRUE(list->isVisible());
    // If the popup list lay outside the picker's frame, a press in it would count as outside and
    // close the picker before a month could be chosen.
    EXPECT_TRUE(picker->frameGeometry().contains(list->window()->frameGeometry()))
        << "a press in the list must not count as outside the picker";
    // Row 3 is April, counting January as row 0.
    const QRect april = list->visualRect(list->model()->index(3, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, april.center());
    settle();
    EXPECT_TRUE(picker->isVisible());
    // 31 January moved to April is clamped to the 30th and handed to the dialog while the picker
    // stays open.
    EXPECT_EQ(shown(), day(2023, 4, 30));
    EXPECT_EQ(dialog->field->text(), QStringLiteral("04/30/2023"));
}

TEST_F(PickerTest, PresetsOutsideTheFieldYearsOpenOnToday) {
    const FixedClock clock(day(2023, 6, 10));
    // 1500 lies before 1600, so the field's date is not used and the picker opens on the pinned
    // today.
    open(QStringLiteral("01/01/1500"));
    EXPECT_EQ(shown(), day(2023, 6, 10));
    PostHidePicker();
    settle();

    picker->SetInitialDateTime(QDateTime(day(2030, 5, 6), QTime(10, 0)));
    // An invalid QDateTime given after a valid one leaves the earlier preset in place, so the next
    // show is on 6 May 2030.
    picker->SetInitialDateTime(QDateTime());
    picker->show();
    EXPECT_EQ(shown(), day(2030, 5, 6));
    // Hiding drops the preset, so the show after it falls back to today.
    picker->hide();
    picker->show();
    EXPECT_EQ(shown(), day(2023, 6, 10)) << "hiding clears the preset";
    picker->hide();
}

TEST_F(PickerTest, ADialogClosedUnderTheOpenPickerIsNotCalledBack) {
    open(QStringLiteral("03/15/2024"));
    // The callback captured the dialog's this; after the dialog is deleted, the pick must still be
    // recorded without calling into it.
    delete dialog;
    dialog = nullptr;
    clickDay(20);
    settle();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->pickedDate(), day(2024, 3, 20));
}

// A field that refuses the picked day (a two-digit-year mask outside its
// century) tells the user why; the picker closes all the same.
TEST_F(PickerTest, ADayTheDialogRefusesIsReportedAndThePickerCloses) {
    // showFor is called directly, with a callback that throws, as a masked field does when the
    // picked year falls outside its epoch.
    picker->showFor(dialog->button, day(2024, 3, 15),
                    [](const QDate&) { throw EInvalidDateForMask(); });
    ASSERT_TRUE(picker->isVisible());
    clickDay(20);
    settle();
    settle(); // the report is posted by the hiding
    EXPECT_FALSE(picker->isVisible());
    // The exception's message reaches the user through a message box, recorded here, after the
    // picker has hidden.
    EXPECT_EQ(
        messages.texts(),
        QStringList{"Invalid date value for picture mask. (Year is outside the Epoch range)"});
}
