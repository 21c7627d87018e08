/*
 * Turns the receipts form's receipts into collection titles held in two in-memory sets, one for
 * titles and one for their items, linked by CHAVE and CHAVEREMESSA. RecibosParaTitulos copies the
 * receipts out, and CriarTitulosTemp must have built the sets before MontarTitulos fills them. For
 * each receipt with items the rental and account settings are read, a title is opened, its items
 * are posted, amounts and due date are settled, and the result is criticised. The title steps work
 * on the title set's current row. AtualizarSacadoTitulo repeats the payer and criticism steps for
 * one title.
 */
#include "collection/MontagemTitulos.h"

#include "collection/NossoNumero.h"
#include "common/data/ChaveNossoNumero.h"
#include "common/data/ContaCobranca.h"
#include "common/data/UDM_Cobranca.h"
#include "common/library/FuncoesData.h"
#include "common/library/FuncoesDocumento.h"
#include "common/library/FuncoesTexto.h"
#include "platform/core/Relogio.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/SqlQuery.h"
#include "receipts/URecibosLocacoes.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

using ds::FieldType;

// One column of an in-memory set. The size counts for text columns, and the other types carry 0.
struct CampoTitulo
{
    const char *nome;
    FieldType tipo;
    int tamanho;
};

const CampoTitulo CamposTitulo[] = {
    {"CHAVE", FieldType::Integer, 0},
    {"CONTA", FieldType::String, 40},
    {"RM_CONTACOBRANCA", FieldType::String, 10},
    {"RM_NOSSONUMERO", FieldType::String, 30},
    {"RM_SACADONOME", FieldType::String, 60},
    {"RM_SACADOTIPOPESSOA", FieldType::String, 1},
    {"RM_SACADOCPFCNPJ", FieldType::String, 14},
    {"RM_SACADOENDERECO", FieldType::String, 100},
    {"RM_SACADOCEP", FieldType::String, 8},
    {"RM_SACADOCIDADE", FieldType::String, 60},
    {"RM_SACADOESTADO", FieldType::String, 60},
    {"RM_SACADOBAIRRO", FieldType::String, 60},
    {"RM_SACADOEMAIL", FieldType::String, 100},
    {"RM_SACADOTELEFONE", FieldType::String, 50},
    {"RM_DOCUMENTOVALOR", FieldType::Currency, 0},
    {"RM_DOCUMENTODESCONTO", FieldType::Currency, 0},
    {"RM_DOCUMENTODATA", FieldType::Date, 0},
    {"RM_DOCUMENTONUMERO", FieldType::String, 10},
    {"RM_DATAVENCIMENTO", FieldType::Date, 0},
    {"RM_LOCACAO", FieldType::Integer, 0},
    {"RM_MESREF", FieldType::String, 5},
    {"RM_COBRANCAMENSAGEM", FieldType::String, 100},
    {"RM_COBRANCAMENSAGEM2", FieldType::String, 100},
    {"RM_COBRANCAMENSAGEM3", FieldType::String, 100},
    {"RM_ERRO", FieldType::String, 100},
    {"RM_MENSAGEM", FieldType::String, 100},
    {"RM_LINHADIGITAVEL", FieldType::String, 100},
    {"RM_NUMEROCODIGODEBARRAS", FieldType::String, 100},
    // The receipt the title collects.
    {"RL_MESREF", FieldType::String, 5},
    {"RL_VALOR", FieldType::Currency, 0},
    {"RL_VALORPAGO", FieldType::Currency, 0},
};

// The receipt item's fields a title item copies, under the same names.
const CampoTitulo CamposItemRecibo[] = {
    {"DRL_ITEM", FieldType::Integer, 0},       {"DRL_LOCACAO", FieldType::Integer, 0},
    {"DRL_GRUPO", FieldType::Integer, 0},      {"DRL_TIPO", FieldType::String, 1},
    {"DRL_DESCRICAO", FieldType::String, 50},  {"DRL_MESREF", FieldType::String, 5},
    {"DRL_VALOR", FieldType::Currency, 0},     {"DRL_VENCIMENTO", FieldType::Date, 0},
    {"DRL_VALORPAGO", FieldType::Currency, 0}, {"DRL_MULTA", FieldType::Currency, 0},
    {"DRL_CODLANC", FieldType::Integer, 0},    {"DRL_OBS", FieldType::String, 250},
    {"DRL_RECLOC", FieldType::Integer, 0},     {"DRL_GARANTIA", FieldType::Integer, 0},
    {"DRL_LANCLOC", FieldType::Integer, 0},    {"DRL_TAXAADM", FieldType::String, 1},
    {"DRL_TAXAADMSO", FieldType::String, 1},   {"DRL_RECPRO", FieldType::Integer, 0},
    {"DRL_LANCPRG", FieldType::Integer, 0},
};

const QString FormatoDinheiro = QStringLiteral("###,###,###,##0.00");

// Formatar matches fields by these names, not by type, so a new money column keeps its default
// display until it is listed here.
const QStringList CamposDinheiro = {QStringLiteral("RM_DOCUMENTOVALOR"), QStringLiteral("RM_DOCUMENTODESCONTO"), QStringLiteral("DRL_VALOR"),
                                    QStringLiteral("DRL_VALORPAGO"), QStringLiteral("DRL_MULTA")};

