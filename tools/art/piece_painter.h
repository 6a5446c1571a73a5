#pragma once

class QPainter;

namespace pelmo::art {

enum class PieceColour { Black, White };

// Full: shadow, ridges and the central dish, for sprites and large icons. Simple: body,
// dome and highlight only, for icons where finer lines would blur into grey.
enum class PieceDetail { Full, Simple };

// Paints a man in the box (0, 0)-(100, 100) of the painter's current coordinates, the same
// piece that the sprite sheet shows; icons scale and translate the painter to place it.
void paintPiece(QPainter& painter, PieceColour colour, PieceDetail detail);

} // namespace pelmo::art
