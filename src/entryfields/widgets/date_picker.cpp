/*
 * Builds the pop-up date picker and the plain date steps it runs on. The free functions work out
 * each new shown date (a month picked, a month stepped, a year typed) and where the pop-up lands,
 * so TFormDate's slots only call them and pass the result to choose. choose shows the date, stores
 * it and runs the current callback. showFor installs a one-showing callback and shows the frame,
 * and showEvent lays out the preset day or today. A click or activation in the calendar sets
 * Picked and asks to be hidden; hideEvent stores the selected day, puts the default callback back
 * and runs the old one only when Picked was set.
 */
#include "entryfields/widgets/date_picker.h"

#include "entryfields/core/day_numbers.h"
#include "platform/core/clock.h"
#include "platform/core/locale_provider.h"
#include "platform/ui/slot_guard.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace mobrivex {

namespace {

// Horizontal distance in pixels from the button's left edge back to the picker's left edge.
constexpr int PickerLeftOfButton = 50;
// pickedDateText_ is cut to this many characters.
constexpr int MaxPickedTextLength = 20;

// MinYear and MaxYear themselves count as in range.
bool inFieldYears(int year) {
    return year >= MinYear && year <= MaxYear;
}

// A null or invalid date is out of range, so SetInitialDate with one falls back to today.
bool inFieldYears(const QDate& date) {
    return date.isValid() && inFieldYears(date.year());
}

// Keeps the day but never past the month's last day: day 31 with month 4 gives the 30th, and with
// month 2 of a leap year gives the 29th.
QDate dayCutToMonth(int year, int month, int day) {
    return QDate(year, month, std::min(day, DaysInMonth(month, year, 0)));
}

// Sixteen by eleven pixels, so two stacked without spacing in TSpinButton stand 22 pixels high.
// Auto-repeat makes a held arrow emit clicked again and again.
QToolButton* arrowButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(16, 11);
    return button;
}

} // namespace

QToolButton* NewPickerButton(const QString& name, const QString& hint, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// right and bottom are the last positions at which the picker still fits. Example: screen 0,0 at
// 1920x1080, picker 300x250, button at 1800,1000 sized 20x20: right is 1620 and bottom 830, so x =
// min(1750, 1620) = 1620 and y = min(1020, 830) = 830.
QPoint PickerPosition(const QRect& buttonOnScreen, const QSize& pickerSize, const QRect& screen) {
    const int right = screen.x() + screen.width() - pickerSize.width();
    const int bottom = screen.y() + screen.height() - pickerSize.height();
    const int x = std::min(buttonOnScreen.x() - PickerLeftOfButton, right);
    const int y = std::min(buttonOnScreen.y() + buttonOnScreen.height(), bottom);
    // The clamp to the screen's left and top comes last, so a picker larger than the screen is
    // pinned to its top-left corner.
    return {std::max(x, screen.x()), std::max(y, screen.y())};
}

// month is 1-based here; ComboBoxMonthChange adds one to the list row.
QDate PickerMonthChosen(const QDate& shown, int month) {
    return dayCutToMonth(shown.year(), month, shown.day());
}

QDate PickerMonthStepped(const QDate& shown, int step) {
    // Counts months from year zero so that a step past December or January carries into the year.
    // Example: 31 January 2024 with step -1 gives 2024*12 + 0 - 1, which divides into year 2023
    // with remainder 11, so month 12 and day 31. 31 March with -1 gives 29 February.
    const int months = shown.year() * 12 + shown.month() - 1 + step;
    const int year = months / 12;
    // A step out of the fields' years leaves the shown date as it was.
    if (!inFieldYears(year))
        return shown;
    return dayCutToMonth(year, months % 12 + 1, shown.day());
}

PickerYearEdit PickerYearTyped(const QDate& shown, const QString& yearText) {
    bool isNumber = false;
    // Surrounding blanks are ignored. An empty box fails toInt and counts as no number.
    const int year = yearText.trimmed().toInt(&isNumber);
    if (!isNumber)
        return {QDate(shown.year(), shown.month(), 1), false};
    if (!inFieldYears(year))
        return {shown, false};
    // Only 29 February can fail in another year, since every other month keeps its length.
    const bool lostLeapDay = shown.month() == 2 && shown.day() == 29 && !IsLeapYear(year);
    return {QDate(year, shown.month(), lostLeapDay ? 1 : shown.day()), true};
}

// up_ and down_ are made in the initializer list so the layout below can hold them. Each arrow's
// clicked is re-emitted as upClick or downClick.
TSpinButton::TSpinButton(QWidget* parent)
    : QWidget(parent), up_(arrowButton(Qt::UpArrow, this)),
      down_(arrowButton(Qt::DownArrow, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, &TSpinButton::upClick);
    connect(down_, &QToolButton::clicked, this, &TSpinButton::downClick);
}

TFormDate::TFormDate(std::function<void()> requestHide, QWidget* parent)
    // A pop-up: borderless, placed where it is put, never blocked by the
    // modal dialog that opens it, and every click outside reaches the main
    // window's handler first.
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint), requestHide_(std::move(requestHide)),
      callback_([this] { defaultCallback(); }) {
    setObjectName(QStringLiteral("FormDate"));
    // The default request defers hide through the event queue, so the calendar click that asked
    // for it finishes before hideEvent runs.
    if (!requestHide_)
        requestHide_ = [this] {
            QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
        };
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    // The click that closes the picker from outside is swallowed, never
    // replayed to the control under it.
    setAttribute(Qt::WA_NoMouseReplay);
    // Every control exists from construction on, so takeLocale and showEvent can use them all.
    buildControls();
}