// Taking the array by reference lets the compiler deduce its length, so one routine declares both
// tables and a row added to either needs no count changed.
template <std::size_t N>
void Declarar(ds::MemDataSet &d, const CampoTitulo (&defs)[N])
{
    for (const CampoTitulo &c : defs)
        d.addFieldDef(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
}

void Formatar(ds::MemDataSet &d)
{
    for (ds::Field *f : d.fields())
        if (CamposDinheiro.contains(f->name()))
            f->setDisplayFormat(FormatoDinheiro);
}

// A stored title that still collects: not settled nor written off.
const QString TituloAberto = QStringLiteral("coalesce(RM.RM_SITUACAO, '') not in ('LIQUIDADO', 'BAIXADO', 'BAIXADOMAN')");

// Items belong to a title by account and our-number together. Both numbers pass through the same
// key expression, so they are compared in one form. The text ends in a space because the callers
// append their `where` directly.
QString JuncaoItensTitulos()
{
    return QStringLiteral(" from REMESSAITEM RI join REMESSA RM on RM.RM_CONTA = RI.RI_CONTA and %1 = %2 ")
        .arg(ChaveNossoNumeroSql(QStringLiteral("RM.RM_NOSSONUMERO")), ChaveNossoNumeroSql(QStringLiteral("RI.RI_NOSSONUMERO")));
}

// The dash goes only between two parts: an empty text with "02/25" gives "02/25", and "01/25" with
// "02/25" gives "01/25-02/25".
QString Juntar(const QString &texto, const QString &mais) { return texto.isEmpty() ? mais : texto + u'-' + mais; }

} // namespace

// What one read of the rental yields. When `encontrada` is false the other members keep their
// defaults apart from the code asked for, and the title is still built so that its criticism shows
// what is lacking.
struct MontagemTitulos::Locacao
{
    bool encontrada = false;
    int codigo = 0;
    int conta = 0;
    int diaPagamento = 0;
    bool antecipado = false;
    QHash<QString, QString> v;
    // A name that the query does not select gives empty text and no error, so names used here must
    // match its columns or aliases exactly.
    QString t(const char *nome) const { return v.value(QString::fromLatin1(nome)); }
};

// Walks the form's own sets and copies out the receipts that are neither settled nor blocked, each
// with its items. The result holds values only, so it stays usable after the form's sets move or
// change.
QList<ReciboParaTitulo> RecibosParaTitulos(TFrm_RecibosLocacoes &form)
{
    ds::MemDataSet &cabecalhos = form.CdsRecLocTemp();
    ds::MemDataSet &itens = form.CdsDRecLocTemp();
    const ds::Bookmark volta = cabecalhos.bookmark();
    const QString indice = cabecalhos.indexFieldNames();
    const QString filtro = itens.filter();
    const bool filtrado = itens.filtered();
    cabecalhos.disableControls();
    itens.disableControls();
    // Puts the form back as the user left it on every way out. The index is restored before the
    // bookmark, so the return to the row happens in the original order, and the controls come back
    // last to avoid showing the steps between.
    const auto repor = qScopeGuard([&] {
        cabecalhos.setIndexFieldNames(indice);
        if (volta)
            cabecalhos.gotoBookmark(volta);
        itens.setFilter(filtro);
        itens.setFiltered(filtrado);
        itens.first();
        itens.enableControls();
        cabecalhos.enableControls();
    });

    QList<ReciboParaTitulo> recibos;
    // Ordering by RL_LOCATARIO brings the receipts of one tenant together in the list, and
    // MontarTitulos numbers its titles in that order.
    cabecalhos.setIndexFieldNames(QStringLiteral("RL_LOCATARIO"));
    for (cabecalhos.first(); !cabecalhos.eof(); cabecalhos.next()) {
        if (cabecalhos.field(QStringLiteral("QUITADO")).asString() == u"S" || form.ReciboBloqueadoAtual())
            continue;
        ReciboParaTitulo r;
        r.locacao = cabecalhos.field(QStringLiteral("RL_LOCACAO")).asInteger();
        r.mesRef = cabecalhos.field(QStringLiteral("RL_MESREF")).asString();
        r.valor = cabecalhos.field(QStringLiteral("RL_VALOR")).asCurrency();
        r.valorPago = cabecalhos.field(QStringLiteral("RL_VALORPAGO")).asCurrency();
        // The filter text is made for the form's current receipt, so it has to be taken anew after
        // each move of the header set.
        itens.setFilter(form.FiltroItensDoRecibo());
        itens.setFiltered(true);
        for (itens.first(); !itens.eof(); itens.next()) {
            QHash<QString, QVariant> item;
            for (const CampoTitulo &c : CamposItemRecibo) {
                const QString nome = QString::fromLatin1(c.nome);
                item.insert(nome, itens.field(nome).value());
            }
            r.itens << item;
        }
        recibos << r;
    }
    return recibos;
}

void CriarTitulosTemp(ds::MemDataSet &titulos, ds::MemDataSet &itens)
{
    // Closing the set and dropping the old definitions first allows a second call on the same set
    // without declaring its columns twice.
    titulos.close();
    titulos.fieldDefs().clear();
    Declarar(titulos, CamposTitulo);
    titulos.createDataSet();
    titulos.setIndexFieldNames(QStringLiteral("CONTA;RM_SACADONOME"));
    Formatar(titulos);

    itens.close();
    itens.fieldDefs().clear();
    // Holds the CHAVE of the title that owns the item. alugueisDoTitulo filters on it to find a
    // title's items again.
    itens.addFieldDef(QStringLiteral("CHAVEREMESSA"), FieldType::Integer);
    itens.addFieldDef(QStringLiteral("DRL_REMESSA"), FieldType::String, 30);
    Declarar(itens, CamposItemRecibo);
    itens.createDataSet();
    itens.setIndexFieldNames(QStringLiteral("DRL_ITEM"));
    Formatar(itens);
}

