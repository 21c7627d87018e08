/*
 * Loads and computes what the reminders window displays, without touching a widget or keeping
 * state between calls. CategoriasVisiveis feeds TamanhoJanela, while the birthday and rent
 * adjustment loaders run a query, filter its rows by date here and return plain lists. The
 * remaining functions return SQL text only; the caller binds the named parameters and opens it.
 * SqlAtendimentos goes with ParametrosAtendimentos, which recognises that statement's parameters
 * by name.
 */
#include "shell/lembretes/Lembretes.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlQuery.h"

#include <algorithm>

namespace Lembretes {

QSet<int> CategoriasVisiveis(const QSqlDatabase &db, const QString &origem)
{
    // Answers before any query, so this mode ignores the saved configuration.
    if (origem == QLatin1String("RECIBOS"))
        return {Reajustes};
    QSet<int> visiveis;
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT LC_CODIGO, LC_MOSTRAR FROM LEMBRETES_CONFIGURACAO"));
    for (q.open(); !q.eof(); q.next()) {
        // A code outside Categorias is skipped. Only a value starting with a capital N hides a
        // category, so an empty LC_MOSTRAR still shows it.
        const int codigo = q.asInteger(QStringLiteral("LC_CODIGO"));
        if (std::ranges::find(Categorias, codigo) != std::end(Categorias)
            && !q.asString(QStringLiteral("LC_MOSTRAR")).startsWith(QLatin1Char('N')))
            visiveis.insert(codigo);
    }
    return visiveis;
}

QSize TamanhoJanela(const QSet<int> &visiveis)
{
    // Rent adjustments alone give 156 + 59 = 215 high and 637 wide. With all seven categories it
    // is 156 + 78 + 6 * 59 = 588 high and 1085 wide.
    int altura = 156;
    for (const int codigo : visiveis)
        altura += codigo == Atendimentos ? 78 : 59;
    return {visiveis.contains(Atendimentos) ? 1085 : 637, altura};
}

bool FazAniversarioNoPeriodo(const QDate &nascimento, const QDate &inicio, int dias)
{
    if (!nascimento.isValid() || !inicio.isValid() || dias < 0)
        return false;
    // The window can cross a year end, so the birthday is tried in each year it touches. From 20
    // December 2024 with 20 days, a 5 January birthday lies 350 days back in 2024 but 16 days
    // ahead in 2025, which is a hit.
    for (int ano = inicio.year(); ano <= inicio.addDays(dias).year(); ++ano) {
        int dia = nascimento.day();
        // 29 February would make an invalid QDate in a common year, and daysTo returns 0 for an
        // invalid date, which the range test below would accept as a birthday.
        if (nascimento.month() == 2 && dia == 29 && !QDate::isLeapYear(ano))
            dia = 28;
        const QDate aniversario(ano, nascimento.month(), dia);
        const qint64 distancia = inicio.daysTo(aniversario);
        if (distancia >= 0 && distancia <= dias)
            return true;
    }
    return false;
}

QList<Aniversariante> CarregarAniversariantes(const QSqlDatabase &db, const QDate &hoje, int dias, bool incluirArquivoMorto)
{
    SqlQuery q(db);
    // A month-and-day window can't be a plain range over birth dates, so the query brings each
    // client with a birth date and the loop filters them. The order is by full birth date, oldest
    // person first, not by next birthday.
    q.setSql(QStringLiteral("SELECT CL_NASCIMENTO, CL_NOME, CL_EMAIL, CL_CELULAR, CL_CODIGO FROM CLIENTES "
                            "WHERE CL_NASCIMENTO IS NOT NULL")
             + (incluirArquivoMorto ? QString() : QStringLiteral(" AND (CL_EXCLUIDO IS NULL OR CL_EXCLUIDO <> 'S')"))
             + QStringLiteral(" ORDER BY CL_NASCIMENTO"));
    QList<Aniversariante> lista;
    for (q.open(); !q.eof(); q.next()) {
        const QDate nascimento = q.asDate(QStringLiteral("CL_NASCIMENTO"));
        if (FazAniversarioNoPeriodo(nascimento, hoje, dias))
            lista.append({nascimento, q.asString(QStringLiteral("CL_NOME")), q.asString(QStringLiteral("CL_EMAIL")).trimmed(),
                          q.asString(QStringLiteral("CL_CELULAR")), q.asInteger(QStringLiteral("CL_CODIGO"))});
    }
    return lista;
}

QDate ProximoReajuste(const QDate &ultimo, const QDate &inicio, int periodoMeses, const QDate &hoje)
{
    // addMonths keeps the day where the month has it and otherwise takes the month's last day: 31
    // January plus one month is 28 or 29 February.
    if (ultimo.isValid())
        return ultimo.addMonths(periodoMeses);
    if (inicio.isValid())
        return inicio.addMonths(periodoMeses);
    // With neither date known the contract counts as due today, so it enters the list for a notice
    // of zero or more days.
    return hoje;
}

QList<ReajusteDevido> ReajustesDevidos(const QSqlDatabase &db, const QDate &hoje, int diasAviso)
{
    SqlQuery q(db);
    // Tenant and owner both come from CLIENTES. Their names are read below as CL_NOME and
    // CL_NOME_1, so the order of the two columns in the SELECT matters.
    q.setSql(QStringLiteral(
        "SELECT L.LO_CODIGO, L.LO_ULTIMOREAJUSTE, L.LO_DATAINICIOCONTR, L.LO_PERIODO, IM.IM_ENDERECO, "
        "CL.CL_NOME, CL2.CL_NOME FROM LOCACOES L "
        "LEFT OUTER JOIN IMOVEIS IM ON IM.IM_CODIGO = L.LO_IMOVEL "
        "LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = L.LO_LOCATARIO "
        "LEFT OUTER JOIN CLIENTES CL2 ON CL2.CL_CODIGO = L.LO_PROPRIETARIO "
        "WHERE (L.LO_EXCLUIDA IS NULL OR L.LO_EXCLUIDA <> 'S') AND L.LO_DATAFIMLOCACAO IS NULL "
        "AND L.LO_CODIGO IS NOT NULL"));
    const QDate limite = hoje.addDays(diasAviso);
    QList<ReajusteDevido> lista;
    for (q.open(); !q.eof(); q.next()) {
        const QDate data = ProximoReajuste(q.asDate(QStringLiteral("LO_ULTIMOREAJUSTE")), q.asDate(QStringLiteral("LO_DATAINICIOCONTR")),
                                           q.asInteger(QStringLiteral("LO_PERIODO")), hoje);
        // Overdue contracts pass too, as there is no lower limit. The texts are cut to 40
        // characters, the size of the fields AbrirLembretes copies them into.
        if (limite >= data)
            lista.append({q.asInteger(QStringLiteral("LO_CODIGO")), data, q.asString(QStringLiteral("IM_ENDERECO")).left(40),
                          q.asString(QStringLiteral("CL_NOME")).left(40), q.asString(QStringLiteral("CL_NOME_1")).left(40)});
    }
    // A stable sort keeps contracts with the same date in the order the query returned them.
    std::ranges::stable_sort(lista, {}, &ReajusteDevido::data);
    return lista;
}

QString SqlContasPagar()
{
    // The conditions on the installment drop the rows the outer joins leave without one. A part
    // payment stays open: 60 settled of 100 is still listed. Old unpaid installments remain,
    // because :data is only an upper limit.
    return QStringLiteral(
        "select CG.CG_CONTA, CG.CG_FORNECEDOR, CG.CG_DOCUMENTO, CG.CG_DATA, FP.FP_DESCRICAO, CG.CG_VALORTOTAL, "
        "CG.CG_ENTRADA, CGP.*, FO.FO_CODIGO, FO.FO_NOME, CC.CC_CODIGO, CC.CC_DESCRICAO from FORNECEDORES FO "
        "left outer join CONTASPAGAR CG on CG.CG_FORNECEDOR = FO.FO_CODIGO "
        "left outer join CONTASPAGARPARC CGP on CGP.CGP_CONTA = CG.CG_CONTA "
        "left outer join FORMAPAGAMENTO FP on FP.FP_CODIGO = CG.CG_FORMAPGTO "
        "left outer join CENTROCUSTO CC on CC.CC_CODIGO = CG.CG_CENTROCUSTO "
        "WHERE ((CGP_VALORQUITADO IS NULL) OR (CGP_VALORQUITADO < CGP_VALOR)) and (CGP_VENCIMENTO <= :data)");
}

QString SqlContasReceber()
{
    // The same open-installment test on the receivables side. CL_CODIGO must stay among the
    // columns, since the window passes it on to open the client's account.
    return QStringLiteral(
        "select CR.CR_CONTA, CR.CR_CLIENTE, CR.CR_DOCUMENTO, CR.CR_DATA, FP.FP_DESCRICAO, CR.CR_VALORTOTAL, "
        "CR.CR_ENTRADA, CP.*,  IM.IM_CODIGO,  IM.IM_ENDERECO, CL.CL_CODIGO, CL.CL_NOME, CC.CC_CODIGO, CC.CC_DESCRICAO "
        "from CLIENTES CL left outer join CONTASRECEBER CR on CR.CR_CLIENTE = CL.CL_CODIGO  "
        "left outer join CONTASRECEBERPARC CP on CP.CP_CONTA = CR.CR_CONTA "
        "left outer join IMOVEIS IM on IM.IM_CODIGO = CR.CR_IMOVEL "
        "left outer join FORMAPAGAMENTO FP on FP.FP_CODIGO = CR.CR_FORMAPGTO "
        "left outer join CENTROCUSTO CC on CC.CC_CODIGO = CR.CR_CENTROCUSTO "
        "WHERE ((CP_VALORQUITADO IS NULL) OR (CP_VALORQUITADO < CP_VALOR)) and (CP_VENCIMENTO <= :data)");
}

QString SqlAtendimentos(int lista, bool corretor)
{
    const QString atendido = QStringLiteral("EXISTS (SELECT 1 FROM ATENDIMENTOS A WHERE A.AT_INTERESSADO = I.IN_CODIGO)");
    // Ends in an unfinished comparison on purpose; the entries that use it add the operator and
    // the parameter.
    const QString atrasado = QStringLiteral(" AND ") + atendido + QStringLiteral(" AND I.IN_ATENDIMENTOAGENDADO = 'S' AND I.IN_ATENDIMENTODATA ");
    const QString semAtendimento =
        QStringLiteral(" AND (NOT ") + atendido
        + QStringLiteral(" OR EXISTS (SELECT 1 FROM ATENDIMENTOS A WHERE A.AT_INTERESSADO = I.IN_CODIGO AND A.AT_DATA <= :LIMITE))")
        + (corretor ? QStringLiteral(" AND (I.IN_ATENDIMENTOAGENDADO IS NULL OR I.IN_ATENDIMENTODATA <= :LIMITE)") : QString());
    // The position is the list number, from 0 to 5, and must match ListasAtendimentoDef in the
    // window, which holds the tab and count texts in the same order.
    const QString condicoes[ListasAtendimento] = {
        QStringLiteral(" AND I.IN_ATENDIMENTOAGENDADO = 'S'"),
        QStringLiteral(" AND I.IN_ATENDIMENTOAGENDADO = 'N' AND ") + atendido,
        semAtendimento,
        atrasado + QStringLiteral("< :HOJE"),
        atrasado + QStringLiteral("< :LIMITE"),
        atrasado + QStringLiteral("= :HOJE"),
    };
    // :PIC_CORRETOR exists only in the broker's variant, so the parameters differ from one
    // statement to another.
    return QStringLiteral("SELECT I.* FROM INTERESSADOS I WHERE I.IN_SITUACAO = 'A' AND I.IN_EXCLUIDO = 'N'")
           + (corretor ? QStringLiteral(" AND EXISTS (SELECT 1 FROM INTERESSADOCORRETORES IC WHERE "
                                        "IC.IC_INTERESSADO = I.IN_CODIGO AND IC.IC_CORRETOR = :PIC_CORRETOR)")
                       : QString())
           + condicoes[lista] + (lista == 0 ? QString() : QStringLiteral(" ORDER BY I.IN_ATENDIMENTODATA"));
}

void ParametrosAtendimentos(ds::ClientDataSet &lista, const QDate &hoje, const QString &corretor)
{
    // Goes by the parameters the current statement has, so the command text must be set first.
    // :LIMITE on 20 March is 5 March. Any other name receives the broker code, so a new parameter
    // in SqlAtendimentos needs its own branch here.
    for (const QString &nome : lista.paramNames()) {
        if (nome == QLatin1String("HOJE"))
            lista.setParam(nome, hoje);
        else if (nome == QLatin1String("LIMITE"))
            lista.setParam(nome, hoje.addDays(-15));
        else
            lista.setParam(nome, corretor);
    }
}

QString SqlImoveisDesatualizados()
{
    // A property never updated is judged by its registration date, so a newly registered one is
    // not reported at once.
    return QStringLiteral("SELECT IM_DATAATUALIZACAO, IM_CODIGO, IM_ENDERECO, IM_REFERENCIA, IM_CEP, IM_VALORESPLOCACAO, "
                          "IM_VALORESPVENDA, CL.CL_NOME FROM IMOVEIS IM LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = "
                          "IM.IM_PROPIETARIO WHERE ((IM_DATAATUALIZACAO IS NULL) AND (IM_DATACADASTRO <= :data)) OR "
                          "(IM_DATAATUALIZACAO <= :data) ORDER BY IM_DATAATUALIZACAO DESC");
}

QString SqlSegurosVencendo()
{
    // Either policy is enough to list the rental. A missing expiry date satisfies neither
    // comparison, and policies already expired stay listed.
    return QStringLiteral("SELECT L.LO_CODIGO, L.LO_SEGUROINCENDIOAPOLICE, L.LO_SEGUROINCENDIOVENCIMENTO, "
                          "L.LO_SEGUROINCENDIOCOMPANHIA, L.LO_SEGUROFIANCAAPOLICE, L.LO_SEGUROFIANCAVENCIMENTO, "
                          "L.LO_SEGUROFIANCACOMPANHIA, CL.CL_NOME FROM LOCACOES L "
                          "LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = L.LO_LOCATARIO "
                          "WHERE (L.LO_EXCLUIDA IS NULL OR L.LO_EXCLUIDA <> 'S') "
                          "AND (L.LO_SEGUROFIANCAVENCIMENTO <= :data OR L.LO_SEGUROINCENDIOVENCIMENTO <= :data) ORDER BY L.LO_CODIGO");
}

QString SqlImoveisNovos()
{
    // The aliases are the field names that abaLista gives accented labels to, so both places must
    // change together. BETWEEN includes both end dates.
    return QStringLiteral("SELECT IM.IM_CODIGO AS CODIGO, CL.CL_NOME AS PROPRIETARIO, IM.IM_TIPO AS TIPO, IM.IM_ENDERECO AS ENDERECO, "
                          "IM.IM_REFERENCIA AS REFERENCIA, BA.BA_NOME AS BAIRRO, IM.IM_DATACADASTRO AS \"DATA DE CADASTRO\" "
                          "FROM IMOVEIS IM LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = IM.IM_PROPIETARIO "
                          "LEFT OUTER JOIN BAIRROS BA ON BA.BA_CODIGO = IM.IM_BAIRRO "
                          "WHERE IM.IM_DATACADASTRO BETWEEN :inicio AND :fim ORDER BY IM.IM_DATACADASTRO DESC");
}

} // namespace Lembretes