void TFormDate::buildControls() {
    ComboBoxMonth = new QComboBox(this);
    ComboBoxMonth->setObjectName(QStringLiteral("ComboBoxMonth"));
    ComboBoxMonth->setMaxVisibleItems(6);
    // A plain drop-down list of six rows, below the box and inside the picker.
    ComboBoxMonth->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    SpinButton2 = new TSpinButton(this);
    SpinButton2->setObjectName(QStringLiteral("SpinButton2"));
    EditYear = new QLineEdit(this);
    EditYear->setObjectName(QStringLiteral("EditYear"));
    EditYear->setMaxLength(4);
    // Room for five digits plus padding, one more than the four the box accepts.
    EditYear->setFixedWidth(EditYear->fontMetrics().horizontalAdvance(QStringLiteral("00000")) +
                            12);
    SpinButton1 = new TSpinButton(this);
    SpinButton1->setObjectName(QStringLiteral("SpinButton1"));
    SelCalend = new QCalendarWidget(this);
    SelCalend->setObjectName(QStringLiteral("SelCalend"));
    SelCalend->setNavigationBarVisible(false);
    SelCalend->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Limits the grid to the same years that inFieldYears accepts.
    SelCalend->setDateRange(QDate(MinYear, 1, 1), QDate(MaxYear, 12, 31));
    // Weekends in the ordinary text colour, as the old grid showed them.
    SelCalend->setWeekdayTextFormat(Qt::Saturday, QTextCharFormat());
    SelCalend->setWeekdayTextFormat(Qt::Sunday, QTextCharFormat());

    auto* top = new QHBoxLayout;
    top->setSpacing(2);
    top->addWidget(ComboBoxMonth, 1);
    top->addWidget(SpinButton2);
    top->addSpacing(4);
    top->addWidget(EditYear);
    top->addWidget(SpinButton1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(SelCalend);

    // activated fires only on a user choice, not on setCurrentIndex, so syncMonthAndYear can move
    // the list without calling choose again.
    connect(ComboBoxMonth, &QComboBox::activated, this, &TFormDate::ComboBoxMonthChange);
    connect(SpinButton2, &TSpinButton::upClick, this, [this] { SpinButton2Click(1); });
    connect(SpinButton2, &TSpinButton::downClick, this, [this] { SpinButton2Click(-1); });
    connect(SpinButton1, &TSpinButton::upClick, this, [this] { SpinButton1Click(1); });
    connect(SpinButton1, &TSpinButton::downClick, this, [this] { SpinButton1Click(-1); });
    // textEdited fires for typing only, not for setText, so syncMonthAndYear does not loop back
    // here.
    connect(EditYear, &QLineEdit::textEdited, this, &TFormDate::EditYearChange);
    connect(SelCalend, &QCalendarWidget::clicked, this, &TFormDate::SelCalendClick);
    // A click and an activation (Enter or a double click) both pick the day and close the picker.
    connect(SelCalend, &QCalendarWidget::activated, this, &TFormDate::SelCalendClick);
    // Every selection change, including setSelectedDate from showDate, refreshes the month list
    // and the year box.
    connect(SelCalend, &QCalendarWidget::selectionChanged, this, &TFormDate::syncMonthAndYear);
    connect(SelCalend, &QCalendarWidget::currentPageChanged, this, &TFormDate::SelCalendPageChange);
    takeLocale();
}

// The month names, the weekday names and the first day of the week as the
// locale writes dates; taken again when the locale has changed since.
void TFormDate::takeLocale() {
    // Stored so that showEvent can tell whether the locale has changed since.
    localeGeneration_ = LocaleProvider::generation();
    const QLocale& locale = LocaleProvider::current().dateLocale;
    // Signals stay off while the list is refilled. clear() drops the current index to -1, so the
    // index is read first and put back; on the first fill it is -1 and January is chosen.
    const QSignalBlocker quiet(ComboBoxMonth);
    const int month = ComboBoxMonth->currentIndex();
    ComboBoxMonth->clear();
    for (int m = 1; m <= 12; ++m)
        ComboBoxMonth->addItem(locale.standaloneMonthName(m, QLocale::LongFormat));
    ComboBoxMonth->setCurrentIndex(std::max(month, 0));
    SelCalend->setLocale(locale);
    SelCalend->setFirstDayOfWeek(locale.firstDayOfWeek());
}

void TFormDate::showFor(QWidget* button, const QDate& preset,
                        std::function<void(const QDate&)> onPicked) {
    if (!button)
        return;
    // Hiding first runs hideEvent with the callback of any earlier showing before the new one
    // replaces it.
    hide();
    // A dialog closed while the picker is open is not called back.
    callback_ = [this, caller = QPointer<QWidget>(button), onPicked = std::move(onPicked)] {
        if (caller && onPicked)
            onPicked(pickedDate_);
    };
    SetInitialDate(preset);
    // The size is settled first, so PickerPosition works with the final size.
    adjustSize();
    const QRect buttonOnScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
    const QScreen* screen = button->screen();
    // With no screen an empty rectangle is passed, and PickerPosition then clamps the picker to
    // the origin.
    move(PickerPosition(buttonOnScreen, size(), screen ? screen->availableGeometry() : QRect()));
    show();
}

void TFormDate::SetInitialDate(const QDate& date) {
    // An out-of-range or null date clears an earlier preset rather than keeping it.
    presetSet_ = inFieldYears(date);
    if (presetSet_)
        presetDate_ = date;
}

void TFormDate::SetInitialDateTime(const QDateTime& value) {
    // Unlike SetInitialDate, a rejected moment leaves any earlier preset in place.
    if (value.isValid() && inFieldYears(value.date()))
        SetInitialDate(value.date());
}

void TFormDate::showEvent(QShowEvent* event) {
    if (localeGeneration_ != LocaleProvider::generation())
        takeLocale();
    // Picked starts false on each showing, so only a day clicked during this showing runs the
    // callback on hide.
    Picked = false;
    // hideEvent drops the preset, so a later showing without a new preset opens on today.
    showDate(presetSet_ ? presetDate_ : Clock::today());
    SelCalend->setFocus();
    QFrame::showEvent(event);
}

void TFormDate::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    // The day selected at hiding is stored whether it was picked or not.
    storePicked();
    presetSet_ = false;
    // The caller's callback serves one showing only.
    std::function<void()> callback = std::exchange(callback_, [this] { defaultCallback(); });
    if (Picked) {
        Picked = false;
        // The dialog's callback writes into its field, which may refuse the day.
        guardSlot(this, callback);
    }
}

