/*
 * Turns owners' receipts into service notes waiting to be sent. The selection reads receipt items
 * not yet covered by a note and merges those sharing a fee into one row; the generation takes
 * these rows in order, skips the ones lacking a city code or a valid document, and writes one note
 * for each row or for each run of rows of the same owner. Each note, its items and the marks on
 * its receipts share one transaction, so a failure leaves that note's receipts free for another
 * run while earlier notes stay. The rows must come in the selection's order, because both merging
 * and grouping look only at neighbours.
 */
#include "nfse/LoteRecibosNFSe.h"

#include "common/data/PadroesNFSe.h"
#include "common/library/FuncoesDocumento.h"
#include "common/library/FuncoesTexto.h"
#include "nfse/ConfiguracaoNFSe.h"
#include "nfse/ValoresNFSe.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/EscritaLinha.h"
#include "platform/data/SqlQuery.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>

#include <stdexcept>

namespace {

// The text ends in a blank so that further "and" conditions can be appended. It takes receipts not
// marked with a note, whose item has differing due and paid amounts, and only when the tenant paid
// something of type 'A' for the same rental and month. COMISSAO is null when no administration-fee
// item exists, because null plus anything is null in SQL; the DIMOB sum gives 0 when empty. A fee
// stored as -80.00 with entries adding up to 20.00 gives 100.00.
const char *const SelecaoBase =
    "select DP.DRP_RECIBO, DP.DRP_ITEM, RP.RP_MESREF, RP.RP_DATAPGTO, DP.DRP_LOCACAO, DP.DRP_TIPO, DP.DRP_MESREF, "
    "DP.DRP_DESCRICAO, DP.DRP_VALOR, DP.DRP_VALORPAGO, "
    // The fee: the owner's first administration-fee item of the rental and
    // month (by item order), plus the owner's DIMOB entries of that month.
    "((select first 1 abs(D.DRP_VALOR) from DREPRO D where D.DRP_DESCRICAO like '%Taxa Adm%' and D.DRP_LOCACAO = DP.DRP_LOCACAO "
    "and D.DRP_MESREF = DP.DRP_MESREF and D.DRP_PROPRIETARIO = DP.DRP_PROPRIETARIO order by D.DRP_RECIBO, D.DRP_ITEM) + "
    "(select coalesce(abs(sum(DP2.DRP_VALORPAGO)), 0) from DREPRO DP2 where DP2.DRP_LOCACAO = DP.DRP_LOCACAO "
    "and DP2.DRP_MESREF = DP.DRP_MESREF and DP2.DRP_TIPO = 'L' and DP2.DRP_LANCARDIMOB = 'S' "
    "and DP2.DRP_PROPRIETARIO = DP.DRP_PROPRIETARIO)) as COMISSAO, "
    "CL.CL_CODIGO, CL.CL_NOME, CL.CL_CPF, CL.CL_CNPJ, CL.CL_EMAIL, CL.CL_ENDERECORES, CL.CL_BAIRRORES, CL.CL_CEPRES, CL.CL_FONERES, "
    "CI.CI_CODIGO, CI.CI_NOME, CI.CI_ESTADO, CI.CI_CODIBGE, CI.CI_CODDIMOB, IM.IM_AGENCIA, AC.AC_SIGLA, BA.BA_NOME, "
    "CI2.CI_CODIGO as CI_CODIGO_1, CI2.CI_ESTADO as CI_ESTADO_1, CI2.CI_NOME as CI_NOME_1, CI2.CI_CODIBGE as CI_CODIBGE_1, "
    "CI2.CI_CODDIMOB as CI_CODDIMOB_1, LO.LO_ATIVA, "
    "(coalesce(IM.IM_ENDERECO, ' ') || ' ' || coalesce(IM.IM_ENDERECOCOMPL, ' ')) as ENDERECOIMOVEL, IM.IM_CEP "
    "from RECIBPRO RP "
    "join DREPRO DP on DP.DRP_RECIBO = RP.RP_CODIGO "
    "left outer join CLIENTES CL on CL.CL_CODIGO = RP.RP_PROPIETARIO "
    "left outer join CIDADES CI on CI.CI_CODIGO = CL.CL_CIDADERES "
    "left outer join LOCACOES LO on LO.LO_CODIGO = DP.DRP_LOCACAO "
    "left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
    "left outer join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO "
    "left outer join CIDADES CI2 on CI2.CI_CODIGO = BA.BA_CIDADE "
    "left outer join AGENCIA AC on AC.AC_CODIGO = IM.IM_AGENCIA "
    "where ((RP.RP_NFSE = 'N') or (RP.RP_NFSE is null)) "
    "and (DP.DRP_VALOR <> DP.DRP_VALORPAGO) and ((DP.DRP_TIPO = 'A') or (DP.DRP_TIPO = 'L' and DP.DRP_LANCARDIMOB = 'S')) "
    "and exists (select 1 from DRELOC DRL where DRL.DRL_LOCACAO = DP.DRP_LOCACAO and DRL.DRL_MESREF = DP.DRP_MESREF "
    "and DRL.DRL_TIPO = 'A' and DRL.DRL_VALORPAGO > 0) ";

// A column's text; an empty column (also a number) gives none.
QString Texto(const SqlQuery &q, const char *campo)
{
    const QVariant v = q.value(QLatin1String(campo));
    // Without the null test an empty numeric column could read as "0" and pass for a real code.
    return v.isNull() ? QString() : v.toString().trimmed();
}

// `servico` is the service code put on each fee item, "N" in `complemento` leaves the complement
// text out, and "S" in `taxaBancaria` adds the tenant's bank fee as an item of its own.
struct Configuracao
{
    QString servico, complemento, taxaBancaria;
};

// Without a settings row all texts are empty, and GerarNFSeRecibos then refuses for want of a
// service code.
Configuracao LerConfiguracao(const QSqlDatabase &db)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select first 1 CF_NFSEITEMSERVICO, CF_NFSEITEMSERVICO_COMPLEMENTO, CF_NFSELANCARTAXABANCARIA from CONFIGURACOES"));
    q.open();
    if (q.eof())
        return {};
    return {Texto(q, "CF_NFSEITEMSERVICO"), Texto(q, "CF_NFSEITEMSERVICO_COMPLEMENTO"), Texto(q, "CF_NFSELANCARTAXABANCARIA")};
}

