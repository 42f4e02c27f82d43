/*
 * Runs the add-vehicle wizard: four pages in a stacked widget, reached in order with Next and
 * Back. Next checks the page being left with CheckMakePage, CheckReadingsPage or CheckNamePage,
 * and refuse hands any problem to the widget that fieldOf names. Leaving the first page also fills
 * in the default name. On the last page Next becomes Finish, which gathers every field into a
 * NewVehicle, writes it, and keeps its key for ExecuteAddVehicle to return. WizardPage, the order
 * in which pages are added to Notebook, and firstInput in showPage must all agree.
 */
#include "vehicles/ui/add_vehicle_wizard.h"

#include "entryfields/widgets/simple_field.h"
#include "platform/ui/default_button.h"
#include "platform/ui/editable_combo.h"
#include "platform/ui/field_length.h"
#include "platform/ui/input_check_messages.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "platform/ui/wait_cursor.h"
#include "shell/data/program_state.h"
#include "shell/ui/artwork.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/ui/dialog_fields.h"
#include "vehicles/ui/digit_field.h"
#include "vehicles/ui/vehicle_artwork.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// Indexes into Notebook: the constructor adds the pages in this order, and showPage's firstInput
// follows it too.
enum WizardPage { MakePage, ReadingsPage, NamePage, OptionalPage };

const QString NextCaption = QStringLiteral("Next  >>");
const QString FinishCaption = QStringLiteral("Finish");

const QStringList Makes{
    QStringLiteral("Acura"),    QStringLiteral("Audi"),        QStringLiteral("BMW"),
    QStringLiteral("Buick"),    QStringLiteral("Cadillac"),    QStringLiteral("Chevrolet"),
    QStringLiteral("Chrysler"), QStringLiteral("Dodge"),       QStringLiteral("Eagle"),
    QStringLiteral("Ford"),     QStringLiteral("GMC"),         QStringLiteral("Geo"),
    QStringLiteral("Honda"),    QStringLiteral("Hyundai"),     QStringLiteral("Infinity"),
    QStringLiteral("Isuzu"),    QStringLiteral("Jeep"),        QStringLiteral("Land Rover"),
    QStringLiteral("Lexus"),    QStringLiteral("Lincoln"),     QStringLiteral("Mazda"),
    QStringLiteral("Mercedes"), QStringLiteral("Mercury"),     QStringLiteral("Mitsubishi"),
    QStringLiteral("Nissan"),   QStringLiteral("Oldsmobile"),  QStringLiteral("Plymouth"),
    QStringLiteral("Pontiac"),  QStringLiteral("Range Rover"), QStringLiteral("Saab"),
    QStringLiteral("Saturn"),   QStringLiteral("Subaru"),      QStringLiteral("Suzuki"),
    QStringLiteral("Toyota"),   QStringLiteral("Volkswagon"),  QStringLiteral("Volvo"),
};

// Fields keep the width their limits ask for rather than the page's.
QFormLayout* pageForm() {
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return form;
}

// Puts a page body under its word-wrapped introduction; the trailing stretch keeps the rows at the
// top of a taller page.
QWidget* page(const QString& name, const QString& intro, QLayout* body) {
    auto* widget = new QWidget;
    widget->setObjectName(name);
    auto* layout = new QVBoxLayout(widget);
    auto* text = new QLabel(intro);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addSpacing(8);
    layout->addLayout(body);
    layout->addStretch();
    return widget;
}

// The make, the model and the custom name.
constexpr int NameFieldLength = 15;

QLineEdit* lineEdit(const QString& name, int maxLength) {
    QLineEdit* edit = NewTextEdit(nullptr, name, maxLength);
    // Room for the limit plus four average characters, for example 19 for a 15-character limit.
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * (maxLength + 4));
    return edit;
}

} // namespace

// The wait cursor covers only building the dialog with its pages and artwork; it is gone before
// exec, while the user works.
std::optional<int> ExecuteAddVehicle(Database& db, QWidget* parent) {
    std::unique_ptr<TDlgAddCar> dialog;
    {
        WaitCursor wait;
        dialog = std::make_unique<TDlgAddCar>(db, parent);
    }
    dialog->exec();
    // Gives what Finish stored; Finish is the only place in this file that sets the key.
    return dialog->AddedKey();
}

