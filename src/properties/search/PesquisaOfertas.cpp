/*
 * Builds the SQL of the property search as text plus named values, starting from a fixed select,
 * joins and where clause and adding conditions through ConsultaOfertas::condicao. The search and
 * the count of its alternatives share baseOfertas and faixas, so both apply the criteria in the
 * same way. CalcularPesquisaAproximada works out the relaxed bands that faixas puts in place of
 * the typed ones. Only ContarAlternativas runs a statement; the other functions touch no database.
 */
#include "properties/search/PesquisaOfertas.h"

#include "platform/data/SqlQuery.h"

namespace {

// The contract join repeats a property once per contract; "distinct" folds them.
const QString SelectOfertas = QStringLiteral(
    "select distinct (IM.IM_CODIGO) as IM_CODIGO, IM.IM_ENDERECO, IM.IM_OFERTA_VENDA, IM.IM_OFERTA_LOCACAO, IM.IM_SITEDESCR, "
    "IM.IM_DESCRICAO, IM.IM_VALORESPLOCACAO, IM.IM_VALORESPVENDA, IM.IM_STATUS, IM.IM_QUANTQUARTOS, IM.IM_TIPO, "
    "IM.IM_VALORAPROXCONDOMINIO, IM.IM_VALORAPROXIPTU, IM.IM_OBSERVACAO, IM.IM_ESTADO, IM.IM_ESTADOOCUPANTE, IM.IM_ESTADOENTREGA, "
    "IM.IM_CEP, IM.IM_DATACADASTRO, IM.IM_DATAATUALIZACAO, IM.IM_FINALIDADE, CL.CL_NOME, CL.CL_CODIGO, CL.CL_FONERES, "
    "CL.CL_FONECOM, CL.CL_CELULAR, BA.BA_NOME, IM.IM_CHAVENUMERO, IM.IM_AVISODESOCUPACAO, IM.IM_ACEITAPERMUTA, "
    "IM.IM_ACEITAPERMUTATIPO, IM.IM_ACEITAFINANCIAMENTO, IM.IM_INSCRIMOB1, IM.IM_INSCRIMOB2, IM.IM_INSCRIMOB3, IM.IM_REFERENCIA, "
    "IM.IM_REFERENCIA_2, CI.CI_NOME, CI.CI_ESTADO, AC.AC_SIGLA, AC.AC_NOME, CD.CD_NOME, ST.ST_CODIGO, ST.ST_DESCRICAORESUMIDA, "
    "IM.IM_ENDERECOCOMPL, IM.IM_PLACAALUGA_NUMERO, IM.IM_PLACAVENDE_NUMERO, IM.IM_ATIVO, IM.IM_BAIRRO ");
// The left joins keep a property that has no owner, contract, agency, condominium or subtype on
// record. The city is reached through the district, so a property without a district shows no city
// either.
const QString DeOfertas = QStringLiteral(
    "from IMOVEIS IM"
    " left outer join clientes CL on CL.CL_CODIGO=IM.IM_PROPIETARIO"
    " left outer join locacoes lo on lo.lo_imovel = im.im_codigo"
    " left outer join bairros BA on BA.BA_CODIGO = im.im_bairro"
    " left outer join cidades CI on CI.CI_CODIGO = ba.ba_cidade"
    " left outer join agencia AC on AC.AC_CODIGO = im.im_agencia"
    " left outer join CONDOMINIOS CD on CD.CD_CODIGO=IM.IM_CONDOMINIO"
    " left outer join SUBTIPO ST on ST.ST_CODIGO=IM.IM_SUBTIPO");

// Returns a complete where clause for condicao to extend, which is why its "or" parts sit inside
// parentheses. Comprar takes sale offers with status D, R or L. Alugar takes rental offers with
// status D or R, or with IM_AVISODESOCUPACAO 'S' whatever the status. Ambos, reached by leaving
// the switch, joins these cases and asks for at least one of the two offers.
QString condicaoFinalidade(FinalidadePesquisa para)
{
    switch (para) {
    case FinalidadePesquisa::Comprar:
        return QStringLiteral(" where (IM.IM_ATIVO = 'S') and (IM.IM_EXCLUIDO <> 'S') and ((((IM.IM_STATUS <> 'V') and (IM.IM_STATUS <> 'I')) "
                              "and ((IM.IM_STATUS = 'D') or (IM.IM_STATUS = 'R'))) OR ((IM.IM_STATUS = 'L') and (IM.im_oferta_venda = 'S'))) "
                              "and (IM.im_oferta_venda = 'S')");
    case FinalidadePesquisa::Alugar:
        return QStringLiteral(" WHERE (IM_ATIVO = 'S') and (IM_EXCLUIDO <> 'S') and ((((IM_STATUS <> 'V') and (IM_STATUS <> 'I')) and "
                              "((IM_STATUS = 'D') or (IM_STATUS = 'R')))  OR (IM_AVISODESOCUPACAO = 'S')) AND (IM_OFERTA_LOCACAO = 'S')");
    case FinalidadePesquisa::Ambos:
        break;
    }
    return QStringLiteral(" where (IM.IM_ATIVO = 'S') and (IM.IM_EXCLUIDO <> 'S') AND (((((IM.IM_STATUS <> 'V') and (IM.IM_STATUS <> 'I')) "
                          "and ((IM.IM_STATUS = 'D') or (IM.IM_STATUS = 'R')))  OR (IM.IM_AVISODESOCUPACAO = 'S')) OR ((IM.IM_STATUS = 'L') "
                          "AND (IM.IM_OFERTA_VENDA = 'S'))) and ((IM_OFERTA_VENDA = 'S') or (IM_OFERTA_LOCACAO = 'S'))");
}

// " and (col = :P0 or col = :P1)" over the marked codes.
void umDosCodigos(ConsultaOfertas &c, const QString &coluna, const QString &prefixo, const QList<int> &codigos)
{
    // No marked code means no restriction, and an empty pair of parentheses would not be valid
    // SQL.
    if (codigos.isEmpty())
        return;
    QStringList partes;
    QList<std::pair<QString, QVariant>> valores;
    // Codes 12 and 40 with the prefix PBAIRRO give "(IM.im_bairro = :PBAIRRO0 or IM.im_bairro =
    // :PBAIRRO1)", with 12 and 40 bound to those names. Each list needs a prefix of its own, or
    // its names would clash with another's in the same statement.
    for (int i = 0; i < codigos.size(); ++i) {
        const QString nome = prefixo + QString::number(i);
        partes << coluna + QStringLiteral(" = :") + nome;
        valores.append({nome, codigos.at(i)});
    }
    c.condicao(QStringLiteral("(") + partes.join(QStringLiteral(" or ")) + QStringLiteral(")"), valores);
}

// A range on a column of the table aliased `t`; its values named with `sufixo`
// (the alternatives counted together each have their own).
void faixa(ConsultaOfertas &c, const QString &t, const char *coluna, const char *parametro, const QString &sufixo, qint64 de, qint64 ate)
{
    const QString col = t + QLatin1String(coluna), de_ = QLatin1String(parametro) + QStringLiteral("_DE") + sufixo,
                  ate_ = QLatin1String(parametro) + QStringLiteral("_ATE") + sufixo;
    // Both ends are included, and a row whose column is null fails the comparison. With "IM.",
    // PVENDA and the suffix 2 the text is "IM.IM_VALORESPVENDA >= :PVENDA_DE2 and
    // IM.IM_VALORESPVENDA <= :PVENDA_ATE2".
    c.condicao(QStringLiteral("%1 >= :%2 and %1 <= :%3").arg(col, de_, ate_), {{de_, de}, {ate_, ate}});
}

// Comprar tests the sale value and Alugar the rental value. Ambos passes both tests, so the two
// ranges are added and a row has to meet both.
void faixaValor(ConsultaOfertas &c, FinalidadePesquisa para, qint64 de, qint64 ate, const QString &t, const QString &sufixo)
{
    if (para != FinalidadePesquisa::Comprar)
        faixa(c, t, "IM_VALORESPLOCACAO", "PLOCACAO", sufixo, de, ate);
    if (para != FinalidadePesquisa::Alugar)
        faixa(c, t, "IM_VALORESPVENDA", "PVENDA", sufixo, de, ate);
}

void quartosIguais(ConsultaOfertas &c, int quartos, const QString &t, const QString &sufixo)
{
    const QString nome = QStringLiteral("PQUARTOS") + sufixo;
    c.condicao(t + QStringLiteral("IM_QUANTQUARTOS = :") + nome, {{nome, quartos}});
}

// Zero stands for an end left blank, as NumeroDigitado returns 0 for empty text; one end above
// zero is enough to count as typed.
bool valorDigitado(const CriteriosPesquisa &c)
{
    return c.valorDe > 0 || c.valorAte > 0;
}

bool quartosDigitados(const CriteriosPesquisa &c)
{
    return c.quartosDe > 0 || c.quartosAte > 0;
}

// The chosen options are one alternative, ANDed with every criterion.
void opcoes(ConsultaOfertas &c, const OpcoesPesquisa &o)
{
    QStringList alternativas;
    if (o.novos)
        alternativas << QStringLiteral("IM.IM_DATACADASTRO >= :POPCOES_LIMITE");
    if (o.alterados)
        alternativas << QStringLiteral("IM.IM_DATAATUALIZACAO >= :POPCOES_LIMITE");
    if (o.site)
        alternativas << QStringLiteral("IM.IM_SITENORMAL = 'S'");
    if (o.destaque)
        alternativas << QStringLiteral("(IM.IM_SITENORMAL = 'S' and IM.IM_SITEDESTAQUE = 'S')");
    // novos and alterados share one parameter, so the date is bound once, and only when one of
    // them put its name in the text. With site or destaque alone the condition has no parameter to
    // bind.
    if (!alternativas.isEmpty())
        c.condicao(QStringLiteral("(") + alternativas.join(QStringLiteral(" or ")) + QStringLiteral(")"),
                   o.novos || o.alterados ? QList<std::pair<QString, QVariant>>{{QStringLiteral("POPCOES_LIMITE"), o.limite}}
                                          : QList<std::pair<QString, QVariant>>{});
    // Added even when no option is ticked. It is stricter than the purpose clause, which can let
    // status L through.
    c.condicao(QStringLiteral("((IM.IM_ATIVO = 'S') and (IM.IM_EXCLUIDO <> 'S') and (IM.IM_STATUS <> 'L') and (IM.IM_STATUS <> 'V'))"));
}

// The quick search's text as the statement reads it.
constexpr int TamanhoPesquisaRapida = 200;
// The size in the cast has to stay equal to TamanhoPesquisaRapida, to which ComPesquisaRapida cuts
// the text before binding it.
const QString TextoPesquisa = QStringLiteral("cast(:PPESQUISA as varchar(200))");

// Only 1 takes the singular, so one bedroom typed leads to the lower caption "Imóveis de 0
// quartos".
QString legendaQuartos(int quartos)
{
    return QStringLiteral("Imóveis de ") + QString::number(quartos) + (quartos == 1 ? QStringLiteral(" quarto") : QStringLiteral(" quartos"));
}

} // namespace

