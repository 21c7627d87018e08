#pragma once

#include <functional>

#include "common/forms/UCad_Pai.h"

#include <QStringList>

class Cadeia;
class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QPlainTextEdit;
class TDM;
class TDMSearch;

// What tells a reservation from a visit to the registry they share: the
// columns' prefix, the look-up of properties open to it, the right, and the
// captions and messages in its own words.
struct TipoAgenda
{
    QString prefixo;       // "RE", "VS"
    QString nomeTela;      // the form's name ("Frm_Cad_Reservas")
    QString janela;        // the window's title
    QString titulo;        // the title on the form
    QString direito;       // the user's right to the registry
    Cadeia *TDMSearch::*imoveis = nullptr;  // the properties open to it
    QString baixar;        // the write-off button for an active row
    QString dicaBaixar;
    QString liquidar;
    QString dicaLiquidar;
    QString selecione;     // no row to change
    QString baixada, reativada, liquidada;
    QString grupoStatus;   // the status group's title
    QStringList status;    // its codes, in the group's order
    QStringList rotulosStatus;
    QString mensagemStatus;  // a click on the status group
    // Leaving the property box with no valid code (empty: no check).
    QString imovelInvalido;
};

// The registry of reservations and of visits: the property and its look-up,
// the person by its kind and its look-ups, the conversion into a client, the
// quick search, write-off or conclusion and reactivation, and liquidation
// into the rental or sale registry. Each kind adds its own buttons and its
// dates (into LinhaDatas) on top.
class TFrm_Cad_Agenda : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    TFrm_Cad_Agenda(QWidget *owner, TDM &dm, Cadeia &cadeia, const TipoAgenda &tipo);
    ~TFrm_Cad_Agenda() override;

    void AtualizarBotoes() override;

    void BtnAlugarClick();
    void BtnBaixarClick();
    void BtnImovelClick();
    void BtnPessoaClick();
    void BtnCadastrarClick();

    QPushButton *BtnAlugar = nullptr;
    QPushButton *BtnBaixar = nullptr;
    QPushButton *BtnCadastrar = nullptr;

    QLineEdit *EdtImovel = nullptr;
    QLineEdit *EdtEndereco = nullptr;
    QPushButton *BtnImovel = nullptr;
    QLineEdit *EdtProprietario = nullptr;
    QLineEdit *EdtProprietarioNome = nullptr;
    QLineEdit *EdtUsuario = nullptr;
    QLineEdit *EdtCodigo = nullptr;
    QButtonGroup *RGTipoInteresse = nullptr;
    QLineEdit *EdtValor = nullptr;
    QLineEdit *EdtFinalidade = nullptr;
    QButtonGroup *RGTipoCliente = nullptr;
    QLineEdit *EdtCliente = nullptr;
    QLineEdit *EdtInteressado = nullptr;
    QLineEdit *EdtPessoaNome = nullptr;
    QPushButton *BtnPessoa = nullptr;
    QLineEdit *EdtNome = nullptr;
    QLineEdit *EdtFone = nullptr;
    QLineEdit *EdtCelular = nullptr;
    QLineEdit *EdtEnderecoPessoa = nullptr;
    QLineEdit *EdtRG = nullptr;
    QLineEdit *EdtCPF = nullptr;
    QLineEdit *EdtContato = nullptr;
    QLineEdit *EdtTrabalho = nullptr;
    QComboBox *CBGarantia = nullptr;
    QPlainTextEdit *MemoObs = nullptr;
    QButtonGroup *RGStatus = nullptr;
    QWidget *GBStatus = nullptr;

protected:
    void FormCreate() override;
    void btnIncluirClick() override;
    void btnGravarClick() override;
    void BtnExecutaPesquisaClick() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    // Reactivation refused for the current row (the kind tells why).
    virtual bool ReativacaoRecusada() { return false; }
    // The person's kind or the row changed.
    virtual void AtualizarPessoa();

    // The kind's column `sufixo` ("IMOVEL" → "RE_IMOVEL").
    QString Campo(const char *sufixo) const;
    ds::Field &CampoDe(const char *sufixo) const;
    Cadeia &Registros() const { return m_cadeia; }
    TDM &Dm() const { return m_dm; }
    const TipoAgenda &Tipo() const { return m_tipo; }
    bool NavegandoLinha() const;
    // A current row the user may change (else the kind's message why not).
    bool LinhaParaAlterar();
    // The row takes `status` and is saved; the list is read again. False
    // when the save was refused (the row stays in edit).
    bool GravarStatus(const QString &status);
    // Opens the registry of `acao` (its window of `classe`) on a new record.
    static TFrm_Cad_Pai *AbrirNovoRegistro(const QString &acao, const QString &classe);

    // Where each kind lays its own: after the code, and the dates' row.
    QHBoxLayout *LinhaCodigo = nullptr;
    QLabel *RotuloDatas = nullptr;
    QHBoxLayout *LinhaDatas = nullptr;
    QWidget *PaginaCadastro = nullptr;

private:
    void montarCadastro();
    void conferirImovelDigitado();
    void ordenarColunasLista();

    TDM &m_dm;
    Cadeia &m_cadeia;
    const TipoAgenda m_tipo;
    QString m_sqlBase;
    // The set-text handlers this registry replaces while it lives.
    QList<std::pair<ds::Field *, std::function<void(ds::Field &, const QString &)>>> m_textosAnteriores;
};

// A read-only box shown but never focused by Tab.
QLineEdit *CaixaSomenteLeitura(QLineEdit *e);
