/*
 * Edits one vehicle's identification, insurance policy and registration in a three-tab dialog.
 * FormShow loads the vehicle into the identification fields, loads the policy editor for the
 * vehicle, and reopens the tab last used, which the destructor stores back in the form's settings.
 * Leaving the identification or insurance tab checks it first and stays on it if the check fails.
 * OK checks both tabs, gathers the entries and edit flags into a VehicleInfoSave, and writes them
 * with SaveVehicleInformation. The result is kept in saved_ for callers to read after exec.
 */
#include "vehicles/ui/vehicle_info_dialog.h"

#include "entryfields/widgets/money_edit.h"
#include "entryfields/widgets/simple_field.h"
#include "platform/core/query.h"
#include "platform/core/settings_store.h"
#include "platform/ui/input_check_messages.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "platform/ui/wait_cursor.h"
#include "shell/data/program_state.h"
#include "shell/data/vehicle_caption.h"
#include "shell/ui/main_window.h"
#include "vehicles/data/distance_estimates.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/ui/dialog_fields.h"
#include "vehicles/ui/digit_field.h"
#include "vehicles/ui/page_parts.h"
#include "vehicles/ui/policy_editor.h"
#include "vehicles/ui/registration_tab.h"
#include "vehicles/ui/vehicle_artwork.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// The settings section and key that remember the last tab shown.
const QString SettingsForm = QStringLiteral("DlgVInfoTab");
const QString ActivePageKey = QStringLiteral("ActivePageIndex");

// A digit field shows a number set by the program only once it is no longer
// left blank.
void showNumber(TFldSimpleField* field, int value) {
    field->SetAsInteger(value);
    field->SetUninitialized(false);
}

} // namespace

TDlgVInfoTab::TDlgVInfoTab(Database& db, int vehicleKey, QWidget* parent)
    : QDialog(parent), db_(db), vehicleKey_(vehicleKey) {
    setObjectName(QStringLiteral("DlgVInfoTab"));
    setWindowTitle(QStringLiteral("Vehicle Information"));
    // One controller serves the digit fields and the policy editor; the Cancel button is handed to
    // it below.
    controller_ = new TFldController(this);

    LabelPageTitle = newFormTitle();
    PolicyEditor = new TPolicyEditor(db_, controller_,
                                     QStringLiteral("Check automobile(s) covered by this policy:"));
    RegistrationTab = new TRegistrationTab(db_, vehicleKey_);
    PageControl = new QTabWidget;
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(buildIdentificationTab(), QStringLiteral("&Identification"));
    PageControl->addTab(PolicyEditor, QStringLiteral("In&surance"));
    PageControl->addTab(RegistrationTab, QStringLiteral("&Registration"));

    ButtonOK = newButton(QStringLiteral("&OK"), QStringLiteral("ButtonOK"));
    ButtonCancel = newButton(QStringLiteral("&Cancel"), QStringLiteral("ButtonCancel"));
    controller_->SetBtnCancel(ButtonCancel);
    QDialogButtonBox* buttons = newButtonRow(
        {{ButtonOK, QDialogButtonBox::AcceptRole}, {ButtonCancel, QDialogButtonBox::RejectRole}});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelPageTitle);
    layout->addWidget(PageControl, 1);
    layout->addWidget(buttons);

    connect(PageControl, &QTabWidget::currentChanged, this,
            [this](int index) { guardSlot(this, [this, index] { PageControlChange(index); }); });
    connect(ButtonOK, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonOKClick(); }); });
    // Cancel closes without checks or saving.
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last, once every widget it fills exists.
    FormShow();
}

TDlgVInfoTab::~TDlgVInfoTab() {
    // The tab is stored on every close, Cancel included, so the next dialog opens on it.
    FormSettings(SettingsForm).writeInteger(ActivePageKey, shownTab_);
}