TDlgAddCar::TDlgAddCar(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("DlgAddCar"));
    setWindowTitle(QStringLiteral("Adding Car"));
    // Made before the pages, because the digit fields are created with it.
    controller_ = new TFldController(this);

    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("ImageCar"));
    picture->setPixmap(drawArtwork(Artwork::Vehicles, 128));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    Notebook = new QStackedWidget;
    Notebook->setObjectName(QStringLiteral("Notebook"));
    Notebook->addWidget(buildMakePage());
    Notebook->addWidget(buildReadingsPage());
    Notebook->addWidget(buildNamePage());
    Notebook->addWidget(buildOptionalPage());

    ButtonBack = new QPushButton(QStringLiteral("<<  Back"));
    ButtonBack->setObjectName(QStringLiteral("ButtonBack"));
    // Back and Cancel never become the default on focus, so Enter keeps going to Next.
    ButtonBack->setAutoDefault(false);
    ButtonNext = new QPushButton(NextCaption);
    ButtonNext->setObjectName(QStringLiteral("ButtonNext"));
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setAutoDefault(false);
    connect(ButtonNext, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonNextClick(); }); });
    // Back moves without any check, so the user can leave a page that does not pass.
    connect(ButtonBack, &QPushButton::clicked, this, &TDlgAddCar::ButtonBackClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonBack);
    buttons->addWidget(ButtonNext);
    buttons->addSpacing(12);
    buttons->addWidget(ButtonCancel);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(Notebook, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    makeDialogDefault(ButtonNext);
    // Sets the Back button, the Next caption and the focus for the first page.
    showPage(MakePage);
}

QWidget* TDlgAddCar::buildMakePage() {
    CBMake = new QComboBox;
    CBMake->setObjectName(QStringLiteral("CBMake"));
    makeEditable(CBMake);
    CBMake->setInsertPolicy(QComboBox::NoInsert);
    CBMake->addItems(Makes);
    // No make is chosen at first; the check on leaving the page sees whatever was typed or picked.
    CBMake->setCurrentIndex(-1);
    setFieldLength(CBMake->lineEdit(), NameFieldLength);
    CBMake->setMinimumContentsLength(16);
    EditModel = lineEdit(QStringLiteral("EditModel"), NameFieldLength);
    EditYear = newDigitField(controller_, QStringLiteral("EditYear"), 5);
    auto* form = pageForm();
    form->addRow(QStringLiteral("&Make:"), CBMake);
    form->addRow(QStringLiteral("M&odel:"), EditModel);
    form->addRow(QStringLiteral("&Year:"), EditYear);
    return page(QStringLiteral("Page1Make"),
                QStringLiteral("Enter the make, the model and the model year of the vehicle. "
                               "Choose the make from the list or type it."),
                form);
}

QWidget* TDlgAddCar::buildReadingsPage() {
    EditOdometer = newDigitField(controller_, QStringLiteral("EditOdometer"), 8);
    EditMilesPerYear = newDigitField(controller_, QStringLiteral("EditMilesPerYear"), 8);
    // The field starts from the unit's default estimate instead of being left empty.
    EditMilesPerYear->SetAsInteger(DefaultMilesPerYear(usesMiles()));
    EditMilesPerYear->SetUninitialized(false);
    auto* form = pageForm();
    form->addRow(NewBuddyLabel(QStringLiteral("Current &odometer reading:"), EditOdometer),
                 WithUnitWord(EditOdometer));
    form->addRow(
        NewBuddyLabel(QStringLiteral("Estimated &distance driven per year:"), EditMilesPerYear),
        WithUnitWord(EditMilesPerYear));
    return page(QStringLiteral("Page2PdomReading"),
                QStringLiteral("Enter the reading of the odometer today and an estimate of the "
                               "distance the vehicle is driven in a year. The program estimates "
                               "when maintenance is due from them."),
                form);
}