void TFormDate::showDate(const QDate& date) {
    SelCalend->setSelectedDate(date);
    syncMonthAndYear();
}

void TFormDate::storePicked() {
    pickedDate_ = SelCalend->selectedDate();
    pickedDateText_ = shortDateText(pickedDate_).left(MaxPickedTextLength);
}

void TFormDate::syncMonthAndYear() {
    const QDate shown = SelCalend->selectedDate();
    ComboBoxMonth->setCurrentIndex(shown.month() - 1);
    const QString year = QString::number(shown.year());
    // Unchanged text is not rewritten, which leaves the cursor where the user typed.
    if (EditYear->text() != year)
        EditYear->setText(year);
}

// A month or year chosen shows the new date and hands it to the callback at
// once; the picker stays open.
void TFormDate::choose(const QDate& date) {
    showDate(date);
    storePicked();
    // While showFor's callback is installed, onPicked runs at once without a click. With the
    // default callback, Picked is cleared instead.
    guardSlot(this, callback_);
}

void TFormDate::ComboBoxMonthChange(int index) {
    // index is the list's 0-based row.
    choose(PickerMonthChosen(SelCalend->selectedDate(), index + 1));
}

void TFormDate::SpinButton2Click(int step) {
    choose(PickerMonthStepped(SelCalend->selectedDate(), step));
}

void TFormDate::SpinButton1Click(int step) {
    // A year half typed steps from the year shown.
    const int year =
        PickerYearTyped(SelCalend->selectedDate(), EditYear->text()).shown.year() + step;
    EditYear->setText(QString::number(std::clamp(year, MinYear, MaxYear)));
    // setText does not emit textEdited, so the change is applied by hand.
    EditYearChange();
}

void TFormDate::EditYearChange() {
    const PickerYearEdit edit = PickerYearTyped(SelCalend->selectedDate(), EditYear->text());
    // chosen holds only for a year in range. That date is then applied and handed on like any
    // other choice.
    if (edit.chosen) {
        choose(edit.shown);
        return;
    }
    // Only the calendar moves: the year box keeps the text being typed.
    const QSignalBlocker quiet(SelCalend);
    SelCalend->setSelectedDate(edit.shown);
}

void TFormDate::SelCalendClick() {
    // hideEvent reads Picked to decide whether to run the callback.
    Picked = true;
    requestHide_();
}

// Paging the calendar by other means (the mouse wheel) moves the shown day
// along, so the month list, the year box and the grid always agree.
void TFormDate::SelCalendPageChange(int year, int month) {
    const QDate shown = SelCalend->selectedDate();
    // Only a page that differs from the selected date's month moves the selection. The page change
    // that showDate itself causes then matches and stops here. Example: 31 January shown and the
    // wheel turned to February 2023 gives 28 February.
    if (shown.year() != year || shown.month() != month)
        showDate(dayCutToMonth(year, month, shown.day()));
}

} // namespace mobrivex
