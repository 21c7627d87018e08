#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// "Comp.: " and the digits of the date and time of the executable named, or
// of the running executable when that file is not there.
QString CarimboCompilacao(const QString &executavel);

// The program's name as its picture: "Velq" in large bold letters.
QLabel *CriarLogotipo(int pontos, QWidget *pai);

// The splash window shown while start-up creates the data modules and the
// main window. While it exists it is reachable as FrmIniciar, so that the
// steps of start-up can write their texts into it.
class TFrmIniciar : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmIniciar(QWidget *parent = nullptr);
    ~TFrmIniciar() override;

    // The current step, painted at once.
    void Informar(const QString &texto);
    // The text of the first line ("Aguarde, carregando sistema..." at first).
    void Carregando(const QString &texto);
    void DefinirProgresso(int valor);

    QLabel *LblCarregando;
    QLabel *LblVersao;
    QLabel *LblInforma;
    QProgressBar *ProgressBar1;
};

extern TFrmIniciar *FrmIniciar;