QWidget* TDlgVInfoTab::buildIdentificationTab() {
    EditMake = NewTextEdit(nullptr, QStringLiteral("EditMake"), 15);
    EditModel = NewTextEdit(nullptr, QStringLiteral("EditModel"), 15);
    FldSimpleFieldYear = newDigitField(controller_, QStringLiteral("FldSimpleFieldYear"), 8);
    EditVID = NewTextEdit(nullptr, QStringLiteral("EditVID"), 20);
    EditLicensePlate = NewTextEdit(nullptr, QStringLiteral("EditLicensePlate"), 15);
    EditVehName = NewTextEdit(nullptr, QStringLiteral("EditVehName"), 20);
    ComboBoxVehType = new QComboBox;
    ComboBoxVehType->setObjectName(QStringLiteral("ComboBoxVehType"));
    ComboBoxVehType->setIconSize(QSize(32, 20));
    // Items are added in index order, so a combo index equals a VehicleTypeName index; loading and
    // reading the type both depend on this.
    for (int i = 0; i < VehicleTypeCount; ++i)
        ComboBoxVehType->addItem(drawVehicleType(i, 32), VehicleTypeName(i));
    FldSimpleFieldOdometer =
        newDigitField(controller_, QStringLiteral("FldSimpleFieldOdometer"), 8);
    FldSimpleFieldMDPY = newDigitField(controller_, QStringLiteral("FldSimpleFieldMDPY"), 8);
    MemoVNotes = new QPlainTextEdit;
    MemoVNotes->setObjectName(QStringLiteral("MemoVNotes"));
    // Tab moves focus out of the note instead of typing a tab character.
    MemoVNotes->setTabChangesFocus(true);

    auto* identification = new QGroupBox(QStringLiteral(" Vehicle Identification "));
    auto* idForm = new QFormLayout(identification);
    idForm->addRow(QStringLiteral("&Make:  "), EditMake);
    idForm->addRow(QStringLiteral("Mod&el:  "), EditModel);
    idForm->addRow(QStringLiteral("&Year:  "), FldSimpleFieldYear);
    idForm->addRow(QStringLiteral("&Vehicle ID:"), EditVID);
    idForm->addRow(QStringLiteral("&License Plate:"), EditLicensePlate);
    idForm->addRow(QStringLiteral("Custom Vehicle &Name:"), EditVehName);
    idForm->addRow(QStringLiteral("Vehicle &Type:"), ComboBoxVehType);
    auto* odometer = new QGroupBox(QStringLiteral(" Odometer Reading "));
    auto* odForm = new QFormLayout(odometer);
    odForm->addRow(QStringLiteral("Odometer Readin&g:  "), FldSimpleFieldOdometer);
    odForm->addRow(QStringLiteral("Distance Driven &Per Year:  "), FldSimpleFieldMDPY);
    auto* note = new QGroupBox(QStringLiteral(" Note "));
    auto* noteLayout = new QVBoxLayout(note);
    noteLayout->addWidget(MemoVNotes);

    auto* right = new QVBoxLayout;
    right->addWidget(odometer);
    right->addWidget(note, 1);
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabIdentification"));
    auto* layout = new QHBoxLayout(tab);
    layout->addWidget(identification);
    layout->addLayout(right, 1);
    return tab;
}

void TDlgVInfoTab::FormShow() {
    WaitCursor wait;
    showIdentification();
    PolicyEditor->SetPolicyParams(-1, false, vehicleKey_);
    // The policy editor is given this vehicle's key before LoadPolicy reads its policy.
    PolicyEditor->LoadPolicy();
    const int page = FormSettings(SettingsForm).readInteger(ActivePageKey, Identification);
    // A stored index outside the tabs falls back to Identification; for example, 5 with three tabs
    // opens Identification. ShowTab blocks signals, so no tab check runs here.
    ShowTab(page >= 0 && page < PageControl->count() ? page : Identification);
}

void TDlgVInfoTab::showIdentification() {
    const Result<std::optional<VehicleIdentification>> read =
        ReadVehicleIdentification(db_, vehicleKey_);
    // A failed read is reported, and the fields then show a blank identification.
    if (!read)
        showFailure(read.failure());
    // A missing vehicle and a failed read both fall back to a default VehicleIdentification.
    opened_ = read.valueOr(std::nullopt).value_or(VehicleIdentification());
    LabelPageTitle->setText(VehicleCaptionText(opened_.VehName, opened_.Make, opened_.Model));
    EditMake->setText(opened_.Make);
    EditModel->setText(opened_.Model);
    showNumber(FldSimpleFieldYear, opened_.VYear);
    EditVID->setText(opened_.VID);
    EditLicensePlate->setText(opened_.LicensePlateID);
    EditVehName->setText(opened_.VehName);
    const int type = VehicleTypeIndex(opened_.Type);
    // A stored type the list does not know gives an index past the list, shown as no selection
    // (-1).
    ComboBoxVehType->setCurrentIndex(type < VehicleTypeCount ? type : -1);
    showNumber(FldSimpleFieldOdometer, opened_.COR);
    showNumber(FldSimpleFieldMDPY, opened_.MilesDrivenPerYr);
    MemoVNotes->setPlainText(linesToMemo(opened_.VNotes));
}

VehicleIdentification TDlgVInfoTab::identificationOfForm() const {
    VehicleIdentification v;
    v.Make = EditMake->text();
    v.Model = EditModel->text();
    v.VYear = FldSimpleFieldYear->GetAsInteger();
    v.VID = EditVID->text();
    v.LicensePlateID = EditLicensePlate->text();
    v.VehName = EditVehName->text();
    // A type the list does not know stays as it is stored.
    v.Type = ComboBoxVehType->currentIndex() >= 0 ? VehicleTypeName(ComboBoxVehType->currentIndex())
                                                  : opened_.Type;
    v.COR = FldSimpleFieldOdometer->GetAsInteger();
    v.MilesDrivenPerYr = FldSimpleFieldMDPY->GetAsInteger();
    v.VNotes = memoToLines(MemoVNotes->toPlainText());
    return v;
}

// Maps the input a check complains about to the widget that gets focus. MilesPerYear falls through
// to the final return, as would any value not matched.
QWidget* TDlgVInfoTab::identificationField(IdentificationInput input) const {
    switch (input) {
    case IdentificationInput::Make:
        return EditMake;
    case IdentificationInput::Model:
        return EditModel;
    case IdentificationInput::Year:
        return FldSimpleFieldYear;
    case IdentificationInput::Odometer:
        return FldSimpleFieldOdometer;
    case IdentificationInput::MilesPerYear:
        break;
    }
    return FldSimpleFieldMDPY;
}

