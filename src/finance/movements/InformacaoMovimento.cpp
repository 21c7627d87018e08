/*
 * Builds the text that explains one movement: a header naming the book where the money is
 * expected, and lines describing its origin. InformarMovimento settles the header from
 * previsaoEntrada and leaves the lines to an Informacao object. That object chooses a branch by
 * informacoesSobre, then by lancamento and by whether the row is open, reading the account,
 * property or rental as it goes. The look-ups return rows keyed by column name, and the line
 * builders share those names across queries.
 */
#include "finance/movements/InformacaoMovimento.h"

#include "platform/data/SqlQuery.h"
#include "receipt_run/GeracaoProprietario.h"

#include <QHash>

namespace {

using Linha = QHash<QString, QVariant>;

// The first row of a bound look-up, by column name; empty when none.
Linha Ler(const QSqlDatabase &db, const QString &sql, const QVariant &codigo)
{
    // Each query passed here has to name its single parameter :CODIGO.
    SqlQuery q(db);
    q.setSql(sql);
    q.setParam(QStringLiteral("CODIGO"), codigo);
    q.open();
    Linha l;
    if (q.eof())
        return l;
    const QStringList nomes = q.fieldNames();
    // When two columns share a name the first one wins, so queries that join CLIENTES twice need
    // aliases to reach both.
    for (int i = 0; i < nomes.size(); ++i)
        if (!l.contains(nomes.at(i)))
            l.insert(nomes.at(i), q.value(i));
    return l;
}

// A column that is null, or missing because the look-up found no row, gives empty text. Callers
// can therefore build their lines without testing the row first.
QString T(const Linha &l, const char *campo)
{
    const QVariant v = l.value(QString::fromLatin1(campo));
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString().trimmed();
}

QString Data(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
// An unset amount gives empty text, while a zero amount is still written out.
QString Valor(const std::optional<Currency> &v) { return v ? v->toBr() : QString(); }

// The outer joins keep the rental's row even when its property, tenant or owner is missing.
// CLIENTES is joined twice, so tenant and owner are told apart by alias; the owner is the one
// registered on the property.
const QString SqlLocacao = QStringLiteral(
    "select LO.LO_CODIGO, LO.LO_DATAINICIOCONTR, LO.LO_DATAFIMCONTR, LO.LO_ULTIMOREAJUSTE, IM.IM_CODIGO, IM.IM_ENDERECO, "
    "IM.IM_ENDERECOCOMPL, CL.CL_CODIGO as LOCATARIO, CL.CL_NOME as NOME_LOCATARIO, CL2.CL_CODIGO as PROPRIETARIO, "
    "CL2.CL_NOME as NOME_PROPRIETARIO from LOCACOES LO left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
    "left outer join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO left outer join CLIENTES CL2 on CL2.CL_CODIGO = IM.IM_PROPIETARIO "
    "where LO.LO_CODIGO = :CODIGO");
// Uses the same property columns and owner aliases as SqlLocacao, which lets textoImovel and the
// owner lines work on a row of either query.
const QString SqlImovel = QStringLiteral(
    "select IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_ENDERECOCOMPL, CL.CL_CODIGO as PROPRIETARIO, CL.CL_NOME as NOME_PROPRIETARIO "
    "from IMOVEIS IM left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO where IM.IM_CODIGO = :CODIGO");

// Serves one movement and one call of linhas(): the branch methods append to the shared list `l`
// in display order, and a second call would add the text again after the first.
class Informacao
{
public:
    Informacao(const QSqlDatabase &db, const Movimento &m) : m_db(db), m(m) {}

    QStringList linhas()
    {
        l << QString();
        const QString estado = m.dadosDeLocPro();
        // Any other state, an empty one included, is treated as settled by the property and rental
        // branches.
        const bool aberto = estado == u"PAGAR" || estado == u"RECEBER";
        // A subject outside these four adds nothing, so the result is just the leading empty line.
        if (m.informacoesSobre == u"C. PAGAR")
            contaPagar();
        else if (m.informacoesSobre == u"C. RECEBER")
            contaReceber();
        else if (m.informacoesSobre == u"IMOVEL")
            imovel(aberto);
        else if (m.informacoesSobre == u"LOCACAO")
            locacao(aberto);
        return l;
    }

private:
    Linha ler(const QString &sql, const QVariant &codigo) { return Ler(m_db, sql, codigo); }

    // Names the owner recorded on the movement, who may be a co-owner and so differ from the
    // property's registered owner in the look-up rows. Without an owner code it gives empty text
    // and runs no query.
    QString nomeProprietario()
    {
        return m.codigoProprietario ? T(ler(QStringLiteral("select CL_NOME from CLIENTES where CL_CODIGO = :CODIGO"), *m.codigoProprietario),
                                        "CL_NOME")
                                    : QString();
    }

    // Appends one line per participant in client code order, shaped as "PARTICIPANTE: code, NAME
    // (share%)". The callers run it last, so the participants follow the owner line.
    void participantes(const QVariant &imovel)
    {
        SqlQuery q(m_db);
        q.setSql(QStringLiteral("select IP.IP_CLIENTE, IP.IP_PERCENTUAL, CL.CL_NOME from IMOVELPARTICIPANTES IP left outer join "
                                "CLIENTES CL on CL.CL_CODIGO = IP.IP_CLIENTE where IP.IP_IMOVEL = :CODIGO order by IP.IP_CLIENTE"));
        q.setParam(QStringLiteral("CODIGO"), imovel);
        for (q.open(); !q.eof(); q.next())
            l << QStringLiteral("PARTICIPANTE: ") + (q.value(0).toString() + QStringLiteral(", ") + q.value(2).toString().trimmed() +
                                                     QStringLiteral(" (") + NumeroTexto(Currency::fromVariant(q.value(1))) +
                                                     QStringLiteral("%)"))
                                                        .toUpper();
    }

    // Needs a row from SqlLocacao or SqlImovel; with an empty row only the separators remain.
    QString textoImovel(const Linha &r)
    {
        return T(r, "IM_CODIGO") + QStringLiteral(", ") + T(r, "IM_ENDERECO") + u' ' + T(r, "IM_ENDERECOCOMPL");
    }

    // Pass false for `descricao` when the caller has already written that line, as the pending
    // programmed entry does to put the number of instalments right after it.
    void blocoLocacao(const Linha &r, bool descricao = true)
    {
        if (descricao)
            l << QStringLiteral("DESCRIÇÃO: ") + m.descricao().toUpper();
        l << QStringLiteral("LOCATÁRIO: ") + T(r, "NOME_LOCATARIO").toUpper() << QStringLiteral("LOCAÇÃO: ") + T(r, "LO_CODIGO")
          << QStringLiteral("IMÓVEL: ") + textoImovel(r).toUpper()
          << QStringLiteral("CONTRATO: INÍCIO - ") + (T(r, "LO_DATAINICIOCONTR") + QStringLiteral(" FIM - ") + T(r, "LO_DATAFIMCONTR")).toUpper()
          << QStringLiteral("ÚLTIMO REAJUSTE: ") + T(r, "LO_ULTIMOREAJUSTE") << QString()
          << QStringLiteral("PROPRIETÁRIO: ") + (T(r, "PROPRIETARIO") + QStringLiteral(", ") + T(r, "NOME_PROPRIETARIO")).toUpper();
        participantes(r.value(QStringLiteral("IM_CODIGO")));
    }

    // The property counterpart of blocoLocacao, without tenant or contract; it expects a row of
    // SqlImovel.
    void blocoImovel(const Linha &r)
    {
        l << QStringLiteral("DESCRIÇÃO: ") + m.descricao().toUpper() << QStringLiteral("IMÓVEL: ") + textoImovel(r).toUpper() << QString()
          << QStringLiteral("PROPRIETÁRIO: ") + (T(r, "PROPRIETARIO") + QStringLiteral(", ") + T(r, "NOME_PROPRIETARIO")).toUpper();
        participantes(r.value(QStringLiteral("IM_CODIGO")));
    }

    // An account instalment: payables and receivables differ in their words.
    void contaPagar()
    {
        // The movement's code is the account's key here. The look-up supplies the document,
        // supplier, total and notes, while the instalment's number, date and amount come from the
        // movement itself.
        const Linha r = ler(QStringLiteral("select CG.CG_DOCUMENTO, CG.CG_VALORTOTAL, CG.CG_OBSERVACOES, FO.FO_CODIGO, FO.FO_NOME from "
                                           "CONTASPAGAR CG left outer join FORNECEDORES FO on FO.FO_CODIGO = CG.CG_FORNECEDOR "
                                           "where CG.CG_CONTA = :CODIGO"),
                            m.codigo);
        // Anything but "PAGAR" counts as settled, which switches both the first line and the
        // amount: the paid value for a settled instalment, the expected one for a pending one.
        const bool quitada = m.dadosDeLocPro() != u"PAGAR";
        l << (quitada ? QStringLiteral("PARCELA DA CONTA A PAGAR QUITADA EM:") + Data(m.dataPgto) : QStringLiteral("PARCELA DA CONTA A PAGAR PENDENTE"))
          << QStringLiteral("CONTA A PAGAR: ") + QString::number(m.codigo)
          << QStringLiteral("PARCELA: ") + (m.contaParcela ? QString::number(*m.contaParcela) : QString())
          << QStringLiteral("DOCUMENTO: ") + T(r, "CG_DOCUMENTO") << QStringLiteral("FORNECEDOR: ") + T(r, "FO_CODIGO") + QStringLiteral(", ") + T(r, "FO_NOME")
          << (quitada ? QStringLiteral("VALOR PAGO:") + Valor(m.valorRecebidoPago) : QStringLiteral("VALOR A PAGAR:") + Valor(m.valorEsperado))
          << QStringLiteral("VALOR TOTAL DA CONTA A PAGAR:") + Currency::fromVariant(r.value(QStringLiteral("CG_VALORTOTAL"))).toBr();
        // Tests for null, not for empty text: notes stored as an empty string still give a line
        // with the bare label.
        if (!r.value(QStringLiteral("CG_OBSERVACOES")).isNull())
            l << QStringLiteral("OBSERVAÇÕES:") + T(r, "CG_OBSERVACOES");
    }

    // Follows contaPagar with the client in place of the supplier, and also shows the account's
    // situation. Changes to the instalment lines usually concern both methods.
    void contaReceber()
    {
        const Linha r = ler(QStringLiteral("select CR.CR_DOCUMENTO, CR.CR_VALORTOTAL, CR.CR_OBSERVACOES, CR.CR_SITUACAO, CL.CL_CODIGO, "
                                           "CL.CL_NOME from CONTASRECEBER CR left outer join CLIENTES CL on CL.CL_CODIGO = CR.CR_CLIENTE "
                                           "where CR.CR_CONTA = :CODIGO"),
                            m.codigo);
        // The open state on this side is "RECEBER"; any other selects the settlement date and the
        // received amount.
        const bool quitada = m.dadosDeLocPro() != u"RECEBER";
        l << (quitada ? QStringLiteral("PARCELA DA CONTA A RECEBER QUITADA EM:") + Data(m.dataPgto)
                      : QStringLiteral("PARCELA DA CONTA A RECEBER PENDENTE"))
          << QStringLiteral("CONTA A RECEBER: ") + QString::number(m.codigo)
          << QStringLiteral("PARCELA: ") + (m.contaParcela ? QString::number(*m.contaParcela) : QString())
          << QStringLiteral("SITUAÇÃO DA CONTA: ") + T(r, "CR_SITUACAO") << QStringLiteral("DOCUMENTO: ") + T(r, "CR_DOCUMENTO")
          << QStringLiteral("CLIENTE: ") + T(r, "CL_CODIGO") + QStringLiteral(", ") + T(r, "CL_NOME")
          << (quitada ? QStringLiteral("VALOR RECEBIDO:") + Valor(m.valorRecebidoPago) : QStringLiteral("VALOR A RECEBER:") + Valor(m.valorEsperado))
          << QStringLiteral("VALOR TOTAL DA CONTA A RECEBER:") + Currency::fromVariant(r.value(QStringLiteral("CR_VALORTOTAL"))).toBr();
        if (!r.value(QStringLiteral("CR_OBSERVACOES")).isNull())
            l << QStringLiteral("OBSERVAÇÕES:") + T(r, "CR_OBSERVACOES");
    }

    // Handles "PRO" and "PRG" entries. Other values of lancamento add no lines, which is the case
    // of a property receipt's rent item, since Gerar leaves the field empty for it.
    void imovel(bool aberto)
    {
        const Linha r = ler(SqlImovel, m.codigo);
        const QString dono = nomeProprietario().toUpper();
        // For programmed entries this also decides the direction: with an owner code the money is
        // paid to that owner, without one it is received from the property's registered owner.
        const bool comDono = m.codigoProprietario.has_value();
        if (m.lancamento == u"PRO") {
            if (aberto) {
                if (comDono)
                    l << QStringLiteral("LANÇAMENTO DO IMÓVEL ") + QString::number(m.codigo) + QStringLiteral(" PENDENTE PARA SER PAGO") << dono
                      << QString();
                // Written even when no owner is set, in which case it is the only line before the
                // property block; a missing entry code shows as 0.
                l << QStringLiteral("CÓDIGO LANÇAMENTO: ") + QString::number(m.lancamentoCodigo.value_or(0));
            } else if (comDono) {
                l << QStringLiteral("CLIENTE: ") + dono << QStringLiteral("LANÇAMENTO DO IMÓVEL QUITADO EM:") + Data(m.dataPgto) << QString();
            }
            blocoImovel(r);
        } else if (m.lancamento == u"PRG") {
            if (aberto) {
                const Linha p = ler(QStringLiteral("select LLP_QUANTPARC from LANCPRG where LLP_CODIGO = :CODIGO"), m.lancamentoCodigo.value_or(0));
                // Written out instead of calling blocoImovel because the number of instalments
                // goes between the description and the property.
                l << (comDono ? QStringLiteral("LANÇAMENTO PROGRAMADO A PAGAR: ") + dono
                              : QStringLiteral("LANÇAMENTO PROGRAMADO A RECEBER: ") + T(r, "NOME_PROPRIETARIO").toUpper())
                  << QString() << QStringLiteral("DESCRIÇÃO: ") + m.descricao().toUpper()
                  << QStringLiteral("QUANTIDADE DE PARCELAS: ") + T(p, "LLP_QUANTPARC")
                  << QStringLiteral("IMÓVEL: ") + textoImovel(r).toUpper() << QString()
                  << QStringLiteral("PROPRIETÁRIO: ") + (T(r, "PROPRIETARIO") + QStringLiteral(", ") + T(r, "NOME_PROPRIETARIO")).toUpper();
                participantes(r.value(QStringLiteral("IM_CODIGO")));
            } else {
                l << (comDono ? QStringLiteral("LANÇAMENTO PROGRAMADO PAGO: ") + dono
                              : QStringLiteral("LANÇAMENTO PROGRAMADO RECEBIDO: ") + T(r, "NOME_PROPRIETARIO").toUpper())
                  << QString();
                blocoImovel(r);
            }
        }
    }

    // Tenant entries are dealt with first and return early, since a pending one has to find its
    // rental through the entry. The rest take the movement's code as the rental's and share one
    // look-up.
    void locacao(bool aberto)
    {
        const QString estado = m.dadosDeLocPro();
        const bool comDono = m.codigoProprietario.has_value();
        if (m.lancamento == u"LOC") {
            if (estado == u"RECEBER") {
                // A pending tenant entry is found by lancamentoCodigo, and its LL_LOCACAO gives
                // the rental to describe.
                const Linha e = ler(QStringLiteral("select LL_LOCACAO from LANCLOC where LL_CODIGO = :CODIGO"), m.lancamentoCodigo.value_or(0));
                // Without the entry there is no rental to look up, so the text ends with this
                // notice instead of a block of empty labels.
                if (e.isEmpty()) {
                    l << QStringLiteral("LANÇAMENTO LOCATÁRIO COM CÓDIGO ") + QString::number(m.codigo) + QStringLiteral(" NÃO ENCONTRADO!");
                    return;
                }
                l << QStringLiteral("LANÇAMENTO PENDENTE AO LOCATÁRIO: ") + QString::number(m.codigo) << QString();
                blocoLocacao(ler(SqlLocacao, e.value(QStringLiteral("LL_LOCACAO"))));
            } else {
                l << QStringLiteral("LANÇAMENTO LOCATÁRIO QUITADO") << QStringLiteral("DATA PAGAMENTO: ") + Data(m.dataPgto);
                // No detour through the entry here: on a settled receipt's row Gerar has stored
                // the rental's code in `codigo`.
                blocoLocacao(ler(SqlLocacao, m.codigo));
            }
            return;
        }
        const Linha r = ler(SqlLocacao, m.codigo);
        // The name is queried only when an owner code exists; the wording of the programmed
        // entries below depends on the same test.
        const QString dono = comDono ? nomeProprietario().toUpper() : QString();
        if (m.lancamento == u"PRO") {
            // Without an owner code the heading is dropped and the rental block stands alone.
            if (comDono) {
                if (estado == u"PAGAR")
                    l << QStringLiteral("LANÇAMENTO DO PROPRIETÁRIO PENDENTE: ") + dono << QString();
                else
                    l << QStringLiteral("LANÇAMENTO DO PROPRIETÁRIO QUITADO: ") + dono << QStringLiteral("DATA PAGAMENTO: ") + Data(m.dataPgto) << QString();
            }
            blocoLocacao(r);
        } else if (m.lancamento == u"PRG") {
            if (aberto) {
                const Linha p = ler(QStringLiteral("select LLP_QUANTPARC from LANCPRG where LLP_CODIGO = :CODIGO"), m.lancamentoCodigo.value_or(0));
                l << (comDono ? QStringLiteral("LANÇAMENTO PROGRAMADO A PAGAR: ") + dono
                              : QStringLiteral("LANÇAMENTO PROGRAMADO A RECEBER: ") + T(r, "NOME_LOCATARIO").toUpper())
                  << QString() << QStringLiteral("DESCRIÇÃO: ") + m.descricao().toUpper()
                  << QStringLiteral("QUANTIDADE DE PARCELAS: ") + T(p, "LLP_QUANTPARC");
                // The description was written above, ahead of the number of instalments, so the
                // block must not repeat it.
                blocoLocacao(r, false);
            } else {
                l << (comDono ? QStringLiteral("LANÇAMENTO PROGRAMADO PAGO: ") + dono
                              : QStringLiteral("LANÇAMENTO PROGRAMADO RECEBIDO: ") + T(r, "NOME_LOCATARIO").toUpper())
                  << QString();
                blocoLocacao(r);
            }
        } else {
            // Rent and receipts: the payee is the owner, or the co-owner the line is for.
            QString pagoA = T(r, "NOME_PROPRIETARIO");
            // Compared as text because T returns text. If the property's owner is 7 and the
            // movement carries 9, the name of client 9 is read; when the rental was not found the
            // codes differ as well, and the name still comes from the movement's owner.
            if (comDono && QString::number(*m.codigoProprietario) != T(r, "PROPRIETARIO"))
                pagoA = nomeProprietario();
            const QString locatario = T(r, "NOME_LOCATARIO").toUpper();
            if (estado == u"RECEBER")
                l << QStringLiteral("RECEBER VALOR DO CLIENTE: ") + locatario;
            else if (estado == u"PAGAR")
                l << QStringLiteral("PAGAR VALOR AO CLIENTE: ") + pagoA;
            else if (estado == u"RECEBIDO")
                l << QStringLiteral("RECEBIDO VALOR DO CLIENTE: ") + locatario;
            else
                l << QStringLiteral("PAGO VALOR AO CLIENTE: ") + pagoA;
            if (!aberto)
                l << QStringLiteral("DATA PAGAMENTO: ") + Data(m.dataPgto);
            // Not blocoLocacao: this layout has no description, starts with the rental and
            // property, and shows the tenant's code beside the name.
            l << QString() << QStringLiteral("LOCAÇÃO: ") + QString::number(m.codigo)
              << (QStringLiteral("IMÓVEL: ") + textoImovel(r)).toUpper()
              << QStringLiteral("CONTRATO: INÍCIO - ") + T(r, "LO_DATAINICIOCONTR") + QStringLiteral(" FIM - ") + T(r, "LO_DATAFIMCONTR")
              << QStringLiteral("ÚLTIMO REAJUSTE: ") + T(r, "LO_ULTIMOREAJUSTE")
              << QStringLiteral("LOCATÁRIO: ") + (T(r, "LOCATARIO") + QStringLiteral(", ") + T(r, "NOME_LOCATARIO")).toUpper() << QString()
              << QStringLiteral("PROPRIETÁRIO: ") + (T(r, "PROPRIETARIO") + QStringLiteral(", ") + T(r, "NOME_PROPRIETARIO")).toUpper();
            participantes(r.value(QStringLiteral("IM_CODIGO")));
        }
    }

    QSqlDatabase m_db;
    // A reference, not a copy: the movement must outlive this object. InformarMovimento keeps to
    // that by using a temporary within a single statement.
    const Movimento &m;
    QStringList l;
};

} // namespace

InformacaoMovimento InformarMovimento(const QSqlDatabase &db, const Movimento &m)
{
    InformacaoMovimento r;
    // An unset previsaoEntrada is not equal to -1, so settled receipts skip both branches and keep
    // an empty header, as does -99.
    if (m.previsaoEntrada == -1) {
        r.cabecalho = QStringLiteral("PREVISÃO DE MOVIMENTAÇÃO: CAIXA");
    } else if (m.previsaoEntrada && *m.previsaoEntrada > 0) {
        const Linha c = Ler(db,
                            QStringLiteral("select CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, CC_COBRANCADIGITOAGENCIA, "
                                           "CC_COBRANCABANCONUMEROCONTA, CC_COBRANCABANCODIGITOCONTA from CONFIGURACOES_COBRANCA "
                                           "where CC_CODIGO = :CODIGO"),
                            *m.previsaoEntrada);
        // Bank 9, branch 12 with digit 3 and account 45 with digit 6 read "9 12-3 45-6". An
        // unknown code leaves the separators alone after the label.
        r.cabecalho = QStringLiteral("PREVISÃO DE MOVIMENTAÇÃO: ") + T(c, "CC_COBRANCACODIGOBANCO") + u' ' + T(c, "CC_COBRANCACODIGOAGENCIA") +
                      u'-' + T(c, "CC_COBRANCADIGITOAGENCIA") + u' ' + T(c, "CC_COBRANCABANCONUMEROCONTA") + u'-' +
                      T(c, "CC_COBRANCABANCODIGITOCONTA");
    }
    r.linhas = Informacao(db, m).linhas();
    return r;
}