// The first address of the owner's text when it is one valid address; else
// empty (no word to the user in the middle of a run).
QString EmailTomador(const QString &texto)
{
    QString e = texto.trimmed();
    // The text is cut at the first blank and then at the first semicolon: "A; B" gives "A;" and
    // then "A". Addresses joined by a comma stay in one piece, and the count of "@" below turns
    // them away.
    e = e.section(u' ', 0, 0).section(u';', 0, 0).trimmed();
    if (e.count(u'@') != 1)
        return {};
    return ValidaEmails(e) ? e : QString();
}

// Recognised by the constraint's name in the database message. The quotes are part of the search,
// so a longer name that merely starts the same does not match and its error is not retried.
bool ChaveDuplicada(const ErroBanco &e)
{
    return e.mensagem().contains(QStringLiteral("\"PK_NFSE\""), Qt::CaseInsensitive);
}

// Finds the bank-fee service by its exact description and creates it when there is none. The
// insert runs on the note's connection and inside its transaction, so it goes away if that note is
// rolled back.
int ServicoTaxaBancaria(const QSqlDatabase &db)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select first 1 NS_CODIGO from NFSESERVICO where NS_DESCRICAO = 'Taxa Bancária' order by NS_CODIGO"));
    q.open();
    if (!q.eof())
        return q.value(0).toInt();
    SqlQuery m(db);
    // An empty table gives code 1.
    m.setSql(QStringLiteral("select coalesce(max(NS_CODIGO), 0) + 1 from NFSESERVICO"));
    m.open();
    const int codigo = m.value(0).toInt();
    InserirLinha(db, QStringLiteral("NFSESERVICO"), {{"NS_CODIGO", codigo}, {"NS_DESCRICAO", QStringLiteral("Taxa Bancária")}});
    return codigo;
}

