#pragma once

#include "common/data/Cadeia.h"
#include "common/data/ModuloDados.h"
#include "platform/data/SqlQuery.h"

#include <functional>

// The look-up data module: the lists the look-up dialog searches by a typed
// text (their parameters in order: the text, then what the caller adds) and
// the read-mostly lists of single screens. Created once at start-up, after
// the main window; every list stays closed until a caller opens it. The lists
// are chains on the main data module's connection, owned by this module.
class TDMSearch : public ModuloDados
{
    Q_OBJECT

public:
    // `informar` writes the splash window's information line.
    explicit TDMSearch(TDM &dm, const std::function<void(const QString &)> &informar = {}, QObject *parent = nullptr);
    ~TDMSearch() override;

    // The main window's loading notice, for the given milliseconds; set by
    // the start-up once the main window exists.
    std::function<void(int)> MostrarCarregando;

    // The login's user look-up (parameter PUS_USUARIO).
    SqlQuery cdsLogin;

    // Name look-ups.
    Cadeia *cds_procura_cidades = nullptr;
    Cadeia *cds_procura_bairros = nullptr;
    Cadeia *cds_bairros = nullptr;
    Cadeia *cds_clientes = nullptr;
    Cadeia *cds_propietarios = nullptr;
    Cadeia *cds_locatarios = nullptr;
    Cadeia *cds_compradores = nullptr;
    Cadeia *cds_fiadores = nullptr;
    Cadeia *cds_interessados = nullptr;
    Cadeia *cds_corretores = nullptr;
    Cadeia *cds_procura_corretor = nullptr;
    Cadeia *cds_procura_agencias = nullptr;
    Cadeia *cds_procura_administradoras = nullptr;
    Cadeia *cds_procura_condominios = nullptr;
    Cadeia *cds_procura_empreendimentos = nullptr;
    Cadeia *cds_procuraindice = nullptr;
    Cadeia *cds_procurabanco = nullptr;
    Cadeia *cds_procura_gruplanc = nullptr;
    Cadeia *cds_procura_grupimo = nullptr;
    Cadeia *cds_gruposimoveis = nullptr;
    Cadeia *cds_procura_grupLoc = nullptr;
    Cadeia *cds_gruposlocacoes = nullptr;
    Cadeia *cds_gruposclientes = nullptr;
    Cadeia *Cds_Procura_GrupProt = nullptr;
    Cadeia *cds_procura_historicos = nullptr;
    Cadeia *cds_procura_documentos = nullptr;
    Cadeia *cds_formapagamento = nullptr;
    Cadeia *cds_centrocusto = nullptr;
    Cadeia *cds_fornecedores = nullptr;
    Cadeia *cds_procura_veiculo = nullptr;
    Cadeia *cds_procura_tipocontato = nullptr;
    Cadeia *cds_procura_subtipo = nullptr;
    Cadeia *cds_procura_servico = nullptr;
    Cadeia *cds_cidadeIBGE = nullptr;
    Cadeia *cds_cidadeRECEITA = nullptr;
    Cadeia *cds_ContaBancaria = nullptr;
    Cadeia *cds_relatorios = nullptr;
    Cadeia *cds_procura_participantes = nullptr;
    Cadeia *cds_visitasA = nullptr;
    Cadeia *cds_corretorVendas = nullptr;
    Cadeia *cds_vendaComissao = nullptr;

    // Property look-ups by address or owner name.
    Cadeia *cds_ImoveisOferta = nullptr;
    Cadeia *cds_reservaimoveis = nullptr;
    Cadeia *cds_imoveisofertavenda = nullptr;
    Cadeia *cds_imoveisativos = nullptr;
    Cadeia *cds_imoveisreservas = nullptr;
    Cadeia *cds_procura_imovel = nullptr;
    Cadeia *cds_procura_imovelProprietario = nullptr;
    Cadeia *cds_procura_imovel_reciboEstorno = nullptr;
    Cadeia *cds_imoveis = nullptr;

