/*
 * Matches one property against the wishes of registered prospects and records one e-mail for each
 * broker who has matching prospects and an e-mail address. The property row decides the search:
 * its type picks the wish column, its offers pick the price conditions, and its room count narrows
 * the rest. The matches are gathered into one text per broker first, and the messages are written
 * only after that query is closed. An unknown property, an unlisted type or an empty match list
 * ends the run with nothing recorded.
 */
#include "common/data/AvisoCorretores.h"

#include "common/data/RegistroEmail.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/data/SqlQuery.h"

#include <QList>
#include <utility>

namespace {

const QString Quebra = QStringLiteral("\r");

// The property types and the prospect's wish flag of each.
QString ColunaTipo(const QString &tipo)
{
    // The result is spliced into the SQL as a column name, which cannot be a bound parameter, so
    // only codes from this fixed list get through. " ap " gives IN_TIPO_AP; an unlisted code gives
    // an empty string, which the caller takes as nothing to search.
    static const QStringList Tipos{QStringLiteral("AP"), QStringLiteral("CC"), QStringLiteral("CR"),
                                   QStringLiteral("LJ"), QStringLiteral("SL"), QStringLiteral("GL"),
                                   QStringLiteral("TR"), QStringLiteral("RR"), QStringLiteral("OU")};
    const QString t = tipo.trimmed().toUpper();
    return Tipos.contains(t) ? QStringLiteral("IN_TIPO_") + t : QString();
}

// Drops the cents by integer division, so 250000.75 becomes 250000; zero and negative amounts give
// 0.
qint64 ValorInteiro(const QVariant &valor)
{
    const Currency v = Currency::fromVariant(valor);
    return v > Currency() ? v.units() / Currency::Scale : 0;
}

QString Celular(const QString &celular)
{
    // Spaces go first because the length picks the mask: "11 3456 7890" has 10 characters left and
    // becomes (11)3456-7890, while "11 98765 4321" has 11 and becomes (11)9 8765-4321.
    QString numero = celular;
    numero.remove(u' ');
    return ds::Formato::FormatMaskText(numero.size() < 11 ? QStringLiteral("(99)9999-9999;0;_") : QStringLiteral("(99)9 9999-9999;0;_"),
                          numero);
}

// Each block opens with two breaks, so blocks can be appended one after another and still stand
// apart in the message.
QString Interessado(const SqlQuery &q)
{
    return Quebra + Quebra + QStringLiteral("Código do Cliente: ") + q.asString(QStringLiteral("IN_CODIGO")) + Quebra
           + QStringLiteral("Nome: ") + q.asString(QStringLiteral("IN_NOME")) + Quebra + QStringLiteral("Endereço: ")
           + q.asString(QStringLiteral("IN_ENDERECO")) + Quebra + QStringLiteral("Email: ") + q.asString(QStringLiteral("IN_EMAIL"))
           + Quebra + QStringLiteral("Fone: ") + ds::Formato::FormatMaskText(QStringLiteral("(99)9999-9999;0;_"), q.asString(QStringLiteral("IN_FONE")))
           + Quebra + QStringLiteral("Celular: ") + Celular(q.asString(QStringLiteral("IN_CELULAR")));
}

struct DadosImovel
{
    QString codigo;
    QString endereco;
    QString bairro;
};

void AvisarCorretor(const QSqlDatabase &db, int corretor, const DadosImovel &imovel, const QString &nomeImobiliaria,
                    const QString &lista)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT CO_NOME, CO_EMAIL FROM CORRETOR WHERE CO_CODIGO = :PCO_CODIGO"));
    q.setParam(QStringLiteral("PCO_CODIGO"), corretor);
    q.open();
    // A broker without a row or with a blank address is passed over; the caller goes on with the
    // next one.
    if (q.eof() || q.asString(QStringLiteral("CO_EMAIL")).trimmed().isEmpty())
        return;
    EmailEnviado email;
    email.cliente = q.asString(QStringLiteral("CO_NOME"));
    email.email = q.asString(QStringLiteral("CO_EMAIL"));
    email.tipo = QStringLiteral("NOVO IMOVEL");
    // Recorded as not yet sent; nothing here sends the message.
    email.enviado = false;
    email.assunto = nomeImobiliaria + QStringLiteral(" - Cadastro de Imóvel com Possíveis Interessados");
    email.mensagem = QStringLiteral("Olá ") + email.cliente + u',' + Quebra + QStringLiteral("Foi incluído no sistema da empresa ")
                     + nomeImobiliaria + QStringLiteral(" o imóvel com código ") + imovel.codigo
                     + QStringLiteral(", localizado no endereço ") + imovel.endereco + QStringLiteral(", bairro ") + imovel.bairro
                     + u'.' + Quebra + Quebra + Quebra + QStringLiteral("Segue abaixo a lista de possíveis clientes interessados: ")
                     + Quebra + lista + Quebra + Quebra + Quebra
                     + QStringLiteral("Esta é uma mensagem automática do sistema velq livre de Spam.");
    RegistrarEmailEnviado(db, email);
}

} // namespace

