/*
 * Holds the database rules behind the sale screens: broker links, archiving, restoring and
 * deleting sales, commission rates, the participants' shares, secondary sellers and buyers, and
 * the receivable's fields. Operations that write several rows open a Transacao and commit at the
 * end, so leaving early by exception or return skips the commit. The participant functions build
 * on SomarParticipantes and ProximaSequenciaParticipante, and take the amount to divide as `pool`
 * from the caller. Refusals meant for the user are thrown as RecusaVenda or returned as a table
 * name or false.
 */
#include "sales/OperacoesVendas.h"

#include "common/data/ComandosSql.h"
#include "common/library/FuncoesSql.h"
#include "platform/data/Conexao.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"

namespace {

// The columns that name a broker, by table.
struct ColunaCorretor
{
    const char *tabela;
    const char *coluna;
};
// The order is the search order, so it decides which table is reported for a broker named in
// several. A new column that holds a broker's code must be added here, or TabelaQueNomeiaCorretor
// will not see it.
const ColunaCorretor ColunasCorretor[] = {
    {"CLIENTES", "CL_CORRETOR"},
    {"IMOVEIS", "IM_AGENCIADOR"},
    {"IMOVELPROPOSTAS", "IR_CORRETOR"},
    {"INTERESSADOCORRETORES", "IC_CORRETOR"},
    {"LOCACOES", "LO_CORRETOR"},
    {"USUARIO", "US_CORRETOR"},
    {"VENDALANCAMENTOS", "VL_CORRETOR"},
    {"VENDAPARTICIPANTES", "VP_CORRETOR"},
    {"VENDAS", "VE_CORRETOR"},
};

} // namespace

QString TabelaQueNomeiaCorretor(const QSqlDatabase &db, int corretor)
{
    for (const ColunaCorretor &c : ColunasCorretor) {
        // Table and column names cannot be bound as parameters, so they are placed in the text
        // from the fixed list; the broker's code is bound.
        const QString sql = QStringLiteral("select first 1 1 from %1 where %2 = :PCORRETOR").arg(QLatin1String(c.tabela), QLatin1String(c.coluna));
        if (ExisteLinha(db, sql, {{QStringLiteral("PCORRETOR"), corretor}}))
            return QString::fromLatin1(c.tabela);
    }
    return {};
}

QString MensagemVinculoCorretor(const QString &tabela)
{
    return QStringLiteral("Operação não permitida, registro vinculado em outra tabela.\r\rTabela \"") + tabela + u'"';
}

// The limit of 30 counts the trimmed text, which is also what ArquivarVenda stores: 30 letters
// between two spaces are accepted.
bool MotivoArquivoValido(const QString &motivo)
{
    const QString t = motivo.trimmed();
    return !t.isEmpty() && t.size() <= 30;
}

void ArquivarVenda(const QSqlDatabase &db, int venda, const QVariant &imovel, const QString &motivo, const QString &usuario, const QDate &hoje)
{
    // One transaction for both updates, so a sale is not marked as excluded while its property
    // keeps the old state.
    Transacao t(db);
    const int vendas = ExecutarSql(db,
                                QStringLiteral("update VENDAS set VE_EXCLUIDA = 'S', VE_EXCLUSAOMOTIVO = :PMOTIVO, VE_EXCLUSAOUSUARIO = :PUSUARIO, "
                                               "VE_EXCLUSAODATA = :PDATA where VE_CODIGO = :PVENDA"),
                                {{QStringLiteral("PMOTIVO"), motivo.trimmed()},
                                 {QStringLiteral("PUSUARIO"), usuario.left(30)},
                                 {QStringLiteral("PDATA"), hoje},
                                 {QStringLiteral("PVENDA"), venda}});
    // Checked before the property is touched: an unknown sale code leaves IMOVEIS alone.
    if (vendas != 1)
        throw RecusaVenda(QStringLiteral("A venda %1 não foi encontrada.").arg(venda));
    // A sale without a property just skips this step. 'D' is also the state that RestaurarVenda
    // requires before it brings a sale back.
    if (!imovel.isNull())
        ExecutarSql(db, QStringLiteral("update IMOVEIS set IM_ESTADO = 'D' where IM_CODIGO = :PIMOVEL"), {{QStringLiteral("PIMOVEL"), imovel}});
    t.commit();
}