// Sorts a criticism text by the field it complains about, giving the first listed word found in
// it, or empty text when none occurs.
QString TipoCritica(const QString &texto)
{
    // The order matters: "CPF/CNPJ" stands before its two halves, so "Falta CPF/CNPJ" is not taken
    // for a complaint about the CPF alone.
    static const char *const Palavras[] = {"NOME", "CPF/CNPJ", "CPF", "CNPJ", "Endereço", "CEP", "UF", "CIDADE"};
    for (const char *p : Palavras) {
        const QString palavra = QString::fromUtf8(p);
        if (!LocalizaPalavra(texto, palavra).isEmpty())
            return palavra == u"Endereço" ? QStringLiteral("ENDERECO") : palavra;
    }
    return {};
}

// Gives the payment day within the month of a "MM/AA" reference, never earlier than `hoje`. Day 31
// with "02/25" gives 28/02/2025, and if today is 10/03/2025 the result is 10/03/2025.
QDate VencimentoTitulo(int diaPagamento, const QString &mesRef, const QDate &hoje)
{
    bool okMes = false, okAno = false;
    const int mes = mesRef.left(2).toInt(&okMes);
    const int ano = mesRef.mid(3, 2).toInt(&okAno);
    // An invalid date tells the caller that there is no due date. This covers a rental without a
    // payment day, which reads as 0, and a reference that is empty or malformed.
    if (diaPagamento < 1 || !okMes || !okAno || mes < 1 || mes > 12)
        return {};
    const QDate primeiro(2000 + ano, mes, 1);
    // Cutting the day to the month's length keeps days 29 to 31 from forming an invalid date in
    // the shorter months.
    const QDate vencimento(primeiro.year(), mes, qMin(diaPagamento, primeiro.daysInMonth()));
    return vencimento < hoje ? hoje : vencimento;
}

MontagemTitulos::MontagemTitulos(const QSqlDatabase &db, ds::MemDataSet &titulos, ds::MemDataSet &itens)
    : m_db(db)
    , m_titulos(titulos)
    , m_itens(itens)
{
}

// The settings were allocated by configuracao() and belong to this object.
MontagemTitulos::~MontagemTitulos() { qDeleteAll(m_configuracoes); }

// Reads an account's settings on first request and keeps them. They live on the heap behind
// pointers, so a reference handed out earlier stays valid when the table grows for another
// account.
const ConfiguracaoConta &MontagemTitulos::configuracao(int conta)
{
    auto i = m_configuracoes.constFind(conta);
    if (i == m_configuracoes.constEnd())
        i = m_configuracoes.insert(conta, new ConfiguracaoConta(ConfiguracaoConta::Ler(m_db, conta)));
    return **i;
}

MontagemTitulos::Locacao MontagemTitulos::lerLocacao(int codigo) const
{
    SqlQuery q(m_db);
    // The left joins keep the rental's row even when its client, property or a city is missing,
    // and those columns then read as empty text. The city columns need their aliases: CI_NOME and
    // CI_ESTADO are selected five times, and the values are stored by name, so equal names would
    // overwrite each other.
    q.setSql(QStringLiteral(
        "select LO.LO_CODIGO, LO.LO_CONTAPADRAO, LO.LO_CONTASECUNDARIA_CODIGO, LO.LO_ENVIOCORR, LO.LO_DIAPGTOLOC, "
        "LO.LO_COBRAALUGUELANTECIPADO, LO.LO_EMAILPELOBANCO, LO.LO_EMAILPELOBANCOENDERECO, LO.LO_COBRANCAMENSCONF, "
        "LO.LO_COBRANCAMENSAGEM, LO.LO_ENDERECOCORRESPONDENCIA, LO.LO_CEPCORRESPONDENCIA, LO.LO_BAIRROCORRESPONDENCIA, "
        "CLO.CI_NOME CIDADE_LO, CLO.CI_ESTADO ESTADO_LO, "
        "CL.CL_NOME, CL.CL_TIPOPESSOA, CL.CL_CPF, CL.CL_CNPJ, CL.CL_ENVIOCORR, "
        "coalesce(CL.CL_FONERES, CL.CL_FONECOM, CL.CL_CELULAR) FONE, "
        "CL.CL_ENDERECORES, CL.CL_CEPRES, CL.CL_BAIRRORES, CRE.CI_NOME CIDADE_RES, CRE.CI_ESTADO ESTADO_RES, "
        "CL.CL_ENDERECOCOM, CL.CL_CEPCOM, CL.CL_BAIRROCOM, CCO.CI_NOME CIDADE_COM, CCO.CI_ESTADO ESTADO_COM, "
        "CL.CL_ENDERECOCORRESPONDENCIA, CL.CL_CEPCORRESPONDENCIA, CL.CL_BAIRROCORRESPONDENCIA, "
        "CCL.CI_NOME CIDADE_CORR, CCL.CI_ESTADO ESTADO_CORR, "
        "IM.IM_ENDERECO, IM.IM_CEP, BA.BA_NOME, CIM.CI_NOME CIDADE_IM, CIM.CI_ESTADO ESTADO_IM "
        "from LOCACOES LO "
        "left join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO "
        "left join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
        "left join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO "
        "left join CIDADES CIM on CIM.CI_CODIGO = BA.BA_CIDADE "
        "left join CIDADES CLO on CLO.CI_CODIGO = LO.LO_CIDADECORRESPONDENCIA "
        "left join CIDADES CRE on CRE.CI_CODIGO = CL.CL_CIDADERES "
        "left join CIDADES CCO on CCO.CI_CODIGO = CL.CL_CIDADECOM "
        "left join CIDADES CCL on CCL.CI_CODIGO = CL.CL_CIDADECORRESPONDENCIA "
        "where LO.LO_CODIGO = :PLOCACAO"));
    q.setParam(QStringLiteral("PLOCACAO"), codigo);
    q.open();
    Locacao l;
    l.codigo = codigo;
    if (q.eof())
        return l;
    l.encontrada = true;
    const QStringList nomes = q.fieldNames();
    for (int i = 0; i < nomes.size(); ++i)
        l.v.insert(nomes.at(i), q.value(i).toString().trimmed());
    // Only "P" means the main account. Otherwise the secondary code decides, and an empty one
    // reads as 0.
    l.conta = l.t("LO_CONTAPADRAO") == u"P" ? ContaCobranca::Principal : l.t("LO_CONTASECUNDARIA_CODIGO").toInt();
    l.diaPagamento = l.t("LO_DIAPGTOLOC").toInt();
    l.antecipado = l.t("LO_COBRAALUGUELANTECIPADO") == u"S";
    return l;
}