// Joins with "and", so sql must already end in a where clause or an open condition. A text with
// "or" has to bring its own parentheses, since "and" binds tighter.
void ConsultaOfertas::condicao(const QString &texto, QList<std::pair<QString, QVariant>> novos)
{
    sql += QStringLiteral(" and ") + texto;
    valores.append(novos);
}

const QStringList &TiposPesquisa()
{
    static const QStringList tipos = {QStringLiteral("AP"), QStringLiteral("CC"), QStringLiteral("CR"),
                                      QStringLiteral("SL"), QStringLiteral("LJ"), QStringLiteral("TR"),
                                      QStringLiteral("RR"), QStringLiteral("GL"), QStringLiteral("OU")};
    return tipos;
}

// Stays in integers, so no binary fraction can tip a half the wrong way. 25 by 7 is 175: 17 with
// remainder 5, and 17 is odd, so the result is 18. 15 by 7 is 105: 10 with remainder 5, and 10 is
// even, so it stays 10. The callers pass values above zero, which the remainder test relies on.
qint64 MultiplicarDecimos(qint64 valor, int decimos)
{
    const qint64 produto = valor * decimos;
    qint64 inteiro = produto / 10;
    const qint64 resto = produto % 10;
    if (resto > 5 || (resto == 5 && inteiro % 2 != 0))
        ++inteiro;
    return inteiro;
}

