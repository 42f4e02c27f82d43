/*
 * Registers the factories of the four vehicle pages with the main window. Each factory builds its
 * page on the owner's database and connects the page's signals back to the owner: refilling the
 * go-to combo, going home, or closing the window.
 */
#include "vehicles/ui/page_registration.h"

#include "shell/data/navigation_history.h"
#include "shell/ui/main_window.h"
#include "vehicles/ui/car_list_page.h"
#include "vehicles/ui/insurance_policies_page.h"
#include "vehicles/ui/vehicle_index_page.h"
#include "vehicles/ui/vehicle_tree_page.h"

namespace mobrivex {

void RegisterVehiclePages() {
    RegisterPage(PageId::VehicleTree, [](TFormAutoMain& owner, const TNavigateHistory&) {
        auto* page = new TFormVehMainForm(owner.database());
        QObject::connect(page, &TFormVehMainForm::vehiclesChanged, &owner, [&owner] {
            // The go-to combo is refilled only while the main window is visible.
            if (owner.isVisible())
                owner.FillGoToCombo();
        });
        QObject::connect(page, &TFormVehMainForm::homeRequested, &owner, [&owner] {
            owner.setCurrentPage(PageId::Home);
            // Sets the current page to Home and also posts the navigation to Home.
            PostNavigate(PageId::Home);
        });
        // Queued, so the window closes after the page's signal has returned rather than while the
        // page's handler is still running.
        QObject::connect(page, &TFormVehMainForm::exitRequested, &owner, &QWidget::close,
                         Qt::QueuedConnection);
        return page;
    });
    RegisterPage(PageId::VehicleIndex, [](TFormAutoMain& owner, const TNavigateHistory& request) {
        // Only this page uses the request: its p2 is passed on to the page.
        return new TFormMaintIndex(owner.database(), request.p2);
    });
    RegisterPage(PageId::InsurancePolicies, [](TFormAutoMain& owner, const TNavigateHistory&) {
        auto* page = new TFormAutoInsu(owner.database());
        QObject::connect(page, &TFormAutoInsu::exitRequested, &owner, &QWidget::close,
                         Qt::QueuedConnection);
        return page;
    });
    RegisterPage(PageId::CarList, [](TFormAutoMain& owner, const TNavigateHistory&) {
        auto* page = new TFormCarList(owner.database());
        QObject::connect(page, &TFormCarList::vehiclesChanged, &owner, [&owner] {
            if (owner.isVisible())
                owner.FillGoToCombo();
        });
        QObject::connect(page, &TFormCarList::exitRequested, &owner, &QWidget::close,
                         Qt::QueuedConnection);
        return page;
    });
}

} // namespace mobrivex
