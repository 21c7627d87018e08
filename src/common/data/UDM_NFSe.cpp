// Rules of the NFS-e tables (number and fiscal defaults, the agency's
// service codes by kind of service, the taker copied from a client, item
// numbers and totals), the documents of the receipts offered for reversal,
// the fee values of a second copy's items and the publication words.
#include "common/data/UDM_NFSe.h"

#include "common/data/PadroesNFSe.h"
#include "common/data/SqlContratos.h"
#include "common/data/UDM.h"
#include "common/library/FuncoesDocumento.h"
#include "platform/core/Dinheiro.h"
#include "platform/core/Relogio.h"

#include <QScopeGuard>

#include <stdexcept>

using ds::DataSet;
using ds::FieldType;

// Builds the invoice, reversal, second-copy and publication chains with their queries, then gives
// them their fields and rules. ligarNFSe wires invoices and items and calls
// ligarRecibosEstornoSegundaVia for the rest. On each chain the fields and rules are set first,
// and LigarCadeia then hangs the shared insert, post and apply steps on it; those steps call the
// rules back later. An item depends on its invoice, since its parent code is read from the row
// cds_NFSE stands on. Typed client codes fill the taker columns through DadosTomadorCliente, while
// the other helpers turn stored values into displayed text.
CadeiasNFSe::CadeiasNFSe(QObject *dono)
    : cds_NFSE(dono, QStringLiteral("cds_NFSE"), QStringLiteral("NFSE"),
               QStringLiteral("select NF.*, AC.AC_CODIGO, AC.AC_NOME, AC.AC_SIGLA, CL.CL_CODIGO, CL.CL_NOME from NFSE NF "
                              "left outer join AGENCIA AC on AC.AC_CODIGO = NF.NF_AGENCIA "
                              "left outer join CLIENTES CL on CL.CL_CODIGO = NF.NF_CLIENTE"))
    , cds_NFSE_ITEM(dono, QStringLiteral("cds_NFSE_ITEM"), QStringLiteral("NFSE_ITEM"),
                    QStringLiteral("select NFI.*, NS.NS_CODIGO, NS.NS_DESCRICAO from NFSE_ITEM NFI "
                                   "left outer join NFSESERVICO NS on NS.NS_CODIGO = NFI.NFI_SERVICO "
                                   "where NFI.NFI_NFSECODIGO = :PNFI_NFSECODIGO order by NFI.NFI_ITEM"))
    , cds_reciblocEstorno(dono, QStringLiteral("cds_reciblocEstorno"), QStringLiteral("RECIBLOC"), SqlReciblocEstorno())
    , cds_recibproestorno(dono, QStringLiteral("cds_recibproestorno"), QStringLiteral("RECIBPRO"), SqlRecibproEstorno())
    , cds_SegundaviaRecibosItens(dono, QStringLiteral("cds_SegundaviaRecibosItens"), QStringLiteral("DRELOC"),
                                 QStringLiteral("select * from DRELOC where DRL_RECIBO = :PDRL_RECIBO order by DRL_ITEM"))
    , cds_SegViaDRprop(dono, QStringLiteral("cds_SegViaDRprop"), QStringLiteral("DREPRO"),
                       QStringLiteral("select * from DREPRO where DRP_RECIBO = :PDRP_RECIBO order by DRP_ITEM"))
    , Cds_PubSiteTodos(dono, QStringLiteral("Cds_PubSiteTodos"), QStringLiteral("IMOVEIS"),
                       QStringLiteral("select IM.*, CL.CL_NOME, BA.BA_NOME, CI.CI_NOME, CO.CO_NOME, AC.AC_NOME, CD.CD_NOME, EM.EM_NOME, "
                                      "ST.ST_DESCRICAORESUMIDA, "
                                      "(select min(IG.IG_GRUPO) from IMOVEISGRUPOS IG where IG.IG_IMOVEL = IM.IM_CODIGO) as IG_GRUPO "
                                      "from IMOVEIS IM")
                           + JuncoesImovel() + QStringLiteral(" where IM.IM_STATUS = 'D' and IM.IM_EXCLUIDO <> 'S' order by IM.IM_CODIGO"))
{
}