Aproximacoes CalcularPesquisaAproximada(const CriteriosPesquisa &c)
{
    Aproximacoes a;
    a.valores = valorDigitado(c);
    a.quartos = quartosDigitados(c);
    a.visivel = a.valores || a.quartos;
    if (a.valores) {
        // An end left at zero borrows the other one. 1000 to 2000 gives 700 to 1000 for
        // alternative 1 and 2000 to 2600 for alternative 2; 1000 typed in just one edit gives 700
        // to 1000 and 1000 to 1300.
        a.valorBase = c.valorDe > 0 ? c.valorDe : c.valorAte;
        a.valorMinimo = MultiplicarDecimos(a.valorBase, 7);
        a.valorTopo = c.valorAte > 0 ? c.valorAte : c.valorDe;
        a.valorMaximo = MultiplicarDecimos(a.valorTopo, 13);
        // The values are whole numbers, so the ",00" is fixed text in the caption.
        a.legendas[0] = QStringLiteral("Valor de %1,00 a %2,00").arg(a.valorMinimo).arg(a.valorBase);
        a.legendas[1] = QStringLiteral("Valor de %1,00 a %2,00").arg(a.valorTopo).arg(a.valorMaximo);
    }
    if (a.quartos) {
        // 2 to 3 bedrooms gives 1 and 4; a 3 typed in one edit alone gives 2 and 4.
        a.quartosMenos = (c.quartosDe > 0 ? c.quartosDe : c.quartosAte) - 1;
        a.quartosMais = (c.quartosAte > 0 ? c.quartosAte : c.quartosDe) + 1;
        a.legendas[2] = legendaQuartos(a.quartosMenos);
        a.legendas[3] = legendaQuartos(a.quartosMais);
    }
    return a;
}

