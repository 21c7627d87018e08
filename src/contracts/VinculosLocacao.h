#pragma once

#include <QDialog>
#include <QVariant>

class Cadeia;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM;
class TDMSearch;
namespace ds {
class DataSource;
class DbGrid;
class FieldBinding;
}

// What one of the contract's linked-row dialogs edits: rows of `tabela`
// tying the contract (`campoLocacao`) to a code (`campoCodigo`) picked from
// a look-up list, each code once per contract.
struct DefVinculos
{
    const char *objeto;
    const char *titulo;
    const char *cabecalho;
    const char *tabela;
    const char *campoLocacao;
    const char *campoCodigo;
    const char *campoCodigoJuntado;  // the joined code the look-up also fills
    const char *campoNome;           // the joined name beside the code
    const char *rotuloCodigo;
    const char *tituloCodigoGrade;
    const char *tituloNomeGrade;
    const char *dicaCodigo;
    const char *dicaNome;
    const char *dicaBotao;
    // The look-up: the module's list, its caption and its code and name.
    Cadeia *TDMSearch::*lista;
    const char *tituloLista;
    const char *listaCodigo;
    const char *listaNome;
    const char *jaIncluido;
    // Messages of the rules a dialog adds (none: the rule is off).
    const char *gravarOuExcluirAntesDeIncluir = nullptr;
    const char *codigoVazio = nullptr;
    const char *gravarAntesDeFechar = nullptr;
    // After a look-up the cursor goes to "&Incluir" rather than the code.
    bool focoEmIncluirAposConsulta = false;
};

// The dialog over the data module's chain of `def`: "&Incluir", "&Gravar",
// "&Excluir" (deleting without a question), the look-up with its duplicate
// check, "&Fechar". Every post and delete is applied at once; a refusal is
// shown and keeps the row in edit. Read-only (a consult-only user) it shows
// the rows and changes nothing.
class VinculosLocacao : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool somenteLeitura READ somenteLeitura WRITE setSomenteLeitura)

public:
    ~VinculosLocacao() override;

    bool somenteLeitura() const { return m_somenteLeitura; }
    void setSomenteLeitura(bool somente);

    QLabel *LblLocacao;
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
    VinculosLocacao(QWidget *owner, TDM &dm, Cadeia &vinculos, const DefVinculos &def);

    // The contract whose rows are edited.
    QVariant m_locacao;
    TDM &m_dm;
    Cadeia &m_vinculos;

    void reject() override;
    void closeEvent(QCloseEvent *evento) override;
    void atualizar();

private:
    bool podeFechar();

    const DefVinculos &m_def;
    ds::DataSource *m_fonte;
    ds::FieldBinding *m_ligacaoCodigo = nullptr;
    bool m_somenteLeitura = false;
};