QString SituacaoPublicacao(const QString &siteSituacao, const QString &siteNormal)
{
    static const std::pair<const char *, const char *> Palavras[] = {{"E", "EXCLUIR"}, {"A", "ALTERAR"}, {"I", "INCLUIR"}, {"P", "PUBLICADO"}};
    for (const auto &[codigo, palavra] : Palavras)
        if (siteSituacao == QLatin1String(codigo))
            return QString::fromLatin1(palavra);
    if (siteNormal == QStringLiteral("S"))
        return QStringLiteral("INCLUIR");
    return siteSituacao == QStringLiteral("N") ? QStringLiteral("não PUBLICADO") : siteSituacao;
}

namespace {

constexpr auto Chave = DefCampo::Chave;
constexpr auto Obrigatorio = DefCampo::Obrigatorio;
constexpr auto Juntado = DefCampo::Juntado;

// One list drives three steps in ligarNFSe: the declaration as currency fields, the money typing
// and display handlers, and the zero each column gets in a new invoice. A column added here gets
// all three, and it must come with NF.* of the query. NF_ALIQUOTA is handled as money too.
const char *const ValoresNFSe[] = {"NF_VALORTOTALSERVICOS", "NF_VALORDEDUCOES", "NF_VALORPIS", "NF_VALORCOFINS", "NF_VALORINSS",
                                   "NF_VALORIR", "NF_VALORCSLL", "NF_OUTRASRETENCOES", "NF_DESCONTOINCONDICIONADO",
                                   "NF_DESCONTOCONDICIONADO", "NF_BASECALCULO", "NF_ALIQUOTA", "NF_VALORISS", "NF_VALORISSRETIDO",
                                   "NF_TOTALLIQUIDONFSE"};

// A document with its mask by the kind of person.
QString documento(const DataSet &d, const char *tipo, const char *cpf, const char *cnpj)
{
    // Only "J" selects the CNPJ; another type, an empty one included, is formatted as a CPF from
    // the CPF column.
    return TextoDoCampo(d, tipo) == QStringLiteral("J") ? FormataCNPJ(TextoDoCampo(d, cnpj)) : FormataCPF(TextoDoCampo(d, cpf));
}

} // namespace

// Gives the taker columns with the values a client would put in them, without touching the
// invoice. The NF_CLIENTE handler calls it with the former code, to recognise what that client had
// filled, and with the new one, to fill it. A change of format here therefore also changes what is
// recognised on invoices already stored.
QList<std::pair<const char *, QString>> DadosTomadorCliente(const QSqlDatabase &db, const QVariant &cliente)
{
    QList<std::pair<const char *, QString>> dados;
    if (cliente.isNull())
        return dados;
    SqlQuery q(db);
    q.setSql(QStringLiteral("select CL.CL_NOME, CL.CL_FONERES, CL.CL_ENDERECORES, CL.CL_BAIRRORES, CL.CL_CPF, CL.CL_CNPJ, CL.CL_EMAIL, "
                            "CL.CL_CEPRES, CB.MUNICIPIO, CB.UF from CLIENTES CL "
                            "left outer join CIDADES CI on CI.CI_CODIGO = CL.CL_CIDADERES "
                            "left outer join CIDADE_IBGE CB on CB.MUNICIPIO = CI.CI_CODIBGE where CL.CL_CODIGO = :PCLIENTE"));
    q.setParam(QStringLiteral("PCLIENTE"), cliente);
    q.open();
    if (q.eof())
        return dados;
    const auto texto = [&q](const char *coluna) { return q.asString(QString::fromLatin1(coluna)).trimmed(); };
    const QString fone = texto("CL_FONERES");
    const QString cnpj = texto("CL_CNPJ");
    QString bairro = texto("CL_BAIRRORES");
    // A company taker needs a district and a number: the usual ones when missing.
    if (!cnpj.isEmpty() && bairro.isEmpty())
        bairro = QStringLiteral("centro");
    // CNPJ and CPF exclude each other: a client with a CNPJ gets it and the number "000", another
    // gets the CPF and no number. The phone is split after two digits, so 1133334444 becomes "11
    // 33334444", the 11 characters NF_TOMADORTELEFONE holds. The state goes in only with a
    // municipality.
    const std::pair<const char *, QString> valores[] = {
        {"NF_TOMADORRAZAOSOCIAL", texto("CL_NOME")},
        {"NF_TOMADORTELEFONE", fone.isEmpty() ? QString() : fone.left(2) + u' ' + fone.mid(2, 8)},
        {"NF_TOMADORENDERECO", texto("CL_ENDERECORES")},
        {"NF_TOMADORBAIRRO", bairro},
        {"NF_TOMADORNUMERO", cnpj.isEmpty() ? QString() : QStringLiteral("000")},
        {"NF_TOMADORCNPJ", cnpj},
        {"NF_TOMADORCPF", cnpj.isEmpty() ? texto("CL_CPF") : QString()},
        {"NF_TOMADOREMAIL", texto("CL_EMAIL")},
        {"NF_TOMADORCEP", texto("CL_CEPRES")},
        {"NF_TOMADORCODIGOMUNICIPIO", texto("MUNICIPIO")},
        {"NF_TOMADORUF", texto("MUNICIPIO").isEmpty() ? QString() : texto("UF")},
    };
    // Empty values are left out, so filling does not blank a column: an e-mail typed by hand stays
    // when the client has none.
    for (const auto &v : valores)
        if (!v.second.isEmpty())
            dados << v;
    return dados;
}

