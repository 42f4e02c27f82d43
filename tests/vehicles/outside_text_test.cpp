// Names the user or a restored backup put in the records (vehicles, insurers,
// maintenance items) and the help file of the data folder show as they are
// written in the vehicle pages and dialogs, never as markup: a tag in them
// neither changes how they look nor loads what it names. A paste into a box
// of one line stays on one line in every vehicle window.
#include "maintenance_fixture.h"
#include "outside_text.h"
#include "platform/core/query.h"
#include "platform/ui/message_dialogs.h"
#include "vehicle_windows.h"
#include "vehicles/ui/business_use_dialog.h"
#include "vehicles/ui/car_list_page.h"
#include "vehicles/ui/fuel_dialog.h"
#include "vehicles/ui/insurance_policies_page.h"
#include "vehicles/ui/loan_lease_dialog.h"
#include "vehicles/ui/maintenance_dialog.h"
#include "vehicles/ui/quantity_update_dialogs.h"
#include "vehicles/ui/update_reminders.h"
#include "vehicles/ui/vehicle_index_page.h"
#include "vehicles/ui/vehicle_info_dialog.h"
#include "vehicles/ui/vehicle_tree_page.h"
#include "window_waits.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// Both tags in one name: shown as markup, the first would be bold and the
// second would read /dev/zero until memory runs out.
const QString Markup = BoldMarkup + QLatin1Char(' ') + DeviceMarkup;

class VehicleOutsideText : public MaintenanceFixture {
protected:
    // The vehicle named, and an insurer of that name with a policy on it;
    // reminders just answered, so no page asks anything on showing.
    void nameEverything(const QString& name) {
        runSql(QStringLiteral("UPDATE vehicle SET DateCORUpdatedByUser = '2024-03-15', "
                              "DateCORUpdtRmndr = '2024-03-15', DateMDPYUpdated = '2024-03-15', "
                              "DateMDPYUpdtRmndr = '2024-03-15'"));
        Query names(db(), QStringLiteral("UPDATE vehicle SET VehName = :Name, Make = :Name, "
                                         "Model = :Name WHERE VRecKey = :Key"));
        names.setString(QStringLiteral("Name"), name);
        names.setInteger(QStringLiteral("Key"), vehicleKey);
        names.execute();
        const int policy = insertRow(QStringLiteral("vins"), {{QStringLiteral("Company"), name},
                                                              {QStringLiteral("PolNum"), name}});
        insertRow(QStringLiteral("vpolnum"), {{QStringLiteral("VehRecID"), vehicleKey},
                                              {QStringLiteral("InsRecID"), policy},
                                              {QStringLiteral("PolNum"), name}});
        item = addItem(name, 3000, 3);
    }

    int item = 0;
    MessageRecorder messages;
};

// How many labels of the window show the text: the name must reach the
// screen for the trial to mean anything.
int labelsShowing(QWidget& window, const QString& text) {
    int shown = 0;
    for (const QLabel* label : window.findChildren<QLabel*>())
        shown += label->text().contains(text) ? 1 : 0;
    return shown;
}

// Each window runs where reading /dev/zero would end only the trial.
TEST_F(VehicleOutsideText, AVehicleOrInsurerNameIsShownAsWritten) {
    nameEverything(Markup);
    const MaintenanceVehicle car = vehicle();
    Database& data = db();
    const int days = 40;
    struct Case {
        const char* name;
        OpenWindow open;
    };
    const std::vector<Case> cases = {
        {"vehicle index page", opening<TFormMaintIndex>(data, vehicleKey)},
        {"car list page", opening<TFormCarList>(data)},
        {"insurance policies page", opening<TFormAutoInsu>(data)},
        {"odometer reminder", opening<TDlgOdomUpdtRmndr>(days, car.caption)},
        {"odometer update", opening<TDlgOdomUpdate>(data, vehicleKey)},
        {"maintenance dialog", opening<TDlgMaintenance>(data, vehicleKey)},
        {"vehicle information", opening<TDlgVInfoTab>(data, vehicleKey)},
        {"fuel dialog", opening<TDlgVehFuel>(data, vehicleKey)},
        {"business use dialog", opening<TDlgVehBussUse>(data, vehicleKey)},
        {"loan and lease dialog", opening<TDlgVehLoanLease>(data, vehicleKey)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectWithinMemoryBound([&c] {
            const std::unique_ptr<QWidget> window = c.open();
            window->show();
            test::waitForExposed(window.get());
            EXPECT_GT(labelsShowing(*window, Markup), 0);
            EXPECT_EQ(markupNotPlain(*window, Markup), QStringList());
        });
    }
}

// The help file comes back with every restore: its markup is shown, but
// nothing it names is read, neither a picture nor a device nor a style sheet.
TEST_F(VehicleOutsideText, TheHelpFileLoadsNothingItNames) {
    nameEverything(QStringLiteral("Family Car"));
    constexpr int PictureSide = 400;
    const QString picture = QDir(folder.path()).filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(QImage(PictureSide, PictureSide, QImage::Format_RGB32).save(picture));
    QFile help(QDir(folder.path()).filePath(QStringLiteral("mvhelpt.html")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write("<html><head><link rel=stylesheet href=/dev/zero></head><body>"
               "<p>Help for <b>you</b></p><img src=\"" +
               picture.toUtf8() + "\"><img src=/dev/zero></body></html>");
    help.close();
    Database& data = db();
    expectWithinMemoryBound([&data] {
        TFormVehMainForm page(data);
        page.show();
        test::waitForExposed(&page);
        auto* tabs = page.findChild<QTabWidget*>(QStringLiteral("PageControl"));
        auto* browser = page.findChild<QTextBrowser*>(QStringLiteral("RichEditHelp"));
        tabs->setCurrentWidget(browser);
        EXPECT_TRUE(browser->toPlainText().startsWith(QStringLiteral("Help for you")));
        EXPECT_LT(browser->document()->size().height(), PictureSide / 4)
            << "the picture was loaded";
    });
}

// Every vehicle window over records whose names hold a tag: no label or tool
// tip takes it for markup, and no box of one line keeps a pasted break.
TEST_F(VehicleOutsideText, EveryWindowKeepsOutsideTextPlainAndOnOneLine) {
    nameEverything(BoldMarkup + QStringLiteral(" Car"));
    VehicleWindows windows(db(), vehicleKey, vehicle(), item);
    expectOutsideTextKeptPlain(windows.all(), BoldMarkup);
}

} // namespace
