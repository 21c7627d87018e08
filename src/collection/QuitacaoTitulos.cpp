/*
 * Turns a paid bank-collection title into its settlement records: a tenant receipt for a rent
 * title, a paid instalment for a receivable, and an entry in the cash or account book. A title is
 * found by one key, built alike in SQL and in C++, and TituloLido::Ler reads its row, its receipt
 * and its items so that the later steps need not query them again. QuitarReciboDoTitulo then locks
 * the rental, checks for earlier settlements and has QuitacaoRecibo write header, lines and title
 * state in that order. Refusals and critics come back in the result, while a database conflict is
 * thrown on to the caller. ContasQuitacao keeps the bank data of the collection accounts between
 * titles.
 */
#include "collection/QuitacaoTitulos.h"

#include "collection/NossoNumero.h"
#include "common/library/EsperaTrava.h"
#include "ledger/ContasBancarias.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/EscritaLinha.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/data/SqlQuery.h"
#include "platform/log/Diagnostico.h"
#include "receipts/QuitacaoRecibos.h"

#include <QRegularExpression>

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace {

// Taken as "already settled" once the receipt header is written; the same code raised by the
// header's own insert is reported as a general database failure.
constexpr int ChaveDuplicada = -803;
constexpr int LarguraDocumentoLivro = 15;
const QString TituloGravar = QStringLiteral("Erro (Gravar)");
const QString TituloAtencao = QStringLiteral("Atenção (Cobrança Bancária)");
const QString Separador = QString(65, u'-');

// The amount is handed over with four decimals and the mask shows two, with at least one digit
// before the separator, so half a unit keeps its leading zero.
QString Valor(const QVariant &v)
{
    return ds::Formato::FormatFloat(QStringLiteral("#########0.00"), Currency::fromVariant(v).toSql(4));
}

// The title's columns this unit reads, found by account and our-number key.
QVariantMap LerTitulo(const QSqlDatabase &db, const ChaveTitulo &t, const QString &colunas)
{
    // `colunas` becomes part of the statement's text, so it must be a plain column list, not data.
    SqlQuery q(db);
    q.setSql(QStringLiteral("select %1 from REMESSA where %2").arg(colunas, CondicaoChaveTitulo(QStringLiteral("RM_CONTA"), QStringLiteral("RM_NOSSONUMERO"))));
    // ValorChaveTitulo lets the invalid_argument of a malformed our-number through, so callers
    // test NossoNumeroValido before they come here.
    q.setParam(QStringLiteral("PCHAVETITULO"), ValorChaveTitulo(t));
    q.open();
    QVariantMap linha;
    // An empty map means that no row matched. A row whose columns are all null still fills the map
    // with its names, so isEmpty() tells the two apart.
    if (q.eof())
        return linha;
    for (int i = 0; i < q.fieldNames().size(); ++i)
        linha.insert(q.fieldNames().at(i), q.value(i));
    return linha;
}

// The values are passed by position, so their order must follow EstadoTitulo's members. A column
// that was not selected comes out as a null value, without an error.
EstadoTitulo EstadoDaLinha(const QVariantMap &t)
{
    return EstadoTitulo{t.value(QStringLiteral("RM_SITUACAO")), t.value(QStringLiteral("RM_ENVIADOSITE")),
                        t.value(QStringLiteral("RM_RECIBOBAIXAMANUAL")), t.value(QStringLiteral("RM_DATAPGTO")),
                        t.value(QStringLiteral("RM_VALORPAGO"))};
}

ResultadoQuitacaoTitulo Recusa(RecusaQuitacao tipo, const QString &mensagem, const QString &titulo = TituloAtencao)
{
    ResultadoQuitacaoTitulo r;
    r.recusa = tipo;
    r.mensagem = mensagem;
    r.tituloMensagem = titulo;
    return r;
}

// Answers both an our-number that cannot form a key and a key without a row; the user sees the
// same message for either.
ResultadoQuitacaoTitulo TituloDesconhecido(const ChaveTitulo &t)
{
    return Recusa(RecusaQuitacao::Dados, QStringLiteral("Título \"%1\" da conta %2 não encontrado.").arg(t.nossoNumero).arg(t.conta));
}

// An item's columns, each found by its name given as a literal (taken as it
// stands, not copied into a text of its own for every look).
struct ItemTitulo
{
    QVariantMap c;
    template <qsizetype N>
    QVariant operator[](const char16_t (&nome)[N]) const
    {
        // N counts the literal's terminating zero, which must not be part of the key: u"RI_TIPO"
        // has N = 8 and is looked up with 7 characters. The unowned text lives just for this
        // look-up, while the literal outlives it.
        return c.value(QString::fromRawData(reinterpret_cast<const QChar *>(nome), N - 1));
    }
    template <qsizetype N>
    QString texto(const char16_t (&nome)[N]) const
    {
        // A null or missing column reads as empty text, and blanks around a stored value do not
        // count in comparisons such as RI_TIPO with "A".
        return (*this)[nome].toString().trimmed();
    }
    template <qsizetype N>
    int inteiro(const char16_t (&nome)[N]) const
    {
        // Null, missing and non-numeric values all read as 0, which the callers take as "no
        // rental", "no instalment" or "no entry".
        return (*this)[nome].toInt();
    }
};

// The item columns the settlement checks, each with the value of the pending
// entry it carries (LL_VALOR: 0 for an entry without one, null when that
// entry is gone or the item carries none, code 0 being none); looked up
// for those items only. The receipt's lines take the rest straight from the
// table (GravarItens), so they are not read here.
// With them, for a rent item and a scheduled instalment's item that name
// their month, the tenant receipt that settled that month already
// (RECIBO_DO_ALUGUEL, RECIBO_DA_PARCELA: -1 for none; null when the item
// names no month, which only the title's document number gives). The title
// is settled in the snapshot transaction it was read in, so what the read
// found is what a look-up at the settlement would find.
QString ColunasItem()
{
    QStringList colunas;
    for (const char *c : {"RI_ITEM", "RI_NOSSONUMERO", "RI_LOCACAO", "RI_TIPO", "RI_DESCRICAO", "RI_VALOR", "RI_MESREF", "RI_LANCPRG", "RI_CODLANC"})
        colunas << QStringLiteral("I.") + QLatin1String(c);
    // The aliases are the keys that Verificar and criticarLancamento look up. In the first case
    // the coalesce sits inside the sub-select, so it turns an entry's null value into 0 but leaves
    // a missing entry null. In the other two it sits outside, so a search that found nothing gives
    // -1 and null is left to mean that no search was made.
    colunas << QStringLiteral("case when I.RI_CODLANC <> 0 then (select coalesce(LL_VALOR, 0) from LANCLOC where LL_CODIGO = I.RI_CODLANC) end "
                              "as LL_VALOR")
            << QStringLiteral("case when I.RI_TIPO = 'A' and trim(I.RI_MESREF) <> '' then coalesce((select first 1 DRL_RECIBO from DRELOC "
                              "where DRL_TIPO = 'A' and DRL_LOCACAO = I.RI_LOCACAO and DRL_MESREF = trim(I.RI_MESREF)), -1) end "
                              "as RECIBO_DO_ALUGUEL")
            << QStringLiteral("case when I.RI_LANCPRG > 0 and trim(I.RI_MESREF) <> '' then coalesce((select first 1 DRL_RECIBO from DRELOC "
                              "where DRL_LANCPRG = I.RI_LANCPRG and DRL_MESREF = trim(I.RI_MESREF)), -1) end "
                              "as RECIBO_DA_PARCELA");
    return colunas.join(QStringLiteral(", "));
}

// The receipt that settled an item's month: as the items read found it, or
// looked up by `ler` when the read could not.
template <typename Ler>
std::optional<int> ReciboDoMes(const QVariant &lido, Ler ler)
{
    // For example, a null runs `ler`, -1 means searched and not settled, and 42 is the receipt
    // that settled the month. Mixing up null and -1 would either skip the check or repeat a query
    // already answered.
    if (lido.isNull())
        return ler();
    const int recibo = lido.toInt();
    return recibo < 0 ? std::nullopt : std::optional<int>(recibo);
}

// The title's items by RI_ITEM: as the caller's read found them when it has
// them, else read here.
QList<ItemTitulo> ItensDoTitulo(const QSqlDatabase &db, const ChaveTitulo &t, const TituloLido *lido = nullptr)
{
    QList<ItemTitulo> itens;
    // A list that is present but empty counts as read: the title has no items and no query is
    // made.
    if (lido && lido->itens()) {
        for (const QVariantMap &c : *lido->itens())
            itens.append(ItemTitulo{c});
        return itens;
    }
    // The text does not depend on the title, so it is built once and just the key parameter
    // changes from call to call.
    static const QString sql =
        QStringLiteral("select %1 from REMESSAITEM I where %2 order by I.RI_ITEM")
            .arg(ColunasItem(),
                 CondicaoChaveTitulo(QStringLiteral("I.RI_CONTA"), QStringLiteral("I.RI_NOSSONUMERO")));
    SqlQuery q(db);
    q.setSql(sql);
    q.setParam(QStringLiteral("PCHAVETITULO"), ValorChaveTitulo(t));
    q.open();
    // Each item's columns in the order of their names: a map filled in its
    // own order takes each name at its end, without a search.
    const QStringList nomes = q.fieldNames();
    // Holds column positions sorted by column name: for columns B, A, C it becomes 1, 0, 2, and
    // the insertions below then arrive as A, B, C.
    QList<int> ordem(nomes.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::sort(ordem.begin(), ordem.end(), [&nomes](int a, int b) { return nomes.at(a) < nomes.at(b); });
    for (; !q.eof(); q.next()) {
        ItemTitulo i;
        for (const int k : std::as_const(ordem))
            i.c.insert(i.c.cend(), nomes.at(k), q.value(k));
        itens.append(i);
    }
    return itens;
}

// The settlement of one rent title, inside its savepoint.
class QuitacaoRecibo
{
public:
    // Keeps references to its arguments, so they must all outlive the object. The caller sets
    // `locatario` from the rental's lock, then calls Verificar, GravarCabecalho, GravarItens and
    // GuardarTitulo in that order, since the header gives the receipt number the other two write.
    QuitacaoRecibo(const QSqlDatabase &db, const ChaveTitulo &t, const QVariantMap &titulo, const DocumentoTitulo &doc, ContasQuitacao &contas)
        : m_db(db), m_t(t), m_titulo(titulo), m_doc(doc), m_contas(contas)
    {
        const QString numero = titulo.value(QStringLiteral("RM_DOCUMENTONUMERO")).toString().trimmed();
        // Used in messages and critics alone; the queries take the parsed m_doc.locacao. A
        // document "12345.678" shows as "12345", and "12345678" without a point shows as "1234".
        m_locacaoTexto = numero.left(numero.contains(u'.') ? 5 : 4);
        // This text is stored as the header's month and fills in for items without one; the copy
        // in GravarItens casts it to varchar(5), so month, slash and year must fit in five
        // characters.
        m_mes = doc.mes + u'/' + doc.ano;
    }

    // Critics gather here whether or not the settlement goes through, so a successful result can
    // carry them too.
    ResultadoQuitacaoTitulo r;
    // Lets the error handler tell a failed header insert from a failure in the lines or the
    // title's record.
    bool depoisDoCabecalho = false;
    // Stays 0 until the sequence has been read, and a failure message built before that shows 0.
    int numero = 0;
    int locatario = 0;  // as the rental's lock read it

    // False when a month is settled already (critics and refusal in r).
    bool Verificar(const QList<ItemTitulo> &itens)
    {
        // The loop does not stop at the first settled month: every item is looked at so that all
        // critics are collected, while recusar keeps the first refusal's message.
        for (const ItemTitulo &i : itens) {
            // Items of another rental are passed over here and in GravarItens; the two must agree,
            // or lines would be written that were never checked.
            if (i.inteiro(u"RI_LOCACAO") != m_doc.locacao)
                continue;
            const QString mes = mesDoItem(i);
            if (i.texto(u"RI_TIPO") == u"A") {
                // The look-up in the lambda runs just for an item that names no month, because the
                // items' query had no month to search by; `mes` is then the title's.
                if (const auto n = ReciboDoMes(i[u"RECIBO_DO_ALUGUEL"], [&] { return ReciboLocatarioDoAluguel(m_db, m_doc.locacao, mes); })) {
                    r.criticas << QStringLiteral("NÃO FOI POSSÍVEL LANÇAR RECIBO! Aluguel já está quitado.")
                               << LinhaCritica(QStringLiteral("Nosso Numero"), i.texto(u"RI_NOSSONUMERO"))
                               << LinhaCritica(QStringLiteral("Locação"), m_locacaoTexto)
                               << LinhaCritica(QStringLiteral("Mês Ref."), mes)
                               << LinhaCritica(QStringLiteral("Valor Emitido"), Valor(i[u"RI_VALOR"]))
                               << LinhaCritica(QStringLiteral("Recibo"), QString::number(*n).rightJustified(5, u'0')) << Separador;
                    // Receipt numbers are shown with at least five digits, so 42 appears as 00042.
                    recusar(QStringLiteral("Locação \"%1\" mês \"%2\" já foi quitada no recibo %3.")
                                .arg(m_locacaoTexto, mes, QString::number(*n).rightJustified(5, u'0')));
                }
            }
            // Tested whatever the item's type, so a rent item that also belongs to a scheduled
            // entry has to pass both checks.
            if (i.inteiro(u"RI_LANCPRG") > 0) {
                if (const auto n = ReciboDoMes(i[u"RECIBO_DA_PARCELA"],
                                               [&] { return ReciboLocatarioDaParcela(m_db, i.inteiro(u"RI_LANCPRG"), mes); }))
                    recusar(QStringLiteral("Locação \"%1\" mês \"%2\": a parcela do lançamento programado %3 já foi quitada no recibo %4.")
                                .arg(m_locacaoTexto, mes)
                                .arg(i.inteiro(u"RI_LANCPRG"))
                                .arg(QString::number(*n).rightJustified(5, u'0')));
            }
        }
        return r.recusa == RecusaQuitacao::Nenhuma;
    }

    void GravarCabecalho()
    {
        // A sequence value is not given back by a rollback, so a settlement that fails after this
        // point leaves a gap in the receipt numbers.
        SqlQuery seq(m_db);
        seq.setSql(QStringLiteral("select next value for SEQ_RECIBLOC from RDB$DATABASE"));
        seq.open();
        numero = seq.value(0).toInt();
        // The bank's name goes into RL_RECEBIDOVIA, which is cut to 30 characters: the prefix
        // takes 14, so 16 are left for the name.
        const QString banco = m_contas.banco(m_db, m_t.conta);
        InserirLinha(m_db, QStringLiteral("RECIBLOC"),
                     {{QStringLiteral("RL_CODIGO"), numero},
                      {QStringLiteral("RL_LOCACAO"), m_doc.locacao},
                      {QStringLiteral("RL_LOCATARIO"), locatario},
                      {QStringLiteral("RL_MESREF"), m_mes},
                      {QStringLiteral("RL_DATAPGTO"), m_titulo.value(QStringLiteral("RM_DATAPGTO"))},
                      {QStringLiteral("RL_VALORPAGO"), Currency::fromVariant(m_titulo.value(QStringLiteral("RM_VALORPAGO"))).toVariant()},
                      {QStringLiteral("RL_OBS"), QStringLiteral("LIQUIDADO VIA BOLETO")},
                      {QStringLiteral("RL_RECEBIDOVIA"), (QStringLiteral("APROPRIAÇÃO - ") + banco).left(30)},
                      {QStringLiteral("RL_NOSSONUMERO"), m_titulo.value(QStringLiteral("RM_NOSSONUMERO"))}});
        // Must follow the insert. Set earlier, a duplicate key on the header itself would be
        // reported as a title or month that is already settled.
        depoisDoCabecalho = true;
    }

    // The receipt's lines are the title's items of the receipt's rental, in
    // item order, copied by one statement; the entries they carried go in one
    // more.
    void GravarItens(const QList<ItemTitulo> &itens)
    {
        QList<int> removidos;  // entries an earlier item of this title carried
        for (const ItemTitulo &i : itens) {
            if (i.inteiro(u"RI_LOCACAO") != m_doc.locacao)
                continue;
            const QString codigo = i.texto(u"RI_CODLANC");
            // An item without an entry may hold either an empty code or "0"; neither may reach the
            // delete list.
            const bool temLancamento = !codigo.isEmpty() && codigo != u"0";
            // Must come before the code is added to `removidos`, or an item would find its own
            // code there and be reported as missing. If two items carry code 77, the first is
            // compared with the entry, and the second is criticised as not found because the first
            // one uses the entry up. A code of "0" on an "L" item is criticised as not found as
            // well.
            if (i.texto(u"RI_TIPO") == u"L" && !codigo.isEmpty())
                criticarLancamento(i, codigo, !i[u"LL_VALOR"].isNull() && !removidos.contains(codigo.toInt()));
            // A scheduled instalment stays scheduled: its stored line marks the month done.
            if (temLancamento && i.inteiro(u"RI_LANCPRG") <= 0 && !removidos.contains(codigo.toInt()))
                removidos.append(codigo.toInt());
        }
        static const QString Copia =
            QStringLiteral("insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_TIPO, DRL_DESCRICAO, DRL_VALOR, DRL_VENCIMENTO, DRL_MESREF, "
                           "DRL_VALORPAGO, DRL_MULTA, DRL_OBS, DRL_RECLOC, DRL_LANCPRG, DRL_GRUPO) "
                           "select cast(:PRECIBO as integer), row_number() over (order by RI_ITEM), RI_LOCACAO, RI_TIPO, RI_DESCRICAO, RI_VALOR, "
                           "RI_VENCIMENTO, coalesce(nullif(trim(RI_MESREF), ''), cast(:PMES as varchar(5))), RI_VALORPAGO, RI_MULTA, RI_OBS, "
                           "RI_RECLOC, RI_LANCPRG, iif(RI_GRUPO > 0, RI_GRUPO, null) from REMESSAITEM where %1 and coalesce(RI_LOCACAO, 0) = :PLOCACAO")
                .arg(CondicaoChaveTitulo(QStringLiteral("RI_CONTA"), QStringLiteral("RI_NOSSONUMERO")));
        EscritaLinha escrita(m_db);
        escrita.Executar(
            Copia,
            {{QStringLiteral("PRECIBO"), numero},
             {QStringLiteral("PMES"), m_mes},
             {QStringLiteral("PCHAVETITULO"), ValorChaveTitulo(m_t)},
             {QStringLiteral("PLOCACAO"), m_doc.locacao}});
        // An empty list would produce "in ()", which is not valid SQL.
        if (removidos.isEmpty())
            return;
        // The text and its markers' names for as many entries, built once per number.
        struct Exclusao
        {
            QString sql;
            QStringList nomes;
        };
        // Kept per thread, so no lock is needed, and keyed by the number of entries because the
        // text depends on nothing else.
        thread_local QHash<qsizetype, Exclusao> exclusoes;
        auto exclusao = exclusoes.constFind(removidos.size());
        if (exclusao == exclusoes.cend()) {
            Exclusao e;
            QStringList marcas;
            // For two entries the text ends in "in (:PCODIGO0, :PCODIGO1)", and `nomes` holds the
            // same names without the colon for binding the codes.
            for (int k = 0; k < removidos.size(); ++k) {
                e.nomes << QStringLiteral("PCODIGO%1").arg(k);
                marcas << u':' + e.nomes.last();
            }
            e.sql = QStringLiteral("delete from LANCLOC where LL_CODIGO in (%1)").arg(marcas.join(QStringLiteral(", ")));
            exclusao = exclusoes.insert(removidos.size(), e);
        }
        QVariantMap codigos;
        for (int k = 0; k < removidos.size(); ++k)
            codigos.insert(exclusao->nomes.at(k), removidos.at(k));
        escrita.Executar(exclusao->sql, codigos);
    }

    // Writes the row that ReciboDoTitulo and TituloLido::Ler later find, which is what makes a
    // second settlement of the title be refused. The state stored is the caller's `antes` when
    // given: a caller that has already changed the title must pass it, or the changed state would
    // be recorded instead.
    void GuardarTitulo(const std::optional<EstadoTitulo> &antes)
    {
        const EstadoTitulo e = antes ? *antes
                                     : EstadoTitulo{m_titulo.value(QStringLiteral("RM_SITUACAO")), m_titulo.value(QStringLiteral("RM_ENVIADOSITE")),
                                                    m_titulo.value(QStringLiteral("RM_RECIBOBAIXAMANUAL")),
                                                    m_titulo.value(QStringLiteral("RM_DATAPGTO")), m_titulo.value(QStringLiteral("RM_VALORPAGO"))};
        // A null paid value is stored as null and not as 0, so a title without a payment stays
        // distinct from one paid with nothing.
        InserirLinha(m_db, QStringLiteral("RECIBLOCTITULOS"),
                     {{QStringLiteral("RT_RECIBO"), numero},
                      {QStringLiteral("RT_CONTA"), m_t.conta},
                      {QStringLiteral("RT_NOSSONUMERO"), m_titulo.value(QStringLiteral("RM_NOSSONUMERO"))},
                      {QStringLiteral("RT_SITUACAO"), e.situacao},
                      {QStringLiteral("RT_ENVIADOSITE"), e.enviadoSite},
                      {QStringLiteral("RT_RECIBOBAIXAMANUAL"), e.baixaManual},
                      {QStringLiteral("RT_DATAPGTO"), e.dataPagamento},
                      {QStringLiteral("RT_VALORPAGO"), e.valorPago.isNull() ? QVariant() : Currency::fromVariant(e.valorPago).toVariant()}});
    }

    // The message for a failure up to and including the header's insert. It lists the values meant
    // for that row so the user can find the offending one; an invalid payment date is left blank.
    QString FalhaCabecalho() const
    {
        const QDate data = m_titulo.value(QStringLiteral("RM_DATAPGTO")).toDate();
        return QStringLiteral("Não foi possível quitar o recibo.\r\n\r\nCODIGO: %1\r\nLOCAÇÃO: %2\r\nMÊS REF.: %3\r\nLOCATÁRIO: %4\r\n"
                              "DATA PGTO: %5\r\nVALOR PAGO: %6\r\nNOSSO NÚM.: %7\r\nRECIBO VIA: APROPRIAÇÃO\r\nVerifique os dados.")
            .arg(numero)
            .arg(m_doc.locacao)
            .arg(m_mes)
            .arg(locatario)
            .arg(data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString())
            .arg(Currency::fromVariant(m_titulo.value(QStringLiteral("RM_VALORPAGO"))).toBr())
            .arg(m_titulo.value(QStringLiteral("RM_NOSSONUMERO")).toString().trimmed());
    }

private:
    // Each item counts in its own month; an item without one in the title's.
    QString mesDoItem(const ItemTitulo &i) const
    {
        const QString mes = i.texto(u"RI_MESREF");
        return mes.isEmpty() ? m_mes : mes;
    }

    void recusar(const QString &mensagem)
    {
        // The first refusal stands, so the message names the earliest item in the list that was
        // settled before.
        if (r.recusa != RecusaQuitacao::Nenhuma)
            return;
        r.recusa = RecusaQuitacao::JaQuitado;
        r.mensagem = mensagem;
        r.tituloMensagem = TituloAtencao;
    }

    // An entry item whose pending entry is gone or of another value is still
    // written with the title's value; the critic says so. The entry's value
    // came with the item.
    void criticarLancamento(const ItemTitulo &i, const QString &codigo, bool existe)
    {
        const Currency valor = Currency::fromVariant(i[u"RI_VALOR"]);
        // Signs are ignored in the comparison: an entry of 50.00 and an item of -50.00 count as
        // equal and raise no critic.
        const auto absoluto = [](const Currency &c) { return c < Currency() ? -c : c; };
        QString primeira = QStringLiteral("Item não encontrado no cadastro de lançamentos.");
        QList<std::pair<QString, QString>> valores;
        // The first text stands for a missing entry, and for code "0", which names none; it is
        // replaced when the entry exists with another value.
        if (existe && codigo != u"0") {
            if (absoluto(Currency::fromVariant(i[u"LL_VALOR"])) == absoluto(valor))
                return;
            primeira = QStringLiteral("Item com valor diferente ao encontrado no cadastro de lançamentos.");
            valores = {{QStringLiteral("Valor na Cobrança"), Valor(i[u"RI_VALOR"])}, {QStringLiteral("Valor nos Lançamentos"), Valor(i[u"LL_VALOR"])}};
        } else {
            valores = {{QStringLiteral("Valor Emitido"), Valor(i[u"RI_VALOR"])}};
        }
        r.criticas << primeira << QStringLiteral("Lançado no recibo normalmente pelo valor constante na cobrança.")
                   << LinhaCritica(QStringLiteral("Nosso Numero"), i.texto(u"RI_NOSSONUMERO"))
                   << LinhaCritica(QStringLiteral("Locação"), m_locacaoTexto) << LinhaCritica(QStringLiteral("Mês Ref."), mesDoItem(i))
                   << LinhaCritica(QStringLiteral("Descrição"), i.texto(u"RI_DESCRICAO"));
        for (const auto &[rotulo, texto] : valores)
            r.criticas << LinhaCritica(rotulo, texto);
        r.criticas << LinhaCritica(QStringLiteral("Código do Lançamento"), codigo) << Separador;
    }

    const QSqlDatabase &m_db;
    const ChaveTitulo &m_t;
    const QVariantMap &m_titulo;
    const DocumentoTitulo &m_doc;
    ContasQuitacao &m_contas;
    QString m_locacaoTexto, m_mes;
};

// Looks in the rows GuardarTitulo writes; an empty result means no receipt is recorded for the
// title.
std::optional<int> ReciboDoTitulo(const QSqlDatabase &db, const ChaveTitulo &t)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select first 1 RT_RECIBO from RECIBLOCTITULOS where %1")
                 .arg(CondicaoChaveTitulo(QStringLiteral("RT_CONTA"), QStringLiteral("RT_NOSSONUMERO"))));
    q.setParam(QStringLiteral("PCHAVETITULO"), ValorChaveTitulo(t));
    q.open();
    return q.eof() ? std::nullopt : std::optional<int>(q.value(0).toInt());
}

