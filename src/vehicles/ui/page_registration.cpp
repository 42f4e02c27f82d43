#include "vehicles/ui/page_registration.h"

#include "shell/data/navigation_history.h"
#include "shell/data/program_state.h"
#include "shell/ui/main_window.h"
#include "vehicles/ui/insurance_policies_page.h"
#include "vehicles/ui/vehicle_index_page.h"
#include "vehicles/ui/vehicle_tree_page.h"

namespace mobrivex {

void RegisterVehiclePages() {
    RegisterPage(PageId::VehicleTree, [](TFormAutoMain& owner, const TNavigateHistory&) {
        auto* page = new TFormVehMainForm(dataDatabase());
        QObject::connect(page, &TFormVehMainForm::vehiclesChanged, &owner, [&owner] {
            if (owner.isVisible())
                owner.FillGoToCombo();
        });
        QObject::connect(page, &TFormVehMainForm::homeRequested, &owner, [&owner] {
            owner.setCurrentPage(PageId::Home);
            PostNavigate(PageId::Home);
        });
        QObject::connect(page, &TFormVehMainForm::exitRequested, &owner, &QWidget::close,
                         Qt::QueuedConnection);
        return page;
    });
    RegisterPage(PageId::VehicleIndex, [](TFormAutoMain&, const TNavigateHistory& request) {
        return new TFormMaintIndex(dataDatabase(), request.p2);
    });
    RegisterPage(PageId::InsurancePolicies, [](TFormAutoMain& owner, const TNavigateHistory&) {
        auto* page = new TFormAutoInsu(dataDatabase());
        QObject::connect(page, &TFormAutoInsu::exitRequested, &owner, &QWidget::close,
                         Qt::QueuedConnection);
        return page;
    });
}

} // namespace mobrivex