// Starts from empty sets, so a second call replaces the earlier titles. `progresso` may be empty;
// it receives the receipt's position counted from 1, just before that receipt is worked on.
void MontagemTitulos::MontarTitulos(const QList<ReciboParaTitulo> &recibos, const std::function<void(int)> &progresso)
{
    // Both flags speak for the whole run: the criticism of one title is enough to raise them, and
    // later good titles do not lower them.
    ExisteErro = ExisteAviso = false;
    m_titulos.emptyDataSet();
    m_itens.emptyDataSet();
    m_proximaChave = 1;
    SqlQuery q(m_db);
    q.setSql(QStringLiteral("select CF_VENCITEMBOLETO from CONFIGURACOES"));
    q.open();
    // Read once for all receipts. With no configuration row it stays empty, which leaves the
    // later-due-date rule in montarRecibo off.
    m_vencItemBoleto = q.eof() ? QString() : q.value(0).toString().trimmed();

    m_titulos.disableControls();
    m_itens.disableControls();
    const auto fim = qScopeGuard([this] {
        m_itens.enableControls();
        m_titulos.enableControls();
    });
    for (int i = 0; i < recibos.size(); ++i) {
        if (progresso)
            progresso(i + 1);
        montarRecibo(recibos.at(i));
    }
    m_itens.first();
}

// Makes the titles of one receipt: none when it has no items, one for all items, or one per run of
// equal months. The order inside the loop is fixed, as each step uses or replaces what the one
// before it wrote to the current title.
void MontagemTitulos::montarRecibo(const ReciboParaTitulo &recibo)
{
    if (recibo.itens.isEmpty())
        return;
    const Locacao loc = lerLocacao(recibo.locacao);
    const ConfiguracaoConta &cfg = configuracao(loc.conta);
    const bool mesAMes = cfg.texto(QStringLiteral("COBRANCAFORMA")) == u"Mês a Mês";

    // Items in the receipt's order; with "Mês a Mês" each run of one month is
    // a title, so a month split by another gives two.
    int inicio = 0;
    // Each pass takes the items from `inicio` up to, but not including, `fim`. With "Mês a Mês",
    // months 01/25, 01/25, 02/25 and 01/25 give the ranges 0-2, 2-3 and 3-4, so three titles. As
    // `fim` starts one past `inicio`, each pass consumes at least one item.
    while (inicio < recibo.itens.size()) {
        const QString mesGrupo = recibo.itens.at(inicio).value(QStringLiteral("DRL_MESREF")).toString();
        int fim = inicio + 1;
        if (mesAMes)
            while (fim < recibo.itens.size() && recibo.itens.at(fim).value(QStringLiteral("DRL_MESREF")).toString() == mesGrupo)
                ++fim;
        else
            fim = int(recibo.itens.size());

        // The title has to be posted before its items, because they take their link from its
        // CHAVE.
        abrirTitulo(recibo, loc, cfg, mesGrupo);
        const int chave = m_titulos.field(QStringLiteral("CHAVE")).asInteger();
        Currency pago, valor;
        QDate maiorVencimento;
        // The rent items as posted, for the criticism: looking them up in the
        // item set again would rebuild its view for every title.
        QList<AluguelTitulo> alugueis;
        for (int i = inicio; i < fim; ++i) {
            const QHash<QString, QVariant> &item = recibo.itens.at(i);
            m_itens.append();
            m_itens.field(QStringLiteral("CHAVEREMESSA")).setAsInteger(chave);
            m_itens.field(QStringLiteral("DRL_REMESSA")).setAsString(m_titulos.field(QStringLiteral("RM_NOSSONUMERO")).asString());
            for (auto c = item.constBegin(); c != item.constEnd(); ++c)
                m_itens.field(c.key()).setValue(c.value());
            // Read before the post: a filtered item set (the screen shows one
            // title's items) moves off a row it does not show.
            if (m_itens.field(QStringLiteral("DRL_TIPO")).asString() == u"A")
                alugueis << aluguelAtual();
            m_itens.post();
            // These sums cover this title's items only, and fecharGrupo uses them when the receipt
            // is split by month.
            pago += Currency::fromVariant(item.value(QStringLiteral("DRL_VALORPAGO")));
            valor += Currency::fromVariant(item.value(QStringLiteral("DRL_VALOR")));
            const QDate v = item.value(QStringLiteral("DRL_VENCIMENTO")).toDate();
            if (v.isValid() && (!maiorVencimento.isValid() || v > maiorVencimento))
                maiorVencimento = v;
        }
        // This must come before the later-due-date rule, since fecharGrupo sets or clears the due
        // date and would undo the rule's result.
        if (mesAMes)
            fecharGrupo(loc, mesGrupo, recibo.mesRef.mid(3, 2), pago, valor);
        // Every item of the title takes part in the later-due-date rule.
        ds::Field &vencimento = m_titulos.field(QStringLiteral("RM_DATAVENCIMENTO"));
        // The date only moves forward: a title due 05/03 with items due 01/03 and 10/03 becomes
        // due 10/03, while one due 15/03 stays. A title that has no date takes the latest item
        // date.
        if (m_vencItemBoleto == u"S" && maiorVencimento.isValid() && (vencimento.isNull() || maiorVencimento > vencimento.asDate())) {
            m_titulos.edit();
            vencimento.setAsDate(maiorVencimento);
            m_titulos.post();
        }
        // In the item set's order.
        std::stable_sort(alugueis.begin(), alugueis.end(), [](const AluguelTitulo &a, const AluguelTitulo &b) {
            return ds::compararValores(FieldType::Integer, a.item, b.item) < 0;
        });
        // Comes last, so that the final amount and due date are the ones judged.
        criticar(&alugueis);
        inicio = fim;
    }
}

