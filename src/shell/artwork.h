#pragma once

#include <QPixmap>

namespace mobrivex {

// The program's pictures, drawn rather than shipped as files.
enum class Artwork { Logo, Vehicles, Insurance, AddressBook, ToDoList, Internet };

QPixmap drawArtwork(Artwork kind, int size);

} // namespace mobrivex