// Gathers the rates and the two "S" flags, then leaves the choice among them to the overload that
// takes TaxasComissao. A null or blank property, or one that is not found, yields a default
// Percentual.
Percentual PercentualComissaoVenda(const QSqlDatabase &db, const QVariant &imovel)
{
    if (imovel.isNull() || imovel.toString().trimmed().isEmpty())
        return {};
    SqlQuery q(db);
    // The outer join keeps the property's row when it has no owner; the owner's columns then come
    // back null and his flag reads as not "S".
    q.setSql(QStringLiteral("select IM.IM_TAXASPROPRIETARIO, IM.IM_COMISSAOVENDA, CL.CL_TAXASCONFIGURACOES, CL.CL_COMISSAOVENDA "
                            "from IMOVEIS IM left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO where IM.IM_CODIGO = :PIMOVEL"));
    q.setParam(QStringLiteral("PIMOVEL"), imovel);
    q.open();
    if (q.eof())
        return {};
    TaxasComissao taxas;
    taxas.imovelUsaProprietario = q.value(0).toString().trimmed() == u"S";
    taxas.imovel = Percentual::deVariant(q.value(1));
    taxas.proprietarioUsaConfiguracao = q.value(2).toString().trimmed() == u"S";
    taxas.proprietario = Percentual::deVariant(q.value(3));
    // The settings are read only when the property defers to its owner and the owner defers to
    // them; in the other cases that query is spared.
    if (taxas.imovelUsaProprietario && taxas.proprietarioUsaConfiguracao)
        taxas.configuracao = Percentual::deVariant(LerValorSql(db, QStringLiteral("select first 1 CF_COMISSAOVENDA from CONFIGURACOES"), {}));
    return PercentualComissaoVenda(taxas);
}

PadroesComissao PadroesDaVenda(const QSqlDatabase &db, const QVariant &imovel)
{
    PadroesComissao p;
    p.venda = PercentualComissaoVenda(db, imovel);
    SqlQuery q(db);
    q.setSql(QStringLiteral("select first 1 CF_COMISSAOVENDAIMOBILIARIA, CF_COMISSAOVENDACORRETORES from CONFIGURACOES"));
    q.open();
    // Without a settings row the agency and broker rates keep their default values, while the
    // sale's rate is already set.
    if (!q.eof()) {
        p.imobiliaria = Percentual::deVariant(q.value(0));
        p.corretores = Percentual::deVariant(q.value(1));
    }
    return p;
}

SomaComissionados SomarParticipantes(const QSqlDatabase &db, int venda, std::optional<int> semSequencia)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select VP_PERCENTUAL, VP_VALOR from VENDAPARTICIPANTES where VP_VENDA = :PVENDA and VP_SEQUENCIA <> :PSEQUENCIA"));
    q.setParam(QStringLiteral("PVENDA"), venda);
    // Sequences are numbered from 1, so -1 matches no row and the sum covers the whole sale.
    q.setParam(QStringLiteral("PSEQUENCIA"), semSequencia.value_or(-1));
    q.open();
    SomaComissionados s;
    for (; !q.eof(); q.next()) {
        s.percentual += Percentual::deVariant(q.value(0));
        s.valor += Currency::fromVariant(q.value(1));
        ++s.linhas;
    }
    return s;
}

// Numbers run per sale, from 1. Gaps are not filled: with 1 and 3 present the next is 4.
int ProximaSequenciaParticipante(const QSqlDatabase &db, int venda)
{
    return LerValorSql(db, QStringLiteral("select coalesce(max(VP_SEQUENCIA), 0) + 1 from VENDAPARTICIPANTES where VP_VENDA = :PVENDA"),
                 {{QStringLiteral("PVENDA"), venda}})
        .toInt();
}