// Appends and posts the title with the values of the whole receipt. When the receipt is split by
// month, fecharGrupo then replaces the amounts, due date, document number and month. The receipt's
// own figures stay in the RL_ fields.
void MontagemTitulos::abrirTitulo(const ReciboParaTitulo &recibo, const Locacao &loc, const ConfiguracaoConta &cfg, const QString &mesGrupo)
{
    auto campo = [this](const char *nome) -> ds::Field & { return m_titulos.field(QString::fromLatin1(nome)); };
    m_titulos.append();
    campo("CHAVE").setAsInteger(m_proximaChave++);
    // The label is looked up once per account and kept, since many receipts share the same one.
    auto rotulo = m_rotulos.constFind(loc.conta);
    if (rotulo == m_rotulos.constEnd())
        rotulo = m_rotulos.insert(loc.conta, RotuloContaCobranca(m_db, loc.conta));
    campo("CONTA").setAsString(*rotulo);
    campo("RM_CONTACOBRANCA").setAsString(QString::number(loc.conta));
    preencherSacado(loc);
    campo("RM_SACADOTELEFONE").setAsString(loc.t("FONE"));

    // A receipt paid above its value (fines, interest) is charged in full.
    const QString liquido = cfg.texto(QStringLiteral("COBRANCALANCARVALORLIQUIDO")).trimmed();
    // With a value of 1000 and 950 paid, "N" charges 1000 with a discount of 50, and another
    // setting charges 950 with no discount. With 1100 paid, both charge 1100 with no discount.
    if (recibo.valorPago > recibo.valor) {
        campo("RM_DOCUMENTOVALOR").setAsCurrency(recibo.valorPago);
        campo("RM_DOCUMENTODESCONTO").setAsCurrency(Currency());
    } else if (liquido == u"N") {
        campo("RM_DOCUMENTOVALOR").setAsCurrency(recibo.valor);
        campo("RM_DOCUMENTODESCONTO").setAsCurrency(recibo.valor - recibo.valorPago);
    } else {
        campo("RM_DOCUMENTOVALOR").setAsCurrency(recibo.valorPago);
        campo("RM_DOCUMENTODESCONTO").setAsCurrency(Currency());
    }
    const QDate hoje = Relogio::Hoje();
    campo("RM_DOCUMENTODATA").setAsDate(hoje);
    // Rent charged in advance falls due in the receipt's own month. Otherwise the reference given
    // by ProximaReferencia sets the month.
    const QDate vencimento =
        VencimentoTitulo(loc.diaPagamento, loc.antecipado ? recibo.mesRef : ProximaReferencia(recibo.mesRef), hoje);
    if (vencimento.isValid())
        campo("RM_DATAVENCIMENTO").setAsDate(vencimento);
    // The month is that of the title's first item and the year that of the receipt. An unknown
    // rental gets no number, and criticar reports this as missing.
    if (loc.encontrada)
        campo("RM_DOCUMENTONUMERO").setAsString(NumeroDocumentoTitulo(loc.codigo, mesGrupo.left(2) + u'/' + recibo.mesRef.mid(3, 2)));
    campo("RM_LOCACAO").setAsInteger(loc.codigo);
    campo("RM_MESREF").setAsString(recibo.mesRef);
    campo("RL_MESREF").setAsString(recibo.mesRef);
    campo("RL_VALOR").setAsCurrency(recibo.valor);
    campo("RL_VALORPAGO").setAsCurrency(recibo.valorPago);

    if (loc.t("LO_COBRANCAMENSCONF") == u"N") {
        campo("RM_COBRANCAMENSAGEM").setAsString(loc.t("LO_COBRANCAMENSAGEM"));
    } else {
        const QString mensagem = cfg.texto(QStringLiteral("COBRANCAMENSAGEM"));
        // The code and address are only added to an existing message, so an account without one
        // does not print them alone.
        if (!mensagem.trimmed().isEmpty()) {
            QString texto = mensagem;
            if (cfg.texto(QStringLiteral("COBRANCAAPARECERCODLOCACAO")) == u"S")
                texto += QStringLiteral(" / Loc ") + QString::number(loc.codigo);
            if (cfg.texto(QStringLiteral("COBRANCAAPARECERENDERECO")) == u"S")
                texto += QStringLiteral(" / ") + loc.t("IM_ENDERECO");
            campo("RM_COBRANCAMENSAGEM").setAsString(texto);
        }
        for (const char *linha : {"COBRANCAMENSAGEM2", "COBRANCAMENSAGEM3"}) {
            const QString texto = cfg.texto(QString::fromLatin1(linha));
            if (!texto.trimmed().isEmpty())
                m_titulos.field(QStringLiteral("RM_") + QString::fromLatin1(linha)).setAsString(texto);
        }
    }
    m_titulos.post();
}

