/*
 * Builds the vehicle list page: a heading, a note for when there are no vehicles, and a scroll
 * area of vehicle pictures beside an information panel, plus a File menu that the main window
 * merges. BuildPictures reads the vehicles ordered by make, makes a picture and a caption for each
 * one, and shows either the note or the scroll area depending on whether any vehicles exist. A
 * click on either part of a vehicle stores its key in the program state and posts navigation to
 * its index page. Adding or removing a vehicle from the menu rebuilds the pictures and emits
 * vehiclesChanged, but only when the wizard or the dialog reports a change.
 */
#include "vehicles/ui/car_list_page.h"

#include "organizer/ui/email_dialog.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "shell/data/navigation_history.h"
#include "shell/data/program_state.h"
#include "shell/ui/main_window.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/data/vehicle_records.h"
#include "vehicles/ui/add_vehicle_wizard.h"
#include "vehicles/ui/click_label.h"
#include "vehicles/ui/page_parts.h"
#include "vehicles/ui/picture_rows.h"
#include "vehicles/ui/remove_vehicle_dialog.h"
#include "vehicles/ui/vehicle_artwork.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

namespace mobrivex {

namespace {

// Icon size in pixels. The width is also the width each type picture is drawn at, and both values
// size the icon's place in every row.
constexpr int IconWidth = 47;
constexpr int IconHeight = 55;
constexpr int LabelWidth = 118;

// Lines of one paragraph run on; an empty line starts the next paragraph.
QString paragraphs(const QStringList& lines) {
    QStringList out;
    QStringList current;
    // Each line is trimmed and then joined to the next with one space, so spaces at the ends of
    // the pieces never double up. For example {"a ", "b", "", "c"} gives "a b", a blank line, then
    // "c". Two empty lines in a row would make an empty paragraph between them.
    for (const QString& line : lines) {
        if (line.isEmpty()) {
            out << current.join(QLatin1Char(' '));
            current.clear();
        } else {
            current << line.trimmed();
        }
    }
    // The last paragraph has no empty line after it, so it is flushed here. An empty list yields a
    // single empty paragraph.
    out << current.join(QLatin1Char(' '));
    return out.join(QStringLiteral("\n\n"));
}

// None of the pieces is empty, so they all join into one paragraph.
const QString NoVehiclesText = paragraphs(
    {QStringLiteral("There are no vehicles "), QStringLiteral("registered in "),
     ProductName + QStringLiteral(". "), QStringLiteral("To register a vehicle, "),
     QStringLiteral("please select New Vehicle "), QStringLiteral("from the File menu.")});

// Four paragraphs, split at the three empty QString() entries.
const QString InformationText = paragraphs(
    {QStringLiteral("If you have already registered vehicles with Mobrivex, the area on the "),
     QStringLiteral("left shows a list of all your vehicles.  If you have not, select"),
     QStringLiteral("New Vehicle from the File menu to do so.  "), QString(),
     QStringLiteral("For each vehicle, Mobrivex tracks the maintenance schedule, "),
     QStringLiteral("business usage, loan payment, and lease information.  It also stores "),
     QStringLiteral("repair/service logs, vehicle registration, and insurance information."),
     QString(),
     QStringLiteral("To update information on a vehicle already registered in Mobrivex, "),
     QStringLiteral("just click the picture on the left."), QString(),
     QStringLiteral("To remove a vehicle, select Delete Vehicle from the File menu.")});

// A type the list does not know is drawn as a sedan; each type is drawn once
// for the list and shared by its vehicles.
QPixmap typePicture(const QString& type, QHash<int, QPixmap>& drawn) {
    // An index at or past VehicleTypeCount falls back to 0. The cache is keyed by that index, so
    // every vehicle of one type reuses the first drawing, and all unknown types share the drawing
    // for index 0.
    int index = VehicleTypeIndex(type);
    if (index >= VehicleTypeCount)
        index = 0;
    auto found = drawn.find(index);
    if (found == drawn.end())
        found = drawn.insert(index, drawVehicleType(index, IconWidth));
    return *found;
}

} // namespace

TFormCarList::TFormCarList(Database& db, QWidget* parent) : TPageForm(parent), db_(db) {
    setObjectName(QStringLiteral("FormCarList"));
    setWindowTitle(QStringLiteral("Automobile Page"));
    setAutoFillBackground(true);
    // White window background for the page. autoFillBackground makes the palette colour actually
    // paint.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* heading = new QLabel(QStringLiteral("Vehicles"));
    heading->setObjectName(QStringLiteral("LabelHeading"));
    heading->setAlignment(Qt::AlignCenter);
    QFont big = heading->font();
    // The heading font is bold and 1.8 times the default point size.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    heading->setFont(big);
    MemoNoVehicles = new QLabel(NoVehiclesText);
    MemoNoVehicles->setObjectName(QStringLiteral("MemoNoVehicles"));
    MemoNoVehicles->setWordWrap(true);
    MemoNoVehicles->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    ScrollBox = new QScrollArea;
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setWidgetResizable(true);
    ScrollBox->setFrameShape(QFrame::NoFrame);

    auto* pictures = new QVBoxLayout;
    pictures->addWidget(heading);
    pictures->addWidget(MemoNoVehicles);
    pictures->addWidget(ScrollBox, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(pictures, 1);
    layout->addWidget(newSidePanel(InformationText));
    // The menu is built before the pictures. BuildPictures then sets entries_ and decides whether
    // the note or the scroll area shows.
    buildMenu();
    BuildPictures();
}

void TFormCarList::buildMenu() {
    fileMenu_ = new QMenu(QStringLiteral("&File"), this);
    fileMenu_->setObjectName(QStringLiteral("MenuCarListFile"));
    addMenuCommand(fileMenu_, this, QStringLiteral("NewVehicle"),
                   QStringLiteral("New &Vehicle ..."), [this] { NewVehicleClick(); });
    addMenuCommand(fileMenu_, this, QStringLiteral("DeleteVehicle"),
                   QStringLiteral("Delete V&ehicle ..."), [this] { DeleteVehicleClick(); });
    fileMenu_->addSeparator();
    addMenuCommand(fileMenu_, this, QStringLiteral("EMailToDoList"),
                   QStringLiteral("EMail To-Do List ..."),
                   [this] { ExecuteEMailTodoList(db_, this); });
    fileMenu_->addSeparator();
    // Exit only emits exitRequested; closing is left to whatever is connected to it.
    addMenuCommand(fileMenu_, this, QStringLiteral("Exit"), QStringLiteral("E&xit"),
                   [this] { emit exitRequested(); });
}

void TFormCarList::BuildPictures() {
    // The old pictures may hold the one whose click got here: they go once it is over.
    if (QWidget* old = ScrollBox->takeWidget())
        old->deleteLater();
    ScrollBox->setWidget(buildPictureList());
    // With no vehicles, the note shows in place of the empty scroll area.
    MemoNoVehicles->setVisible(entries_ == 0);
    ScrollBox->setVisible(entries_ > 0);
}

QWidget* TFormCarList::buildPictureList() {
    // When the read fails, the failure is shown and an empty list is used, so the page falls back
    // to the no-vehicles note.
    const Result<QList<VehicleHeader>> vehicles = ListVehicles(db_, VehicleOrder::ByMake);
    if (!vehicles)
        showFailure(vehicles.failure());
    // The list and the picture cache are held by shared pointers captured in makeRow, so they live
    // as long as any copy of makeRow, wherever TPictureRows calls it.
    const auto shown = std::make_shared<const QList<VehicleHeader>>(vehicles.valueOr({}));
    entries_ = static_cast<int>(shown->size());
    QFont arial(QStringLiteral("Arial"), 8);
    arial.setBold(true);
    QPalette navy = palette();
    navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    auto pictures = std::make_shared<QHash<int, QPixmap>>();
    // Builds row i: a picture label and a caption label, named from i + 1. So the first row's
    // parts are ImageCarIcon1 and LabelCarIcon1.
    const auto makeRow = [this, shown, pictures, arial, navy](int i) {
        const VehicleHeader& vehicle = shown->at(i);
        auto* icon = new TClickLabel(QStringLiteral("ImageCarIcon%1").arg(i + 1));
        icon->setPixmap(typePicture(vehicle.type, *pictures));
        icon->setAlignment(Qt::AlignCenter);
        auto* label = new TClickLabel(QStringLiteral("LabelCarIcon%1").arg(i + 1));
        label->setText(vehicle.caption);
        label->setFont(arial);
        label->setPalette(navy);
        label->setWordWrap(true);
        for (TClickLabel* part : {icon, label}) {
            // Both parts carry the vehicle key in VRecKey and open the same vehicle. The key is
            // copied into the slot, so the slot does not depend on the list.
            part->setProperty("VRecKey", vehicle.key);
            connect(part, &TClickLabel::clicked, this, [this, key = vehicle.key] {
                guardSlot(this, [this, key] { OpenVehicle(key); });
            });
        }
        return std::pair{icon, label};
    };
    auto* list = new TPictureRows(
        entries_, {{20, 15, IconWidth, IconHeight}, {77, 35, LabelWidth, 36}}, makeRow);
    list->setObjectName(QStringLiteral("PictureList"));
    return list;
}

void TFormCarList::OpenVehicle(int vehicleKey) {
    // The key goes into the program state and is also passed along with the navigation request.
    globals().currentVehicleKey = vehicleKey;
    PostNavigate(PageId::VehicleIndex, vehicleKey, 0, 0);
}

// Any number of vehicles may be added.
void TFormCarList::NewVehicleClick() {
    // Nothing is rebuilt and no signal is sent when the wizard reports that no vehicle was added.
    if (!ExecuteAddVehicle(db_, this))
        return;
    BuildPictures();
    emit vehiclesChanged();
}

void TFormCarList::DeleteVehicleClick() {
    // Same for removal: the pictures and listeners are touched only when a vehicle was actually
    // removed.
    if (!ExecuteRemoveVehicle(db_, this))
        return;
    BuildPictures();
    emit vehiclesChanged();
}

} // namespace mobrivex
