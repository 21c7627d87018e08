#pragma once

class QTextEdit;

// What a user expects of a box of formatted text: Ctrl+B, Ctrl+I, Ctrl+U and
// Ctrl+Shift+L (a bulleted list, or back to plain paragraphs) on the
// selection or on what is typed next, and the same four items, ticked as the
// cursor's text is, below the usual editing items of the context menu.
void OferecerFormatacao(QTextEdit *editor);
