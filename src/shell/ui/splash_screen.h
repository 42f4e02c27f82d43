#pragma once

#include <QWidget>

namespace mobrivex {

// Shown, borderless and centred, while the main window loads.
class TFormSplash : public QWidget {
    Q_OBJECT
public:
    explicit TFormSplash(QWidget* parent = nullptr);
};

} // namespace mobrivex
