#pragma once

#include <QDate>
#include <QFrame>
#include <QPointer>
#include <functional>

class QCalendarWidget;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace mobrivex {

// Where the picker opens: 50 pixels left of the calling button and just below
// it, moved to stay inside the screen.
QPoint PickerPosition(const QRect& buttonOnScreen, const QSize& pickerSize, const QRect& screen);

// The "..." button beside a date field that opens the picker, with hint as
// its tip. It takes no focus, as tool buttons do not: Tab goes from the date
// field straight on to the next field.
QToolButton* NewPickerButton(const QString& name, const QString& hint, QWidget* parent = nullptr);

// The picker's steps on the date it shows; the years stay within those the
// entry fields hold.
// A month chosen in the list: the day is cut to that month's length.
QDate PickerMonthChosen(const QDate& shown, int month);
// One month on or back, into the next or previous year past its ends.
QDate PickerMonthStepped(const QDate& shown, int step);
// What a text in the year box does to the date shown. A year of the fields'
// range is chosen (29 February becomes 1 February in a common year); a text
// that is no number only moves the calendar to the 1st of its month; another
// number (a year half typed) changes nothing.
struct PickerYearEdit {
    QDate shown;
    bool chosen = false;
};
PickerYearEdit PickerYearTyped(const QDate& shown, const QString& yearText);

// Two small arrow buttons, one above the other, that repeat while held.
class TSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TSpinButton(QWidget* parent = nullptr);
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    void upClick();
    void downClick();

private:
    QToolButton* up_;
    QToolButton* down_;
};

// The one shared date picker: a borderless pop-up calendar with a month list,
// a year box and spin buttons, opened below a dialog's date button. Picking a
// day asks to be hidden; hiding hands the picked day to the dialog.
class TFormDate : public QFrame {
    Q_OBJECT
public:
    // requestHide is how the picker asks to be hidden (the main window hides
    // it); without one it hides itself once the current event is handled.
    explicit TFormDate(std::function<void()> requestHide = {}, QWidget* parent = nullptr);

    // Opens below the button on the preset day (today when it is null) and
    // calls onPicked with the day the user picks; nothing is called when the
    // picker closes without a pick.
    void showFor(QWidget* button, const QDate& preset, std::function<void(const QDate&)> onPicked);

    // The day the next showing opens on; a date outside the fields' years, or
    // none, makes it open on today.
    void SetInitialDate(const QDate& date);
    // A moment within the fields' years presets its day; any other is ignored.
    void SetInitialDateTime(const QDateTime& value);

    // The date shown when the picker was last hidden or a month or year chosen.
    QDate pickedDate() const { return pickedDate_; }
    QString pickedDateText() const { return pickedDateText_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildControls();
    void takeLocale();
    void defaultCallback() { Picked = false; }
    void showDate(const QDate& date);
    void storePicked();
    void choose(const QDate& date);
    void ComboBoxMonthChange(int index);
    void SpinButton2Click(int step);
    void SpinButton1Click(int step);
    void EditYearChange();
    void SelCalendClick();
    void SelCalendPageChange(int year, int month);
    void syncMonthAndYear();

    std::function<void()> requestHide_;
    std::function<void()> callback_;
    bool Picked = false;
    QDate presetDate_;
    bool presetSet_ = false;
    QDate pickedDate_;
    QString pickedDateText_;
    int localeGeneration_ = 0;

    QComboBox* ComboBoxMonth = nullptr;
    TSpinButton* SpinButton2 = nullptr;
    QLineEdit* EditYear = nullptr;
    TSpinButton* SpinButton1 = nullptr;
    QCalendarWidget* SelCalend = nullptr;
};

} // namespace mobrivex
