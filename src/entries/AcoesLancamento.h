#pragma once

#include "entries/ContaPagarRepasse.h"
#include "entries/GravacaoLancLoc.h"
#include "entries/ParcelasProprietario.h"
#include "platform/ui/Dialogos.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class Cadeia;
class QWidget;
class QButtonGroup;
class QCheckBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QSpinBox;
class QLineEdit;
class QPushButton;
class QWidget;
class QSqlDatabase;
class TFrm_Cad_Pai;
struct DadosRecibo;
namespace ds {
class DataSet;
class DataSource;
}

// What the tenant and owner entries registries do alike on a stored entry.
namespace AcoesLancamento {

// The message boxes of the registries: a notice, and a Yes/No question
// (the confirmation dialog when no title is given).
void Aviso(const QString &texto, const QString &titulo, unsigned icone = Dialogos::MB_ICONWARNING);
bool Pergunta(const QString &texto, const QString &titulo = {});

// The first column of the first row of `sql` with parameter :P.
QVariant Ler(const QSqlDatabase &db, const QString &sql, const QVariant &p);

// Supplier `codigo`'s name; null when there is no such supplier.
QVariant NomeFornecedor(const QSqlDatabase &db, const QVariant &codigo);

// A control with its object name.
template<class W>
W *Nomeado(W *w, const char *nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// A check box with its object name.
QCheckBox *Caixa(QWidget *pai, const char *nome, const char *texto);
// A line edit of the record tab bound to `campo` of `fonte` (none when null).
QLineEdit *Edit(QWidget *pai, ds::DataSource *fonte, const char *nome, const char *campo);
// Controls side by side on one row of a form.
QHBoxLayout *Linha(std::initializer_list<QWidget *> controles);
// The record tab: the entry's fields on the left, its side panels stacked on the right.
void DuasColunas(QWidget *pagina, QFormLayout *campos, std::initializer_list<QWidget *> paineis);

// `acao` runs when the control is clicked (a label that opens something).
void AoClicar(QWidget *controle, const std::function<void()> &acao);

// "GRUPOS DE LANÇAMENTO - Consulta" for the record of `tela`: the chosen
// group's code in `prefixo`GRUPO, its description in GL_DESCRICAO (shown by
// `nome`) and in `prefixo`DESCRICAO.
void ConsultarGrupo(TFrm_Cad_Pai &tela, QLineEdit *nome, const QString &prefixo);
// "FORNECEDORES - Consulta" for the record of `tela`: the chosen supplier's
// code in `campo`, its name in `nome`.
void ConsultarFornecedor(TFrm_Cad_Pai &tela, QLineEdit *nome, const QString &campo);
// "PARTICIPANTES DA LOCAÇÃO - Consulta" over the co-owners of the record's
// rental (`prefixo`LOCACAO; an ended one's own shares, else its property's)
// or, when `doImovel`, of its property (`prefixo`IMOVEL), names containing
// the typed text in `nome`: `escolher` takes the chosen co-owner.
void ConsultarParticipante(TFrm_Cad_Pai &tela, QLineEdit *nome, const QString &prefixo, bool doImovel,
                           const std::function<void(ds::DataSet &registro, const QVariant &codigo, const QString &nome)> &escolher);
// The co-owners of an entry's rental `codigo` (of its property when
// `doImovel`; none while `codigo` is 0): the row that picks one (`linha`)
// shows where there are any, and "Dividir com Participantes" (`dividir`)
// only on a new entry whose co-owner box (`participante`) is not ticked.
ParcelasProprietario::Cotas MostrarParticipantes(const QSqlDatabase &db, const ds::DataSet &d, bool doImovel, int codigo,
                                                 std::initializer_list<QWidget *> linha, const QCheckBox *participante, QCheckBox *dividir);
// Before a new supplier entry is saved: refused, with the notice (`icone`),
// while `codigo` holds no supplier code; the payable's instalment count
// `parcelas` left at 0 becomes the entry's `quantidade` (1 at least); the
// fee box `taxa`, when given, is ticked for an entry with a fee option
// (`opcao` not null).
bool ConferirFornecedor(const QLineEdit *codigo, QSpinBox *parcelas, int quantidade, unsigned icone, QCheckBox *taxa = nullptr,
                        const QVariant &opcao = {});
// A click on the code of the payable linked to the current entry (`campo`):
// asks and opens the payables registry on that account, or says why it cannot.
void AbrirContaPagar(QWidget *dono, const ds::DataSet &d, const QString &campo);

// The supplier panel of the owner and scheduled entries: the supplier's code
// (typed codes checked, F3 and the button look it up) and name, the payable's
// instalment count, the fee box that offers the fee option ("Configurações"
// first, the settings' CF_TAXAADM) and percentage, and the linked payable's
// code, which opens it when clicked.
struct CamposFornecedor
{
    const char *fornecedor;
    const char *percentual;
    const char *opcao;
    const char *contaPagar;
};
struct PainelFornecedor
{
    QGroupBox *caixa;
    QLineEdit *codigo;
    QLineEdit *nome;
    QPushButton *botao;
    QSpinBox *parcelas;
    QCheckBox *taxa;
    QLineEdit *percentual;
    QButtonGroup *opcao;
    QLabel *contaPagar;
};
PainelFornecedor MontarPainelFornecedor(TFrm_Cad_Pai &tela, QWidget *pai, const CamposFornecedor &campos, const ds::DataSet &configuracoes);

// The instalments box of a new entry (its object name `nome`): how many
// (`nomeQuantidade`, from `minimo`), whether they are numbered and, while
// that is ticked, the first one's number (back to 1 whenever the box
// changes).
struct PainelParcelas
{
    QGroupBox *caixa;
    QSpinBox *quantidade;
    QCheckBox *controle;
    QSpinBox *inicial;
};
PainelParcelas MontarPainelParcelas(QWidget *pai, const char *nome, const char *nomeQuantidade, int minimo);

// The fee option of `tela`'s record: "Configurações" (`opcao`'s second
// button) takes the settings' CF_TAXAADM into `campo` while editing and
// locks its edit `percentual`; "Personalizado" lets it be typed.
void LigarOpcaoTaxa(TFrm_Cad_Pai &tela, QButtonGroup *opcao, QLineEdit *percentual, const QString &campo, const ds::DataSet &configuracoes);

// "&Lançar..." and "&Recibo" on the toolbar.
struct BotoesLancamento
{
    QPushButton *lancar;
    QPushButton *recibo;
};
// The frame of the tenant and owner registries: the window's title and
// caption; on the list tab's bottom bar the button that picks a rental or
// property to search (its text `busca`) and at the bar's right end "Ver
// Tutorial", which opens the web address kept under CONFIG/`chaveTutorial`
// of the settings file (hidden while there is none, or it is no http(s)
// address); "&Lançar..." and "&Recibo" on the toolbar; the report button,
// which prints nothing here and says so while a record is edited. `mudou`
// runs whenever the record moves or changes.
struct Cabecalho
{
    QPushButton *procura;
    QPushButton *tutorial;
    BotoesLancamento botoes;
};
struct AcoesCabecalho
{
    std::function<void()> procurar;
    std::function<void()> recibo;
    std::function<void()> mudou;
};
Cabecalho MontarCabecalho(TFrm_Cad_Pai &tela, const char *chaveTutorial, const QString &titulo, const QString &legenda, const QString &busca,
                          const AcoesCabecalho &acoes);
// Both want a stored entry being browsed; posting its dialog too.
void AtualizarLancarRecibo(const ds::DataSet &d, const QString &campoCodigo, const BotoesLancamento &botoes);

// The quick search on the list's base query: an empty text lists
// everything; a whole number within a code's 32 bits the entries whose
// `codigos` columns equal it, other text (a longer number too) those whose
// `nomes` columns contain it (case- and accent-blind), both bound. `semResultado`, when given, runs after a name search that found
// nothing has said so.
struct Pesquisa
{
    QStringList codigos;
    QString rotuloCodigo;
    QStringList nomes;
    QString rotuloNome;
    bool rotuloMaiusculo = true;
    std::function<void()> semResultado;
};
void Pesquisar(TFrm_Cad_Pai &tela, Cadeia &lista, const Pesquisa &pesquisa);

// Whether rental `locacao` has ended; the notice that it has, when it has.
bool LocacaoEncerrada(const QSqlDatabase &db, const QVariant &locacao);
void AvisoLocacaoEncerrada(const QSqlDatabase &db, const QVariant &locacao);

// The search by a rental or property picked in "LOCAÇÕES - Consulta" over
// `lista` (searched first for the quick search's text, when there is some):
// the chosen row's `coluna` becomes the quick search. Refused, with a
// notice (`icone`), while a record is edited.
void ProcurarPelaConsulta(TFrm_Cad_Pai &tela, Cadeia &lista, const QString &coluna, unsigned icone);

// A new entry's typed columns: those of the record starting with `prefixo`
// that hold a value, all but its key `prefixo`CODIGO.
QVariantMap ColunasNovas(const ds::DataSet &d, const QString &prefixo);
// How many instalment entries to make of the `quantidade` typed: more than
// 12 are asked for first, and a no makes only one.
int ConfirmarParcelas(int quantidade);

// The month worked out for the typed one into the record (`prefixo`MESREF,
// and `prefixo`VENCIMENTO when it has a due date), with the notice when the
// rental's start month replaced it.
void AplicarMes(ds::DataSet &d, const QString &prefixo, const GravacaoLancLoc::MesDoLancamento &mes);

// The question before deleting an entry passed on to supplier payable
// `contaPagar`: whether to go on.
bool ConfirmaExclusaoComContaPagar(const QSqlDatabase &db, const QString &contaPagar, const QVariant &fornecedor);

// A co-owner code that is the main owner of rental `locacao`'s property:
// whether the user lets the entry be set right ("Ajustando").
bool AjustarProprietarioPrincipal(const QSqlDatabase &db, const QVariant &locacao, int codigo);

// The notice after saving an entry still linked to payable `contaPagar` of
// supplier `fornecedor` (code).
void AvisoContaPagarVinculada(const QSqlDatabase &db, const QVariant &fornecedor, const QVariant &contaPagar);

// The payables dialog for the entries `pagar` marks, its instalments split
// from `pagar.totalCredito` over `parcelas` from `primeiro`.
void ContaPagar(QWidget *dono, const QSqlDatabase &db, ContaPagarRepasse::Dados pagar, const QDate &primeiro, int parcelas);

// The payables step of `tela`'s current entry (columns by `prefixo`):
// `pagar` (its origin and entries) gets the entry's supplier, description
// and rental (its property when it has none), and a credit of `quantidade`
// times the entry's value, less the fee at `campoTaxa` when `cobrarTaxa`,
// split over `parcelas` from the entry's due date (today without one); the
// list is read again after.
void ContaPagarDoLancamento(TFrm_Cad_Pai &tela, const QSqlDatabase &db, ContaPagarRepasse::Dados pagar, const QString &prefixo, int quantidade,
                            bool cobrarTaxa, const QString &campoTaxa, int parcelas);

// A registry's rights: the module ("S" full, "C" consultation, "N" none)
// and, under "S", the debit and credit rights whose "N" forbids that direction.
struct Direitos
{
    const char *modulo;
    const char *debito;
    const char *credito;
};
inline constexpr Direitos DireitosLocatario{"US_OPLANCLOCATARIOS", "US_OPLANCLOCATARIOSDEB", "US_OPLANCLOCATARIOSCRED"};
inline constexpr Direitos DireitosProprietario{"US_OPLANCPROPRIETARIOS", "US_OPLANCPROPRIETARIOSDEB", "US_OPLANCPROPRIETARIOSCRED"};
inline constexpr Direitos DireitosProgramados{"US_OPLANCPROGR", "US_OPLANCPROGRAMADOSDEB", "US_OPLANCPROGRAMADOSCRED"};

// Whether the user may make (or delete) entries of direction `debCred`, without a word.
bool PermiteDirecao(const Direitos &direitos, const QString &debCred);
// The same, refused with the registry's message.
bool PodeDirecao(const Direitos &direitos, const QString &debCred, bool excluir);
// Whether the user may begin an entry of either direction, refused with the message.
bool PodeIncluir(const Direitos &direitos);
// Every marked row of a direction the user may delete; `sqlDebCred` reads a
// row's direction from its key :P.
bool PodeExcluirMarcados(const Direitos &direitos, const QSqlDatabase &db, const QString &sqlDebCred, const QList<qint64> &codigos);
// A stored entry of a direction the user may not make opens read-only.
void LiberarEdicao(TFrm_Cad_Pai &tela, const Direitos &direitos, const QString &debCred);
// A "C" user only browses: the writing buttons and `botoes` go.
void SomenteConsulta(TFrm_Cad_Pai &tela, const Direitos &direitos, std::initializer_list<QWidget *> botoes);

// Posting needs the books' posting dialog: whether it is registered.
bool PodeLancar();
// "&Lançar..." on the current entry of `d` (columns by `prefixo`, link kind
// `recLocPro`): refused while it is edited or once it is posted in either
// book, else the posting dialog filled with the entry: its value, document
// "loc" + rental + "lanc" + code, history document + " " + description, and
// `tipo` ("ENTRADA" or "SAÍDA").
void Lancar(QWidget *dono, const ds::DataSet &d, const QSqlDatabase &db, const QString &recLocPro, const QString &prefixo, const QString &tipo);

// The stand-alone receipt of the current entry of `d`: refused while it is
// edited, asked for an entry posted to no book (link kind `recLocPro`), then
// the documents window filled by `dados`.
void Recibo(QWidget *dono, ds::DataSet &d, const QSqlDatabase &db, const QString &recLocPro, int codigo,
            const std::function<DadosRecibo()> &dados);

} // namespace AcoesLancamento
