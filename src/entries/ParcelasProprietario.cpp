/*
 * Builds, in memory, the LANCPRO rows that one saved owner entry multiplies into, and inserts such
 * rows one at a time. CotasDaLocacao or CotasDoImovel reads the shares, and Divisao splits the
 * value by them and hands the main row and each share row to Parcelas, which adds the later
 * months. Link, payable mark and supplier travel separately in Mantidos, taken from the saved row
 * by MantidosDe. InserirLancPro completes a row through PrepararLancPro before it takes a key and
 * writes.
 */
#include "entries/ParcelasProprietario.h"

#include "common/data/RegrasLancamentos.h"
#include "common/library/FuncoesData.h"
#include "entries/RepasseProprietarios.h"
#include "platform/core/Dinheiro.h"
#include "platform/core/Relogio.h"
#include "platform/data/SqlQuery.h"

#include <QDate>

namespace ParcelasProprietario {

namespace {

constexpr int TamanhoDescricao = 51;
const QString Fornecedor = QStringLiteral("FORNECEDOR");

// Null and blank text count alike as no value, both when columns are copied and when defaults are
// filled.
bool vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

int inteiro(const QVariantMap &l, const char *coluna)
{
    return l.value(QLatin1String(coluna)).toInt();
}

Currency valor(const QVariantMap &l)
{
    // A variant already holding a Currency is taken as it is; other types, such as a raw database
    // value, are converted.
    const QVariant v = l.value(QStringLiteral("LP_VALOR"));
    return v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>() : Currency::fromVariant(v);
}

// Blank source columns stay absent from the target instead of being written as blanks, so
// PrepararLancPro can still default them and the INSERT doesn't list them otherwise.
void copiar(QVariantMap &para, const QVariantMap &de, std::initializer_list<const char *> colunas)
{
    for (const char *c : colunas) {
        const QString nome = QLatin1String(c);
        if (!vazio(de.value(nome)))
            para.insert(nome, de.value(nome));
    }
}

QString zz(int n)
{
    return ZerosEsquerda(n, 2);
}

// The query must bind :PCODIGO and return the client first and the percentage second, because the
// columns are read by position.
QList<Coproprietario> ler(const QSqlDatabase &db, const QString &sql, int codigo)
{
    SqlQuery q(db);
    q.setSql(sql);
    q.setParam(QStringLiteral("PCODIGO"), codigo);
    QList<Coproprietario> lista;
    for (q.open(); !q.eof(); q.next())
        lista.append({q.value(0).toInt(), Currency::fromVariant(q.value(1))});
    return lista;
}

const QString SqlCotasImovel = QStringLiteral(
    "select IP_CLIENTE, IP_PERCENTUAL from IMOVELPARTICIPANTES where IP_IMOVEL = :PCODIGO order by IP_CLIENTE");

} // namespace

Cotas CotasDaLocacao(const QSqlDatabase &db, int locacao)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select LO_IMOVEL, LO_DATAFIMLOCACAO from LOCACOES where LO_CODIGO = :PCODIGO"));
    q.setParam(QStringLiteral("PCODIGO"), locacao);
    q.open();
    // An unknown rental gives an empty list, which Divisao takes as nothing to divide.
    if (q.eof())
        return {Origem::LocacaoEmVigor, {}};
    // A recorded end date is enough to count as ended; it is not compared with today. The inner
    // join leaves out shares whose client has no CLIENTES row.
    if (!q.value(1).isNull())
        return {Origem::LocacaoEncerrada,
                ler(db,
                    QStringLiteral("select LP.LP_CLIENTE, LP.LP_PERCENTUAL from LOCACAOPARTICIPANTES LP "
                                   "join CLIENTES CL on CL.CL_CODIGO = LP.LP_CLIENTE where LP.LP_LOCACAO = :PCODIGO order by CL.CL_NOME"),
                    locacao)};
    return {Origem::LocacaoEmVigor, ler(db, SqlCotasImovel, q.value(0).toInt())};
}

Cotas CotasDoImovel(const QSqlDatabase &db, int imovel)
{
    return {Origem::Imovel, ler(db, SqlCotasImovel, imovel)};
}

// The result has one element more than the list: the main owner's percentage is what is left of
// 100. With one co-owner at 40, a value of 250.00 gives 100.00 and then 150.00; with no co-owners
// the single element is the whole value.
QList<Currency> Partes(Currency valor, const QList<Coproprietario> &coproprietarios)
{
    QList<Currency> percentuais;
    Currency soma;
    for (const Coproprietario &c : coproprietarios) {
        percentuais << c.percentual;
        soma += c.percentual;
    }
    percentuais << Currency::fromInt(100) - soma;
    return DividirPorPercentuais(valor, percentuais);
}

