#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

// The criticisms of a settlement run, one block after another, shown read-only
// in a fixed-pitch font; "&Abrir Arquivo" writes them to CRITICAS.TXT beside
// the executable (whole, under a temporary name first) and opens that file.
// Over a window it opens over that window's header, at least its size: the
// owner's mark never shows beside this one's.
class TFrm_ApropriaRetornoCritica : public QDialog
{
    Q_OBJECT
public:
    TFrm_ApropriaRetornoCritica(QWidget *dono, const QStringList &criticas);

    static QString Arquivo();

    QPlainTextEdit *MemoCriticas = nullptr;
    QPushButton *BtnTexto = nullptr;
    QPushButton *BtnFechar = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void BtnTextoClick();
};

// Shows the window modally over `dono` when there is anything to show.
void MostrarCriticas(QWidget *dono, const QStringList &criticas);
