#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class Cadeia;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TDM;
class TDMSearch;
namespace ds {
class DataSource;
class DbGrid;
class FieldBinding;
}

// A column of the dialog's list; no title: the field's own label.
struct ColunaVinculo
{
    const char *campo;
    const char *titulo = nullptr;
};

// What one of the linked-row dialogs edits: rows of `tabela` tying an owner
// record (`campoDono`: a contract, a property, a client) to a code
// (`campoCodigo`) picked from a look-up list, each code once per owner.
struct DefVinculos
{
    const char *objeto;
    const char *titulo;       // none: the dialog sets its caption
    const char *rotuloDono;   // the bold owner label's name; none: no label
    const char *tabela;
    const char *campoDono;
    const char *campoCodigo;
    const char *campoCodigoJuntado;  // the joined code the look-up also fills (none: none)
    const char *campoNome;           // the joined name beside the code
    QList<ColunaVinculo> colunas;
    // The chain is narrowed to the owner by the parameter "P" + `campoDono`:
    // its own, or one of " where `campoDono` = ..." added to its text while
    // the dialog lives.
    bool estenderTexto;
    // The code row: the names of its edits and button, its label and hints.
    const char *edtCodigo;
    const char *edtNome;
    const char *botaoConsulta;
    const char *rotuloCodigo;
    const char *dicaCodigo;
    const char *dicaNome;
    const char *dicaBotao;
    // The look-up: the module's list, its caption and its code and name.
    Cadeia *TDMSearch::*lista;
    const char *tituloLista;
    const char *listaCodigo;
    const char *listaNome;
    const char *jaIncluido;
    // A row filled by the look-up is saved at once, or only once this
    // field holds a value (none: at once).
    const char *gravarConsultaCom = nullptr;
    // Messages of the rules a dialog adds (none: the rule is off).
    const char *gravarOuExcluirAntesDeIncluir = nullptr;
    const char *codigoVazio = nullptr;
    const char *gravarAntesDeFechar = nullptr;
    // "&Incluir" over a pending row: saves it and begins another (rather
    // than doing nothing, when no message refuses it).
    bool incluirGravaPendente = false;
    // The look-up over a row in edit drops the edit (rather than saving it)
    // before it adds its row.
    bool consultaDescartaEdicao = false;
};

// The dialog over the data module's chain of `def`: "&Incluir", "&Gravar",
// "&Excluir" (deleting without a question), the look-up with its duplicate
// check, "&Fechar". Every post and delete is applied at once; a refusal has
// been shown by the data module and keeps the row in edit. Read-only (a
// consult-only user) it shows the rows and changes nothing. A dialog that
// narrowed the chain's text gives it back, closed, when it goes.
class DialogoVinculos : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool somenteLeitura READ somenteLeitura WRITE setSomenteLeitura)

public:
    ~DialogoVinculos() override;

    bool somenteLeitura() const { return m_somenteLeitura; }
    void setSomenteLeitura(bool somente);

    QLabel *LblDono;
    ds::DbGrid *DBGrid1;
    QLineEdit *EdtCodigo;
    QLineEdit *EdtNome;
    QPushButton *BtnConsulta;
    QPushButton *BtnIncluir;
    QPushButton *BtnGravar;
    QPushButton *BtnExcluir;
    QPushButton *BtnFechar;

    void BtnConsultaClick();
    void BtnIncluirClick();
    void BtnGravarClick();
    void BtnExcluirClick();

protected:
    DialogoVinculos(QWidget *owner, TDM &dm, Cadeia &vinculos, const DefVinculos &def, bool somenteLeitura);

    // Narrows the chain to `m_dono` and opens it.
    void abrirVinculos();
    virtual void atualizar();
    // Closing waits for what the dialog asks.
    virtual bool podeFechar();
    void reject() override;
    void closeEvent(QCloseEvent *evento) override;

    // The owner whose rows are edited.
    QVariant m_dono;
    TDM &m_dm;
    Cadeia &m_vinculos;
    ds::DataSource *m_fonte;
    QVBoxLayout *m_layout;
    QHBoxLayout *m_linhaCodigo;
    // Where the cursor goes after a look-up.
    QWidget *m_focoAposConsulta;

private:
    void restaurarTexto();

    const DefVinculos &m_def;
    ds::FieldBinding *m_ligacaoCodigo = nullptr;
    std::optional<QString> m_textoOriginal;
    bool m_somenteLeitura = false;
};