// Works out the sequence and value of a participant being added or edited and writes nothing; the
// caller stores the result.
ParticipantePreparado PrepararParticipante(const QSqlDatabase &db, int venda, std::optional<int> sequenciaEditada, Percentual percentual,
                                           Currency pool)
{
    // The edited row is left out, or its old share would count twice. With rows of 40 and 60,
    // changing the 60 to 50 gives 40 + 50 = 90 and passes; counting the old 60 as well would give
    // 150 and be refused.
    const SomaComissionados outros = SomarParticipantes(db, venda, sequenciaEditada);
    if (SomaAcimaDeCem(outros.percentual + percentual))
        throw RecusaVenda(MensagemSomaParticipantes);
    return {sequenciaEditada ? *sequenciaEditada : ProximaSequenciaParticipante(db, venda),
            ValorDoParticipante(pool, percentual, outros.percentual, outros.valor)};
}

// Recomputes every participant's value from the stored percentages after the pool changes; the
// percentages themselves stay as they are.
void RederivarParticipantes(const QSqlDatabase &db, int venda, Currency pool)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select VP_SEQUENCIA, VP_PERCENTUAL from VENDAPARTICIPANTES where VP_VENDA = :PVENDA order by VP_SEQUENCIA"));
    q.setParam(QStringLiteral("PVENDA"), venda);
    q.open();
    // The two lists run in parallel, and the values computed from them are matched by the same
    // index, so all three must keep the order of the query.
    QList<int> sequencias;
    QList<Percentual> percentuais;
    for (; !q.eof(); q.next()) {
        sequencias.append(q.value(0).toInt());
        percentuais.append(Percentual::deVariant(q.value(1)));
    }
    // The read is finished and closed before the updates to the same table begin.
    q.close();
    const QList<Currency> valores = ValoresDosParticipantes(pool, percentuais);
    Transacao t(db);
    for (qsizetype i = 0; i < sequencias.size(); ++i)
        ExecutarSql(db, QStringLiteral("update VENDAPARTICIPANTES set VP_VALOR = :PVALOR where VP_VENDA = :PVENDA and VP_SEQUENCIA = :PSEQUENCIA"),
                 {{QStringLiteral("PVALOR"), valores.at(i).toVariant()},
                  {QStringLiteral("PVENDA"), venda},
                  {QStringLiteral("PSEQUENCIA"), sequencias.at(i)}});
    t.commit();
}

// Adds the team to the participants the sale already has: numbering continues after them and their
// sums count towards the total. Each row is stored with type 'E'.
void GravarEquipe(const QSqlDatabase &db, int venda, Currency pool, const QList<MembroEquipe> &membros)
{
    Transacao t(db);
    // Read once and then counted up in memory, one step for each insert.
    int sequencia = ProximaSequenciaParticipante(db, venda);
    SomaComissionados soma = SomarParticipantes(db, venda);
    for (qsizetype i = 0; i < membros.size(); ++i) {
        MembroEquipe m = membros.at(i);
        // A refusal here can come after earlier members were inserted; it leaves before the
        // commit, so those rows are not kept.
        if (!m.percentual.positivo())
            throw RecusaVenda(QStringLiteral("ATENÇÃO, percentual deve ser maior que zero."));
        // When the last member completes the total, it takes what is left of the pool in place of
        // the value it came with, so rounding loses no cent. With a pool of 10.00 and two members
        // at 3.33, the last gets 10.00 - 6.66 = 3.34.
        if (i + 1 == membros.size() && SomaCompleta(soma.percentual + m.percentual))
            m.valor = pool - soma.valor;
        soma.percentual += m.percentual;
        soma.valor += m.valor;
        ExecutarSql(db,
                 QStringLiteral("insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_PERCENTUAL, VP_VALOR, VP_TIPO) "
                                "values (:PVENDA, :PSEQUENCIA, :PCORRETOR, :PPERCENTUAL, :PVALOR, 'E')"),
                 {{QStringLiteral("PVENDA"), venda},
                  {QStringLiteral("PSEQUENCIA"), sequencia++},
                  {QStringLiteral("PCORRETOR"), m.corretor},
                  {QStringLiteral("PPERCENTUAL"), m.percentual.paraVariant()},
                  {QStringLiteral("PVALOR"), m.valor.toVariant()}});
    }
    t.commit();
}

