/*
 * The shared part of the schedule-item add and edit dialogs. It builds the widgets of steps 2 and
 * 3 and the hidden last-performed panel, and keeps the recommended due date in step with what the
 * user types. The constructor only makes the widgets; BuildForm, given a derived dialog's own step
 * 1 and buttons, lays them out and sets the tab order. The Show and Clear methods fill the fields
 * from an item. On OK, CheckEntry reruns the calculator, gathers every entry into an ItemEntry for
 * CheckItemEntry, and moves the focus to the field that failed or to the due date when the user
 * answers No.
 */
#include "vehicles/ui/maintenance_item_dialog.h"

#include "entryfields/widgets/field_controller.h"
#include "entryfields/widgets/picture_field.h"
#include "entryfields/widgets/simple_field.h"
#include "platform/ui/input_check_messages.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "shell/data/program_state.h"
#include "vehicles/ui/dialog_fields.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// Takes the label's own font and changes only its weight, so a step heading keeps the dialog's
// family and size.
QLabel* stepTitle(const QString& text) {
    auto* label = new QLabel(text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// Word wrap lets long sentences break inside their grid cell instead of widening the dialog.
QLabel* wrapped(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// "every [distance] miles or [months] months" and what follows.
QHBoxLayout* interval(QWidget* distance, QWidget* months, const QString& tail) {
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("every")));
    line->addWidget(distance);
    // The unit is the program-wide plural distance unit in lower case, so the line reads in
    // whatever unit the program is set to.
    line->addWidget(new QLabel(globals().distanceUnitPlural.toLower() + QStringLiteral(" or")));
    line->addWidget(months);
    line->addWidget(new QLabel(QStringLiteral("months") + tail));
    line->addStretch(1);
    return line;
}

QHBoxLayout* dateRow(QWidget* field, QWidget* button) {
    auto* line = new QHBoxLayout;
    line->addWidget(field);
    line->addWidget(button);
    line->addStretch(1);
    return line;
}

// A negative entry is raised to 0, so typing -5 counts as 0 in the interval passed to the
// calculator.
int shownNumber(TFldSimpleField& field) {
    const NumberEntry entry = ReadNumberEntry(field);
    return std::max(entry.valueOrZero(), 0);
}

} // namespace

TMaintItemDialog::TMaintItemDialog(Database& db, const MaintenanceVehicle& vehicle, QWidget* parent)
    : QDialog(parent), db_(db), vehicle_(vehicle) {
    // The controller is parented to the dialog; the widgets made below are placed only later, by
    // BuildForm.
    new TFldController(this);
    buildWidgets();
}

void TMaintItemDialog::buildWidgets() {
    FldSimpleFieldRecMiles = NewCountField(this, QStringLiteral("FldSimpleFieldRecMiles"));
    FldSimpleFieldRecMons = NewCountField(this, QStringLiteral("FldSimpleFieldRecMons"));
    // The recommended interval only shows the template's values, so it cannot be edited.
    MakeReadOnly(FldSimpleFieldRecMiles);
    MakeReadOnly(FldSimpleFieldRecMons);
    FldSimpleFieldCustMiles = NewCountField(this, QStringLiteral("FldSimpleFieldCustMiles"));
    FldSimpleFieldCustMons = NewCountField(this, QStringLiteral("FldSimpleFieldCustMons"));
    // Only the user's own interval is watched, since only it can change the recommended date.
    watchForEdits(FldSimpleFieldCustMiles);
    watchForEdits(FldSimpleFieldCustMons);

    FldPictureFieldRecDate = NewDateField(this, QStringLiteral("FldPictureFieldRecDate"));
    MakeReadOnly(FldPictureFieldRecDate);
    ButtonCalc = new QToolButton(this);
    ButtonCalc->setObjectName(QStringLiteral("ButtonCalc"));
    ButtonCalc->setText(QStringLiteral("Ca&lculate"));
    ButtonCalc->setToolTip(QStringLiteral("Calculate latest due date"));
    ButtonCalc->setFocusPolicy(Qt::TabFocus);
    // The click handler runs under the slot guard, like the other handlers of these dialogs.
    connect(ButtonCalc, &QToolButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonCalcClick(); }); });
    FldPictureFieldDueDate = NewDateField(this, QStringLiteral("FldPictureFieldDueDate"));
    ButtonDueCalendar =
        NewCalendarButton(this, QStringLiteral("ButtonDueCalendar"), FldPictureFieldDueDate);

    // The item's last maintenance, kept out of the user's reach.
    PanelLastPerformed = new QWidget(this);
    PanelLastPerformed->setObjectName(QStringLiteral("PanelLastPerformed"));
    FldPictureFieldLastDate =
        NewDateField(PanelLastPerformed, QStringLiteral("FldPictureFieldLastDate"));
    FldSimpleFieldLastReading =
        NewCountField(PanelLastPerformed, QStringLiteral("FldSimpleFieldLastReading"));
    auto* hidden = new QHBoxLayout(PanelLastPerformed);
    hidden->addWidget(FldPictureFieldLastDate);
    hidden->addWidget(FldSimpleFieldLastReading);
    // The last-performed values feed the calculator but stay out of sight.
    PanelLastPerformed->hide();
    // Both clears run here, so the recommendation and its date start empty and disabled until an
    // item fills them.
    ClearRecommendation();
    ClearRecommendedDate();
}

