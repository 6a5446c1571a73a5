#pragma once

// The squares' numbers, 1 to 32 as the records and the analysis name them, small in the top
// left corner of each dark square, over the pieces: light figures on a dark, half-clear plate,
// which read alike on every colour scheme, on the textures and over a piece's rim.

#include <QImage>

namespace pelmo {

class TPlocha;

void DrawSquareNumbers(QImage& canvas, const TPlocha& board);

} // namespace pelmo