ResultadoQuitacaoTitulo JaQuitado(const ChaveTitulo &t, int recibo)
{
    return Recusa(RecusaQuitacao::JaQuitado,
                  QStringLiteral("O título \"%1\" já foi quitado no recibo %2.").arg(t.nossoNumero, QString::number(recibo).rightJustified(5, u'0')));
}

// ChaveNossoNumero reports a malformed number by throwing; its result is dropped here and the
// exception becomes a yes or no. Public functions call this first so that such a number ends as
// "not found" and not as an exception.
bool NossoNumeroValido(const QString &nossoNumero)
{
    try {
        ChaveNossoNumero(nossoNumero);
        return true;
    } catch (const std::invalid_argument &) {
        return false;
    }
}

// "Cont <receivable> - P <instalment>" in the book's 15 characters: blanks
// give way before any digit does.
QString DocumentoParcela(int conta, std::optional<int> parcela)
{
    // With instalment 5, receivable 123 gives "Cont 123 - P 05", exactly 15 characters. Receivable
    // 1234 would need 16 and becomes "Cont 1234-P 05"; 123456 is still too long in that form and
    // becomes "Cont123456-P05". The blankless form holds up to seven digits of receivable beside a
    // two-digit instalment. Without an instalment the part after the P stays empty.
    const QString numero = parcela ? QString::number(*parcela).rightJustified(2, u'0') : QString();
    QString documento = QStringLiteral("Cont %1 - P %2").arg(conta).arg(numero);
    if (documento.size() > LarguraDocumentoLivro)
        documento = QStringLiteral("Cont %1-P %2").arg(conta).arg(numero);
    if (documento.size() > LarguraDocumentoLivro)
        documento.remove(u' ');
    return documento;
}

} // namespace