QLayout* TMaintItemDialog::buildFrequencyStep() {
    auto* step = new QGridLayout;
    // A fixed 16-pixel column 0 indents the rows under the title, which spans from column 0.
    step->setColumnMinimumWidth(0, 16);
    step->addWidget(stepTitle(QStringLiteral("2.  Specify frequency.")), 0, 0, 1, 3);
    step->addWidget(new QLabel(QStringLiteral("The recommendation is:")), 1, 1);
    step->addLayout(interval(FldSimpleFieldRecMiles, FldSimpleFieldRecMons,
                             QStringLiteral(", whichever is sooner")),
                    1, 2);
    auto* custom = NewBuddyLabel(QStringLiteral("Accept recommendation or &set the frequency to:"),
                                 FldSimpleFieldCustMiles);
    step->addWidget(custom, 2, 1);
    step->addLayout(interval(FldSimpleFieldCustMiles, FldSimpleFieldCustMons, QString()), 2, 2);
    // The interval column takes any extra width, so the labels in column 1 keep their natural
    // size.
    step->setColumnStretch(2, 1);
    return step;
}

QLayout* TMaintItemDialog::buildDueDateStep() {
    auto* step = new QGridLayout;
    step->setColumnMinimumWidth(0, 16);
    step->addWidget(stepTitle(QStringLiteral("3.  Specify next maintenance due date.")), 0, 0, 1,
                    2);
    step->addWidget(wrapped(QStringLiteral("According to the information provided, the next"
                                           " maintenance should be performed no later than:")),
                    1, 1);
    step->addLayout(dateRow(FldPictureFieldRecDate, ButtonCalc), 2, 1);
    auto* typed = NewBuddyLabel(
        QStringLiteral("Accept the latest due date or specify a &different date below:"),
        FldPictureFieldDueDate);
    typed->setWordWrap(true);
    step->addWidget(typed, 3, 1);
    step->addLayout(dateRow(FldPictureFieldDueDate, ButtonDueCalendar), 4, 1);
    step->setColumnStretch(1, 1);
    return step;
}