// Copies the property's participants to the sale as secondary sellers, once: if the sale already
// has any, nothing is added or overwritten. A missing percentage is stored as 0.
void CopiarVendedoresSecundarios(const QSqlDatabase &db, int venda, const QVariant &imovel)
{
    if (imovel.isNull())
        return;
    if (ExisteLinha(db, QStringLiteral("select first 1 1 from VENDAVENDEDORESSECUNDARIOS where VVS_VENDA = :PVENDA"),
                    {{QStringLiteral("PVENDA"), venda}}))
        return;
    Transacao t(db);
    ExecutarSql(db,
             QStringLiteral("insert into VENDAVENDEDORESSECUNDARIOS (VVS_VENDA, VVS_PROPRIETARIO, VVS_COMISSAO) "
                            "select :PVENDA, IP_CLIENTE, coalesce(IP_PERCENTUAL, 0) from IMOVELPARTICIPANTES where IP_IMOVEL = :PIMOVEL"),
             {{QStringLiteral("PVENDA"), venda}, {QStringLiteral("PIMOVEL"), imovel}});
    t.commit();
}

// The main buyer's share is what the secondary buyers leave of 100. Shares of 30 and 12.5 leave
// 57.5, shown as "57,5%".
QString PercentualCompradorPrincipal(const QSqlDatabase &db, int venda)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select count(*), sum(VCS_PERCENTUAL) from VENDACOMPRADORESSECUNDARIOS where VCS_VENDA = :PVENDA"));
    q.setParam(QStringLiteral("PVENDA"), venda);
    q.open();
    // Decided by the count, because a SUM over no rows is null and not a number.
    if (q.value(0).toInt() == 0)
        return QStringLiteral("100%");
    const Currency resto = Currency::fromInt(100) - Currency::fromVariant(q.value(1));
    QString texto = resto.toSql(2);
    // Zeros are trimmed only behind a decimal point: "60.00" becomes "60", but a plain "60" would
    // otherwise shrink to "6".
    if (texto.contains(u'.')) {
        while (texto.endsWith(u'0'))
            texto.chop(1);
        if (texto.endsWith(u'.'))
            texto.chop(1);
    }
    return texto.replace(u'.', u',') + u'%';
}

bool CompradorSecundarioRepetido(const QSqlDatabase &db, int venda, const QVariant &cliente)
{
    return ExisteLinha(db, QStringLiteral("select first 1 1 from VENDACOMPRADORESSECUNDARIOS where VCS_VENDA = :PVENDA and VCS_PROPRIETARIO = :PCLIENTE"),
                       {{QStringLiteral("PVENDA"), venda}, {QStringLiteral("PCLIENTE"), cliente}});
}

// Prepares the receivable's columns for the caller and does not touch the database.
QVariantMap ContaReceberDaVenda(const DadosVendaConta &v)
{
    const QString venda = QString::number(v.venda);
    const QString imovel = v.imovel.toString();
    // Notes already typed on the sale win over the generated sentence. Either text is cut to 250
    // characters further down.
    QString observacoes = v.observacoes.trimmed().isEmpty()
                              ? QStringLiteral("Parcelas para controle da venda ") + venda + QStringLiteral(", sobre o imóvel ") + imovel
                                    + QStringLiteral(". Venda efetuada na data de ") + v.data.toString(QStringLiteral("dd/MM/yyyy"))
                                    + QStringLiteral(" com a seguinte forma de pagamento: ") + v.formaPagamento
                              : v.observacoes;
    QVariantMap m{{QStringLiteral("CR_CLIENTE"), v.comprador},
                  {QStringLiteral("CR_IMOVEL"), v.imovel},
                  {QStringLiteral("CR_DOCUMENTO"), QString(QStringLiteral("Venda (") + venda + QStringLiteral(") Imóvel (") + imovel + u')')},
                  {QStringLiteral("CR_VENDA"), v.venda},
                  {QStringLiteral("CR_DATA"), v.data},
                  {QStringLiteral("CR_OBSERVACOES"), observacoes.left(250)},
                  {QStringLiteral("CR_VALORTOTAL"), v.valorTotal}};
    // A null or zero down payment leaves CR_ENTRADA out of the map altogether, so callers must not
    // count on finding the key.
    if (!v.ato.isNull() && !Currency::fromVariant(v.ato).isZero())
        m.insert(QStringLiteral("CR_ENTRADA"), v.ato);
    return m;
}