// The parameter's name is fixed, so whoever uses the condition must set PCHAVETITULO to
// ValorChaveTitulo. The expression is the one the title index is built on; written differently, it
// would still match but could no longer use that index.
QString CondicaoChaveTitulo(const QString &colunaConta, const QString &colunaNossoNumero)
{
    return QStringLiteral("LPAD(%1, 10, '0') || %2 = :PCHAVETITULO").arg(colunaConta, ChaveNossoNumeroSql(colunaNossoNumero));
}

QString ValorChaveTitulo(const ChaveTitulo &titulo)
{
    // Must produce exactly what the SQL condition computes. The account is padded to ten digits,
    // enough for the largest int, so account and our-number cannot run into each other: account 12
    // gives 0000000012 followed by the number's key.
    return QString::number(titulo.conta).rightJustified(10, u'0') + ChaveNossoNumero(titulo.nossoNumero);
}

// Label and colon are padded on the left to 57 characters so that the values line up: "Recibo: "
// has 8 characters and gets 49 blanks before it. A longer label is not cut.
QString LinhaCritica(const QString &rotulo, const QString &valor)
{
    return (rotulo + QStringLiteral(": ")).rightJustified(57) + valor;
}

std::optional<EstadoTitulo> LerEstadoTitulo(const QSqlDatabase &db, const ChaveTitulo &titulo)
{
    if (!NossoNumeroValido(titulo.nossoNumero))
        return std::nullopt;
    // The list must name the five columns EstadoDaLinha reads; one left out would come back as
    // null without any error.
    const QVariantMap t =
        LerTitulo(db, titulo, QStringLiteral("RM_SITUACAO, RM_ENVIADOSITE, RM_RECIBOBAIXAMANUAL, RM_DATAPGTO, RM_VALORPAGO"));
    if (t.isEmpty())
        return std::nullopt;
    return EstadoDaLinha(t);
}