void TMaintItemDialog::BuildForm(QLayout* step1, const QList<QWidget*>& step1Inputs,
                                 const QList<QPushButton*>& buttons) {
    auto* box = new QDialogButtonBox;
    // Tab order: step 1's inputs, then custom miles, custom months, Calculate and due date, then
    // the buttons in the order given. The read-only recommended fields and the calendar button are
    // left out of the chain.
    QList<QWidget*> chain = step1Inputs;
    chain << QList<QWidget*>{FldSimpleFieldCustMiles, FldSimpleFieldCustMons, ButtonCalc,
                             FldPictureFieldDueDate};
    for (QPushButton* button : buttons) {
        // With ActionRole the box emits neither accepted nor rejected, so each button's own
        // handler decides whether the dialog closes.
        box->addButton(button, QDialogButtonBox::ActionRole);
        chain << button;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(step1);
    layout->addSpacing(8);
    layout->addLayout(buildFrequencyStep());
    layout->addSpacing(8);
    layout->addLayout(buildDueDateStep());
    layout->addWidget(PanelLastPerformed);
    layout->addWidget(box);
    // Once every control has its place in the dialog: placing one reorders the chain.
    SetTabChain(chain);
}

void TMaintItemDialog::ShowRecommendation(const ItemFrequency& frequency) {
    // Kept so that ComputeRecommendedDate and CheckEntry use the template's interval rather than
    // reading it back from the fields.
    recommended_ = frequency;
    recommendationOn_ = true;
    ShowNumber(*FldSimpleFieldRecMiles, frequency.distance);
    ShowNumber(*FldSimpleFieldRecMons, frequency.months);
    FldSimpleFieldRecMiles->setEnabled(true);
    FldSimpleFieldRecMons->setEnabled(true);
}

void TMaintItemDialog::ClearRecommendation() {
    recommended_ = {};
    recommendationOn_ = false;
    for (TFldSimpleField* shown : {FldSimpleFieldRecMiles, FldSimpleFieldRecMons}) {
        shown->ClearWindowText();
        shown->setEnabled(false);
    }
}

void TMaintItemDialog::ComputeRecommendedDate() {
    // The date is derived from the hidden last-performed values, the item's log history, the
    // user's interval, the template's interval, and the vehicle's odometer and yearly mileage.
    const RecommendationInput input{lastPerformed(), history_,          userFrequency(),
                                    recommended_,    vehicle_.odometer, vehicle_.milesPerYear};
    recommendedDate_ = RecommendedDueDate(input);
    FldPictureFieldRecDate->SetAsDate(*recommendedDate_);
    FldPictureFieldRecDate->setEnabled(true);
}

void TMaintItemDialog::ClearRecommendedDate() {
    recommendedDate_.reset();
    FldPictureFieldRecDate->ClearWindowText();
    FldPictureFieldRecDate->setEnabled(false);
}

void TMaintItemDialog::ShowLastPerformed(const LastPerformed& last) {
    // An invalid date empties the field, so a stale date from a previous item is never left
    // showing.
    if (last.date.isValid())
        FldPictureFieldLastDate->SetAsDate(last.date);
    else
        FldPictureFieldLastDate->ClearWindowText();
    ShowNumber(*FldSimpleFieldLastReading, last.reading);
}

void TMaintItemDialog::ShowUserFrequency(const ItemFrequency& frequency) {
    ShowNumber(*FldSimpleFieldCustMiles, frequency.distance);
    ShowNumber(*FldSimpleFieldCustMons, frequency.months);
}

void TMaintItemDialog::ClearItemFields() {
    // Empty structs reset the user's interval and the hidden last-performed values in one step.
    ShowUserFrequency({});
    ShowLastPerformed({});
    history_ = {};
    FldPictureFieldDueDate->ClearWindowText();
    ClearRecommendation();
    ClearRecommendedDate();
}

ItemFrequency TMaintItemDialog::userFrequency() const {
    // Both numbers pass through shownNumber, so an empty or negative entry gives 0.
    return {shownNumber(*FldSimpleFieldCustMiles), shownNumber(*FldSimpleFieldCustMons)};
}

LastPerformed TMaintItemDialog::lastPerformed() const {
    const DateEntry date = ReadDateEntry(*FldPictureFieldLastDate);
    // Only a valid date entry is used; anything else becomes a null QDate, so the calculator sees
    // "never performed".
    return {date.state == EntryState::Valid ? date.date : QDate(),
            ReadNumberEntry(*FldSimpleFieldLastReading).valueOrZero()};
}

void TMaintItemDialog::RunCalculator() {
    // When RecommendationApplies is false nothing changes: an earlier recommended date, or none,
    // stays as it was.
    if (RecommendationApplies(userFrequency(), lastPerformed()))
        ComputeRecommendedDate();
}

void TMaintItemDialog::ButtonCalcClick() {
    RunCalculator();
}

std::optional<ItemSettings>
TMaintItemDialog::CheckEntry(const std::optional<QString>& description) {
    // Recalculating first makes recommendedDate_ match the current entries before any check
    // compares it with the due date.
    RunCalculator();
    ItemEntry entry;
    entry.description = description;
    entry.userDistance = ReadNumberEntry(*FldSimpleFieldCustMiles);
    entry.userMonths = ReadNumberEntry(*FldSimpleFieldCustMons);
    entry.recommended = recommended_;
    entry.last = lastPerformed();
    entry.dueDate = ReadDateEntry(*FldPictureFieldDueDate);
    entry.recommendedDate = recommendedDate_;
    // The checks ask their questions through this callback; it counts only Yes as agreement.
    const ItemCheck check = CheckItemEntry(
        entry, vehicle_.odometer, globals().distanceUnitPlural, [](const QString& question) {
            return showMessage(MsgKind::Warning, question, MsgButtons::YesNo) == MsgReply::Yes;
        });
    // A failed check is shown, and problemField turns its input into the widget that gets the
    // focus.
    if (!passCheck(check.problem, [this](ItemInput input) { return problemField(input); }))
        return std::nullopt;
    // The user answered No to a question, so no settings are returned and the due date gets the
    // focus for a new value.
    if (check.declined) {
        FldPictureFieldDueDate->setFocus();
        return std::nullopt;
    }
    return check.settings;
}

QWidget* TMaintItemDialog::problemField(ItemInput input) const {
    switch (input) {
    case ItemInput::Distance:
        return FldSimpleFieldCustMiles;
    case ItemInput::Months:
        return FldSimpleFieldCustMons;
    case ItemInput::DueDate:
        return FldPictureFieldDueDate;
    case ItemInput::Description:
        return DescriptionInput();
    case ItemInput::LastDate:
    // The last date and reading sit in the hidden panel, so no widget is returned for them.
    case ItemInput::LastReading:
        // Hidden: nothing the user could correct there.
        break;
    }
    return nullptr;
}

// Leaving an interval after changing it makes the recommended date stale.
void TMaintItemDialog::watchForEdits(TFldSimpleField* field) {
    // The filter sees the field's focus changes, and OnChange records which field was edited. For
    // example, typing 6000 in custom miles sets edited_ to that field; tabbing away then clears
    // the recommended date, so Calculate or OK must compute it again.
    field->installEventFilter(this);
    field->OnChange = [this](QObject* sender) { edited_ = sender; };
}

bool TMaintItemDialog::eventFilter(QObject* watched, QEvent* event) {
    // Leaving a field that was not changed keeps the date. edited_ is reset first, so each edit
    // clears the date only once.
    if (event->type() == QEvent::FocusOut && watched == edited_) {
        edited_ = nullptr;
        ClearRecommendedDate();
    }
    // The event is passed on, so the fields still get their focus-out handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace mobrivex
