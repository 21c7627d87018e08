#pragma once

#include "common/data/Cadeia.h"
#include "common/library/TratadorErros.h"
#include "common/data/UDM_Cadastros.h"
#include "common/data/UDM_Clientes.h"
#include "common/data/UDM_Imoveis.h"
#include "common/data/UDM_Configuracoes.h"
#include "common/data/UDM_Interessados.h"
#include "common/data/UDM_Reservas.h"
#include "common/data/UDM_Financeiro.h"
#include "common/data/UDM_Lancamentos.h"
#include "common/data/UDM_Locacoes.h"
#include "common/data/UDM_NFSe.h"
#include "common/data/UDM_Vendas.h"
#include "common/data/UDM_Usuarios.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <chrono>
#include <functional>

// Connection text of the quality-management database (VELQUORA_SGQ.FDB), as
// the file-store calls receive it: the server, ":" and the path on it (the
// path alone with the embedded engine). Set when the main data module connects.
extern QString CaminhoSGQ;

// The main data module: the one database connection of the process
// (SQLConnect), opened at start-up on the configured database or, failing
// that, on the numbered fallback servers; the schema upgrade; the settings row;
// and the application-wide error handler. The dataset chains are declared
// per area (UDM_Cadastros.h, UDM_Financeiro.h …) with their rules in the
// matching UDM_*.cpp; the steps every chain shares are in UDM_Nucleo.cpp.
class TDM : public QObject,
            public CadeiasCadastros,
            public CadeiasClientes,
            public CadeiasImoveis,
            public CadeiasFinanceiro,
            public CadeiasUsuarios,
            public CadeiasConfiguracoes,
            public CadeiasInteressados,
            public CadeiasReservas,
            public CadeiasLocacoes,
            public CadeiasLancamentos,
            public CadeiasVendas,
            public CadeiasNFSe
{
    Q_OBJECT

public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    // Start-up: writes Velquora.ini when missing, connects, upgrades the
    // schema, makes sure CONFIGURACOES holds its row and opens the users. When no database can
    // be reached it says so, opens Velquora.ini for editing and ends the program.
    void DataModuleCreate();
    // First attempt, then the fallbacks 1_, 2_, … up to the first empty
    // n_Servidor. Fills the public state with the attempt that connected (or
    // the last one tried).
    bool ConectarBanco();
    // Reopens SQLConnect on the given server and database (the connection
    // monitor's reconnect) with the configured port, user and password.
    bool Reconectar(const QString &servidor, const QString &banco) { return tentarConexao(servidor, banco); }
    // Whether something answers on the host and port of Servidor.
    bool TestarConexaoServidor(std::chrono::milliseconds tempoLimite = std::chrono::seconds(10)) const;

    QSqlDatabase SQLConnect() const;

    // ---- the steps every chain shares (UDM_Nucleo.cpp) ----

    // Binds the shared steps and the chain's rules to its events: new-record
    // defaults and key, the required-field check and the key read again
    // before a post, apply after post and delete, the reconcile step.
    void LigarCadeia(Cadeia &cadeia);
    // Whether the registries open blank (CF_CADASTROSEMBRANCO = "S").
    bool CadastrosEmBranco() const;
    // The chain's largest key plus one (1 when none) into its key field;
    // before posting, the chain's own rule when it has one.
    void DefinirChave(Cadeia &cadeia, bool aoGravar = false);
    // A code typed into CampoCodigo, looked up in Tabela by the column named
    // CampoChave: the description column CampoNome goes into CampoNomeDestino
    // (or CampoNome) and the table's key into CampoCodigo. Refuses with a
    // message and the silent abort; an empty text clears the code and name.
    void ValidarCodigoDigitado(ds::DataSet &DataSet, const QString &Tabela, const QString &CampoCodigo,
                               const QString &CampoChave, const QString &CampoNome, const QString &CampoNomeDestino,
                               const QString &Texto, const QString &NomeCadastro, const QString &Condicao = {});
    // The priority of a new reservation of the property.
    int ProximaPrioridadeReserva(int CodigoImovel);
    // After a post: the changes go to the database at once; a refused one
    // comes back into editing with what the user typed. A new row refused as
    // a duplicate key (another workstation took the same one) takes the key
    // anew a few times before it is reported.
    void AplicarAlteracoes(Cadeia &cadeia);
    // After a delete: the same; a refused deletion brings the row back, in edit.
    void AplicarExclusao(Cadeia &cadeia);
    // What the database refused: a foreign key names the referencing table,
    // a missing value raises the column's message, anything else shows the
    // database's own text.
    ds::ReconcileAction ReconciliarErro(Cadeia &cadeia, const ds::UpdateError &erro);
    // Typing and showing values: money typed as "1.234,56" (an empty text
    // changes nothing), money shown with the display format ("0,00" when it
    // cannot be), a blank date mask.
    static void ValorDigitado(ds::Field &campo, const QString &texto);
    // An amount typed as "1.234,56", nothing for an empty text; any other text
    // is refused: the user is told which text, and ds::ValorRecusado thrown.
    static std::optional<Currency> ConferirValorDigitado(const QString &texto);
    static QString ValorExibido(ds::Field &campo, bool exibicao);
    static void DataDigitada(ds::Field &campo, const QString &texto);
    // The city of the district in `campoBairro`: its code goes to each of
    // `camposCidade` (null for no district), its name to CI_NOME (and its
    // state to CI_ESTADO when the dataset has one), its postal code to
    // `campoCep` when one is named and the city has one (with `cepVazio`
    // only into an empty `campoCep`).
    void CidadeDoBairro(ds::DataSet &d, const char *campoBairro, std::initializer_list<const char *> camposCidade,
                        const char *campoCep = nullptr, bool cepVazio = false);
    // A property's condominium typed: its administrator and, unless the user
    // keeps the property's own address, its address, postal code and district.
    void EnderecoDoCondominio(ds::DataSet &d);
    // A typed code must be a whole number: otherwise the look-up's message
    // and the silent abort.
    static void CodigoInteiro(const QString &texto);
    // The city's general postal code, when it has one, into `campoCep`.
    void CepDaCidade(ds::DataSet &d, const char *campoCidade, const char *campoCep);
    // Field rows the report chains declare as well: the two books' key and
    // value, a city's code, name and state.
    static std::span<const DefCampo> CamposCaixa();
    static std::span<const DefCampo> CamposContaCorrente();
    static std::span<const DefCampo> CamposCidade();
    // A sale's amounts, in the registry and in the archive alike.
    static const QStringList &ValoresDaVenda();
    // Binds the money handlers to these fields of the chain.
    static void CamposDinheiro(Cadeia &cadeia, const QStringList &campos);
    // A code field looked up as it is typed; `depois` runs after a found code.
    // The description goes to `destino` when named (a second join of the same
    // table), and `condicao` narrows the rows that count.
    struct ConsultaCodigo
    {
        const char *campo;
        const char *tabela;
        const char *chave;
        const char *nome;
        const char *cadastro;
        const char *destino = nullptr;
        const char *condicao = nullptr;
    };
    void LigarConsulta(Cadeia &cadeia, const ConsultaCodigo &consulta, std::function<void(ds::DataSet &)> depois = {});
    // A property typed on a contract: its values, the fee cascade's
    // guarantee, then refused when not available or reserved.
    void ImovelDigitadoLocacao(ds::DataSet &d, const QString &digitado);

    // The main window's short "Carregando" notice, shown before a chain
    // fetches more rows; set by the main window.
    std::function<void()> MostrarCarregando;
    // Routines of later subsystems the table rules call, filled at start-up;
    // an empty one is skipped. The property's status worked out again; the
    // brokers told of a new property that matches their prospects (its code).
    std::function<void(int codigoImovel)> AtualizarStatusImovel;
    std::function<void(const QString &codigoImovel)> AvisarCorretoresNovoImovel;
    // The client's name, documents, address and phones copied into the
    // prospect linked to it (the client's code).
    std::function<void(const QString &codigoCliente)> AtualizarInteressadoPeloCliente;

    // State the table rules keep between events.
    // Set by the client registry's save button: the client's duplicate
    // searches run on that post only, which clears it whatever its outcome.
    bool GravandoCliente = false;
    // "S" while a property is being included (property rules); the reconcile
    // step sets it to "N".
    QString NovoImovel = QStringLiteral("N");
    // "S": the photos of property ClonarFotosOrigem go to its clone
    // ClonarFotosDestino after the clone's next successful save.
    QString ClonarFotos = QStringLiteral("N");
    QString ClonarFotosOrigem;
    QString ClonarFotosDestino;
    // A property's values when its current edit began.
    Currency ValorVendaAnterior;
    Currency ValorLocacaoAnterior;
    int ProprietarioAnterior = 0;
    QString NomeProprietarioAnterior;
    // The property of the row being deleted, from before the delete to after it.
    int CodigoImovelExcluido = 0;

    // The settings row with the names of its receipt templates, contract-fee
    // entry group and NFS-e service; applied by the configuration form.
    Cadeia cds_configuracoes;
    // The applied upgrade scripts, newest first; open from start-up on.
    Cadeia cds_versoes;

    // Every error that no screen handled (the silent abort excepted).
    void ApplicationEvents1Exception(const std::exception &erro) { ApplicationEvents1.Tratar(erro); }
    TratadorErros ApplicationEvents1;

    // What start-up reaches outside the data module. The splash window sets the
    // two texts (status line, second label); tests replace the last two.
    std::function<void(const QString &)> MostrarStatus;
    std::function<void(const QString &)> MostrarAtividade;
    std::function<void(const QString &arquivo)> AbrirParaEdicao;
    std::function<void()> EncerrarAplicacao;
    // Time-out of each reachability test made by ConectarBanco.
    std::chrono::milliseconds TempoLimiteTeste = std::chrono::seconds(10);

    QString Servidor;
    QString CaminhoBanco;
    QString Porta;
    QString CaminhoFotos;
    QString CaminhoArquivos;
    QString CaminhoDocumentos;
    QString BancoNa;
    QString PerdaConexao;
    // Display label of the property address (IM_ENDERECO) when the agency
    // works in another line of business; empty keeps the field's own label.
    QString RotuloEnderecoImovel;

signals:
    // The connection was opened again (or closed): modules beside this one
    // bind their queries to SQLConnect() anew.
    void conexaoTrocada();

private:
    struct Endereco
    {
        QString host;
        QString porta;
    };

    void escreverIniPadrao();
    void criarBancoEmbarcado(bool instalacaoNova);
    bool tentarConexao(const QString &servidor, const QString &banco);
    void definirCaminhos(const QString &servidor, const QString &banco);
    Endereco endereco() const;
    void fecharConexao();
    void avisarFalhaConexao();
    void prepararConfiguracoes();
    void status(const QString &texto) const;
    void ligarCadeiasAoBanco();
    void ligarCadastros();
    void ligarClientes();
    void ligarImoveis();
    void ligarFinanceiro();
    void ligarUsuarios();
    void ligarConfiguracoes();
    void ligarInteressados();
    void ligarReservas();
    void ligarParticipantesNovidades();
    void ligarLocacoes();
    void ligarLocacoesDetalhes();
    void antesDeGravarLocacao(ds::DataSet &d);
    void ligarLancamentos();
    void ligarLancamentosProgramados();
    void ligarVendas();
    void ligarVendaLancamentos();
    void imovelDigitadoVenda(ds::DataSet &d, const QString &digitado);
    // A ledger row's money line decided before its post: written, replaced
    // or removed on TransacaoLinhaVenda.
    void linhaDaVenda(ds::DataSet &d);
    int inserirLinhaVenda(ds::DataSet &d, const QString &destino);
    void ligarNFSe();
    void ligarRecibosEstornoSegundaVia();
    // The chain's after-apply step for the row just written.
    void depoisDeAplicar(Cadeia &cadeia);

    QString m_nomeConexao;
};