namespace {

// The title's row by the title index's own expression, with the receipt the
// title is recorded with, for the settlement's check. Its items come by a
// statement of their own (ItensDoTitulo): joined to the title, each item's
// row would carry every title column again, and the engine hands over each
// column of each row at a cost.
QString SqlTituloLido(const QString &outras)
{
    // The statement has two markers for the same key. CondicaoChaveTitulo fixes the name of its
    // own, so the receipt's sub-select writes the condition out with PCHAVERECIBO, and both have
    // to be set. `outras` is a ready column list, and the comma before it is added just when there
    // is one.
    return QStringLiteral("select RM_NOSSONUMERO, RM_DOCUMENTONUMERO, RM_DATAPGTO, RM_VALORPAGO, RM_SITUACAO, RM_ENVIADOSITE, "
                          "RM_RECIBOBAIXAMANUAL, RM_ORIGEM, RM_LOCACAO, RM_MESREF, RM_CONTARECEBER, RM_CODCONTARECEBER, RM_SACADONOME, "
                          "RM_SACADOTIPOPESSOA, RM_SACADOCPFCNPJ, RM_REMESSANOME, RM_SEQUENCIAL, RM_DOCUMENTOVALOR, "
                          "(select first 1 RT_RECIBO from RECIBLOCTITULOS where LPAD(RT_CONTA, 10, '0') || %1 = :PCHAVERECIBO) "
                          "as RECIBO_DO_TITULO%2 from REMESSA where %3")
        .arg(ChaveNossoNumeroSql(QStringLiteral("RT_NOSSONUMERO")), outras.isEmpty() ? QString() : QStringLiteral(", ") + outras,
             CondicaoChaveTitulo(QStringLiteral("RM_CONTA"), QStringLiteral("RM_NOSSONUMERO")));
}

} // namespace