void AvisarCorretoresNovoImovel(const QSqlDatabase &db, const QString &Imovel)
{
    SqlQuery im(db);
    im.setSql(QStringLiteral("SELECT IM.IM_CODIGO, IM.IM_VALORESPVENDA, IM.IM_VALORESPLOCACAO, IM.IM_TIPO, IM.IM_OFERTA_VENDA, "
                             "IM.IM_OFERTA_LOCACAO, IM.IM_QUANTQUARTOS, IM.IM_ENDERECO, BA.BA_NOME FROM IMOVEIS im "
                             "Left outer join Bairros ba on ba.ba_codigo = im.im_bairro WHERE IM_CODIGO = :PIM_CODIGO"));
    im.setParam(QStringLiteral("PIM_CODIGO"), Imovel.trimmed().toInt());
    im.open();
    if (im.eof())
        return;
    const QString colunaTipo = ColunaTipo(im.asString(QStringLiteral("IM_TIPO")));
    // Must stay ahead of the search below, which would otherwise be built with an incomplete
    // column name.
    if (colunaTipo.isEmpty())
        return;
    const bool venda = im.asString(QStringLiteral("IM_OFERTA_VENDA")) == QLatin1String("S");
    const bool locacao = im.asString(QStringLiteral("IM_OFERTA_LOCACAO")) == QLatin1String("S");
    const QString naVenda = QStringLiteral("(I.IN_TIPO_INTERESSE = 'V' and I.IN_VALOR_MIN <= :PVV and I.IN_VALOR_MAX >= :PVV)");
    const QString naLocacao = QStringLiteral("(I.IN_TIPO_INTERESSE = 'L' and I.IN_VALOR_MIN <= :PVL and I.IN_VALOR_MAX >= :PVL)");
    // The price limits are inclusive: a sale at 250000 matches a wish from 200000 to 300000, and
    // also one that starts at exactly 250000. A property offered both ways matches on either
    // price. With neither offer this stays empty and price plays no part.
    QString interesse;
    if (venda && locacao)
        interesse = QStringLiteral(" and (") + naVenda + QStringLiteral(" or ") + naLocacao + u')';
    else if (venda)
        interesse = QStringLiteral(" and ") + naVenda;
    else if (locacao)
        interesse = QStringLiteral(" and ") + naLocacao;

    SqlQuery q(db);
    q.setSql(QStringLiteral("select IC.IC_CORRETOR, I.IN_CODIGO, I.IN_NOME, I.IN_FONE, I.IN_CELULAR, I.IN_ENDERECO, I.IN_EMAIL "
                            "from INTERESSADOCORRETORES IC join INTERESSADOS I on I.IN_CODIGO = IC.IC_INTERESSADO "
                            "where I.")
             + colunaTipo + QStringLiteral(" = 'S'") + interesse
             + QStringLiteral(" and (I.IN_QUANT_QUARTOS = :PQUARTOS or I.IN_QUANT_QUARTOS is null) "
                              "order by IC.IC_CORRETOR, I.IN_CODIGO"));
    // Bound under the same flags that put :PVV and :PVL into the text, so the parameters set are
    // those the statement contains. Change both places together.
    if (venda)
        q.setParam(QStringLiteral("PVV"), ValorInteiro(im.value(QStringLiteral("IM_VALORESPVENDA"))));
    if (locacao)
        q.setParam(QStringLiteral("PVL"), ValorInteiro(im.value(QStringLiteral("IM_VALORESPLOCACAO"))));
    // A prospect with no room count recorded matches whatever number is bound here.
    q.setParam(QStringLiteral("PQUARTOS"), im.asInteger(QStringLiteral("IM_QUANTQUARTOS")));
    q.open();
    // Each broker's list, read whole before any row is written.
    QList<std::pair<int, QString>> listas;
    for (; !q.eof(); q.next()) {
        const int corretor = q.asInteger(QStringLiteral("IC_CORRETOR"));
        // Compares with the last entry only, so it relies on the query's order by IC_CORRETOR:
        // rows for brokers 3, 3, 7 make two entries. Unordered rows could give a broker several
        // entries, and so several e-mails.
        if (listas.isEmpty() || listas.last().first != corretor)
            listas.append({corretor, QString()});
        listas.last().second += Interessado(q);
    }
    q.close();
    if (listas.isEmpty())
        return;

    SqlQuery nome(db);
    nome.setSql(QStringLiteral("select CF_NOMEIMOB from CONFIGURACOES"));
    nome.open();
    // Without a configuration row the name is empty and the messages are still recorded.
    const QString nomeImobiliaria = nome.eof() ? QString() : nome.asString(QStringLiteral("CF_NOMEIMOB"));
    nome.close();
    // Copied out before the property query is closed, since the loop below still needs these
    // values.
    const DadosImovel imovel{im.asString(QStringLiteral("IM_CODIGO")), im.asString(QStringLiteral("IM_ENDERECO")),
                             im.asString(QStringLiteral("BA_NOME"))};
    im.close();
    for (const auto &[corretor, lista] : listas)
        AvisarCorretor(db, corretor, imovel, nomeImobiliaria, lista);
}