// The payer of the current title, which is being edited: name, document,
// bank e-mail and the address the rental's correspondence choice names.
void MontagemTitulos::preencherSacado(const Locacao &loc)
{
    auto campo = [this](const char *nome) -> ds::Field & { return m_titulos.field(QString::fromLatin1(nome)); };
    campo("RM_SACADONOME").setAsString(loc.t("CL_NOME"));
    // Anything but "F" counts as a company, an empty type included, and the CNPJ is then the
    // document that is taken.
    const bool pessoaFisica = loc.t("CL_TIPOPESSOA") == u"F";
    campo("RM_SACADOTIPOPESSOA").setAsString(pessoaFisica ? QStringLiteral("F") : QStringLiteral("J"));
    campo("RM_SACADOCPFCNPJ").setAsString(loc.t(pessoaFisica ? "CL_CPF" : "CL_CNPJ"));
    // Written even when empty, so that refreshing a title drops an address the rental no longer
    // allows.
    campo("RM_SACADOEMAIL").setAsString(loc.t("LO_EMAILPELOBANCO") == u"S" ? loc.t("LO_EMAILPELOBANCOENDERECO") : QString());

    struct Endereco
    {
        const char *endereco, *cep, *cidade, *estado, *bairro;
    };
    // Each set names columns or aliases of the query in lerLocacao. A renamed column there must be
    // renamed here too, or that part of the address comes out empty.
    static const Endereco Imovel{"IM_ENDERECO", "IM_CEP", "CIDADE_IM", "ESTADO_IM", "BA_NOME"};
    static const Endereco Locacao{"LO_ENDERECOCORRESPONDENCIA", "LO_CEPCORRESPONDENCIA", "CIDADE_LO", "ESTADO_LO", "LO_BAIRROCORRESPONDENCIA"};
    static const Endereco Residencial{"CL_ENDERECORES", "CL_CEPRES", "CIDADE_RES", "ESTADO_RES", "CL_BAIRRORES"};
    static const Endereco Comercial{"CL_ENDERECOCOM", "CL_CEPCOM", "CIDADE_COM", "ESTADO_COM", "CL_BAIRROCOM"};
    static const Endereco Correspondencia{"CL_ENDERECOCORRESPONDENCIA", "CL_CEPCORRESPONDENCIA", "CIDADE_CORR", "ESTADO_CORR",
                                          "CL_BAIRROCORRESPONDENCIA"};
    // The property's address is the fallback. "O" on the rental takes the rental's own
    // correspondence address, and "L" passes the choice to the client, whose "R", "C" or "O"
    // selects one of the client's three addresses. An unknown letter at either level leaves the
    // property's.
    const Endereco *e = &Imovel;
    const QString envio = loc.t("LO_ENVIOCORR");
    if (envio == u"O") {
        e = &Locacao;
    } else if (envio == u"L") {
        const QString cliente = loc.t("CL_ENVIOCORR");
        e = cliente == u"R" ? &Residencial : cliente == u"C" ? &Comercial : cliente == u"O" ? &Correspondencia : &Imovel;
    }
    campo("RM_SACADOENDERECO").setAsString(loc.t(e->endereco));
    campo("RM_SACADOCEP").setAsString(loc.t(e->cep));
    campo("RM_SACADOCIDADE").setAsString(loc.t(e->cidade));
    campo("RM_SACADOESTADO").setAsString(loc.t(e->estado));
    campo("RM_SACADOBAIRRO").setAsString(loc.t(e->bairro));
}

// Replaces what abrirTitulo derived from the whole receipt with the figures of one month's items.
void MontagemTitulos::fecharGrupo(const Locacao &loc, const QString &mesGrupo, const QString &anoRecibo, Currency pago, Currency valor)
{
    auto campo = [this](const char *nome) -> ds::Field & { return m_titulos.field(QString::fromLatin1(nome)); };
    m_titulos.edit();
    // With items worth 1000 and 900 paid, the title is for 1000 with a discount of 100. With 1050
    // paid it is for 1050 with none, so the discount is never negative.
    if (pago > valor) {
        campo("RM_DOCUMENTOVALOR").setAsCurrency(pago);
        campo("RM_DOCUMENTODESCONTO").setAsCurrency(Currency());
    } else {
        campo("RM_DOCUMENTOVALOR").setAsCurrency(valor);
        campo("RM_DOCUMENTODESCONTO").setAsCurrency(valor - pago);
    }
    const QDate vencimento = VencimentoTitulo(loc.diaPagamento, loc.antecipado ? mesGrupo : ProximaReferencia(mesGrupo), Relogio::Hoje());
    // The date is cleared when none can be worked out, because the one abrirTitulo set belongs to
    // the receipt's reference and not to this group's month.
    if (vencimento.isValid())
        campo("RM_DATAVENCIMENTO").setAsDate(vencimento);
    else
        campo("RM_DATAVENCIMENTO").clear();
    if (loc.encontrada)
        campo("RM_DOCUMENTONUMERO").setAsString(NumeroDocumentoTitulo(loc.codigo, mesGrupo.left(2) + u'/' + anoRecibo));
    campo("RM_LOCACAO").setAsInteger(loc.codigo);
    campo("RM_MESREF").setAsString(mesGrupo);
    m_titulos.post();
}