std::optional<TituloLido> TituloLido::Ler(const QSqlDatabase &db, const ChaveTitulo &titulo, const QString &outras)
{
    // A malformed number is answered like an unknown title, before ValorChaveTitulo could throw.
    if (!NossoNumeroValido(titulo.nossoNumero))
        return std::nullopt;
    // The same text for every title of a run: built once for each set of further columns.
    thread_local QHash<QString, QString> textos;
    auto texto = textos.constFind(outras);
    if (texto == textos.cend())
        texto = textos.insert(outras, SqlTituloLido(outras));
    SqlQuery q(db);
    q.setSql(*texto);
    const QString chave = ValorChaveTitulo(titulo);
    q.setParam(QStringLiteral("PCHAVERECIBO"), chave);
    q.setParam(QStringLiteral("PCHAVETITULO"), chave);
    q.open();
    if (q.eof())
        return std::nullopt;
    TituloLido t;
    // The columns in the order of their names: a map filled in its own
    // order takes each name at its end, without a search. Worked out again
    // only when the statement's columns change.
    struct Ordem
    {
        QStringList nomes;
        QList<int> colunas;
    };
    // Kept per thread between calls. The names are compared on each read, since another `outras`
    // brings other columns and the old positions would put values under the wrong names.
    thread_local Ordem ordem;
    if (const QStringList nomes = q.fieldNames(); nomes != ordem.nomes) {
        ordem = Ordem{nomes, {}};
        for (int i = 0; i < nomes.size(); ++i)
            ordem.colunas << i;
        std::sort(ordem.colunas.begin(), ordem.colunas.end(), [&nomes](int a, int b) { return nomes.at(a) < nomes.at(b); });
    }
    for (const int i : std::as_const(ordem.colunas))
        t.m_colunas.insert(t.m_colunas.cend(), ordem.nomes.at(i), q.value(i));
    // Taken out of the map, so the receipt is reached through recibo() and does not appear among
    // the title's columns. A null leaves m_recibo unset, meaning no receipt is recorded.
    if (const QVariant recibo = t.m_colunas.take(QStringLiteral("RECIBO_DO_TITULO")); !recibo.isNull())
        t.m_recibo = recibo.toInt();
    // The list is created even if no item follows: ItensDoTitulo tells "read and empty" from "not
    // read" by its presence.
    t.m_itens.emplace();
    for (const ItemTitulo &i : ItensDoTitulo(db, titulo))
        t.m_itens->append(i.c);
    // Kept for ParcelaDoTitulo, which may have to find the instalment's number in the first item's
    // description.
    if (!t.m_itens->isEmpty())
        t.m_primeiraDescricao = t.m_itens->first().value(QStringLiteral("RI_DESCRICAO")).toString().trimmed();
    return t;
}