QWidget* TDlgAddCar::buildNamePage() {
    ListBoxType = new QListWidget;
    ListBoxType->setObjectName(QStringLiteral("ListBoxType"));
    ListBoxType->setIconSize(QSize(32, 32));
    // One row per vehicle type, in type order, so a row number is the type number that
    // VehicleTypeName takes.
    for (int i = 0; i < VehicleTypeCount; ++i)
        ListBoxType->addItem(new QListWidgetItem(drawVehicleType(i, 32), VehicleTypeName(i)));
    // No type starts chosen, so chosenType gives -1 until the user picks one.
    ListBoxType->setCurrentRow(-1);
    // What the list highlights is the type chosen, which Enter takes on to the
    // next page: taking the focus makes its first row current without choosing
    // it, so a row is current only once it is chosen.
    connect(ListBoxType->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                QItemSelectionModel* selection = ListBoxType->selectionModel();
                // A row that became current without being selected, as when the list takes the
                // focus, is made non-current again without touching the selection.
                if (current.isValid() && !selection->isSelected(current))
                    selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
            });
    // The name the vehicle is shown under, make + ", " + model, whole: a box
    // of the old twenty characters would cut "Land Rover, Discovery".
    EditDefaultName = lineEdit(QStringLiteral("EditDefaultName"), 2 * NameFieldLength + 2);
    // The box is read-only and holds 15 + 2 + 15 = 32 characters. ButtonNextClick fills it from
    // the make and model whenever the first page is left.
    MakeReadOnly(EditDefaultName);
    CheckBoxCustomName = new QCheckBox(QStringLiteral("Use custom name"));
    CheckBoxCustomName->setObjectName(QStringLiteral("CheckBoxCustomName"));
    connect(CheckBoxCustomName, &QCheckBox::toggled, this, &TDlgAddCar::CheckBoxCustomNameClick);
    LabelCustomName = new QLabel(QStringLiteral("&Custom name:"));
    EditCustomName = lineEdit(QStringLiteral("EditCustomName"), NameFieldLength);
    LabelCustomName->setBuddy(EditCustomName);
    // The custom name stays hidden until the box is ticked.
    LabelCustomName->hide();
    EditCustomName->hide();

    auto* form = pageForm();
    form->addRow(QStringLiteral("Vehicle &type:"), ListBoxType);
    form->addRow(QStringLiteral("&Name:"), EditDefaultName);
    form->addRow(QString(), CheckBoxCustomName);
    form->addRow(LabelCustomName, EditCustomName);
    return page(QStringLiteral("Page3AdditionalInfo"),
                QStringLiteral("Choose the type of the vehicle. It is shown by its make and "
                               "model unless you give it a name of your own."),
                form);
}

QWidget* TDlgAddCar::buildOptionalPage() {
    EditVID = lineEdit(QStringLiteral("EditVID"), 20);
    EditLicensePlate = lineEdit(QStringLiteral("EditLicensePlate"), 20);
    MemoNotes = new QPlainTextEdit;
    MemoNotes->setObjectName(QStringLiteral("MemoNotes"));
    // Tab moves on from the notes rather than typing a tab into them.
    MemoNotes->setTabChangesFocus(true);
    auto* form = pageForm();
    form->addRow(QStringLiteral("Vehicle &identification number:"), EditVID);
    form->addRow(QStringLiteral("&License plate:"), EditLicensePlate);
    form->addRow(QStringLiteral("&Notes:"), MemoNotes);
    return page(QStringLiteral("Page4OptInfo"),
                QStringLiteral("These are optional. Click Finish to add the vehicle."), form);
}

void TDlgAddCar::showPage(int index) {
    Notebook->setCurrentIndex(index);
    ButtonBack->setEnabled(index != MakePage);
    // Next reads Finish on the optional page only.
    ButtonNext->setText(index == OptionalPage ? FinishCaption : NextCaption);
    // One input per page, in WizardPage order. The tab reason makes a line edit select its text,
    // so typing replaces it.
    QWidget* firstInput[] = {CBMake, EditOdometer, ListBoxType, EditVID};
    firstInput[index]->setFocus(Qt::TabFocusReason);
}

