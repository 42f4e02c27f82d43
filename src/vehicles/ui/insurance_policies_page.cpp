/*
 * Shows every insurance policy as a clickable icon with a caption, in rows inside a scroll area.
 * BuildIcons throws away the current list and rebuilds it from ListPolicies. This happens at
 * construction, after New and Delete Insurance Policy, and after an edit that reports a change.
 * Each icon and its caption carry the policy's key, and a click on either runs the EditPolicy
 * vehicle command for that key. The File menu that the page merges holds those commands, the to-do
 * list e-mail and Exit.
 */
#include "vehicles/ui/insurance_policies_page.h"

#include "organizer/ui/email_dialog.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "shell/ui/artwork.h"
#include "vehicles/data/vehicle_records.h"
#include "vehicles/ui/click_label.h"
#include "vehicles/ui/page_parts.h"
#include "vehicles/ui/picture_rows.h"
#include "vehicles/ui/vehicle_commands.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>
#include <new>

namespace mobrivex {

namespace {

const QString NoResourcesText = QStringLiteral(
    "There is not enough resources on your computer to view the insurance policy. Please try "
    "again after closing some windows.");
const QString NoPoliciesText = QStringLiteral(
    "There are no insurance policies yet. To add one, choose New Insurance Policy on the File "
    "menu.");
const QString SidePanelText = QStringLiteral(
    "Every insurance policy of the household is listed here by its company and its number. "
    "Click a policy to see or change it.\n\n"
    "A policy may cover several vehicles; its premium is shared among them in the "
    "year-to-date expenses of the vehicle tree.\n\n"
    "New Insurance Policy and Delete Insurance Policy are on the File menu.");

// The icon width is used both for the artwork size and for the icon's place in the row geometry.
constexpr int IconWidth = 47;
constexpr int IconHeight = 55;
constexpr int LabelWidth = 118;

} // namespace

TFormAutoInsu::TFormAutoInsu(Database& db, QWidget* parent) : TPageForm(parent), db_(db) {
    setObjectName(QStringLiteral("FormAutoInsu"));
    ScrollBox = new QScrollArea;
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setWidgetResizable(true);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(newSidePanel(SidePanelText));
    layout->addWidget(ScrollBox, 1);
    buildMenu();
    BuildIcons();
}

void TFormAutoInsu::buildMenu() {
    fileMenu_ = new QMenu(QStringLiteral("&File"), this);
    fileMenu_->setObjectName(QStringLiteral("MenuInsuFile"));
    auto add = [this](const QString& name, const QString& text, std::function<void()> run) {
        addMenuCommand(fileMenu_, this, name, text, std::move(run));
    };
    add(QStringLiteral("NewInsurancePolicy"), QStringLiteral("New &Insurance Policy ..."), [this] {
        RunVehicleCommand(VehicleCommand::NewPolicy, {db_, this});
        // The list is rebuilt after New whether or not a policy was added.
        BuildIcons();
    });
    add(QStringLiteral("DeleteInsurancePolicy"), QStringLiteral("Delete I&nsurance Policy ..."),
        [this] {
            RunVehicleCommand(VehicleCommand::DeletePolicy, {db_, this});
            // The list is rebuilt after Delete whatever the command did.
            BuildIcons();
        });
    fileMenu_->addSeparator();
    add(QStringLiteral("EMailToDoList"), QStringLiteral("&EMail To-Do List ..."),
        [this] { ExecuteEMailTodoList(db_, this); });
    fileMenu_->addSeparator();
    // Exit is only signalled; the page itself does nothing else.
    add(QStringLiteral("Exit"), QStringLiteral("E&xit"), [this] { emit exitRequested(); });
}

void TFormAutoInsu::BuildIcons() {
    // When building throws bad_alloc, the old list has already been taken out. The scroll area
    // then stays empty behind the error message.
    try {
        // The old list may hold the icon whose click got here: it goes once the click is over.
        if (QWidget* old = ScrollBox->takeWidget())
            old->deleteLater();
        ScrollBox->setWidget(buildPolicyList());
    } catch (const std::bad_alloc&) {
        showMessage(MsgKind::Error, NoResourcesText);
    }
}

QWidget* TFormAutoInsu::buildPolicyList() {
    const auto policies = ListPolicies(db_);
    // A failed read is reported and then treated as an empty list, so the "no policies" text
    // follows the failure message.
    if (!policies)
        showFailure(policies.failure());
    // The list is held through a shared pointer, so every copy of makeRow shares one list instead
    // of copying it.
    const auto shown = std::make_shared<const QList<PolicyListItem>>(
        policies ? policies.value() : QList<PolicyListItem>());
    if (shown->isEmpty()) {
        auto* list = new QWidget;
        list->setObjectName(QStringLiteral("PolicyList"));
        auto* layout = new QVBoxLayout(list);
        auto* none = new QLabel(NoPoliciesText);
        none->setObjectName(QStringLiteral("LabelNoPolicies"));
        none->setWordWrap(true);
        layout->addWidget(none);
        layout->addStretch(1);
        return list;
    }
    // Drawn once, shared by every icon.
    const QPixmap picture = drawArtwork(Artwork::Insurance, IconWidth);
    // This is a copy of the page's font with only its family changed; size and style stay those of
    // the page.
    QFont arial = font();
    arial.setFamily(QStringLiteral("Arial"));
    // makeRow builds the row at index i when TPictureRows asks for it. The row's icon and caption
    // are both named after the policy's key, such as "ImagePolicy7" and "LabelPolicy7" for key 7.
    const auto makeRow = [this, shown, picture, arial](int i) {
        const int key = shown->at(i).key;
        auto* icon = new TClickLabel(QStringLiteral("ImagePolicy%1").arg(key));
        icon->setPixmap(picture);
        auto* label = new TClickLabel(QStringLiteral("LabelPolicy%1").arg(key));
        label->setText(shown->at(i).caption);
        label->setFont(arial);
        label->setWordWrap(true);
        // The icon and the caption each get the key as a property and each opens the same policy
        // on a click.
        for (TClickLabel* part : {icon, label}) {
            part->setProperty("PolicyKey", key);
            connect(part, &TClickLabel::clicked, this,
                    [this, key] { guardSlot(this, [this, key] { openPolicy(key); }); });
        }
        return std::pair{icon, label};
    };
    // The second argument gives one geometry for the icon and one for the caption. The icon's is
    // sized by IconWidth and IconHeight, and the caption's by LabelWidth.
    auto* list =
        new TPictureRows(static_cast<int>(shown->size()),
                         {{20, 15, IconWidth, IconHeight}, {77, 25, LabelWidth, 54}}, makeRow);
    list->setObjectName(QStringLiteral("PolicyList"));
    return list;
}

void TFormAutoInsu::openPolicy(int policyKey) {
    // The vehicle key is passed as 0 here. The list is rebuilt only when the command reports a
    // change.
    if (RunVehicleCommand(VehicleCommand::EditPolicy, {db_, this, 0, policyKey}).changed)
        BuildIcons();
}

} // namespace mobrivex
