#pragma once

#include <QDialog>

class QPushButton;
class QTabWidget;
class TDM;

// How document templates are written: the introduction and one tab per kind
// of document with its placeholders, from the placeholder table the document
// generator uses. With another line of business the "Imóveis" tab takes the
// business's plural name (settings row of `dm`, by default the main
// window's data module).
class TFrm_DocumentosAjuda : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_DocumentosAjuda(QWidget *parent = nullptr, TDM *dm = nullptr);

    QTabWidget *PageControl1;
    QPushButton *BtnOK;
};
