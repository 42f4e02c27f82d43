#pragma once

#include <QDir>

namespace mobrivex {
class Database;
}

namespace mobrivex::test {

// The to-do list and address book forms over fixture rows of their own added
// to the database, as PNG files in the folder, with the printouts as PDF files
// beside them.
bool SaveAddressAndTodoScreens(Database& db, const QDir& out);

} // namespace mobrivex::test