    // Contract and sale look-ups by address, tenant or buyer, and owner names.
    Cadeia *cds_procura_locacao = nullptr;
    Cadeia *cds_procura_venda = nullptr;
    Cadeia *cds_procura_locacao_estorno = nullptr;
    Cadeia *cds_procura_locacao_estornoProp = nullptr;
    Cadeia *cds_procura_locacao_reajuste = nullptr;

    // Side lists of one record (its code the parameter), or whose text the
    // screen replaces.
    Cadeia *cds_dadaptos = nullptr;
    Cadeia *cds_DadCasas = nullptr;
    Cadeia *cds_dadGalpao = nullptr;
    Cadeia *cds_DadLojas = nullptr;
    Cadeia *cds_DadSalas = nullptr;
    Cadeia *cds_dadterrenos = nullptr;
    Cadeia *cds_imlocado = nullptr;
    Cadeia *cds_locacoes = nullptr;
    Cadeia *cds_vendas = nullptr;
    Cadeia *cds_reservas = nullptr;
    Cadeia *cds_visitas = nullptr;
    Cadeia *cds_interessadoimoveis = nullptr;
    Cadeia *cds_intimoveis = nullptr;
    Cadeia *cds_imoveisint = nullptr;
    Cadeia *cds_interessadoVisitas = nullptr;
    Cadeia *cds_reciblocEstorno = nullptr;
    Cadeia *cds_DReLocEstorno = nullptr;
    Cadeia *cds_recibproestorno = nullptr;
    Cadeia *cds_DReProEstorno = nullptr;
    Cadeia *cds_estReciboImovel = nullptr;
    Cadeia *cds_LancLoc = nullptr;
    Cadeia *cds_lancpro = nullptr;
    Cadeia *cds_Remessa = nullptr;
    Cadeia *cds_RemessaItem = nullptr;
    Cadeia *cds_reajuste = nullptr;
    Cadeia *cds_NFSE = nullptr;
    Cadeia *cds_ImovelPropostas = nullptr;

    // Generated documents: the screens set the text to their record's rows
    // and add rows, applied as they are posted (the visits' by their screen).
    Cadeia *cds_clientesdocs = nullptr;
    Cadeia *cds_locacoesdocs = nullptr;
    Cadeia *cds_vendasdocs = nullptr;
    Cadeia *cds_imoveisdocs = nullptr;
    Cadeia *cds_propostasdocs = nullptr;
    Cadeia *cds_visitasdoc = nullptr;

    // Other lists.
    Cadeia *cds_procura_atendimentos = nullptr;
    Cadeia *cds_DIMOB = nullptr;
    Cadeia *cds_configuracoes_cobranca = nullptr;
    Cadeia *cds_SubTipo = nullptr;
    Cadeia *cds_TipoImoveis = nullptr;
    Cadeia *cds_veiccaptacao = nullptr;
    // The property listings' free query: callers set the whole SELECT as its
    // command text.
    Cadeia *Cds_Geral = nullptr;

    // The handlers the lists are bound to.
    void cds_imoveissite1AfterOpen(ds::DataSet &d);
    void cds_imoveissite1BeforeGetRecords(ds::DataSet &d);
    void cds_clientesdocsAfterPost(ds::DataSet &d);
    static void Cds_GeralCalcFields(ds::DataSet &d);
    static void cds_reservasCalcFields(ds::DataSet &d);
    static void cds_visitasCalcFields(ds::DataSet &d);
    static void cds_interessadoVisitasCalcFields(ds::DataSet &d);
    // A district code typed on a property: its name, then its city.
    void cds_imoveisIM_BAIRROSetText(ds::Field &campo, const QString &digitado);

private:
    Cadeia *criar(const QString &nome, const QString &tabela, const QString &sql, int pacote = -1);
    void criarListasNome();
    void criarImoveis();
    void criarLocacoesEVendas();
    void criarListasDoRegistro();
    void criarRecibosELancamentos();
    void criarDocumentos();
    void criarOutras();
    void ligarAoBanco();
};

// The program's look-up data module, while it exists.
extern TDMSearch *DMSearch;