// The tenant's bank fee of the owner's rental and month, when there is one.
std::optional<std::pair<Currency, Currency>> TaxaBancaria(const QSqlDatabase &db, const LinhaReciboNFSe &l)
{
    // Looks for the tenant's item of type 'T' in the same rental and month, and requires the
    // property to belong to the owner of the row. When there are several, the order makes the
    // lowest receipt and item win each time. The pair is the due amount, then the paid one.
    SqlQuery q(db);
    q.setSql(QStringLiteral("select first 1 DRL.DRL_VALOR, DRL.DRL_VALORPAGO from DRELOC DRL "
                            "join LOCACOES LO on LO.LO_CODIGO = DRL.DRL_LOCACAO join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
                            "where IM.IM_PROPIETARIO = :C and DRL.DRL_MESREF = :M and DRL.DRL_LOCACAO = :L and DRL.DRL_TIPO = 'T' "
                            "order by DRL.DRL_RECIBO, DRL.DRL_ITEM"));
    q.setParam(QStringLiteral("C"), l.cliente);
    q.setParam(QStringLiteral("M"), l.mesItem);
    q.setParam(QStringLiteral("L"), l.locacao);
    q.open();
    if (q.eof())
        return std::nullopt;
    return std::make_pair(q.asCurrency(QStringLiteral("DRL_VALOR")), q.asCurrency(QStringLiteral("DRL_VALORPAGO")));
}

// What the notes of one agency take from the settings. The run writes none
// of it, so each agency's is read once per run, not once per note.
struct DadosAgencia
{
    // The settings whose codes fill the note: the property's agency, or
    // under a single issuer without a row for it, agency 0.
    std::optional<ConfiguracaoNFSe> cfg;
    // The issuing agency's defaults for a rental.
    PadroesAgenciaNFSe padroes;
};

// Keeps the settings by the property's agency for the length of one run; a new run makes a new
// object and so sees changed settings.
class ConfiguracoesDaExecucao
{
public:
    explicit ConfiguracoesDaExecucao(const QSqlDatabase &db)
        : m_db(db)
    {
    }

    // The reference points into the hash, and a later insertion may move its entries. It must
    // therefore not be kept across another call; GerarNFSeRecibos asks again for each row.
    const DadosAgencia &agencia(int agencia)
    {
        auto i = m_agencias.constFind(agencia);
        if (i != m_agencias.cend())
            return *i;
        DadosAgencia d;
        // Two agencies can be involved: the property's own gives the codes in `cfg`, the issuing
        // one gives the rental defaults.
        const int emitente = AgenciaEmitenteNFSe(m_db, agencia);
        d.cfg = LerConfiguracaoNFSe(m_db, agencia);
        // Agency 0 stands in only when it is the issuer and the property's agency has no row. With
        // agency 0 itself the same read would just be repeated.
        if (!d.cfg && emitente == 0 && agencia != 0)
            d.cfg = LerConfiguracaoNFSe(m_db, 0);
        d.padroes = LerPadroesAgenciaNFSe(m_db, emitente, QStringLiteral("L"));
        // A failed read is stored as well, so an agency without settings is not looked up again
        // for each of its rows.
        return *m_agencias.insert(agencia, d);
    }

private:
    // A QSqlDatabase is a handle, so this copy works on the same connection as the caller's.
    QSqlDatabase m_db;
    QHash<int, DadosAgencia> m_agencias;
};

// An owner whose state is "EX" has no Brazilian city, so the property's city is used in its place.
// The own layout identifies cities by the DIMOB code, the others by the IBGE code. `cidade`
// receives the city that was looked at, even when its code is empty, so that the caller can name
// it.
QString CodigoCidade(const LinhaReciboNFSe &l, bool layoutProprio, int *cidade)
{
    const bool exterior = l.uf == QLatin1String("EX");
    if (cidade)
        *cidade = exterior ? l.cidadeImovel : l.cidade;
    if (exterior)
        return layoutProprio ? l.dimobImovel : l.ibgeImovel;
    return layoutProprio ? l.dimob : l.ibge;
}

// At least one document is required, and each one filled in must be valid: a good CPF beside a
// wrong CNPJ is still refused.
bool DocumentoValido(const LinhaReciboNFSe &l)
{
    if (l.cpf.isEmpty() && l.cnpj.isEmpty())
        return false;
    if (!l.cpf.isEmpty() && !ValidaCPF(l.cpf))
        return false;
    return l.cnpj.isEmpty() || ValidaCNPJ(l.cnpj);
}