namespace {

// Purpose, types, flags and places after the given select list.
ConsultaOfertas baseOfertas(const QString &selecao, const CriteriosPesquisa &c)
{
    // The select list must end in a space, because DeOfertas starts directly with "from".
    ConsultaOfertas r{selecao + DeOfertas + condicaoFinalidade(c.para), {}};
    // Unticked types are excluded one by one instead of asking for the ticked ones, so a type code
    // outside the fixed list stays in the result whatever is ticked. The codes come from that list
    // and not from typed text, hence no parameters.
    for (const QString &tipo : TiposPesquisa())
        if (!c.tipos.contains(tipo))
            r.condicao(QStringLiteral("IM.im_tipo <> '") + tipo + QStringLiteral("'"));
    if (c.permuta)
        r.condicao(QStringLiteral("IM.IM_ACEITAPERMUTA = 'S'"));
    if (c.financiamento)
        r.condicao(QStringLiteral("IM.IM_ACEITAFINANCIAMENTO = 'S'"));
    if (c.publicacaoImpressa)
        r.condicao(QStringLiteral("IM.IM_publicacaoimpressa = 'S'"));
    umDosCodigos(r, QStringLiteral("IM.im_bairro"), QStringLiteral("PBAIRRO"), c.bairros);
    umDosCodigos(r, QStringLiteral("BA.ba_cidade"), QStringLiteral("PCIDADE"), c.cidades);
    return r;
}

// The value and bedroom ranges, alternative `alternativa` (0 none) in place
// of the typed range it relaxes.
void faixas(ConsultaOfertas &r, const CriteriosPesquisa &c, const Aproximacoes &a, int alternativa, const QString &t,
            const QString &sufixo)
{
    // An alternative replaces just the range it relaxes, and the other typed range stays in force.
    // With values 1000 to 2000 and 2 to 3 bedrooms, alternative 3 asks for exactly 1 bedroom at
    // 1000 to 2000, while alternative 1 asks for 2 to 3 bedrooms at 700 to 1000.
    if (alternativa == 3)
        quartosIguais(r, a.quartosMenos, t, sufixo);
    else if (alternativa == 4)
        quartosIguais(r, a.quartosMais, t, sufixo);
    else if (quartosDigitados(c))
        faixa(r, t, "IM_QUANTQUARTOS", "PQUARTOS", sufixo, c.quartosDe, c.quartosAte);
    if (alternativa == 1)
        faixaValor(r, c.para, a.valorMinimo, a.valorBase, t, sufixo);
    else if (alternativa == 2)
        faixaValor(r, c.para, a.valorTopo, a.valorMaximo, t, sufixo);
    else if (valorDigitado(c))
        faixaValor(r, c.para, c.valorDe, c.valorAte, t, sufixo);
}

// Alternatives 1 and 2 need a typed value and 3 and 4 a typed number of bedrooms; without one
// there is nothing to relax.
bool alternativaOferecida(const Aproximacoes &a, int alternativa)
{
    return alternativa <= 2 ? a.valores : a.quartos;
}

} // namespace