QString LegendaFormaPagamento(const QString &imovelProprio)
{
    return imovelProprio.trimmed() == u"S" ? QStringLiteral("Forma de Pagamento / Parcelas da Venda") : QStringLiteral("Forma de Pagamento");
}

ds::DbGrid *GradeParcelasVenda(QWidget *pai, ds::DataSource *fonte)
{
    // Given a parent, the grid is destroyed along with it, so the caller does not delete it.
    auto *grade = new ds::DbGrid(pai);
    grade->setObjectName(QStringLiteral("GridParcelas"));
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setDataSource(fonte);
    grade->modelo()->definirColunas({{QStringLiteral("CP_PARCELA"), QStringLiteral("Parcela")},
                                     {QStringLiteral("CP_VENCIMENTO"), QStringLiteral("Vencimento")},
                                     {QStringLiteral("CP_VALOR"), QStringLiteral("Valor")},
                                     {QStringLiteral("CP_DATAQUITACAO"), QStringLiteral("Quitação")},
                                     {QStringLiteral("CP_VALORQUITADO"), QStringLiteral("Valor Quitado")},
                                     {QStringLiteral("CP_BOLETOGERADO"), QStringLiteral("Boleto")},
                                     {QStringLiteral("CP_CONTAINTERROMPIDA"), QStringLiteral("Interrompida")}});
    return grade;
}

// Undoes the marks that ArquivarVenda set on the property and the sale. The reason, user and date
// of the exclusion stay in the sale's row.
bool RestaurarVenda(const QSqlDatabase &db, int venda, int imovel)
{
    Transacao t(db);
    SqlQuery imoveis(db);
    // The state test sits inside the update, so checking and changing are one step. If the
    // property is no longer in 'D', no row changes and the function returns false before the sale
    // is touched.
    imoveis.setSql(QStringLiteral("UPDATE IMOVEIS SET IM_ESTADO = 'V' WHERE IM_CODIGO = :PIMOVEL AND IM_ESTADO = 'D'"));
    imoveis.setParam(QStringLiteral("PIMOVEL"), imovel);
    if (imoveis.execSql() == 0)
        return false;
    SqlQuery vendas(db);
    vendas.setSql(QStringLiteral("UPDATE VENDAS SET VE_EXCLUIDA = 'N' WHERE VE_CODIGO = :PVENDA"));
    vendas.setParam(QStringLiteral("PVENDA"), venda);
    vendas.execSql();
    t.commit();
    return true;
}

// Returns the first table that still refers to the sale, in the order of the list, and deletes
// nothing then; an empty result means the delete was committed.
QString ExcluirVendaArquivada(const QSqlDatabase &db, int venda)
{
    // Rows whose link the schema does not hold or would drop without
    // their book lines.
    static const std::pair<const char *, const char *> vinculos[] = {
        {"CONTASRECEBER", "CR_VENDA"}, {"VENDALANCAMENTOS", "VL_VENDA"}, {"VENDASDOCS", "VD_VENDA"}};
    // Opened before the checks, so that they and the delete belong to the same transaction.
    Transacao t(db);
    for (const auto &[tabela, coluna] : vinculos) {
        SqlQuery q(db);
        q.setSql(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2 = :PVENDA").arg(QLatin1String(tabela), QLatin1String(coluna)));
        q.setParam(QStringLiteral("PVENDA"), venda);
        q.open();
        if (!q.eof())
            return QString::fromLatin1(tabela);
    }
    SqlQuery excluir(db);
    excluir.setSql(QStringLiteral("DELETE FROM VENDAS WHERE VE_CODIGO = :PVENDA"));
    excluir.setParam(QStringLiteral("PVENDA"), venda);
    excluir.execSql();
    t.commit();
    return {};
}