// Adds one criticism to the current title behind those already there, parted by a dash. It opens
// and posts the edit itself, so the callers leave the title posted before calling it.
void MontagemTitulos::acrescentarErro(const QString &texto)
{
    ds::Field &erro = m_titulos.field(QStringLiteral("RM_ERRO"));
    m_titulos.edit();
    erro.setAsString(erro.asString().isEmpty() ? texto : erro.asString() + u'-' + texto);
    m_titulos.post();
    ExisteErro = true;
}

// Gives the months of the rental's rent items that sit in titles still collecting, oldest due date
// first. There is one entry per item, so a month can appear more than once.
QList<QString> MontagemTitulos::mesesEmAberto(int locacao) const
{
    SqlQuery q(m_db);
    q.setSql(QStringLiteral("select RI.RI_MESREF") + JuncaoItensTitulos() +
             QStringLiteral("where RI.RI_TIPO = 'A' and RI.RI_LOCACAO = :PLOCACAO and RI.RI_VENCIMENTO > :PLIMITE and ") + TituloAberto +
             QStringLiteral(" order by RI.RI_VENCIMENTO, RI.RI_MESREF"));
    q.setParam(QStringLiteral("PLOCACAO"), locacao);
    // Rent due 300 days ago or earlier is left out, which keeps very old titles from filling the
    // warning.
    q.setParam(QStringLiteral("PLIMITE"), Relogio::Hoje().addDays(-300));
    q.open();
    QList<QString> meses;
    for (; !q.eof(); q.next())
        meses << q.value(0).toString().trimmed();
    return meses;
}

// Asks whether this rental and month already have rent in a title still collecting. Unlike
// mesesEmAberto it has no date limit, and a month whose title was settled or written off can be
// charged again. A title with a null situation counts as open through the coalesce in
// TituloAberto.
bool MontagemTitulos::geradoAnteriormente(int locacao, const QString &mes) const
{
    SqlQuery q(m_db);
    q.setSql(QStringLiteral("select first 1 RI.RI_MESREF") + JuncaoItensTitulos() +
             QStringLiteral("where RI.RI_TIPO = 'A' and RI.RI_LOCACAO = :PLOCACAO and RI.RI_MESREF = :PMES and ") + TituloAberto);
    q.setParam(QStringLiteral("PLOCACAO"), locacao);
    q.setParam(QStringLiteral("PMES"), mes);
    q.open();
    return !q.eof();
}

// Finds the current title's rent items by filtering the item set, and gives them in that set's
// DRL_ITEM order. montarRecibo avoids this by passing the items it has just posted.
QList<MontagemTitulos::AluguelTitulo> MontagemTitulos::alugueisDoTitulo()
{
    const QString chave = QString::number(m_titulos.field(QStringLiteral("CHAVE")).asInteger());
    const QString filtro = m_itens.filter();
    const bool filtrado = m_itens.filtered();
    m_itens.disableControls();
    // Runs after the result is complete and restores the caller's filter, which may be the one
    // showing a single title's items on screen.
    const auto repor = qScopeGuard([&] {
        m_itens.setFilter(filtro);
        m_itens.setFiltered(filtrado);
        m_itens.first();
        m_itens.enableControls();
    });
    m_itens.setFilter(QStringLiteral("CHAVEREMESSA = ") + chave);
    m_itens.setFiltered(true);
    QList<AluguelTitulo> alugueis;
    for (m_itens.first(); !m_itens.eof(); m_itens.next()) {
        if (m_itens.field(QStringLiteral("DRL_TIPO")).asString() == u"A")
            alugueis << aluguelAtual();
    }
    return alugueis;
}

// Reads the item set's current row, whether it is still being filled or already posted. The first
// value tells a missing rental apart from code 0.
MontagemTitulos::AluguelTitulo MontagemTitulos::aluguelAtual() const
{
    const ds::Field &locacao = m_itens.field(QStringLiteral("DRL_LOCACAO"));
    return {!locacao.isNull(), locacao.asInteger(), m_itens.field(QStringLiteral("DRL_MESREF")).asString(),
            m_itens.field(QStringLiteral("DRL_ITEM")).value()};
}

// Judges the current title again. Old criticisms are not cleared here, so a caller empties RM_ERRO
// and RM_MENSAGEM first or texts may be repeated.
void MontagemTitulos::CriticarTitulo()
{
    criticar(nullptr);
}

