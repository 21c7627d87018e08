#pragma once

#include "documents/GeradoresRecibos.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class Cadeia;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class RegistroJanelas;
class TDM;
class TDMReport;
class TDMSearch;
class TfrmEditor;
namespace ds {
class DataSource;
class DbGrid;
class Field;
}

// "Gerador de Documentos": a Word template of the template registry filled
// with one or more records of its kind. The template's kind (DC_TIPO) decides
// the record list at the right and the generator "Gerar" hands it to
// (ExecucaoGeracao with the kind's registered filler). A kind no generator
// handles ("T", or a kind whose library is not there) only fetches the
// template. The report module's record lists carry the window's statements
// while it is open and get their own back when it closes.
class TFrm_Documentos : public QDialog, public GeradorDocumentosRecibos
{
    Q_OBJECT
    // The openers: the kind word ("LOCACAO", "IMOVEL", "CLIENTE", "VENDA",
    // "PROPOSTA", "VISITA", or a kind's own letter) lists that kind's
    // templates only; the record's code goes into the code box.
    Q_PROPERTY(QString tipo READ tipo WRITE DefinirTipo)
    Q_PROPERTY(QVariant codigo READ codigo WRITE DefinirCodigo)

public:
    TFrm_Documentos(QWidget *dono, TDM &dm, TDMReport &relatorios, TDMSearch &busca);
    ~TFrm_Documentos() override;

    QString tipo() const { return m_palavra; }
    void DefinirTipo(const QString &palavra);
    QVariant codigo() const;
    void DefinirCodigo(const QVariant &codigo);
    // Prospect mode of the visit documents (set by the prospect registry).
    void DefinirModoInteressado(bool ligado) { ModoInteressado = ligado; }

    // GeradorDocumentosRecibos
    void GerarRecibos(const QString &codigoModelo, ds::DataSet &recibos, ds::DataSet &itens, Selecao selecao,
                      int locacao) override;
    void DocumentoDebito(ds::DataSet &recibos, ds::DataSet &itens, int locacao) override;

    // The handlers, public for the tests' clicks.
    void RGSelecaoClick();
    void BtnLocacaoClick();
    void btnFiltrarClick();
    void BtnMarcadosClick();
    void btnRemoverClick();
    void BtnAjudaClick();
    void BtnCancelaProcessoClick();
    void BtnOKClick();

    // The current template's kind, empty without a template.
    QString TipoAtual() const;
    // The record list the grid shows (null before a kind was prepared).
    Cadeia *ListaGrade() const { return m_grade; }

    // Runs the document editor on a finished document; tests replace it.
    std::function<void(TfrmEditor &editor)> ExecutarEditor;

    bool ModoInteressado = false;

    QLabel *LblTitulo;
    QPushButton *BtnAjuda;
    ds::DbGrid *GridModelo;
    QLineEdit *EdtSelecionado;
    QWidget *PnlDados;
    QLabel *LblDebitos;
    QGroupBox *GrupoSelecao;
    QButtonGroup *RGSelecao;
    QList<QRadioButton *> OpcoesSelecao;
    QLabel *LblLocVenda;
    QLineEdit *EdtLocacao;
    QPushButton *BtnLocacao;
    QPushButton *btnFiltrar;
    QPushButton *BtnMarcados;
    QWidget *pnFiltro;
    QLabel *lblFiltro;
    QPushButton *btnRemover;
    QProgressBar *ProgressBar2;
    QLabel *LblPosicao;
    QPushButton *BtnCancelaProcesso;
    ds::DbGrid *DBGridLista;
    QLabel *LblAguarde;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;

    ds::DataSource *DsDocumentos;
    ds::DataSource *DtSrc;

    static QString AvisoPadrao() { return QStringLiteral("Modelos no formato .docx"); }

    // The record side of a kind (its list, look-up, columns and messages).
    struct DefTipo;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    const DefTipo *defAtual() const;

    void criarJanela();
    void abrirModelos(const QString &sql, const QList<std::pair<QString, QVariant>> &valores = {});
    void modeloMudou();
    void mostrarFiltro();
    // The grid's list on its base statement with `condicao` (no condition:
    // the whole base), ordered by the kind's code.
    void abrirLista(const QString &condicao, const QList<std::pair<QString, QVariant>> &valores);
    // The grid's columns of the kind with their titles, before any list is
    // chosen as after.
    void titularColunas(const DefTipo &def);
    void restaurarListas();
    void ordenar(ds::DbGrid *grade, ds::Field *campo);
    // The code box read as a whole number; none for letters or nothing.
    std::optional<int> codigoDigitado() const;
    void pararNoCodigo();
    bool selecionarRegistros(const DefTipo &def);
    QString buscarModelo();
    void executar(const QString &tipo, const QString &arquivoModelo);
    void emExecucao(bool ligada);

    TDM &m_dm;
    TDMReport &m_relatorios;
    TDMSearch &m_busca;
    QSqlDatabase m_db;
    std::unique_ptr<Cadeia> m_modelos;
    QString m_palavra;
    QString m_tipoPreparado;
    Cadeia *m_grade = nullptr;
    QHash<Cadeia *, QString> m_textosSalvos;
    // The condition the records were last chosen by (a code, the filter,
    // the marked records or everything), which "Gerar" takes again.
    struct Condicao
    {
        QString texto;
        QList<std::pair<QString, QVariant>> valores;
    };
    std::optional<Condicao> m_condicao;
    QString m_descricaoFiltro;
    ds::DataSet *m_recibos = nullptr;
    ds::DataSet *m_itens = nullptr;
    bool m_deRecibos = false;
    bool m_emExecucao = false;
    bool m_cancelar = false;
};

// Registers "TFrm_Documentos" over the modules `modulos` gives (none: no
// window).
struct ModulosGerador
{
    TDM *dm = nullptr;
    TDMReport *relatorios = nullptr;
    TDMSearch *busca = nullptr;
};
void RegistrarJanelasGerador(RegistroJanelas &registro, std::function<ModulosGerador()> modulos);
