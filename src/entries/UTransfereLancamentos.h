#pragma once

#include "common/data/UDM_Locacoes.h"
#include "entries/TransferenciaEntradas.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QSqlDatabase>

class QLabel;
class QPushButton;
class QTableView;
class QTextEdit;
class QFrame;

// One of the dialog's three lists (upper, deletion, transfer), showing the
// rows of the current step.
class ModeloTransferencias : public QAbstractTableModel
{
    Q_OBJECT

public:
    ModeloTransferencias(bool superior, QObject *pai);

    QList<LinhaTransferencia> linhas;

    // Only rows of this side ("L", "P"); empty: every row.
    void filtrar(const QString &locPro);
    QList<int> visiveis() const;
    void atualizar();
    void definirTituloPessoa(const QString &titulo);

    int rowCount(const QModelIndex &pai = {}) const override;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

private:
    bool m_superior;
    QString m_filtro;
    QString m_tituloPessoa;
    QList<int> m_visiveis;
};

// The transfer of pending entries between a rental and its property: the
// user sends each entry of the upper list to deletion or to transfer, then
// applies. Both directions share this window; the direction sets captions,
// steps and what applying does.
class Tfrm_Transfere_Lancamento : public QDialog
{
    Q_OBJECT

public:
    enum class Sentido { LocacaoParaImovel, ImovelParaLocacao };

    QFrame *pnSuperior = nullptr;
    QLabel *lblSuperior = nullptr;
    QLabel *lblTransferir = nullptr;
    QTableView *gridLancamentos = nullptr;
    QTableView *gridExcluir = nullptr;
    QTableView *gridTransferir = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QPushButton *btnMandaDireita = nullptr;
    QPushButton *btnMandaDireitaTodos = nullptr;
    QPushButton *btnMandaEsquerda = nullptr;
    QPushButton *btnMandaEsquerdaTodos = nullptr;
    QPushButton *btnAplicar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnAjuda = nullptr;
    QFrame *pnInfo = nullptr;
    QTextEdit *memoInfo = nullptr;
    QPushButton *BitBtn5 = nullptr;

    ModeloTransferencias *cdsLancamentos = nullptr;
    ModeloTransferencias *cdsExcluir = nullptr;
    ModeloTransferencias *cdsTransferir = nullptr;

    int Etapa() const { return m_etapa; }
    // Loads the lists when the codes were given after construction (the
    // dialog's "locacao" and "imovel" properties), shows the dialog only
    // when it lists something.
    int exec() override;

    // Moves `quantidade` rows (more than 1: every visible row; else the
    // selected one) from `origem` to `destino`.
    void MoverLancamentos(ModeloTransferencias &origem, QTableView &grade, ModeloTransferencias &destino, int quantidade);

protected:
    Tfrm_Transfere_Lancamento(Sentido sentido, QWidget *dono, const QString &locacao, const QString &imovel, bool perguntarInstrucoes,
                              const QSqlDatabase &db);

    void showEvent(QShowEvent *evento) override;
    void habilitarSetas(bool habilitar);
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

    Sentido m_sentido;
    QSqlDatabase m_db;
    QString m_locacao;
    QString m_imovel;
    QString m_resultado;
    bool m_encerrando = false;

private:
    void Carregar();
    void DefinirEtapa(int etapa);
    void btnAplicarClick();
    void btnCancelarClick();
    void btnAjudaClick();
    void BitBtn5Click();
    void AplicarLocacaoParaImovel();
    // The closing message ("Não Alterados" line first when given) and the close.
    void finalizar(const QString &naoAlterados);
    int linhasVisiveis(const ModeloTransferencias &m) const;

    bool m_perguntar;
    bool m_carregado = false;
    int m_etapa = 0;
    bool m_etapaLocatarioPassada = false;
};

class Tfrm_Transfere_Lancamento_LocacaoParaImovel : public Tfrm_Transfere_Lancamento
{
    Q_OBJECT

public:
    Tfrm_Transfere_Lancamento_LocacaoParaImovel(QWidget *dono, const QString &locacao, const QString &imovel, bool perguntarInstrucoes,
                                                const QSqlDatabase &db);
};

// Shown by the posting rule of a new rental; carried out in the rental's
// insert transaction.
class Tfrm_Transfere_Lancamento_ImovelParaLocacao : public Tfrm_Transfere_Lancamento, public TransferenciaLancamentos
{
    Q_OBJECT

public:
    Tfrm_Transfere_Lancamento_ImovelParaLocacao(QWidget *dono, const QString &locacao, const QString &imovel, bool perguntarInstrucoes,
                                                const QSqlDatabase &db);

    // "EFETUADO", "NÃO_EFETUADO", or empty when the user made no choice.
    QString GetResultado() const { return m_resultado; }
    // Deletes and moves the chosen entries to the rental (its final code),
    // on `db` inside the caller's transaction; then closes.
    void EfetivarTransferencia(const QSqlDatabase &db, int locacao) override;

    int Pendentes() const override { return cdsLancamentos->linhas.size(); }
    void Mostrar() override { exec(); }
    QString Resultado() const override { return m_resultado; }
};