Mantidos MantidosDe(const QVariantMap &salvo)
{
    const QString vinculo = salvo.value(QStringLiteral("LP_REPASSARPARA")).toString();
    return {vinculo, vinculo == Fornecedor, salvo.value(QStringLiteral("LP_FORNECEDOR"))};
}

Resultado Parcelas(const QVariantMap &atual, const Pedido &pedido, const Mantidos &mantidos)
{
    // A quantity of zero or less counts as one. Starting at 3 with 4 instalments, the last number
    // is 6, so the rows run from 3/6 to 6/6.
    const int n = std::max(pedido.quantidade, 1);
    const int ultima = pedido.inicial + n - 1;
    const QString descricao = atual.value(QStringLiteral("LP_DESCRICAO")).toString();
    // The cut comes after the suffix is added, and it applies to unnumbered descriptions too.
    const auto numerada = [&](int numero) {
        const QString texto = pedido.controle ? descricao + QStringLiteral(" - Parcela ") + zz(numero) + u'/' + zz(ultima) : descricao;
        return texto.left(TamanhoDescricao);
    };
    const QVariant vencimento = atual.value(QStringLiteral("LP_VENCIMENTO"));
    // Without a valid due date the instalments are counted from today, while the saved row's own
    // column stays untouched.
    const QDate d0 = vencimento.toDate().isValid() ? vencimento.toDate() : Relogio::Hoje();
    const int locacao = inteiro(atual, "LP_LOCACAO");

    Resultado r{atual, {}};
    r.atual.insert(QStringLiteral("LP_DESCRICAO"), numerada(pedido.inicial));
    QString mes = atual.value(QStringLiteral("LP_MESREF")).toString();
    for (int i = 1; i < n; ++i) {
        mes = ProximaReferencia(mes);
        QVariantMap linha;
        // A rental code wins over the property: the row then carries LP_LOCACAO alone, otherwise
        // the property and the "S" mark.
        if (locacao > 0) {
            linha.insert(QStringLiteral("LP_LOCACAO"), locacao);
            linha.insert(QStringLiteral("LP_LANCIMOVEL"), QStringLiteral("N"));
        } else {
            copiar(linha, atual, {"LP_IMOVEL"});
            linha.insert(QStringLiteral("LP_LANCIMOVEL"), QStringLiteral("S"));
        }
        // Due date, reference month, value and description are missing from this list because they
        // are set for each instalment below.
        copiar(linha, atual,
               {"LP_TIPO", "LP_GRUPO", "LP_DEBCRED", "LP_OBS", "LP_DIVIDIRPART", "LP_PARTICIPANTE", "LP_GARANTIA", "LP_LANCLOC",
                "LP_TAXAADM", "LP_TAXAADMSO", "LP_RECPRO", "LP_LANCARDIMOB", "LP_FORNECEDOR"});
        // Each instalment repeats the full value; nothing is divided by the quantity.
        linha.insert(QStringLiteral("LP_VALOR"), QVariant::fromValue(valor(atual)));
        linha.insert(QStringLiteral("LP_DESCRICAO"), numerada(pedido.inicial + i));
        // Months are added to the first date, not to the previous row's, so a short month doesn't
        // shift the later ones: 31 January gives 28 or 29 February and then 31 March.
        linha.insert(QStringLiteral("LP_VENCIMENTO"), d0.addMonths(i));
        linha.insert(QStringLiteral("LP_MESREF"), mes);
        if (!mantidos.vinculo.isEmpty())
            linha.insert(QStringLiteral("LP_REPASSARPARA"), mantidos.vinculo);
        if (mantidos.vinculo == Fornecedor)
            linha.insert(QStringLiteral("LP_CONTAPAGAR"), -1);
        r.novas.append(linha);
    }
    return r;
}