// CheckIdentification finds at most one problem. passChecks reports it, runs beforeMessage first
// and focuses the field the problem names.
bool TDlgVInfoTab::CheckIdentificationTab(const std::function<void()>& beforeMessage) {
    InputChecks<IdentificationInput> checks;
    if (const std::optional<IdentificationProblem> problem =
            CheckIdentification(identificationOfForm()))
        checks << *problem;
    return passChecks<IdentificationInput>(
        checks, [this](IdentificationInput input) { return identificationField(input); },
        beforeMessage);
}

bool TDlgVInfoTab::CheckInsuranceTab(const std::function<void()>& beforeMessage) {
    // An insurance tab with no policy in use passes without checking.
    return !PolicyEditor->InUse() || PolicyEditor->ValidatePolicy(beforeMessage);
}

// A tab whose check fails is not left: the dialog goes back to it before the
// message. The tab is not shown again otherwise: showing it would enter its
// field once more.
void TDlgVInfoTab::PageControlChange(int index) {
    // currentChanged has already moved the index, so shownTab_ still names the tab being left.
    const int leaving = shownTab_;
    // A switch to the tab already recorded needs no check.
    if (index == leaving)
        return;
    const auto backToLeaving = [this, leaving] { ShowTab(leaving); };
    const bool mayLeave = leaving == Identification ? CheckIdentificationTab(backToLeaving)
                          : leaving == Insurance    ? CheckInsuranceTab(backToLeaving)
                                                    : true;
    // shownTab_ follows the result, so after a failed check it still names the tab with the
    // problem.
    ShowTab(mayLeave ? index : leaving);
}

void TDlgVInfoTab::ShowTab(int tab) {
    // Blocked so that setting the index does not fire currentChanged and re-enter
    // PageControlChange.
    const QSignalBlocker quiet(PageControl);
    PageControl->setCurrentIndex(tab);
    shownTab_ = tab;
}

bool TDlgVInfoTab::RecomputeWanted(const VehicleIdentification& entry) {
    // A failed read is reported, and the vehicle is then treated as having no schedule.
    const Result<bool> hasSchedule = VehicleHasSchedule(db_, vehicleKey_);
    if (!hasSchedule)
        showFailure(hasSchedule.failure());
    // Now recomputes without asking, AskUser asks the user, and None leaves the schedule alone.
    switch (ScheduleUpdateAfter(opened_, entry, hasSchedule.valueOr(false))) {
    case ScheduleUpdate::Now:
        return true;
    case ScheduleUpdate::AskUser:
        return askYesNo(ScheduleUpdateQuestion());
    case ScheduleUpdate::None:
        break;
    }
    return false;
}

void TDlgVInfoTab::ButtonOKClick() {
    // Money fields are read first; if one cannot be read, OK does nothing more.
    if (!MoneyEditsRead(this))
        return;
    // Identification is checked before insurance, and a failing check switches to its tab before
    // the message.
    if (!CheckIdentificationTab([this] { ShowTab(Identification); }))
        return;
    // Read once and used both for the save and as the new opened_.
    const VehicleIdentification entry = identificationOfForm();
    if (!CheckInsuranceTab([this] { ShowTab(Insurance); }))
        return;
    VehicleInfoSave save;
    save.vehicleKey = vehicleKey_;
    save.identification = entry;
    // The modified flags tell the save whether the user typed the odometer or the yearly distance,
    // not just what the fields hold.
    save.odometerEdited = FldSimpleFieldOdometer->Model().modified();
    save.milesPerYearEdited = FldSimpleFieldMDPY->Model().modified();
    save.recomputeSchedule = RecomputeWanted(entry);
    save.miles = usesMiles();
    // With no policy in use, save.policy keeps its default.
    if (PolicyEditor->InUse())
        save.policy = PolicyEditor->policySave();
    // The wait cursor covers only the save, so a failure message appears without it.
    const Result<VehicleInfoSaved> saved = [&] {
        WaitCursor wait;
        return SaveVehicleInformation(db_, save);
    }();
    if (saved) {
        saved_ = saved.value();
        // A positive key means a policy was saved, and the editor is told its key.
        if (saved_.insRecId > 0)
            PolicyEditor->SetSaved(saved_.insRecId);
        opened_ = entry;
        // The main window's go-to list shows vehicle names, so it is refilled when the identity
        // changed, if that window exists.
        if (saved_.identityChanged && shellWindows().formAutoMain)
            shellWindows().formAutoMain->FillGoToCombo();
    } else {
        showFailure(saved.failure());
    }
    // The dialog accepts even after a failed save, so RunVehicleInformation still reports changed.
    accept();
}

int TDlgVInfoTab::InsRecID() const {
    // No policy gives -1; RunVehicleInformation turns that into 0.
    return PolicyEditor->InsRecID() > 0 ? PolicyEditor->InsRecID() : -1;
}

} // namespace mobrivex