ConsultaOfertas MontarBaseOfertas(const CriteriosPesquisa &c)
{
    return baseOfertas(SelectOfertas, c);
}

ConsultaOfertas MontarPesquisaOfertas(const CriteriosPesquisa &c, int alternativa)
{
    ConsultaOfertas r = MontarBaseOfertas(c);
    // No suffix is needed on the parameter names, as a single alternative goes into this
    // statement.
    faixas(r, c, CalcularPesquisaAproximada(c), alternativa, QStringLiteral("IM."), QString());
    if (c.comOpcoes)
        opcoes(r, c.opcoes);
    return r;
}

ConsultaOfertas ContagemAlternativas(const CriteriosPesquisa &c)
{
    // The options belong to the one search they were chosen for. The rows
    // are those of the search (one per property, as its "distinct" gives),
    // read once: the property's code and the columns the ranges look at,
    // kept when some alternative takes them, each alternative counted over them.
    const Aproximacoes a = CalcularPesquisaAproximada(c);
    ConsultaOfertas r = baseOfertas(
        QStringLiteral("select distinct IM.IM_CODIGO, IM.IM_VALORESPLOCACAO, IM.IM_VALORESPVENDA, IM.IM_QUANTQUARTOS "), c);
    QStringList algumas, contagens;
    for (int alternativa = 1; alternativa <= 4; ++alternativa) {
        if (!alternativaOferecida(a, alternativa)) {
            // The constant holds the column's place, since ContarAlternativas reads the counts by
            // position.
            contagens << QStringLiteral("0");
            continue;
        }
        const QString sufixo = QString::number(alternativa);
        // Both texts open with "(1 = 1" so that faixas can append its " and ..." parts, and the
        // closing parenthesis is added further down. dentro addresses the columns inside the
        // subquery as IM, fora addresses them in the outer count as T.
        ConsultaOfertas dentro{QStringLiteral("(1 = 1"), {}}, fora{QStringLiteral("(1 = 1"), {}};
        faixas(dentro, c, a, alternativa, QStringLiteral("IM."), sufixo);
        faixas(fora, c, a, alternativa, QStringLiteral("T."), sufixo);
        algumas << dentro.sql + u')';
        contagens << QStringLiteral("count(case when ") + fora.sql + QStringLiteral(") then 1 end)");
        // The two texts carry the same parameter names, so the values of one of them serve both.
        r.valores.append(dentro.valores);
    }
    // An empty sql is the sign that nothing is to be counted; ContarAlternativas tests for it.
    if (algumas.isEmpty())
        return {};
    r.condicao(QStringLiteral("(") + algumas.join(QStringLiteral(" or ")) + u')');
    // With only a value typed the result is "select count(...), count(...), 0, 0 from (select
    // distinct ...) T". A case without else gives null for the rows it does not take, and count
    // skips nulls.
    r.sql = QStringLiteral("select ") + contagens.join(QStringLiteral(", ")) + QStringLiteral(" from (") + r.sql + QStringLiteral(") T");
    return r;
}