Resultado Divisao(const QVariantMap &atual, const Cotas &cotas, const Pedido &pedido, const Mantidos &mantidos)
{
    if (cotas.lista.isEmpty())
        return {atual, {}};
    // Indexes below the list's size match the co-owners; the last element belongs to the main
    // owner.
    const QList<Currency> partes = Partes(valor(atual), cotas.lista);

    QVariantMap principal = atual;
    // The main owner's part goes in before Parcelas runs, so that the later instalments carry it
    // too and not the undivided value.
    principal.insert(QStringLiteral("LP_VALOR"), QVariant::fromValue(partes.last()));
    Resultado r = Parcelas(principal, pedido, mantidos);

    const QString descricao = atual.value(QStringLiteral("LP_DESCRICAO")).toString();
    const bool encerrada = cotas.origem == Origem::LocacaoEncerrada;
    for (qsizetype i = 0; i < cotas.lista.size(); ++i) {
        const Coproprietario &c = cotas.lista.at(i);
        QVariantMap cota;
        // The origin, not the row's own rental code, decides which link column a share row gets.
        if (cotas.origem == Origem::Imovel) {
            copiar(cota, atual, {"LP_IMOVEL"});
            cota.insert(QStringLiteral("LP_LANCIMOVEL"), QStringLiteral("S"));
        } else {
            copiar(cota, atual, {"LP_LOCACAO"});
            cota.insert(QStringLiteral("LP_LANCIMOVEL"), QStringLiteral("N"));
        }
        copiar(cota, atual,
               {"LP_TIPO", "LP_GRUPO", "LP_DEBCRED", "LP_OBS", "LP_VENCIMENTO", "LP_MESREF", "LP_GARANTIA", "LP_LANCLOC", "LP_TAXAADM",
                "LP_TAXAADMSO", "LP_RECPRO", "LP_LANCARDIMOB"});
        cota.insert(QStringLiteral("LP_DIVIDIRPART"), QStringLiteral("S"));
        cota.insert(QStringLiteral("LP_PARTICIPANTE"), c.cliente);
        // Share rows of an ended rental are built without the payable mark and the supplier.
        if (!encerrada) {
            if (mantidos.marcaContaPagar)
                cota.insert(QStringLiteral("LP_CONTAPAGAR"), -1);
            if (!vazio(mantidos.fornecedor))
                cota.insert(QStringLiteral("LP_FORNECEDOR"), mantidos.fornecedor);
        }
        // The text starts from the entry's description before numbering, so a share of 40 reads
        // "(40%)" followed by its own instalment suffix, never by two suffixes.
        cota.insert(QStringLiteral("LP_DESCRICAO"), descricao + QStringLiteral(" (") + RepasseProprietarios::PercentualGeral(c.percentual) + QStringLiteral("%)"));
        cota.insert(QStringLiteral("LP_VALOR"), QVariant::fromValue(partes.at(i)));
        // Each share row is followed by its own instalments. With two shares and three
        // instalments, novas holds the main owner's two later rows and then three rows per share,
        // eight in all.
        const Resultado daCota = Parcelas(cota, pedido, mantidos);
        r.novas.append(daCota.atual);
        r.novas.append(daCota.novas);
    }
    return r;
}

// Only blank columns receive a default, so values set by Parcelas or Divisao, such as
// LP_DIVIDIRPART "S", survive.
void PrepararLancPro(QVariantMap &linha)
{
    // The owner-entry chain's new-row defaults.
    for (const auto &[coluna, padrao] : {std::pair{"LP_TIPO", "L"}, {"LP_DEBCRED", "D"}, {"LP_REPASSARPARA", "IMOBILIARIA"},
                                          {"LP_LANCIMOVEL", "N"}, {"LP_DIVIDIRPART", "N"}, {"LP_LANCARDIMOB", "N"}, {"LP_TAXAADM", "N"},
                                          {"LP_TAXAADMSO", "N"}, {"LP_TAXACONTR", "N"}})
        if (vazio(linha.value(QLatin1String(coluna))))
            linha.insert(QLatin1String(coluna), QLatin1String(padrao));
    if (vazio(linha.value(QStringLiteral("LP_MESREF"))))
        linha.insert(QStringLiteral("LP_MESREF"), DataParaReferencia(Relogio::Hoje()));
    // Derivation comes last so that it works on a row whose defaults are already in place.
    DerivarNovoLancPro(linha);
}

// The map is taken by value: defaults, key and rounding stay in this copy, and the caller learns
// the key only from the return value.
int InserirLancPro(const QSqlDatabase &db, QVariantMap linha)
{
    PrepararLancPro(linha);
    const Currency v = valor(linha);
    // The sign is dropped, so -80.00 is stored as 80.00; the direction is carried by LP_DEBCRED.
    linha.insert(QStringLiteral("LP_VALOR"), (v < Currency() ? -v : v).rounded2().toVariant());
    linha.insert(QStringLiteral("LP_DESCRICAO"), linha.value(QStringLiteral("LP_DESCRICAO")).toString().left(TamanhoDescricao));
    const int codigo = ChaveLancPro(db);
    linha.insert(QStringLiteral("LP_CODIGO"), codigo);

    // The columns are gathered only after defaults, derived values and key are in the map, or
    // those would be missing from the INSERT. Keys without the LP_ prefix are left out.
    QStringList colunas;
    for (auto it = linha.cbegin(); it != linha.cend(); ++it)
        if (it.key().startsWith(QLatin1String("LP_")))
            colunas << it.key();
    SqlQuery q(db);
    // Each key serves as column name and as parameter name, so LP_GRUPO is bound as :LP_GRUPO;
    // keys must therefore be real LANCPRO columns.
    q.setSql(QStringLiteral("INSERT INTO LANCPRO (%1) VALUES (:%2)").arg(colunas.join(QStringLiteral(", ")), colunas.join(QStringLiteral(", :"))));
    for (const QString &c : colunas)
        q.setParam(c, linha.value(c));
    q.execSql();
    return codigo;
}

} // namespace ParcelasProprietario