EstadoTitulo TituloLido::estado() const { return EstadoDaLinha(m_colunas); }

// Brings the columns in memory up to date and writes nothing to the database. estado() shows the
// new values afterwards, so a caller that needs the earlier state has to take it before this call.
// Receipt and items stay as they were read.
void TituloLido::Alterar(const QVariantMap &colunas)
{
    for (auto i = colunas.cbegin(); i != colunas.cend(); ++i)
        m_colunas.insert(i.key(), i.value());
}

// Each account is read once for this object's lifetime, so a configuration changed later is not
// seen. The reference points into m_contas; banco and contaBancaria take their value from it at
// once, and it should not be held across another look-up.
const ContasQuitacao::Conta &ContasQuitacao::ler(const QSqlDatabase &db, int conta)
{
    if (const auto c = m_contas.constFind(conta); c != m_contas.cend())
        return *c;
    SqlQuery q(db);
    // Account 0 is the general configuration's own; other numbers are rows of
    // CONFIGURACOES_COBRANCA.
    if (conta == 0) {
        q.setSql(QStringLiteral("select first 1 CF_COBRANCACODIGOBANCO, CF_CONTABANCARIA from CONFIGURACOES"));
    } else {
        q.setSql(QStringLiteral("select CC_COBRANCACODIGOBANCO, CC_CONTABANCARIA from CONFIGURACOES_COBRANCA where CC_CODIGO = :P"));
        q.setParam(QStringLiteral("P"), conta);
    }
    q.open();
    Conta c;
    // An unknown account is not an error: its bank stays empty, it falls through to the default
    // bank account below, and that answer is remembered too.
    if (!q.eof()) {
        c.banco = q.value(0).toString();
        c.contaBancaria = q.value(1).toString().trimmed().toInt();
    }
    // An account that names no bank account posts to the book's default
    // one: found here once, not by every title's posting.
    if (c.contaBancaria == 0)
        if (const auto padrao = Razao::ContaBancariaPadrao(db))
            c.contaBancaria = padrao->codigo;
    return *m_contas.insert(conta, c);
}

QString ContasQuitacao::banco(const QSqlDatabase &db, int conta) { return ler(db, conta).banco; }

int ContasQuitacao::contaBancaria(const QSqlDatabase &db, int conta) { return ler(db, conta).contaBancaria; }