// Alugueis: the title's rent items in the item set's order; read from the
// set when null.
void MontagemTitulos::criticar(const QList<AluguelTitulo> *alugueis)
{
    // Trimmed, so a field that holds only blanks counts as missing.
    auto texto = [this](const char *nome) { return m_titulos.field(QString::fromLatin1(nome)).asString().trimmed(); };
    ds::Field &valor = m_titulos.field(QStringLiteral("RM_DOCUMENTOVALOR"));
    if (valor.asCurrency() <= Currency())
        acrescentarErro(QStringLiteral("-Título com valor zerado ou negativo"));
    if (texto("RM_SACADONOME").isEmpty())
        acrescentarErro(QStringLiteral("Falta Nome do Sacado"));
    // At most one complaint about the document is made: absence is tested first, and then the
    // check digits are tested by the rule for the payer's type.
    const QString documento = texto("RM_SACADOCPFCNPJ");
    if (documento.isEmpty())
        acrescentarErro(QStringLiteral("Falta CPF/CNPJ"));
    else if (texto("RM_SACADOTIPOPESSOA") == u"F" && !ValidaCPF(documento))
        acrescentarErro(QStringLiteral("CPF do Sacado Inválido"));
    else if (texto("RM_SACADOTIPOPESSOA") == u"J" && !ValidaCNPJ(documento))
        acrescentarErro(QStringLiteral("CNPJ do Sacado Inválido"));
    static const std::pair<const char *, const char *> Obrigatorios[] = {
        {"RM_SACADOENDERECO", "Falta Endereço do Sacado"}, {"RM_SACADOCEP", "Falta CEP do Sacado ou Imóvel"},
        {"RM_SACADOCIDADE", "Falta Cidade do Sacado"},     {"RM_SACADOESTADO", "Falta Estado do Sacado"},
        {"RM_DOCUMENTOVALOR", "Falta Valor do Documento"}, {"RM_DOCUMENTODATA", "Falta Data do Documento"},
        {"RM_DATAVENCIMENTO", "Falta Data de Vencimento"}, {"RM_DOCUMENTONUMERO", "Falta Numero do Documento"},
    };
    // The texts carry accents and are decoded as UTF-8, whereas the field names are plain ASCII.
    for (const auto &[campo, falta] : Obrigatorios)
        if (m_titulos.field(QString::fromLatin1(campo)).isNull() || texto(campo).isEmpty())
            acrescentarErro(QString::fromUtf8(falta));

    // Runs only for a title with a document number, which spares the database queries when the
    // rental was not found.
    if (!texto("RM_DOCUMENTONUMERO").isEmpty()) {
        // The title's own rent items against the titles already stored.
        const QList<AluguelTitulo> lidos = alugueis ? QList<AluguelTitulo>() : alugueisDoTitulo();
        QString erro, aviso;
        bool abertosVistos = false;
        // Two findings of different weight are gathered: another title still open for the rental
        // is a warning, while an open title for the same month is an error. With 01/25 and 02/25
        // open, the warning reads "Título em aberto para esta locação-Mês 01/25-02/25".
        for (const AluguelTitulo &aluguel : alugueis ? *alugueis : lidos) {
            if (!abertosVistos && aluguel.temLocacao) {
                const QList<QString> meses = mesesEmAberto(aluguel.locacao);
                for (const QString &mes : meses)
                    aviso = aviso.isEmpty() ? QStringLiteral("Título em aberto para esta locação-Mês ") + mes : Juntar(aviso, mes);
                // Once a rental has given open months the search stops, so several rent items of
                // one rental do not list the same months again. After an empty answer the next
                // item is tried.
                abertosVistos = !meses.isEmpty();
            }
            if (geradoAnteriormente(aluguel.locacao, aluguel.mes))
                erro = erro.isEmpty() ? QStringLiteral("Titulo gerado anteriormente-") + aluguel.mes : Juntar(erro, aluguel.mes);
        }
        if (!erro.isEmpty() || !aviso.isEmpty()) {
            m_titulos.edit();
            if (!erro.isEmpty()) {
                m_titulos.field(QStringLiteral("RM_ERRO")).setAsString(erro);
                ExisteErro = true;
            }
            if (!aviso.isEmpty()) {
                m_titulos.field(QStringLiteral("RM_MENSAGEM")).setAsString(aviso);
                ExisteAviso = true;
            }
            m_titulos.post();
        }
    }
    // A missing district is a warning only, joined to the one about open titles when both apply.
    // It therefore goes to RM_MENSAGEM and does not raise ExisteErro.
    if (texto("RM_SACADOBAIRRO").isEmpty()) {
        ds::Field &mensagem = m_titulos.field(QStringLiteral("RM_MENSAGEM"));
        m_titulos.edit();
        mensagem.setAsString(Juntar(mensagem.asString(), QStringLiteral("Falta Bairro do Sacado")));
        m_titulos.post();
        ExisteAviso = true;
    }
}

// Takes the payer's data anew from the database after it was corrected, then judges the title
// again. Amounts, items and document number stay as they were assembled.
void MontagemTitulos::AtualizarSacadoTitulo()
{
    const Locacao loc = lerLocacao(m_titulos.field(QStringLiteral("RM_LOCACAO")).asInteger());
    m_titulos.edit();
    preencherSacado(loc);
    ds::Field &vencimento = m_titulos.field(QStringLiteral("RM_DATAVENCIMENTO"));
    // A title left waiting may have passed its date, so it is moved up to today. A missing date
    // stays missing, and the criticism reports it.
    if (!vencimento.isNull() && vencimento.asDate() < Relogio::Hoje())
        vencimento.setAsDate(Relogio::Hoje());
    // The old texts go before the new check, which appends to them, and the post must come first
    // because the criticism opens edits of its own.
    m_titulos.field(QStringLiteral("RM_ERRO")).setAsString(QString());
    m_titulos.field(QStringLiteral("RM_MENSAGEM")).setAsString(QString());
    m_titulos.post();
    CriticarTitulo();
}
