#pragma once

class QLineEdit;

// What is typed into the edit appears in upper case.
void DigitarEmMaiusculas(QLineEdit *edit);
