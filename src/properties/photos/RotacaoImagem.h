#pragma once

#include <QImage>

// A picture turned a quarter: W x H becomes H x W, every pixel moved.
// Anticlockwise the pixel (x, y) goes to (y, W - 1 - x); clockwise to
// (H - 1 - y, x).
QImage RotacionarAntiHorario(const QImage &origem);
QImage RotacionarHorario(const QImage &origem);