// The rules of a chain must be set before its LigarCadeia call, which decides there and then
// whether changes are applied after a post or after a refresh. Typing handlers belong to single
// fields, which LigarCadeia does not touch, so they may follow it.
void TDM::ligarNFSe()
{
    Cadeia &nf = cds_NFSE;
    nf.declarar({
        {"MARCADO", FieldType::String, 1, "a", DefCampo::Local},
        {"NF_CODIGO", FieldType::Integer, 0, "Número", Chave, "00000"},
        {"AC_SIGLA", FieldType::String, 10, "Ag", Juntado},
        {"NF_RETORNO_NUMERONFSE", FieldType::String, 30, "NFS-e"},
        {"NF_SITUACAO", FieldType::String, 10, "Situação"},
        {"NF_LOTE", FieldType::Integer, 0, "Lote"},
        {"NF_RPS", FieldType::Integer, 0, "RPS"},
        {"NF_DATA", FieldType::Date, 0, "Data", Obrigatorio},
        {"NF_AGENCIA", FieldType::Integer, 0, "Agência", 0, "000"},
        {"NF_CLIENTE", FieldType::Integer, 0, "Cliente", 0, "0000"},
        {"NF_TIPOSERVICO", FieldType::String, 1, "Tipo de Serviço"},
        {"NF_TOMADORRAZAOSOCIAL", FieldType::String, 100, "Tomador", Obrigatorio},
        {"NF_TOMADORENDERECO", FieldType::String, 100, "Endereço do Tomador", Obrigatorio},
        {"NF_TOMADORCODIGOMUNICIPIO", FieldType::String, 10, "Município do Tomador", Obrigatorio},
        {"NF_TOMADORTELEFONE", FieldType::String, 11, "Fone", 0, nullptr, "!(99) c 9999-9999;0;_"},
        {"NF_TOMADORCEP", FieldType::String, 8, nullptr, 0, nullptr, "99999-999;0;_"},
        {"NF_TOMADORCPF", FieldType::String, 11, nullptr, 0, nullptr, "999.999.999-99;0;_"},
        {"NF_TOMADORCNPJ", FieldType::String, 14, nullptr, 0, nullptr, "99.999.999/9999-99;0;_"},
    });
    for (const char *nome : ValoresNFSe)
        nf.declarar({{nome, FieldType::Currency, 0, nullptr, 0, FormatoValor}});
    nf.field(QStringLiteral("NF_VALORTOTALSERVICOS")).setDisplayLabel(QStringLiteral("Total Serviços"));
    nf.field(QStringLiteral("NF_TOTALLIQUIDONFSE")).setDisplayLabel(QStringLiteral("Total Líquido"));
    CamposDinheiro(nf, [] {
        QStringList nomes;
        for (const char *nome : ValoresNFSe)
            nomes << QString::fromLatin1(nome);
        return nomes;
    }());
    nf.setPacketRecords(30);
    // The number is proposed when the invoice is begun and read again before it is posted.
    nf.regras.chave = ChaveNova{QStringLiteral("NF_CODIGO"), {}, ChaveNova::Inicio::NosPadroes, false};
    // Runs from the shared new-record step, before the number is set there. Controls are held off
    // while the columns are written one by one, and the guard turns them on again even when a
    // default throws.
    nf.regras.padroes = [this](DataSet &d) {
        d.disableControls();
        const auto reabilita = qScopeGuard([&d] { d.enableControls(); });
        for (const auto &[nome, valor] : {std::pair{"NF_SITUACAO", "AGUARDANDO"}, {"NF_ISSRETIDO", "N"}, {"NF_ITEMLISTASERVICO", "10.05"},
                                          {"NF_CLIENTECADASTRADO", "N"}, {"NF_TIPOSERVICO", "L"}, {"NF_CODTRIBUTACAOMANUALMENTE", "N"}})
            CampoDe(d, nome).setValue(QString::fromLatin1(valor));
        CampoDe(d, "NF_DISCRIMINACAO").setValue(QStringLiteral("Serviço de corretagem/intermediação"));
        CampoDe(d, "NF_DATA").setValue(Relogio::Hoje());
        CampoDe(d, "NF_AGENCIA").setValue(0);
        for (const char *nome : ValoresNFSe)
            CampoDe(d, nome).setValue(0);
        // Comes last: agency and kind of service must already stand in the row, and what it sets
        // must not be overwritten by the general defaults and zeros above.
        AplicarPadroesAgenciaNFSe(SQLConnect(), d);
    };
    // A registered client needs its code. The exception leaves the before-post step, so the
    // invoice is not posted; one with "N" passes without a client code.
    nf.regras.antesDeGravar = [](DataSet &d) {
        if (TextoDoCampo(d, "NF_CLIENTECADASTRADO") == QStringLiteral("S") && CampoDe(d, "NF_CLIENTE").isNull())
            throw std::runtime_error("Cliente cadastrado não informado.\rPor favor, preencha o campo \"Cliente\".");
    };
    LigarCadeia(nf);
    LigarConsulta(nf, {"NF_AGENCIA", "agencia", "AC_CODIGO", "AC_NOME", "AGENCIA"},
                  [this](DataSet &d) { AplicarPadroesAgenciaNFSe(SQLConnect(), d); });
    CampoDe(nf, "NF_CLIENTE").onSetText = [this](ds::Field &f, const QString &digitado) {
        DataSet &d = *f.dataSet();
        // Taken before the look-up writes the new code into the same field; afterwards the former
        // client could no longer be known.
        const QVariant anterior = f.value();
        ValidarCodigoDigitado(d, QStringLiteral("clientes"), f.name(), QStringLiteral("CL_CODIGO"), QStringLiteral("CL_NOME"), {}, digitado,
                              QStringLiteral("CLIENTES"), QStringLiteral("CL_EXCLUIDO <> 'S'"));
        // An emptied code clears CL_NOME in the look-up and so ends here, with the taker columns
        // as they were. A code that is not found does not get this far, because the look-up
        // aborts.
        if (!EmEdicao(d) || TextoDoCampo(d, "CL_NOME").isEmpty())
            return;
        // What the former client filled goes; what was typed by hand stays.
        for (const auto &[coluna, valor] : DadosTomadorCliente(SQLConnect(), anterior))
            if (TextoDoCampo(d, coluna) == valor)
                CampoDe(d, coluna).clear();
        // Filled after the clearing, so a phone the former client had and the new one lacks ends
        // up blank instead of belonging to the wrong person. The field now holds the code found by
        // the look-up.
        for (const auto &[coluna, valor] : DadosTomadorCliente(SQLConnect(), f.value()))
            CampoDe(d, coluna).setValue(valor);
    };
    CampoDe(nf, "NF_TIPOSERVICO").onSetText = [this](ds::Field &f, const QString &digitado) {
        f.setValue(digitado);
        DataSet &d = *f.dataSet();
        if (EmEdicao(d))
            AplicarPadroesAgenciaNFSe(SQLConnect(), d);
    };

    Cadeia &it = cds_NFSE_ITEM;
    it.declarar({
        {"NFI_NFSECODIGO", FieldType::Integer, 0, "NFS-e", Chave},
        {"NFI_ITEM", FieldType::Integer, 0, "Item", Chave},
        {"NFI_SERVICO", FieldType::Integer, 0, "Serviço", Obrigatorio, "000"},
        {"NFI_QUANTIDADE", FieldType::Currency, 0, "Quantidade"},
        {"NFI_VALORUNITARIO", FieldType::Currency, 0, "Valor Unitário", 0, FormatoValor},
        {"NFI_VALORTOTAL", FieldType::Currency, 0, "Valor Total", 0, FormatoValor},
        {"NS_DESCRICAO", FieldType::String, 51, "Serviço", Juntado},
    });
    ParametroVazio(it, "PNFI_NFSECODIGO");
    // A new item copies NF_CODIGO from the invoice row before its own number is looked for,
    // because that number is the highest within the invoice plus one. If invoice 12 has items 1 to
    // 3 the next is 4; the first item of an invoice is 1.
    it.regras.codigoDoPai = CodigoDoPai{QStringLiteral("NFI_NFSECODIGO"), &cds_NFSE, QStringLiteral("NF_CODIGO")};
    // Items are numbered within their invoice.
    it.regras.chave = ChaveNova{QStringLiteral("NFI_ITEM"), {QStringLiteral("NFI_NFSECODIGO")}, ChaveNova::Inicio::NosPadroes, false};
    it.regras.padroes = [](DataSet &d) { CampoDe(d, "NFI_QUANTIDADE").setValue(1); };
    // The total is worked out from quantity and unit price just before the post, so a total typed
    // by hand does not last: 3 at 12,50 is stored as 37,50.
    it.regras.antesDeGravar = [](DataSet &d) {
        CampoDe(d, "NFI_VALORTOTAL")
            .setValue(QVariant::fromValue(ProdutoDeValores(CampoDe(d, "NFI_QUANTIDADE").asCurrency(), CampoDe(d, "NFI_VALORUNITARIO").asCurrency())));
    };
    CampoCalculado(it, "SERVICO", FieldType::String, 100);
    it.onCalcFields = [](DataSet &d) {
        CampoDe(d, "SERVICO").setValue(TextoDoCampo(d, "NS_DESCRICAO") + u' ' + TextoDoCampo(d, "NFI_COMPLEMENTO"));
    };
    LigarCadeia(it);
    LigarConsulta(it, {"NFI_SERVICO", "NFSESERVICO", "NS_CODIGO", "NS_DESCRICAO", "SERVICO"});

    ligarRecibosEstornoSegundaVia();
}