// One NFS-e over rows [primeira, ultima], in the caller's transaction.
int GravarNota(const QSqlDatabase &db, const QList<LinhaReciboNFSe> &linhas, qsizetype primeira, qsizetype ultima,
               const Configuracao &conf, const OpcoesGeracaoNFSe &opcoes, const QString &codigoMunicipio,
               const DadosAgencia &agencia)
{
    // The taker, agency, month and receipt on the note come from the first row alone. Further rows
    // add only items, which is right as long as they belong to the same owner.
    const std::optional<ConfiguracaoNFSe> &cfg = agencia.cfg;
    const PadroesAgenciaNFSe &padroes = agencia.padroes;
    const LinhaReciboNFSe &l = linhas.at(primeira);
    SqlQuery max(db);
    // The number is read, not reserved: with 120 as the highest, two workstations may both get
    // 121. The primary key lets one of them in, and the caller runs the other again in a new
    // transaction.
    max.setSql(QStringLiteral("select coalesce(max(NF_CODIGO), 0) + 1 from NFSE"));
    max.open();
    const int codigo = max.value(0).toInt();

    const bool exterior = l.uf == QLatin1String("EX");
    // A row without a fee item counts as zero from here on.
    const Currency comissao = l.comissao.value_or(Currency());
    QString endereco = exterior ? l.enderecoImovel : l.endereco;
    if (endereco.trimmed().isEmpty())
        endereco = QStringLiteral("não especificado");
    // An owner in the country always has some text here after this line. Only the property's
    // district, used for an owner abroad, can still be empty; it then becomes "centro" when there
    // is a CNPJ and stays null otherwise.
    QString bairro = exterior ? l.bairroImovel : (l.bairro.isEmpty() ? QStringLiteral("não especificado") : l.bairro);
    if (bairro.isEmpty() && !l.cnpj.isEmpty())
        bairro = QStringLiteral("centro");
    // The given date counts only when it is later than 1 January 2000; that day itself, an earlier
    // one or an invalid one gives today's date.
    const QDate data = opcoes.competencia.isValid() && opcoes.competencia > QDate(2000, 1, 1) ? opcoes.competencia : Relogio::Hoje();
    // Empty texts are stored as null, so a column without a value looks the same whatever the
    // reason.
    const auto texto = [](const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    // Without settings for the agency this gives an empty text, which `texto` then stores as null.
    const auto cfgTexto = [&cfg](const char *coluna) { return cfg ? cfg->texto(QString::fromLatin1(coluna)) : QString(); };

    EscritaLinha escrita(db);
    // The header goes in before the items, so a number already taken fails here with nothing else
    // written. The three amounts are provisional: they hold the first row's fee and are replaced
    // at the end by those calculated over all items. A postal code shorter than eight characters
    // becomes "00000000".
    escrita.Inserir(QStringLiteral("NFSE"),
                    {{"NF_CODIGO", codigo},
                     {"NF_AGENCIA", l.agencia},
                     {"NF_SITUACAO", QStringLiteral("AGUARDANDO")},
                     {"NF_TIPOSERVICO", QStringLiteral("L")},
                     {"NF_ISSRETIDO", QStringLiteral("N")},
                     {"NF_DATA", data},
                     {"NF_CLIENTECADASTRADO", QStringLiteral("S")},
                     {"NF_CLIENTE", l.cliente},
                     {"NF_TOMADORRAZAOSOCIAL", l.nome.left(100)},
                     {"NF_TOMADOREMAIL", texto(EmailTomador(l.email))},
                     {"NF_TOMADORENDERECO", endereco.left(100)},
                     {"NF_TOMADORBAIRRO", texto(bairro.left(30))},
                     {"NF_TOMADORCODIGOMUNICIPIO", codigoMunicipio},
                     {"NF_TOMADORUF", texto(exterior ? l.ufImovel : l.uf)},
                     {"NF_TOMADORCEP", l.cep.size() > 7 ? l.cep.left(8) : QStringLiteral("00000000")},
                     {"NF_TOMADORTELEFONE", texto(l.telefone.isEmpty() ? QString() : AjustaTamanho(l.telefone, 11, QStringLiteral("E"), QStringLiteral("0"), false).left(11))},
                     {"NF_TOMADORCPF", texto(l.cpf)},
                     {"NF_TOMADORCNPJ", texto(l.cnpj)},
                     {"NF_TOMADORNUMERO", QStringLiteral("000")},
                     {"NF_CODIGOTRIBUTACAOMUNICIPIO", texto(cfgTexto("NC_CODIGOTRIBUTACAOMUNICIPIO"))},
                     {"NF_CNAE", texto(cfgTexto("NC_CNAE"))},
                     {"NF_ITEMLISTASERVICO", texto(cfgTexto("NC_ITEMLISTASERVICO"))},
                     {"NF_ALIQUOTA", padroes.aliquotaISS.toVariant()},
                     {"NF_MESREF", texto(l.mesRecibo)},
                     {"NF_RECIBPRO", l.recibo},
                     {"NF_OBSERVACOES", texto(opcoes.observacoes.left(250))},
                     {"NF_VALORTOTALSERVICOS", comissao.toVariant()},
                     {"NF_BASECALCULO", comissao.toVariant()},
                     {"NF_TOTALLIQUIDONFSE", comissao.toVariant()}});

    // One count runs through fees and bank fees alike: two rows that both have a bank fee give
    // items 1 and 2, then 3 and 4.
    int item = 1;
    QStringList descricao;
    // Filled at the first bank fee, so the service is looked up once per note and not created when
    // no row needs it.
    std::optional<int> servicoTaxa;
    // With grouping switched on, a note of a single row carries its rental code too.
    const bool agrupada = ultima > primeira || opcoes.agrupar;
    for (qsizetype i = primeira; i <= ultima; ++i) {
        const LinhaReciboNFSe &r = linhas.at(i);
        const Currency fee = r.comissao.value_or(Currency());
        // In a grouped note, "Taxa Adm" of rental 57 becomes "Taxa Adm / Código Locação - 57", so
        // that the lines of one owner can be told apart. The result is held to 100 characters.
        const QString complemento =
            (agrupada ? r.descricao + QStringLiteral(" / Código Locação - ") + QString::number(r.locacao) : r.descricao).left(100);
        const int primeiroItem = r.itens.value(0);
        // One item stands for the whole row even when the row covers several receipt items,
        // because they share a single fee. NFI_RECIBOITEM points at the first of them.
        escrita.Inserir(QStringLiteral("NFSE_ITEM"),
                        {{"NFI_NFSECODIGO", codigo},
                         {"NFI_ITEM", item++},
                         {"NFI_SERVICO", conf.servico.toInt()},
                         {"NFI_COMPLEMENTO", conf.complemento == QLatin1String("N") ? QVariant() : QVariant(complemento)},
                         {"NFI_QUANTIDADE", 1},
                         {"NFI_VALORUNITARIO", fee.toVariant()},
                         {"NFI_VALORTOTAL", fee.toVariant()},
                         {"NFI_RECIBO", r.recibo},
                         {"NFI_DREPRO", r.recibo},
                         {"NFI_RECIBOITEM", primeiroItem}});
        descricao << conf.servico + u' ' + (conf.complemento == QLatin1String("N") ? QString() : complemento);
        // RP_NFSE is what SelecaoBase tests, so this mark takes the receipt out of later
        // selections. Both marks are in the note's transaction: if the note fails, the receipt
        // stays available.
        escrita.Executar(QStringLiteral("update RECIBPRO set RP_NFSE = 'S' where RP_CODIGO = :R"), {{"R", r.recibo}});
        for (int drp : r.itens)
            escrita.Executar(QStringLiteral("update DREPRO set DRP_NFSE = 'S' where DRP_RECIBO = :R and DRP_ITEM = :I"),
                             {{"R", r.recibo}, {"I", drp}});
        if (conf.taxaBancaria == QLatin1String("S")) {
            // A rental without a bank fee in that month adds no item, and the note goes on.
            if (const auto taxa = TaxaBancaria(db, r)) {
                if (!servicoTaxa)
                    servicoTaxa = ServicoTaxaBancaria(db);
                escrita.Inserir(QStringLiteral("NFSE_ITEM"),
                                {{"NFI_NFSECODIGO", codigo},
                                 {"NFI_ITEM", item++},
                                 {"NFI_SERVICO", *servicoTaxa},
                                 {"NFI_COMPLEMENTO", conf.complemento == QLatin1String("N")
                                                         ? QVariant()
                                                         : QVariant(QStringLiteral("Taxa Bancária / Locação - ") + QString::number(r.locacao))},
                                 {"NFI_QUANTIDADE", 1},
                                 {"NFI_VALORUNITARIO", taxa->first.toVariant()},
                                 {"NFI_VALORTOTAL", taxa->second.toVariant()},
                                 {"NFI_RECIBO", r.recibo},
                                 {"NFI_DREPRO", r.recibo},
                                 {"NFI_RECIBOITEM", primeiroItem}});
            }
        }
    }

    // The amounts last, over the stored items.
    NotaNFSe nota;
    nota.codigo = codigo;
    nota.agencia = l.agencia;
    nota.tipoServico = QStringLiteral("L");
    nota.cnpj = l.cnpj;
    nota.cpf = l.cpf;
    nota.aliquota = padroes.aliquotaISS;
    nota.observacoes = opcoes.observacoes.left(250);
    // The calculation takes the database as well as `nota`, so it has to run after the loop has
    // stored the last item and before the results below are written.
    CalcularValoresNFSe(db, nota);
    // One line per fee row, joined by line breaks and cut at 3000 characters. The other values
    // overwrite the provisional amounts of the insert.
    QVariantMap valores{{"NF_DISCRIMINACAO", descricao.join(QStringLiteral("\r\n")).left(3000)},
                        {"NF_ALIQUOTA", nota.aliquota.toVariant()},
                        {"NF_VALORTOTALSERVICOS", nota.total.toVariant()},
                        {"NF_VALORDEDUCOES", nota.deducoes.toVariant()},
                        {"NF_VALORPIS", nota.pis.toVariant()},
                        {"NF_VALORCOFINS", nota.cofins.toVariant()},
                        {"NF_VALORINSS", nota.inss.toVariant()},
                        {"NF_VALORIR", nota.ir.toVariant()},
                        {"NF_VALORCSLL", nota.csll.toVariant()},
                        {"NF_OUTRASRETENCOES", nota.outrasRetencoes.toVariant()},
                        {"NF_DESCONTOINCONDICIONADO", nota.descontoIncondicionado.toVariant()},
                        {"NF_DESCONTOCONDICIONADO", nota.descontoCondicionado.toVariant()},
                        {"NF_BASECALCULO", nota.base.toVariant()},
                        {"NF_VALORISS", nota.iss.toVariant()},
                        {"NF_VALORISSRETIDO", nota.issRetidoValor.toVariant()},
                        {"NF_TOTALLIQUIDONFSE", nota.liquido.toVariant()},
                        {"NF_ISSRETIDO", nota.issRetido},
                        {"NF_OBSERVACOES", nota.observacoes.isEmpty() ? QVariant() : QVariant(nota.observacoes.left(250))}};
    escrita.Atualizar(QStringLiteral("NFSE"), valores, {{"NF_CODIGO", codigo}});
    return codigo;
}

} // namespace

