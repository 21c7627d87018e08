#pragma once

#include "receipts/UEstornaQuitacao.h"

#include <QVariant>

class QFrame;

// The settled owner receipts of rental contracts by contract, month,
// payment date or owner/tenant, and their reversal one by one, by
// selection or all at once (each receipt its own transaction).
class TFrm_EstornaQuitacaoProprietario : public TFrm_EstornaQuitacao
{
    Q_OBJECT
    Q_PROPERTY(int locacao READ locacao WRITE setLocacao)

public:
    TFrm_EstornaQuitacaoProprietario(QWidget *dono, TDMSearch &busca, const QSqlDatabase &db);

    QLineEdit *EdtLocacao;
    QPushButton *BtnLocacao;
    QLineEdit *edtMesRef;
    QLineEdit *edtDataPgto;
    QPushButton *BtnFiltrarEspecial;
    QPushButton *btnRecibosSelecionados;
    QPushButton *btnExtornarTodos;
    QPushButton *BtnImprimir;
    QFrame *pnBuscandoRegistros;
    QLabel *lblBusca;

    int locacao() const { return codigo(); }
    void setLocacao(int locacao) { listar(locacao); }

public slots:
    void EdtLocacaoExit() { ListarCodigo(); }

public:
    void ListarCodigo() override;
    void RGSelecaoClick() override;
    void edtMesRefChange();
    void edtMesRefExit();
    void edtDataPgtoExit();
    void BtnFiltrarEspecialClick();
    void btnRecibosSelecionadosClick();
    void btnExtornarTodosClick();
    void BtnImprimirClick();

protected:
    QString condicaoExtra(QList<std::pair<QString, QVariant>> &valores) const override;
    void atualizarBotoes() override;
    void resizeEvent(QResizeEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    void AtualizarBotaoSelecionados();
    void CentralizarPainelBusca();
    void mostrarBusca(const QString &texto);
    // Reverses the receipts in turn; a refusal or an error stops there, those done stay done.
    bool estornarLote(const QList<int> &recibos);
    QDate dataPgto() const;

    // A chosen owner or tenant, waiting to be applied by the next listing.
    QString FiltroEspecial;
    QVariant m_valorFiltro;
};
