#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace mobrivex {

// The program's pictures, drawn rather than shipped as files.
enum class Artwork { Logo, Vehicles, Insurance, AddressBook, ToDoList, Internet };

QPixmap drawArtwork(Artwork kind, int size);

// The sizes the program's icon is drawn in, for its windows and for the
// desktop's icon theme.
inline constexpr int ProgramIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The program's icon, its logo in every one of those sizes.
QIcon programIcon();

// Copies the source picture onto the destination at its top left, over the
// source's full size, with every pixel of the key colour painted in the brush
// colour (a heading picture takes its panel's background). A null destination
// becomes a picture of the source's size.
void BrushCopyImage(QImage& destination, const QImage& source, const QColor& brush,
                    const QColor& key);

} // namespace mobrivex