// Adds the chosen filters to the base query and folds the result into rows. Values go in as
// parameters and only fixed text is appended, so the entries of `parametros` must match the names
// in the conditions. Invalid dates or months throw before the query is opened.
QList<LinhaReciboNFSe> SelecionarRecibosNFSe(const QSqlDatabase &db, const FiltroRecibosNFSe &f)
{
    QString sql = QString::fromLatin1(SelecaoBase);
    QVariantMap parametros;
    if (!f.especiais.isEmpty()) {
        sql += QStringLiteral("and (LO.LO_ATIVA = :PLO_ATIVA) ");
        parametros.insert(QStringLiteral("PLO_ATIVA"), f.especiais);
    }
    // One rental replaces the agency and group filters, while the filter on LO_ATIVA above and the
    // period below still apply.
    if (f.individual) {
        sql += QStringLiteral("and (DP.DRP_LOCACAO = :PDRP_LOCACAO) ");
        parametros.insert(QStringLiteral("PDRP_LOCACAO"), f.locacao);
    } else {
        // Agency 0 is a real choice, so only a negative number means no filter; the group below
        // follows the same rule.
        if (f.agencia >= 0) {
            sql += QStringLiteral("and (AC.AC_CODIGO = :PAC_CODIGO) ");
            parametros.insert(QStringLiteral("PAC_CODIGO"), f.agencia);
        }
        if (f.grupo >= 0) {
            sql += QStringLiteral("and exists (select 1 from LOCACOESGRUPOS LG where LG.LG_LOCACAO = DP.DRP_LOCACAO and LG.LG_GRUPO = :PLG_GRUPO) ");
            parametros.insert(QStringLiteral("PLG_GRUPO"), f.grupo);
        }
    }
    if (f.porDataPagamento) {
        if (!f.de.isValid() || !f.ate.isValid())
            throw std::invalid_argument("Informe datas válidas para o período de pagamento.");
        // Both end dates are included.
        sql += QStringLiteral("and ((RP.RP_DATAPGTO >= :PDATAINI) and (RP.RP_DATAPGTO <= :PDATAFIM)) ");
        parametros.insert(QStringLiteral("PDATAINI"), f.de);
        parametros.insert(QStringLiteral("PDATAFIM"), f.ate);
    } else {
        // The month needs two digits and a range from 01 to 12: "03/24" passes, "3/24" and "13/24"
        // are refused.
        static const QRegularExpression mes(QStringLiteral("^(0[1-9]|1[0-2])/\\d\\d$"));
        if (!mes.match(f.mes).hasMatch())
            throw std::invalid_argument(QStringLiteral("'%1' não é um mês válido (MM/AA).").arg(f.mes).toStdString());
        // The month compared is the item's own, which the receipt's RP_MESREF need not equal.
        sql += QStringLiteral("and (DP.DRP_MESREF = :PMESREF) ");
        parametros.insert(QStringLiteral("PMESREF"), f.mes);
    }
    // The order carries meaning: the owner first brings together the rows that GerarNFSeRecibos
    // groups, and receipt before item brings together the items merged below.
    sql += QStringLiteral("order by RP.RP_PROPIETARIO, RP.RP_LOCACAO, DP.DRP_RECIBO, DP.DRP_ITEM");
    SqlQuery q(db);
    q.setSql(sql);
    for (auto i = parametros.cbegin(); i != parametros.cend(); ++i)
        q.setParam(i.key(), i.value());
    QList<LinhaReciboNFSe> linhas;
    for (q.open(); !q.eof(); q.next()) {
        const int recibo = q.value(QStringLiteral("DRP_RECIBO")).toInt();
        const int locacao = q.value(QStringLiteral("DRP_LOCACAO")).toInt();
        const QString mesItem = Texto(q, "DRP_MESREF");
        // A receipt's items of one rental and month share one fee: one row.
        if (!linhas.isEmpty() && linhas.last().recibo == recibo && linhas.last().locacao == locacao && linhas.last().mesItem == mesItem) {
            // Only the item number is added; description and amounts stay those of the first item.
            // Items 1 and 2 of rental 57 and item 3 of rental 60, all in one month, give two rows:
            // one with items 1 and 2, one with item 3.
            linhas.last().itens << q.value(QStringLiteral("DRP_ITEM")).toInt();
            continue;
        }
        LinhaReciboNFSe l;
        l.recibo = recibo;
        l.itens << q.value(QStringLiteral("DRP_ITEM")).toInt();
        l.locacao = locacao;
        l.mesRecibo = Texto(q, "RP_MESREF");
        l.mesItem = mesItem;
        l.tipo = Texto(q, "DRP_TIPO");
        l.descricao = Texto(q, "DRP_DESCRICAO");
        l.dataPagamento = q.value(QStringLiteral("RP_DATAPGTO")).toDate();
        l.valor = q.asCurrency(QStringLiteral("DRP_VALOR"));
        l.valorPago = q.asCurrency(QStringLiteral("DRP_VALORPAGO"));
        // A null fee stays absent here, so it can still be told from a fee of zero.
        if (!q.value(QStringLiteral("COMISSAO")).isNull())
            l.comissao = q.asCurrency(QStringLiteral("COMISSAO"));
        l.cliente = q.value(QStringLiteral("CL_CODIGO")).toInt();
        l.nome = Texto(q, "CL_NOME");
        l.cpf = Texto(q, "CL_CPF");
        l.cnpj = Texto(q, "CL_CNPJ");
        l.email = Texto(q, "CL_EMAIL");
        l.endereco = Texto(q, "CL_ENDERECORES");
        l.bairro = Texto(q, "CL_BAIRRORES");
        l.cep = Texto(q, "CL_CEPRES");
        l.telefone = Texto(q, "CL_FONERES");
        l.cidade = q.value(QStringLiteral("CI_CODIGO")).toInt();
        l.cidadeNome = Texto(q, "CI_NOME");
        l.uf = Texto(q, "CI_ESTADO");
        l.ibge = Texto(q, "CI_CODIBGE");
        l.dimob = Texto(q, "CI_CODDIMOB");
        l.agencia = q.value(QStringLiteral("IM_AGENCIA")).toInt();
        l.sigla = Texto(q, "AC_SIGLA");
        l.bairroImovel = Texto(q, "BA_NOME");
        l.cidadeImovel = q.value(QStringLiteral("CI_CODIGO_1")).toInt();
        l.ufImovel = Texto(q, "CI_ESTADO_1");
        l.cidadeImovelNome = Texto(q, "CI_NOME_1");
        l.ibgeImovel = Texto(q, "CI_CODIBGE_1");
        l.dimobImovel = Texto(q, "CI_CODDIMOB_1");
        l.especial = Texto(q, "LO_ATIVA");
        l.enderecoImovel = Texto(q, "ENDERECOIMOVEL");
        l.cepImovel = Texto(q, "IM_CEP");
        linhas << l;
    }
    return linhas;
}