QWidget* TDlgAddCar::fieldOf(VehicleInput input) const {
    switch (input) {
    case VehicleInput::Make:
        return CBMake;
    case VehicleInput::Model:
        return EditModel;
    case VehicleInput::Year:
        return EditYear;
    case VehicleInput::Odometer:
        return EditOdometer;
    case VehicleInput::MilesPerYear:
        return EditMilesPerYear;
    case VehicleInput::CustomName:
        return EditCustomName;
    case VehicleInput::Type:
        return ListBoxType;
    }
    // Reached only for a value outside the listed inputs.
    return nullptr;
}

// True when the page must stay: the result of passCheck inverted, with fieldOf giving it the
// widget for the input a problem names.
bool TDlgAddCar::refuse(const std::optional<InputProblem>& problem) {
    // As though tabbed into: a field selects its text, so typing replaces it.
    return !passCheck(
        problem, [this](VehicleInput input) { return fieldOf(input); }, Qt::TabFocusReason);
}

bool TDlgAddCar::checkPage(int index) {
    switch (index) {
    case MakePage:
        return !refuse(
            CheckMakePage(CBMake->currentText(), EditModel->text(), EditYear->GetAsInteger()));
    case ReadingsPage:
        return !refuse(CheckReadingsPage(EditOdometer->GetAsInteger(),
                                         EditMilesPerYear->GetAsInteger(),
                                         globals().distanceUnitPlural));
    case NamePage:
        return !refuse(
            CheckNamePage(CheckBoxCustomName->isChecked(), EditCustomName->text(), chosenType()));
    // The optional page has nothing to check, so Finish is never refused here.
    default:
        return true;
    }
}

int TDlgAddCar::chosenType() const {
    // Read from the selection rather than the current row, which the name page keeps off unchosen
    // rows; -1 when nothing is chosen.
    const QList<QListWidgetItem*> chosen = ListBoxType->selectedItems();
    return chosen.isEmpty() ? -1 : ListBoxType->row(chosen.first());
}

void TDlgAddCar::ButtonNextClick() {
    const int index = Notebook->currentIndex();
    if (!checkPage(index))
        return;
    // Filled every time the first page is left, so going back and changing the make or model
    // renames the vehicle on the next Next.
    if (index == MakePage)
        EditDefaultName->setText(DefaultVehicleName(CBMake->currentText(), EditModel->text()));
    if (index == OptionalPage)
        Finish();
    else
        showPage(index + 1);
}

void TDlgAddCar::ButtonBackClick() {
    // showPage disables Back on the first page; this guard keeps any other call in range.
    if (Notebook->currentIndex() > MakePage)
        showPage(Notebook->currentIndex() - 1);
}

void TDlgAddCar::CheckBoxCustomNameClick(bool checked) {
    LabelCustomName->setVisible(checked);
    EditCustomName->setVisible(checked);
    // Focus moves to the name only when the name appears.
    if (checked)
        EditCustomName->setFocus();
}

NewVehicle TDlgAddCar::vehicleOfForm() const {
    NewVehicle v;
    // Read straight from the widgets as the checks on Next saw them. The optional page's fields go
    // in as typed, empty when left blank.
    v.make = CBMake->currentText();
    v.model = EditModel->text();
    v.year = EditYear->GetAsInteger();
    v.odometer = EditOdometer->GetAsInteger();
    v.milesPerYear = EditMilesPerYear->GetAsInteger();
    v.type = VehicleTypeName(chosenType());
    // A name typed and then unticked still names the vehicle.
    v.customName = EditCustomName->text();
    v.vid = EditVID->text();
    v.licensePlate = EditLicensePlate->text();
    const QString notes = MemoNotes->toPlainText();
    // An empty memo gives no lines rather than one empty line, since splitting an empty string
    // yields one empty part.
    v.notes = notes.isEmpty() ? QStringList() : notes.split(QLatin1Char('\n'));
    return v;
}

void TDlgAddCar::Finish() {
    // A vehicle that cannot be written keeps the wizard open with what was typed.
    const Result<int> key = AddVehicle(db_, vehicleOfForm());
    if (!key) {
        showFailure(key.failure());
        return;
    }
    // Stored before accept, so the key is there once exec returns.
    addedKey_ = key.value();
    accept();
}

} // namespace mobrivex
