#pragma once

#include "contracts/relatorios/ControlesRelatorio.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

class QButtonGroup;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDMReport;
class TFrm_RelPaiSimples;

// What the production dialog asks for.
struct PedidoProducao
{
    enum Tipo { Producao, Encerramentos };
    enum Ordem { Locacao, Proprietario, Locatario, InicioContrato };

    Tipo tipo = Producao;
    Ordem ordem = Locacao;
    bool paisagem = false;
    QDate inicio;
    QDate fim;
    // 0: every agency.
    int agencia = 0;
};

// The condition on the contract frame, dates and agency bound; the field
// the rows are ordered by.
QString CondicaoProducao(const PedidoProducao &pedido);
QList<std::pair<QString, QVariant>> ParametrosProducao(const PedidoProducao &pedido);
QString CampoOrdemProducao(PedidoProducao::Ordem ordem);

// The agency's production: the contracts whose term began in a period, or
// the rentals that ended in it, optionally for one agency.
class TFrm_FiltroProducao : public QDialog
{
    Q_OBJECT

public:
    // The contract query holds the contract frame while the dialog lives.
    TFrm_FiltroProducao(QWidget *owner, TDMReport &dmReport);

    void BtnGrupoClick();
    // False when the code names no agency (after the message).
    bool EdtCodAgenciaExit();
    void BtnVisualizarClick();
    void BtnImprimirClick();

    QLineEdit *EdtDataIni;
    QLineEdit *EdtDataFim;
    QList<QRadioButton *> RGTipo;
    QButtonGroup *RGTipoGrupo;
    QList<QRadioButton *> RGFormato;
    QButtonGroup *RGFormatoGrupo;
    QList<QRadioButton *> RGSelecao;
    QButtonGroup *RGSelecaoGrupo;
    QLineEdit *EdtCodAgencia;
    QLineEdit *EdtNomeAgencia;
    QPushButton *BtnGrupo;
    QList<QRadioButton *> RGOrdem;
    QButtonGroup *RGOrdemGrupo;
    QPushButton *BtnVisualizar;
    QPushButton *BtnImprimir;
    QPushButton *BtnFechar;
    bool PreVisualizar = false;

protected:
    // The prepared report on screen or to the printer; tests write it to PDF.
    virtual void EmitirRelatorio(TFrm_RelPaiSimples &relatorio);
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    PedidoProducao pedido() const;

    TDMReport &m_dmReport;
    QuadroTrocado m_quadro;
};
