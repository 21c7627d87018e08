#pragma once

#include "common/library/FuncoesDocumento.h"
#include "platform/core/Currency.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <span>
#include <utility>

class Cadeia;
struct CadeiasConfiguracoes;

// The property registry's rules that need no window: rights per tab, the
// banner, the type details, the archive, the list search and the prospects
// that fit a property.

// ---- rights per tab: "C" disables the page, "N" hides it ----
struct DireitoAba
{
    const char *aba;      // object name of the page
    const char *direito;  // the logged user's right column
};
std::span<const DireitoAba> DireitosAbasImoveis();
enum class EfeitoDireito { Livre, Desabilitada, Oculta };
EfeitoDireito EfeitoDoDireito(const QString &flag);

// ---- the banner at the foot of the record: the state another agency
// reported (IM_ESTADO), overridden by the property's own status ----
struct FaixaImovel
{
    bool visivel = false;
    QString texto;
    QColor cor;
    bool centralizada = false;
    bool ocupante = false;  // occupant and date shown with their labels
    QString rotuloOcupante;
    QString rotuloPrevisao;
};
FaixaImovel FaixaDoImovel(const QString &estado, const QString &status, const QString &nomeImovel);

// ---- type details ----
// The characteristic pages, in the order of the characteristics tab.
enum AbaCaracteristica : unsigned {
    AbaApartamento = 1u << 0,
    AbaPredio = 1u << 1,
    AbaCasa = 1u << 2,
    AbaSala = 1u << 3,
    AbaLoja = 1u << 4,
    AbaGalpao = 1u << 5,
    AbaTerreno = 1u << 6,
    AbaOutrosApto = 1u << 7,
    AbaOutrosCasa = 1u << 8,
    AbaOutrosLoja = 1u << 9,
    AbaOutrosSala = 1u << 10,
    AbaAreaCasa = 1u << 11,
};
using CadeiaDetalhe = Cadeia CadeiasConfiguracoes::*;
struct TipoDetalhe
{
    const char *tipo;       // IM_TIPO
    CadeiaDetalhe cadeia;   // none for rural and other
    unsigned abas;
    const char *tituloTerreno;  // caption of the land page, when it shows
};
// The row of a two-letter type; none for an empty or unknown code.
const TipoDetalhe *DetalheDoTipo(const QString &tipo);
// The six detail chains, in the order saving and cancelling visit them
// (apartments, houses, warehouses, shops, rooms, land).
std::span<const CadeiaDetalhe> CadeiasDetalhe();
// The detail table's key column ("DA_IMOVEL").
QString ChaveDetalhe(const Cadeia &detalhe);

// ---- contracts and the archive ----
// A contract of the property without an end date and not archived (a
// contract without the mark is not archived).
bool PossuiLocacaoAtiva(const QSqlDatabase &db, int imovel);
// The highest code among those contracts, if any.
std::optional<int> LocacaoAtiva(const QSqlDatabase &db, int imovel);
// The refusal message when the property has a contract that is not
// archived, or any sale; empty when it may go to the archive. A failing
// query reaches the caller.
QString ImpedimentoArquivamento(const QSqlDatabase &db, int imovel, const QString &nomeImovel);
// Sends the property to the archive with the trimmed reason; its site and
// CRECI/SP states become "E" when they were "P" or "A".
void ArquivarImovel(const QSqlDatabase &db, int imovel, const QString &motivo, const QString &usuario, const QDate &hoje,
                    const QString &situacaoSite, const QString &situacaoCreciSp);

// ---- co-owners ----
// The co-owners' shares of the property together (0 with none).
Currency SomaParticipantes(const QSqlDatabase &db, const QVariant &imovel);
// What they leave to the main owner: "100%" with no co-owner, else
// "50,00%"…
QString PercentualProprietarioPrincipal(const QSqlDatabase &db, const QVariant &imovel);

// The colour of a proposal in the property's list: red when deleted, black
// when neither the proposal nor the counter-proposal is still valid (a
// missing date is not), blue otherwise.
QColor CorDaProposta(const QString &excluido, const QDate &validade, const QDate &validadeContraproposta, const QDate &hoje);

// The receipts page's counts: "1 Recibo Referente ao Imóvel", "2 Itens
// Pertencentes ao Recibo"…
QString RotuloRecibos(int recibos);
QString RotuloItensRecibo(int itens);

// ---- statements with their bound values ----
struct ConsultaMontada
{
    QString sql;
    QList<std::pair<QString, QVariant>> parametros;
    QString rotulo;  // the filter label
};
// The list search: agency item (0 all, 1 without agency, later the agency
// of `textoAgencia`), then a 32-bit whole number as code or either sign
// number, any other text as part of the address or the owner's name or a
// whole sign number; ordered by code unless the base text orders.
ConsultaMontada MontarPesquisaImoveis(const QString &sqlBase, int itemAgencia, const QString &textoAgencia, const QString &texto);

// What the prospects list needs of a property to find the prospects whose
// wishes fit it.
struct PerfilImovel
{
    QString tipo;
    bool venda = false;
    bool locacao = false;
    Currency valorVenda;
    Currency valorLocacao;
    std::optional<int> quartos;
};
ConsultaMontada MontarInteressadosCompativeis(const PerfilImovel &imovel);

// The inspection document's text pieces: empty for a blank value; "/" +
// value for the label "/"; else ", " + label + " " + value.
QString ComplementoTexto(const QString &valor, const QString &rotulo);

// ---- the publication page's "Visualiza imóvel publicado no site" ----
// Enabled for a property the site knows (state other than "N") when the
// agency has a site (CF_SITEFTP not blank).
bool SitePublicadoDisponivel(const QString &situacaoSite, const QString &siteFtp);
// The property's page on the agency's site: CF_SITEURL + "/list.php?codigo="
// + the code as shown; empty when the agency set no address (there is no
// default).
QString EnderecoImovelNoSite(const QString &siteUrl, const QString &codigoExibido);

// ---- a sale's instalments on the sales page ----
// How the instalment list is read: by the sale (CR_VENDA) or, on the retry,
// by the sale's receivable account (CR_CONTA).
enum class LeituraParcelas { PelaVenda, PelaConta };
// What became of one reading.
enum class ResultadoParcelas { Lidas, Reaberta, LidasPelaConta, ReabertaAposConta, Falhou };
// Reads the instalments with `ler` (select, drop a stale link, buttons) by
// the sale; when that fails the list is read again as it stands
// (`reabrir`); when that fails too, `ler` is tried once more by the account
// (only when the sale has one), and a failure there reads the list again.
// No failure leaves this routine.
ResultadoParcelas LerParcelasDaVenda(const std::function<void(LeituraParcelas)> &ler, const std::function<void()> &reabrir, bool temConta);
// The instalments of the current sale of `vendas` into `parcelas` (the
// second data module's list), by the routine above: read by the sale, else
// by its account; a link whose account no longer exists is dropped and
// stored through `aplicar` (an account without instalments keeps it). True
// when the sale has instalments on screen.
bool LerParcelasVenda(Cadeia &vendas, Cadeia &parcelas, const std::function<void(Cadeia &)> &aplicar);

// Puts the property's site and CRECI/SP states that are none of "N", "A"
// and "I" to "A" (to be updated by the site's robot). A failure is shown
// and goes no further: the caller's work stays.
void MarcarPendenteSincronizacaoSite(const QSqlDatabase &db, const QString &imovel);
