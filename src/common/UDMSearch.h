#pragma once

#include "common/Cadeia.h"
#include "common/ModuloDados.h"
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
    Cadeia *cds_corretores = nullptr;
    Cadeia *cds_procura_corretor = nullptr;
    Cadeia *cds_procura_agencias = nullptr;
    Cadeia *cds_procura_administradoras = nullptr;
    Cadeia *cds_procura_condominios = nullptr;
    Cadeia *cds_procura_empreendimentos = nullptr;
    Cadeia *cds_procurabanco = nullptr;
    Cadeia *cds_procura_gruplanc = nullptr;
    Cadeia *cds_procura_grupimo = nullptr;
    Cadeia *cds_gruposimoveis = nullptr;
    Cadeia *cds_procura_grupLoc = nullptr;
    Cadeia *cds_gruposlocacoes = nullptr;
    Cadeia *cds_gruposclientes = nullptr;
    Cadeia *cds_procura_historicos = nullptr;
    Cadeia *cds_formapagamento = nullptr;
    Cadeia *cds_centrocusto = nullptr;
    Cadeia *cds_fornecedores = nullptr;
    Cadeia *cds_procura_veiculo = nullptr;
    Cadeia *cds_procura_tipocontato = nullptr;
    Cadeia *cds_procura_subtipo = nullptr;
    Cadeia *cds_cidadeIBGE = nullptr;
    Cadeia *cds_ContaBancaria = nullptr;
    Cadeia *cds_visitasA = nullptr;

    // Property look-ups by address or owner name.
    Cadeia *cds_imoveisativos = nullptr;
    Cadeia *cds_procura_imovelProprietario = nullptr;

    // A property's reservations and visits, with their status and interest words.
    Cadeia *cds_reservas = nullptr;
    Cadeia *cds_visitas = nullptr;

    // Other lists.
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
    static void Cds_GeralCalcFields(ds::DataSet &d);
    static void cds_configuracoes_cobrancaCalcFields(ds::DataSet &d);

private:
    Cadeia *criar(const QString &nome, const QString &tabela, const QString &sql, int pacote);
    void ligarAoBanco();
};
