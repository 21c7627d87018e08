#pragma once

#include <initializer_list>

class QHBoxLayout;
class QWidget;

// One row of a record's controls, left to right: the control at `estica`
// takes the spare width; with none a stretch closes the row.
QHBoxLayout *LinhaControles(std::initializer_list<QWidget *> controles, int estica = -1);