// These chains set no key or saving rule of their own, so LigarCadeia gives them just the shared
// steps; what is added here is display formatting and calculated columns.
void TDM::ligarRecibosEstornoSegundaVia()
{
    Cadeia &rl = cds_reciblocEstorno;
    rl.declarar({
        {"COD", FieldType::Integer, 0, "Código", Juntado},
        {"RL_CODIGO", FieldType::Integer, 0, "Recibo", Chave},
        {"RL_VALORPAGO", FieldType::Currency, 0, "Valor Pago", 0, FormatoValor},
    });
    rl.field(QStringLiteral("RL_VALORPAGO")).onGetText = ValorExibido;
    LigarCadeia(rl);

    Cadeia &rp = cds_recibproestorno;
    rp.declarar({
        {"COD", FieldType::Integer, 0, "Código", Juntado},
        {"RP_CODIGO", FieldType::Integer, 0, "Recibo", Chave},
        {"RP_VALORPAGO", FieldType::Currency, 0, "Valor Pago", 0, FormatoValor},
    });
    rp.field(QStringLiteral("RP_VALORPAGO")).onGetText = ValorExibido;
    CampoCalculado(rp, "CL_CPFCNPJPROP", FieldType::String, 20);
    CampoCalculado(rp, "CL_CPFCNPJLOC", FieldType::String, 20);
    // The documents come joined with the receipt, never one query per row.
    rp.onCalcFields = [](DataSet &d) {
        // A row being marked in a list (tag other than 0) is not worked out again, and a receipt
        // without RP_LOCACAO keeps both documents blank.
        if (d.tag() != 0 || CampoDe(d, "RP_LOCACAO").isNull())
            return;
        CampoDe(d, "CL_CPFCNPJPROP").setValue(documento(d, "DOC_TIPOPROP", "DOC_CPFPROP", "DOC_CNPJPROP"));
        CampoDe(d, "CL_CPFCNPJLOC").setValue(documento(d, "DOC_TIPOLOC", "DOC_CPFLOC", "DOC_CNPJLOC"));
    };
    LigarCadeia(rp);

    // Second copies: the agency's fee is what lies between the item's value and what was paid.
    struct SegundaVia
    {
        Cadeia *cadeia;
        const char *parametro;
        const char *menos;   // fee = mais − menos
        const char *mais;
        const char *valor;
        const char *pago;
    };
    // The two copies subtract in opposite directions. An item of cds_SegundaviaRecibosItens worth
    // 100,00 and paid 110,00 gives a fee of 10,00; one of cds_SegViaDRprop worth 1.000,00 and paid
    // 900,00 gives 100,00. Swapping a pair turns the sign round.
    for (const SegundaVia &s : {SegundaVia{&cds_SegundaviaRecibosItens, "PDRL_RECIBO", "DRL_VALOR", "DRL_VALORPAGO", "DRL_VALOR", "DRL_VALORPAGO"},
                                SegundaVia{&cds_SegViaDRprop, "PDRP_RECIBO", "DRP_VALORPAGO", "DRP_VALOR", "DRP_VALOR", "DRP_VALORPAGO"}}) {
        Cadeia &c = *s.cadeia;
        c.declarar({
            {s.valor, FieldType::Currency, 0, "Valor", 0, FormatoValor},
            {s.pago, FieldType::Currency, 0, "Valor Pago", 0, FormatoValor},
        });
        ParametroVazio(c, s.parametro);
        for (const char *nome : {s.valor, s.pago})
            CampoDe(c, nome).onGetText = ValorExibido;
        // The calculated field has the DRL_ name on both chains, so readers of cds_SegViaDRprop
        // ask for DRL_TAXAADMVALOR although its stored columns begin with DRP_.
        CampoCalculado(c, "DRL_TAXAADMVALOR", FieldType::Currency, 0, FormatoValor).onGetText = ValorExibido;
        // The entry is copied, as the handler runs after the loop's list is gone; the strings it
        // points to are literals and stay valid.
        c.onCalcFields = [s](DataSet &d) {
            CampoDe(d, "DRL_TAXAADMVALOR").setValue(QVariant::fromValue(CampoDe(d, s.mais).asCurrency() - CampoDe(d, s.menos).asCurrency()));
        };
        LigarCadeia(c);
    }

    Cadeia &pub = Cds_PubSiteTodos;
    // IG_GRUPO is the lowest group of the property, taken by the query's subselect, so a property
    // in several groups still has one row and one in no group has a null here.
    pub.declarar({
        {"IM_CODIGO", FieldType::Integer, 0, "Código", Chave, "0000"},
        {"IG_GRUPO", FieldType::Integer, 0, "Grupo", Juntado},
    });
    CampoCalculado(pub, "SITUACAO", FieldType::String, 30);
    pub.onCalcFields = [](DataSet &d) {
        CampoDe(d, "SITUACAO").setValue(SituacaoPublicacao(TextoDoCampo(d, "IM_SITESITUACAO"), TextoDoCampo(d, "IM_SITENORMAL")));
    };
    LigarCadeia(pub);
}
