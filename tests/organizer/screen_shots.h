#pragma once

#include <QDir>
#include <QString>

class QWidget;

namespace mobrivex::test {

// Shows the widget, waits for it to be drawn and writes it to <name>.png in
// the folder; says which file it wrote.
bool SaveScreenShot(QWidget& widget, const QDir& folder, const QString& name);

} // namespace mobrivex::test