ConsultaOfertas ComPesquisaRapida(ConsultaOfertas consulta, const QString &texto)
{
    // Compared as a text of its own size: a long text is no board number
    // (ten characters) rather than an error.
    const QString t = texto.trimmed().left(TamanhoPesquisaRapida);
    if (t.isEmpty())
        return consulta;
    bool inteiro = false;
    const int codigo = t.toInt(&inteiro);
    // A number too large for int fails the conversion and is searched as text. For "007" the code
    // compared is 7, while the board numbers are compared with the text "007". In the other branch
    // "containing" finds the text anywhere in the address or name, without regard to case.
    if (inteiro)
        consulta.condicao(QStringLiteral("(IM.IM_CODIGO = :PPESQUISA_CODIGO or IM.IM_PLACAVENDE_NUMERO = %1 or "
                                         "IM.IM_PLACAALUGA_NUMERO = %1)")
                              .arg(TextoPesquisa),
                          {{QStringLiteral("PPESQUISA_CODIGO"), codigo}, {QStringLiteral("PPESQUISA"), t}});
    else
        consulta.condicao(QStringLiteral("(IM.IM_ENDERECO containing %1 or CL.CL_NOME containing %1 or "
                                         "IM.IM_PLACAVENDE_NUMERO = %1 or IM.IM_PLACAALUGA_NUMERO = %1)")
                              .arg(TextoPesquisa),
                          {{QStringLiteral("PPESQUISA"), t}});
    return consulta;
}

// Has a where clause of its own: status other than L, V and I, or IM_AVISODESOCUPACAO 'S', with no
// test of the offer flags. The rental range, both ends included, is then added in every case.
ConsultaOfertas MontarPesquisaOutrosRamos(qint64 valorDe, qint64 valorAte)
{
    ConsultaOfertas r{SelectOfertas + DeOfertas
                          + QStringLiteral(" where (IM.IM_ATIVO = 'S') and (IM.IM_EXCLUIDO <> 'S') and (((IM.IM_STATUS <> 'L') and "
                                           "(IM.IM_STATUS <> 'V') and (IM.IM_STATUS <> 'I')) OR (IM.IM_AVISODESOCUPACAO = 'S'))"),
                      {}};
    r.condicao(QStringLiteral("IM.IM_VALORESPLOCACAO >= :PLOCACAO_DE and IM.IM_VALORESPLOCACAO <= :PLOCACAO_ATE"),
               {{QStringLiteral("PLOCACAO_DE"), valorDe}, {QStringLiteral("PLOCACAO_ATE"), valorAte}});
    return r;
}

// Drops everything that is not a digit, so "1.500" reads as 1500. The cut at 18 digits keeps the
// number within qint64, whose largest value has 19.
qint64 NumeroDigitado(const QString &texto)
{
    QString digitos;
    for (const QChar ch : texto)
        if (ch.isDigit())
            digitos += ch;
    return digitos.isEmpty() ? 0 : digitos.left(18).toLongLong();
}

// Returns four zeros without going to the database when no alternative is offered. Otherwise index
// 0 holds the count of alternative 1, and so on up to index 3 for alternative 4.
std::array<int, 4> ContarAlternativas(const QSqlDatabase &db, const CriteriosPesquisa &c)
{
    std::array<int, 4> contagens{};
    const ConsultaOfertas consulta = ContagemAlternativas(c);
    if (consulta.sql.isEmpty())
        return contagens;
    SqlQuery q(db);
    q.setSql(consulta.sql);
    for (const auto &[nome, valor] : consulta.valores)
        q.setParam(nome, valor);
    q.open();
    if (!q.eof())
        for (int i = 0; i < 4; ++i)
            contagens[i] = q.value(i).toInt();
    return contagens;
}