// Settles the rent title by writing its receipt, or returns a refusal that says why not. What the
// caller has already read may be handed over in `lidos`; the parts left out are read here. `antes`
// is the title's state to record with the receipt when the caller has already changed it.
ResultadoQuitacaoTitulo QuitarReciboDoTitulo(const QSqlDatabase &db, const ChaveTitulo &t, const std::optional<EstadoTitulo> &antes,
                                             const LidosQuitacao &lidos)
{
    if (!NossoNumeroValido(t.nossoNumero))
        return TituloDesconhecido(t);
    std::optional<TituloLido> proprio;
    if (!lidos.titulo)
        proprio = TituloLido::Ler(db, t);
    const TituloLido *lido = lidos.titulo ? lidos.titulo : proprio ? &*proprio : nullptr;
    if (!lido)
        return TituloDesconhecido(t);
    const QVariantMap &titulo = lido->colunas();
    const QString numeroDocumento = titulo.value(QStringLiteral("RM_DOCUMENTONUMERO")).toString().trimmed();
    // Rental and month come from the document number, so a title whose number does not yield them
    // cannot be settled at all.
    const auto doc = LerNumeroDocumentoTitulo(numeroDocumento);
    if (!doc)
        return Recusa(RecusaQuitacao::Dados, QStringLiteral("O número do documento \"%1\" do título \"%2\" não indica a locação e o mês "
                                                            "do aluguel. Nada foi quitado.")
                                                 .arg(numeroDocumento, t.nossoNumero));

    // Declared before `q`, which keeps a reference to it when the caller brings no accounts.
    ContasQuitacao contasProprias;
    QuitacaoRecibo q(db, t, titulo, *doc, lidos.contas ? *lidos.contas : contasProprias);
    std::optional<Transacao> transacao;
    // The settlement opens its own transaction unless the caller has promised to undo a failure
    // and a transaction is in fact open. In that case nothing is rolled back or committed here,
    // and rows written before an error stay until the caller undoes them.
    if (!lidos.desfeitoPeloChamador || !Transacao::Aberta(db))
        transacao.emplace(db);
    try {
        // The lock comes before the checks, so that two stations settling the same rental cannot
        // both find the month open and go on to write. It also supplies the tenant for the header.
        q.locatario = TravarLocacaoRecibo(db, doc->locacao);
        // A title read by the caller in this transaction came with its receipt.
        if (const auto recibo = lidos.titulo ? lidos.titulo->recibo() : ReciboDoTitulo(db, t))
            return JaQuitado(t, *recibo);
        const QList<ItemTitulo> itens = ItensDoTitulo(db, t, lidos.titulo);
        // No receipt row has been written at this point. q.r goes back whole, with the critics
        // beside the refusal.
        if (!q.Verificar(itens))
            return q.r;
        q.GravarCabecalho();
        q.GravarItens(itens);
        q.GuardarTitulo(antes);
        if (transacao)
            transacao->commit();
    } catch (const ErroBanco &e) {
        // A conflict is no refusal of this title: it leaves before any rollback or log entry here,
        // for the caller that controls the whole run.
        if (e.conflito())
            throw;
        if (transacao)
            transacao->rollback();
        RegistrarRecusaBanco(QStringLiteral("Quitação do recibo do título"), e);
        if (e.esperaEsgotada())
            return Recusa(RecusaQuitacao::OutraEstacao,
                          EsperaEsgotada(QStringLiteral("Locação \"%1\"").arg(doc->locacao), QStringLiteral("esta locação")).mensagem(),
                          TituloGravar);
        // The settled-month and settled-title indexes: settled meanwhile.
        if (e.codigo() == ChaveDuplicada && q.depoisDoCabecalho) {
            // The checks above passed, yet an index rejected a line or the title's record, so the
            // title or the month was settled in between. The user gets the same kind of refusal as
            // if the checks had found it.
            ResultadoQuitacaoTitulo r = Recusa(RecusaQuitacao::JaQuitado,
                                               QStringLiteral("O título \"%1\" ou o mês \"%2/%3\" da locação já foi quitado.")
                                                   .arg(t.nossoNumero, doc->mes, doc->ano));
            return r;
        }
        // Before the header is complete its values are the likely cause and are listed; after it
        // the user is pointed to the items.
        return Recusa(RecusaQuitacao::Banco,
                      q.depoisDoCabecalho ? QStringLiteral("Não foi possível quitar o recibo. Verifique os itens.") : q.FalhaCabecalho(),
                      TituloGravar);
    }
    // Set on the success path alone; a refusal leaves the receipt number at its default.
    q.r.recibo = q.numero;
    return q.r;
}

ResultadoQuitacaoTitulo QuitarParcelaDoTitulo(const QSqlDatabase &db, int conta, int parcela, const QDate &data, const Currency &valor,
                                              const QString &observacao)
{
    Transacao transacao(db);
    try {
        EscritaLinha escrita(db);
        // The last list makes the update apply only while the settlement date is still null, so
        // test and write are one step and an instalment already paid is not overwritten.
        const int alteradas = escrita.Atualizar(
            QStringLiteral("CONTASRECEBERPARC"),
            {{QStringLiteral("CP_DATAQUITACAO"), data}, {QStringLiteral("CP_VALORQUITADO"), valor.toVariant()},
             {QStringLiteral("CP_OBSERVACAO"), observacao}},
            {{QStringLiteral("CP_CONTA"), conta}, {QStringLiteral("CP_PARCELA"), parcela}},
            {{QStringLiteral("CP_DATAQUITACAO"), QVariant(), ds::FieldType::Date}});
        // No changed row has two possible causes, a missing instalment or one already paid;
        // reading its date tells them apart.
        if (alteradas == 0) {
            SqlQuery q(db);
            q.setSql(QStringLiteral("select CP_DATAQUITACAO from CONTASRECEBERPARC where CP_CONTA = :PCONTA and CP_PARCELA = :PPARCELA"));
            q.setParam(QStringLiteral("PCONTA"), conta);
            q.setParam(QStringLiteral("PPARCELA"), parcela);
            q.open();
            transacao.rollback();
            if (q.eof())
                return Recusa(RecusaQuitacao::Dados, QStringLiteral("A parcela %1 da conta a receber %2 não existe.").arg(parcela).arg(conta));
            return Recusa(RecusaQuitacao::JaQuitado, QStringLiteral("A parcela %1 da conta a receber %2 já foi quitada em %3.")
                                                         .arg(parcela)
                                                         .arg(conta)
                                                         .arg(q.value(0).toDate().toString(QStringLiteral("dd/MM/yyyy"))));
        }
        // Counted after the update and in the same transaction, so the instalment just paid is no
        // longer among the open ones. At zero the whole receivable is closed.
        SqlQuery abertas(db);
        abertas.setSql(QStringLiteral("select count(*) from CONTASRECEBERPARC where CP_CONTA = :PCONTA and CP_DATAQUITACAO is null"));
        abertas.setParam(QStringLiteral("PCONTA"), conta);
        abertas.open();
        if (abertas.value(0).toInt() < 1)
            escrita.Atualizar(QStringLiteral("CONTASRECEBER"), {{QStringLiteral("CR_SITUACAO"), QStringLiteral("FINALIZADA")}},
                              {{QStringLiteral("CR_CONTA"), conta}});
        transacao.commit();
    } catch (const ErroBanco &e) {
        if (e.conflito())
            throw;
        transacao.rollback();
        RegistrarRecusaBanco(QStringLiteral("Quitação da parcela do título"), e);
        if (e.esperaEsgotada())
            return Recusa(RecusaQuitacao::OutraEstacao,
                          EsperaEsgotada(QStringLiteral("Conta a receber %1").arg(conta), QStringLiteral("esta parcela")).mensagem(),
                          TituloGravar);
        return Recusa(RecusaQuitacao::Banco, QStringLiteral("Não foi possível quitar a parcela %1 da conta a receber %2.").arg(parcela).arg(conta),
                      TituloGravar);
    }
    // A default result carries no refusal, which is how success is reported; an instalment has no
    // receipt number to return.
    return {};
}