// Makes the notes one at a time and counts what was left out. An empty default service refuses the
// run before any row is looked at; a row without city code or document is only counted; a database
// error other than a taken number passes to the caller, with the earlier notes already committed.
ResultadoGeracaoNFSe GerarNFSeRecibos(const QSqlDatabase &db, const QList<LinhaReciboNFSe> &linhas, const OpcoesGeracaoNFSe &opcoes)
{
    ResultadoGeracaoNFSe r;
    const Configuracao conf = LerConfiguracao(db);
    ConfiguracoesDaExecucao configuracoes(db);
    if (conf.servico.isEmpty()) {
        r.recusa = QStringLiteral("Por favor, informe o campo \"Serviço Padrão\" nas configurações do Velquora, aba NFS-e.");
        return r;
    }
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const LinhaReciboNFSe &l = linhas.at(i);
        const DadosAgencia &agencia = configuracoes.agencia(l.agencia);
        int cidade = 0;
        const QString codigoMunicipio = CodigoCidade(l, agencia.cfg && agencia.cfg->layoutProprio(), &cidade);
        if (codigoMunicipio.isEmpty()) {
            // No code for the city, or no city at all: counted alike.
            ++r.semCidade;
            // City 0 means that there is no city to correct, so it is counted but not listed. A
            // city that recurs is listed once.
            if (cidade != 0 && !r.cidades.contains(cidade))
                r.cidades << cidade;
            continue;
        }
        if (!DocumentoValido(l)) {
            ++r.semDocumento;
            continue;
        }
        // Asked between notes and never inside one, so stopping leaves whole notes, and `r` still
        // reports those made.
        if (opcoes.parar && opcoes.parar()) {
            r.parado = true;
            return r;
        }
        if (opcoes.progresso)
            opcoes.progresso(int(i) + 1, int(linhas.size()));
        qsizetype ultima = i;
        // Extends the note over the following rows with the same client. It ends at the first
        // other client, which is why an owner's rows have to be adjacent.
        if (opcoes.agrupar)
            while (ultima + 1 < linhas.size() && linhas.at(ultima + 1).cliente == l.cliente)
                ++ultima;
        // Each attempt opens a new transaction and reads the highest number again, so it sees the
        // number that the other workstation has stored. A fifth clash in a row is passed on
        // instead of being tried again.
        for (int tentativa = 1;; ++tentativa) {
            try {
                Transacao t(db);
                const int codigo = GravarNota(db, linhas, i, ultima, conf, opcoes, codigoMunicipio, agencia);
                t.commit();
                // The number is reported only after the commit, so `notas` names no note that was
                // rolled back.
                r.notas << codigo;
                break;
            } catch (const ErroBanco &e) {
                // Another workstation took the same number: the next one.
                if (!ChaveDuplicada(e) || tentativa >= 5)
                    throw;
            }
        }
        ++r.geradas;
        // Jumps over the rows the note has taken; the loop's own increment then moves to the next
        // owner's first row.
        i = ultima;
    }
    return r;
}
