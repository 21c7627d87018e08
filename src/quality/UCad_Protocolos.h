#pragma once

#include "common/forms/PesquisaRapida.h"
#include "common/forms/UCad_Pai.h"

#include <QPointer>
#include <array>
#include <functional>

class Cadeia;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDM;
class TFrm_FiltroProtocolos;
namespace ds {
class DataSet;
}

// "PROTOCOLOS - Cadastro": the document hand-over protocols, their list by
// period, the record with its two parties, closing and reopening, and the
// protocol and closing sheets.
class TFrm_Cad_Protocolos : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    TFrm_Cad_Protocolos(QWidget *owner, TDM &dm);
    ~TFrm_Cad_Protocolos() override;

    // One party of the hand-over: its kind choice ("C", "F", "I", "O"), the
    // "Imobiliária" box and one tab per kind.
    struct Bloco
    {
        QGroupBox *grupo;
        QButtonGroup *tipos;
        QCheckBox *imobiliaria;
        QTabWidget *abas;
        struct Aba
        {
            QWidget *pagina;
            QLineEdit *nome, *fone, *email;
            QPushButton *consulta = nullptr;  // the look-up of the kind's registry
            QPushButton *cadastro = nullptr;  // "Consultar Proprietário"
        };
        std::array<Aba, 4> aba;
    };

    // ---- list ----
    QLineEdit *EdtDataIni, *EdtDataFim;

    // ---- record ----
    QLineEdit *EdtGrupo, *EdtGrupoDescricao;
    QPushButton *BtnGrupo;
    QLineEdit *EdtDescricao, *EdtData;
    QLabel *DBTCodigo, *DBTSituacao, *DBTUsuario;
    QButtonGroup *RGTipo;
    Bloco Remetente, Destinatario;
    QPlainTextEdit *MemoObservacao;

    // ---- "EVENTOS" ----
    QPushButton *BtnFecharProt, *BtnFicha, *BtnFechamento, *BtnAndamento, *BtnDocumentos, *BtnRelatorios;

protected:
    void FormCreate() override;
    void FormShow() override;
    void BtnExecutaPesquisaClick() override;
    void btnIncluirClick() override;
    void btnGravarClick() override;
    void BtnClonarClick() override;

private:
    void montarConsulta();
    // A period date that is no date marks its box when the box is left (its
    // reason as tooltip and in the status bar); the focus goes on.
    void conferirDataDoPeriodo(QLineEdit *caixa);
    // The box marked for `motivo` (empty: unmarked), the reason in the status bar.
    void marcar(QLineEdit *caixa, const QString &motivo);
    void montarCadastro();
    void montarEventos();
    Bloco montarBloco(const QString &titulo, bool remetente);

    Cadeia &protocolos() const;
    QString configuracao(const char *campo) const;
    // The agency's side taken for the record's type (in edit when browsing).
    void aplicarImobiliaria();
    void tipoMudou();
    void tipoParteMudou(Bloco &bloco);
    void imobiliariaClicada(Bloco &bloco);
    // The kind tabs and boxes as the record's kinds say.
    void mostrarTipos();
    // The "Imobiliária" boxes of a record shown: ticked where the agency is the party.
    void marcarImobiliaria();
    void atualizarEventos();
    // The list's columns and their titles, once the protocols are open.
    void aplicarColunas();
    void consultarParte(Bloco &bloco, int tipo);
    void abrirCadastroParte(const Bloco &bloco, int tipo);
    void consultarGrupo();
    void conferirGrupo();
    void focarGrupo();
    void FecharProtClick();
    void imprimirFicha(bool fechamento);
    void reabrirEm(int codigo);
    void BtnRelatoriosClick();

    TDM &m_dm;
    QString m_sqlBase;
    // The list's search as last applied: "Todos os Protocolos Filtrados"
    // prints the same rows.
    PesquisaRapida m_pesquisa;
    QPointer<TFrm_FiltroProtocolos> m_filtro;
    std::function<void(ds::DataSet &)> m_antesDeGravar;
};