// Tries three sources in turn: the number at the start of RM_CODCONTARECEBER, a closing " Parc: n"
// in the first item's description, and that description's last two characters.
std::optional<int> ParcelaDoTitulo(const QSqlDatabase &db, const ChaveTitulo &titulo, const TituloLido *lido)
{
    if (!NossoNumeroValido(titulo.nossoNumero))
        return std::nullopt;
    // The whole text must be a number above zero; 0, an overflow or stray letters count as no
    // number.
    const auto numero = [](const QString &texto) -> std::optional<int> {
        bool ok = false;
        const int n = texto.trimmed().toInt(&ok);
        return ok && n > 0 ? std::optional<int>(n) : std::nullopt;
    };
    const QString codigo = lido ? lido->texto(QStringLiteral("RM_CODCONTARECEBER"))
                                : LerTitulo(db, titulo, QStringLiteral("RM_CODCONTARECEBER")).value(QStringLiteral("RM_CODCONTARECEBER")).toString().trimmed();
    // The instalment is what stands before the first double blank: "5  1234" gives 5. Without a
    // double blank, or with something other than a number before it, the search goes on to the
    // description.
    if (const qsizetype brancos = codigo.indexOf(QStringLiteral("  ")); brancos > 0)
        if (const auto n = numero(codigo.left(brancos)))
            return n;
    QString descricao;
    if (lido) {
        descricao = lido->primeiraDescricao();
    } else {
        const QList<ItemTitulo> itens = ItensDoTitulo(db, titulo);
        if (itens.isEmpty())
            return std::nullopt;
        descricao = itens.first()[u"RI_DESCRICAO"].toString().trimmed();
    }
    static const QRegularExpression parc(QStringLiteral(" Parc: *(\\d+)$"));
    // Once the pattern matches its answer is final: " Parc: 12" gives 12, and " Parc: 0" gives
    // none without trying the last two characters.
    if (const auto m = parc.match(descricao); m.hasMatch())
        return numero(m.captured(1));
    // A description ending in " 7" gives 7 and one ending in "07" gives 7 as well; an ending of
    // "/7" gives none. Numbers above 99 would lose their leading digits here.
    return numero(descricao.right(2));
}

int LancarTituloQuitado(const QSqlDatabase &db, const ChaveTitulo &titulo, const LancamentoTitulo &opcoes, const LidosQuitacao &lidos)
{
    std::optional<TituloLido> proprio;
    if (!lidos.titulo)
        proprio = TituloLido::Ler(db, titulo);
    // Unlike the settling functions, which return a refusal, posting reports an unknown title by
    // throwing.
    if (!lidos.titulo && !proprio)
        throw Razao::LancamentoRecusado(QStringLiteral("Título \"%1\" não encontrado.").arg(titulo.nossoNumero));
    // Refers into the caller's title or into `proprio`, which therefore lives until the function
    // ends.
    const QVariantMap &t = lidos.titulo ? lidos.titulo->colunas() : proprio->colunas();
    Razao::Lancamento l;
    l.livro = opcoes.livro;
    l.data = t.value(QStringLiteral("RM_DATAPGTO")).toDate();
    l.tipo = QStringLiteral("E");
    l.valor = Currency::fromVariant(t.value(QStringLiteral("RM_VALORPAGO")));
    l.codigo = opcoes.recibo;
    const QString nome = t.value(QStringLiteral("RM_SACADONOME")).toString().trimmed();
    // The origin decides the wording: a rent title is booked under its rental and month, any other
    // under its receivable and instalment.
    if (t.value(QStringLiteral("RM_ORIGEM")).toString().trimmed() == u"LOCACAO") {
        QString mes = t.value(QStringLiteral("RM_MESREF")).toString().trimmed();
        int locacao = t.value(QStringLiteral("RM_LOCACAO")).toInt();
        // The title's own month and rental come first; the document number fills in just what is
        // blank or 0, and one that cannot be parsed leaves them as they are.
        if (const auto doc = LerNumeroDocumentoTitulo(t.value(QStringLiteral("RM_DOCUMENTONUMERO")).toString())) {
            if (mes.isEmpty())
                mes = doc->mes + u'/' + doc->ano;
            if (locacao == 0)
                locacao = doc->locacao;
        }
        // Rental 1234 with month 05/24 gives "Loc 1234-05/24".
        l.documento = QStringLiteral("Loc %1-%2").arg(locacao).arg(mes);
        l.historico = QStringLiteral("Rec Aluguél ") + nome;
    } else {
        l.documento = DocumentoParcela(t.value(QStringLiteral("RM_CONTARECEBER")).toInt(), opcoes.parcela);
        l.historico = QStringLiteral("Rec Conta ") + nome;
    }
    // The other book needs no bank account, so the configuration is not read for it. With the
    // caller's `contas`, a run of titles reads each account's configuration once.
    if (l.livro == Razao::Livro::ContaCorrente) {
        ContasQuitacao contasProprias;
        l.conta = (lidos.contas ? *lidos.contas : contasProprias).contaBancaria(db, titulo.conta);
    }
    // The caller's own texts and value come last so that they replace the derived ones. An empty
    // text means "not given", while the value is optional, so an explicit zero is also honoured.
    if (!opcoes.documento.isEmpty())
        l.documento = opcoes.documento;
    if (!opcoes.historico.isEmpty())
        l.historico = opcoes.historico;
    if (opcoes.valor)
        l.valor = *opcoes.valor;
    l.origem = opcoes.origem;
    return Razao::Lancar(db, l);
}
