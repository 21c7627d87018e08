#pragma once

// The names the settings offer for the nature of operation and the special
// tax regime (NC_NATUREZAOPERACAO, NC_REGIMEESPECIALTRIBUTACAO), in the
// combo boxes' order.
inline constexpr const char *NaturezasOperacao[] = {
    "TributacaoNoMunicipio",   "TributacaoForaMunicipio", "Isencao",  "Imune", "SuspensaDecisaoJudicial",
    "SuspensaProcedimentoAdministrativo", "TributacaoNoMunicipio51", "TributacaoNoMunicipioSemISS52", "NaoTributa58",
    "SimplesNacional59", "TributacaoNoMunicipio61", "TributacaoNoMunicipioSemISS62", "TributacaoForaMunicipio63",
    "TributacaoForaMunicipioSemISS64", "NaoTributa68", "SimplesNacional69", "NaoTributa78",
};

inline constexpr const char *RegimesEspeciais[] = {
    "Nenhum", "MicroempresaMunicipal", "Estimativa", "SociedadeProfissionais", "Cooperativa", "MicroempresarioIndividual",
    "MicroempresarioEmpresaPP",
};

// The relations of the advanced withholding defaults: code, settings switch,
// the check box's caption and the advanced form's "Tipo".
struct RelacaoAvancada
{
    const char *relacao;
    const char *chave;
    const char *legenda;
    const char *tipo;
};
inline constexpr RelacaoAvancada RelacoesAvancadas[] = {
    {"L", "NC_LOCACAOAVANCADA", "Utilizar Padrão Para Notas de Locação", "Locação"},
    {"V", "NC_VENDAAVANCADA", "Utilizar Padrão Para Notas de Vendas", "Venda"},
    {"O", "NC_OUTROAVANCADA", "Utilizar Padrão Para Notas de Outros Itens", "Outro"},
    {"F", "NC_CPFAVANCADA", "Utilizar Padrão Para emissão CNPJ para CPF", "Jurídica para Física"},
    {"J", "NC_CNPJAVANCADA", "Utilizar Padrão Para emissão CNPJ para CNPJ", "Jurídica para Jurídica"},
};
