#pragma once

#include "shell/ui/page_form.h"

class QLabel;
class QMenu;
class QScrollArea;

namespace mobrivex {

class Database;

// Page 120: a picture of every vehicle by its type with the vehicle's
// caption under it; a click opens the vehicle's index page. The File menu
// adds and removes vehicles.
class TFormCarList : public TPageForm {
    Q_OBJECT
public:
    explicit TFormCarList(Database& db, QWidget* parent = nullptr);
    QList<TMergedMenu> mergedMenus() const override { return {{MenuGroup::File, fileMenu_}}; }

    // The pictures built anew from the vehicles.
    void BuildPictures();
    int EntryCount() const { return entries_; }

signals:
    // The vehicles were added to or removed (the main window's Go-to list follows).
    void vehiclesChanged();
    void exitRequested();

private:
    void buildMenu();
    QWidget* buildPictureList();
    void OpenVehicle(int vehicleKey);
    void NewVehicleClick();
    void DeleteVehicleClick();

    Database& db_;
    int entries_ = 0;
    QScrollArea* ScrollBox = nullptr;
    QLabel* MemoNoVehicles = nullptr;
    QMenu* fileMenu_ = nullptr;
};

} // namespace mobrivex
