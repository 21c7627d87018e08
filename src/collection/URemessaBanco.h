#pragma once

#include "collection/GeracaoTitulos.h"
#include "collection/MontagemTitulos.h"
#include "platform/data/MemDataSet.h"

#include <QDialog>
#include <QSqlDatabase>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TFrm_RecibosLocacoes;
namespace ds {
class DataSource;
class DbGrid;
}

// "COBRANÇA BANCÁRIA - Arquivo de Remessa": the receipts form's receipts as
// collection titles, with their criticisms; the user removes or corrects
// titles and starts the generation routine in one of its runs.
class TFrm_RemessaBanco : public QDialog
{
    Q_OBJECT

public:
    TFrm_RemessaBanco(TFrm_RecibosLocacoes &recibos, QWidget *dono = nullptr);
    ~TFrm_RemessaBanco() override;

    // Assembles and criticises the receipts form's titles, says what was
    // found and sets the commands. Run once, before the screen is shown.
    void MontarTitulos();

    ds::MemDataSet CdsRemessaTemp;
    ds::MemDataSet CdsRemessaItemTemp;
    MontagemTitulos &Montagem() { return m_montagem; }

    void BtnBoletoClick();
    void BtnGerarBoletosClick();
    void BtnGerarTitulosClick();
    void BtnGerarClick();
    void EnviarEmail(bool todos);
    void Visualizardadosealterardata1Click();
    void Excluirrecibo1Click();
    void BtnRetirarClick();
    void RetirarMarcados(bool vermelho);
    void BtnAjustarClick();
    void btnNossoNumeroClick();
    void BtnExportarClick();

    // The criticisms file beside the executable.
    static QString ArquivoCriticas();

    QLineEdit *EdtNumeroArquivo;
    QPushButton *BtnOpcoes;
    QLabel *LblErro;
    QLabel *LblMensagem;
    QPushButton *BtnAjustar;
    ds::DbGrid *GridLocacoes;
    ds::DbGrid *GridItens;
    QPushButton *btnNossoNumero;
    QPushButton *BtnExportar;
    QPushButton *BtnRetirar;
    QPushButton *BtnMais;
    QPushButton *BtnGerarTitulos;
    QPushButton *BtnGerar;
    QPushButton *BtnEmail;
    QPushButton *BtnGerarBoletos;
    QPushButton *BtnBoleto;
    QPushButton *BtnCancelar;
    QMenu *MenuEmail;
    QAction *Selecionado1;
    QAction *Carn1;
    QMenu *MenuOpcoes;
    QAction *Visualizardadosealterardata1;
    QAction *Excluirrecibo1;
    QMenu *PopupMenu1;
    QAction *RetirarAmarelo;
    QAction *RetirarVermelho;
    QPlainTextEdit *MemoCriticas;

protected:
    void closeEvent(QCloseEvent *evento) override;
    void reject() override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    void criarJanela();
    void tituloMudou();
    void executar(ModoGeracao modo, CentralEnvioEmail *email = nullptr, const QString &assunto = {}, const QString &mensagem = {});
    bool podeAlterarTitulos() const;
    bool somenteConsulta() const;
    bool contaDoProvedor() const;
    void mostrarNumeroArquivo();
    void habilitarGeracao();
    void bloquearGeracao();
    void esconderComandos(bool email);
    void removerTituloAtual();
    bool podeFechar();
    QString campo(const char *nome) const;

    TFrm_RecibosLocacoes &m_recibos;
    QSqlDatabase m_db;
    MontagemTitulos m_montagem;
    ds::DataSource *DsRemessaTemp;
    ds::DataSource *DsRemessaItemTemp;
    QString UltimaCritica;
    bool m_fechando = false;
};
