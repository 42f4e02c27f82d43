#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>

namespace mobrivex {

// The program's pictures, drawn rather than shipped as files.
enum class Artwork { Logo, Vehicles, Insurance, AddressBook, ToDoList, Internet };

QPixmap drawArtwork(Artwork kind, int size);

// Copies the source picture onto the destination at its top left, over the
// source's full size, with every pixel of the key colour painted in the brush
// colour (a heading picture takes its panel's background). A null destination
// becomes a picture of the source's size.
void BrushCopyImage(QImage& destination, const QImage& source, const QColor& brush,
                    const QColor& key);

} // namespace mobrivex
