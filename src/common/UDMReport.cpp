/*
 * Declares the datasets behind the fixed reports: each chain is built with its query text, then
 * given labels, formats, keys or a sort order as it needs, and finally bound to the main
 * connection. Nothing is opened here; a chain can be opened only after the constructor's last loop
 * has replaced the empty connection it was built with.
 */
#include "common/UDMReport.h"

namespace {
constexpr const char *FormatoValor = "###,###,###,##0.00";
}

// The look-up tables come in by left outer joins, so a row whose client, property, payment method
// or cost centre is missing still reaches the report. The instalment chains reach their account
// table by an inner join, so an instalment without its account is left out.
TDMReport::TDMReport(TDM &dm, QObject *parent)
    : ModuloDados(dm, parent)
    , cds_cidades(this, QStringLiteral("cds_cidades"), QStringLiteral("CIDADES"), QStringLiteral("select * from CIDADES"))
    , cds_agendatelefonica(this, QStringLiteral("cds_agendatelefonica"), QStringLiteral("AGENDATELEFONICA"),
                           QStringLiteral("select * from AGENDATELEFONICA"))
    , cds_caixa(this, QStringLiteral("cds_caixa"), QStringLiteral("CAIXA"),
                QStringLiteral("select CX.*, CC.CC_DESCRICAO from CAIXA CX "
                               "left outer join CENTROCUSTO CC on CC.CC_CODIGO = CX.CX_CENTRODECUSTOS"))
    , cds_contacorrente(this, QStringLiteral("cds_contacorrente"), QStringLiteral("CONTACORRENTE"),
                        QStringLiteral("select CC.*, CB.CC_AGENCIA from CONTACORRENTE CC "
                                       "left outer join CONFIGURACOES_COBRANCA CB on CB.CC_CODIGO = CC.CC_COBRANCA"))
    , cds_contasreceber(this, QStringLiteral("cds_contasreceber"), QStringLiteral("CONTASRECEBERPARC"),
                        QStringLiteral("select CP.*, CR.*, CL.CL_NOME, IM.IM_ENDERECO, FP.FP_DESCRICAO, CC.CC_DESCRICAO "
                                       "from CONTASRECEBERPARC CP join CONTASRECEBER CR on CR.CR_CONTA = CP.CP_CONTA "
                                       "left outer join CLIENTES CL on CL.CL_CODIGO = CR.CR_CLIENTE "
                                       "left outer join IMOVEIS IM on IM.IM_CODIGO = CR.CR_IMOVEL "
                                       "left outer join FORMAPAGAMENTO FP on FP.FP_CODIGO = CR.CR_FORMAPGTO "
                                       "left outer join CENTROCUSTO CC on CC.CC_CODIGO = CR.CR_CENTROCUSTO"))
    , cds_contaspagar(this, QStringLiteral("cds_contaspagar"), QStringLiteral("CONTASPAGARPARC"),
                      QStringLiteral("select CGP.*, CG.*, FO.FO_NOME, FP.FP_DESCRICAO, CC.CC_DESCRICAO "
                                     "from CONTASPAGARPARC CGP join CONTASPAGAR CG on CG.CG_CONTA = CGP.CGP_CONTA "
                                     "left outer join FORNECEDORES FO on FO.FO_CODIGO = CG.CG_FORNECEDOR "
                                     "left outer join FORMAPAGAMENTO FP on FP.FP_CODIGO = CG.CG_FORMAPGTO "
                                     "left outer join CENTROCUSTO CC on CC.CC_CODIGO = CG.CG_CENTROCUSTO"))
{
    setObjectName(QStringLiteral("DMReport"));
    using ds::FieldType;
    cds_cidades.declarar({
        {"CI_CODIGO", FieldType::Integer, 0, "Código", DefCampo::Chave, "0000"},
        {"CI_NOME", FieldType::String, 51, "Nome"},
        {"CI_ESTADO", FieldType::String, 2, "Estado"},
    });
    // The dataset does the sorting, not an order by in the query, so a condition added to the SQL
    // does not have to be fitted in before a sort clause.
    cds_cidades.setIndexFieldNames(QStringLiteral("CI_NOME"));
    cds_agendatelefonica.setIndexFieldNames(QStringLiteral("AG_NOME"));
    // CC_DESCRICAO comes from CENTROCUSTO, so it is declared as joined and carries no provider
    // flags; date and sequence together form the key of a cash-book line.
    cds_caixa.declarar({
        {"CX_DATA", FieldType::Date, 0, "Data Lançamento", DefCampo::Chave},
        {"CX_SEQ", FieldType::Integer, 0, "Sequencial", DefCampo::Chave, "000"},
        {"CX_VALOR", FieldType::Currency, 0, "Valor", 0, FormatoValor},
        {"CC_DESCRICAO", FieldType::String, 30, "Centro de Custos", DefCampo::Juntado},
    });
    cds_contacorrente.declarar({
        {"CC_DATA", FieldType::Date, 0, "Data Lançamento", DefCampo::Chave},
        {"CC_SEQ", FieldType::Integer, 0, "Sequencial", DefCampo::Chave, "00000"},
        {"CC_VALOR", FieldType::Currency, 0, "Valor", 0, FormatoValor},
    });
    cds_contacorrente.setIndexFieldNames(QStringLiteral("CC_DATA;CC_SEQ"));
    // Account and instalment number together are the key: two instalments of account 15 share
    // CP_CONTA and differ only in CP_PARCELA.
    cds_contasreceber.declarar({
        {"CP_CONTA", FieldType::Integer, 0, "Conta", DefCampo::Chave},
        {"CP_PARCELA", FieldType::Integer, 0, "Parcela", DefCampo::Chave},
        {"CP_VALOR", FieldType::Currency, 0, "Valor", 0, FormatoValor},
        {"CP_VALORQUITADO", FieldType::Currency, 0, "Valor Quitado", 0, FormatoValor},
    });
    cds_contaspagar.declarar({
        {"CGP_CONTA", FieldType::Integer, 0, "Conta", DefCampo::Chave},
        {"CGP_PARCELA", FieldType::Integer, 0, "Parcela", DefCampo::Chave},
        {"CGP_VALOR", FieldType::Currency, 0, "Valor", 0, FormatoValor},
        {"CGP_VALORQUITADO", FieldType::Currency, 0, "Valor Quitado", 0, FormatoValor},
    });
    // Only direct children are visited, so a chain added later has to take this module as its
    // parent, or it keeps its empty connection.
    for (Cadeia *c : findChildren<Cadeia *>(Qt::FindDirectChildrenOnly))
        c->dst().setDatabase(SQLConnect());
}
