#pragma once

#include "sales/ControleComissoes.h"

#include <QDialog>
#include <memory>

class QAction;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TDM;
class TFrm_RelPaiSimples;
class Tfrm_incluiVendaLancamentos_MovimentoFinanceiro;

// "Comissão - Quitações": pays a broker the commissions the control
// generated, each row in a transaction of its own, reverses them, and
// prints the receipt.
class TFrm_Venda_ComissaoQuitacao : public QDialog
{
    Q_OBJECT

public:
    TFrm_Venda_ComissaoQuitacao(QWidget *dono, TDM &dm, GeracaoComissoes geracao);
    ~TFrm_Venda_ComissaoQuitacao() override;

    const std::vector<LinhaQuitacao> &Linhas() const { return m_linhas; }
    const CorretorQuitacao &Corretor() const { return m_corretor; }
    int LinhaAtual() const;

    void QuitarComissoes();
    void EstornarQuitacoes();
    void SomarComissaoPaga();
    void AlterarComissao();
    void ExcluirComissao();
    void VisualizarComprovante();

    QTableWidget *GridComissionados;
    QTableWidget *GridTemp;
    QWidget *PnQuitou;
    QPushButton *BtnEstornar;
    QPushButton *BtnQuitarSelecionado;
    QPushButton *BtnVisualizar;
    QPushButton *BtnFechar;
    QAction *AlterarComissao1;
    QAction *ExcluirComissao1;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    // The posting dialog, shown modally; tests answer it in place.
    virtual void ExibirMovimento(Tfrm_incluiVendaLancamentos_MovimentoFinanceiro &dialogo);
    // The edit dialog of the current row, shown modally.
    virtual void ExibirAlteracao(QDialog &dialogo);
    virtual void EmitirRelatorio(TFrm_RelPaiSimples &relatorio);

private:
    void mostrar();
    bool quitarComissao(size_t i, QString &recusa);

    TDM &m_dm;
    std::vector<LinhaQuitacao> m_linhas;
    CorretorQuitacao m_corretor;
    bool m_padrao = false;
    std::unique_ptr<Tfrm_incluiVendaLancamentos_MovimentoFinanceiro> m_movimento;
};

// "Comissão - Alterar Registro": the current commission row edited in
// place: history, amount to pay, date and form.
class TFrm_Venda_AlteraInformacoes : public QDialog
{
    Q_OBJECT

public:
    TFrm_Venda_AlteraInformacoes(QWidget *dono, const CorretorQuitacao &corretor, LinhaQuitacao &linha);

    QLineEdit *EdtHistorico;
    QLineEdit *EdtValor;
    QLineEdit *EdtData;
    QLineEdit *EdtForma;
    QPushButton *BtnAplicar;
    QPushButton *BtnVoltar;

    bool Aplicada() const { return m_aplicada; }

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void editado();
    void BtnAplicarClick();

    LinhaQuitacao &m_linha;
    bool m_editando = false;
    bool m_aplicada = false;
};
