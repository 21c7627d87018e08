/*
 * Fills the markers of a visit template in two modes that share the property block and the
 * closing. PreencherVisita takes one visit row, with its property and agency columns, and turns
 * codes, dates and money into text. PreencherVisitaInteressado takes a prospect's row, queries the
 * properties selected for him and empties the markers that need a visit. Both write through the
 * ContextoDocumento they receive and keep no state between calls. RegistrarGeradorVisita registers
 * the first mode for kind "S", while GeradorInteressado builds the second as a changed copy of
 * that kind's definition.
 */
#include "generator/GeradorVisita.h"

#include "common/library/FuncoesData.h"
#include "common/library/FuncoesDocumento.h"
#include "documents/ImovelDocumento.h"
#include "documents/RegistroGeradores.h"
#include "documents/docx/DocumentoDocx.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/SqlQuery.h"

#include <optional>

namespace {

struct PalavraCodigo
{
    // The code is compared as Latin-1 and the word is decoded as UTF-8, so accents belong in the
    // word alone.
    const char *codigo, *palavra;
};

// N is deduced from the array itself, so a table can grow without a length to keep in step. The
// first equal code wins and the comparison is case-sensitive: "a" does not find "A".
template <std::size_t N>
QString Palavra(const PalavraCodigo (&tabela)[N], const QString &codigo)
{
    for (const PalavraCodigo &p : tabela)
        if (codigo == QLatin1String(p.codigo))
            return QString::fromUtf8(p.palavra);
    return {};
}

// Used both for dates printed as they are and for the text handed to DataPorExtenso, which takes
// the date as a string. A change here therefore reaches that function's input too.
const QString FormatoData = QStringLiteral("dd/MM/yyyy");

QString DataExtenso(const ds::Field &f)
{
    return f.isNull() ? QString() : DataPorExtenso(f.asDate().toString(FormatoData));
}

// Keeps a null amount apart from a stored zero, so the caller decides what null prints. The
// proposed value turns it into zero, while the property's rent and sale prices pass the empty
// optional on to TextoDinheiro.
std::optional<Currency> Dinheiro(const ds::Field &f)
{
    if (f.isNull())
        return std::nullopt;
    return f.asCurrency();
}

// What is typed over "#imoveis#" for one property: a line break before each
// line, the hyphen line last.
QString BlocoImovel(const QString &codigo, const QString &endereco, const QString &referencia, const QString &atendente,
                    const QString &chaves, const QString &controles)
{
    // With the break in front, blocks can be joined one after another with no separator, and the
    // first block starts below whatever text precedes the marker.
    static const QString quebra = QStringLiteral("\r\n");
    return quebra + QStringLiteral("Imóvel: ") + codigo + quebra + QStringLiteral("Endereço: ") + endereco + quebra
           + QStringLiteral("Ponto de Referência: ") + referencia + quebra + QStringLiteral("Atendente: ") + atendente
           + quebra + QStringLiteral("Nº de Chaves: ") + chaves + quebra + QStringLiteral("Nº de Controles: ") + controles
           + quebra + QString(77, u'-');
}

// The placeholders of the visit mode the prospect mode has no value for.
const char *const SoDaVisita[] = {
    "@visita_codigo@", "@visita_data@", "@visita_valorproposto@", "@visita_finalidadeimovel@", "@visita_observacao@",
    "@visita_previsaodata@", "@visita_previsaohora@", "@visita_chavesretiradas@", "@visita_situacao@",
    "@visita_atendentelogado@", "@visitante_endereco@", "@visitante_celular@", "@visitante_trabalho@",
    "@visitante_contato@", "@visitante_tipointeresse@", "@visitante_garantia@", "@visitante_tipocliente@",
    "@imovel_codigo@", "@imovel_tipo@", "@imovel_endereco@", "@imovel_referencia@", "@imovel_datacadastro@",
    "@imovel_quantidadechaves@", "@imovel_quantidadecontroles@", "@imovel_insricaoimobiliaria1@",
    "@imovel_insricaoimobiliaria2@", "@imovel_insricaoimobiliaria3@", "@observacaoImovel@", "@imovel_titulariptu@",
    "@imovel_cpf/cnpjtitulariptu@", "@imovel_quartos@", "@imovel_valorparalocacao@", "@imovel_descricao@",
    "@imovel_valorparavenda@", "@imovel_taxacontratolocacao@", "@imovel_taxa13@", "@imovel_taxacomissaovenda@",
    "@imovel_taxacomissaolocacao@", "@imovel_cidadeagencia@", "@imovel_nomeagencia@",
};

void PreencherFechamentoVisita(const ContextoDocumento &ctx)
{
    // The clock is read once, so date and time belong to the same moment even when the filling
    // runs over midnight.
    const QDateTime agora = Relogio::Agora();
    ctx.Substituir(QStringLiteral("@dataatual@"), DataPorExtenso(agora.date().toString(FormatoData)));
    ctx.Substituir(QStringLiteral("@horaatual@"), agora.time().toString(QStringLiteral("HH:mm:ss")));
    ctx.Substituir(QStringLiteral("@cidadematriz@"), ctx.opcoes.cidadeImobiliaria);
}

} // namespace

QString SituacaoVisita(const QString &codigo)
{
    // The same letter means different things in the three code tables: "A" is "Em Visita" here and
    // "Avalista" as a guarantee. A code must go to the function of its own column.
    static const PalavraCodigo tabela[] = {{"A", "Em Visita"}, {"B", "Concluída"}, {"L", "Liquidada"}, {"R", "Em Reserva"}};
    return Palavra(tabela, codigo);
}

QString GarantiaVisita(const QString &codigo)
{
    static const PalavraCodigo tabela[] = {{"N", "Nenhuma"},       {"D", "Depósito"}, {"C", "Cheque Calção"},
                                           {"S", "Seguro Fiança"}, {"F", "Fiador"},   {"A", "Avalista"}};
    return Palavra(tabela, codigo);
}

QString TipoClienteVisita(const QString &codigo)
{
    static const PalavraCodigo tabela[] = {{"C", "Cliente"}, {"I", "Cliente Interessado"}, {"S", "Cliente Não Cadastrado"}};
    return Palavra(tabela, codigo);
}

// Works from the single row it is given: the visit, its visitor and the property columns (IM_,
// AC_) must all be in that data set. A visit without a property is accepted, and its property
// texts then come out empty or as the called helpers write a null.
void PreencherVisita(const ContextoDocumento &ctx, const ds::DataSet &visita)
{
    // The return type is spelled out so that the lambda hands back a reference; a deduced type
    // would drop it and ask for a copy of the field.
    const auto campo = [&](const char *coluna) -> const ds::Field & { return visita.field(QLatin1String(coluna)); };
    // The text as the field displays it, with its mask or format. The next lambda gives the stored
    // text instead, so the choice between the two decides whether a code prints with its display
    // format or bare.
    const auto texto = [&](const char *coluna) { return campo(coluna).displayText(); };
    const auto guardado = [&](const char *coluna) { return campo(coluna).asString(); };
    const auto colocar = [&](const char *marcador, const QString &valor) { ctx.Substituir(QLatin1String(marcador), valor); };

    colocar("@visita_codigo@", texto("VS_CODIGO"));
    colocar("@visita_data@", DataExtenso(campo("VS_DATAVISITA")));
    // A null proposal is printed as zero, "0,00", unlike the null dates around it, which leave the
    // marker empty.
    colocar("@visita_valorproposto@", Dinheiro(campo("VS_VALORPROPOSTO")).value_or(Currency()).toBr());
    colocar("@visita_finalidadeimovel@", texto("VS_FINALIDADE"));
    colocar("@visita_observacao@", guardado("VS_OBS"));
    colocar("@visita_previsaodata@", campo("VS_DATAATE").isNull() ? QString() : campo("VS_DATAATE").asDate().toString(FormatoData));
    colocar("@visita_previsaohora@",
            campo("VS_HORAATE").isNull() ? QString() : campo("VS_HORAATE").value().toTime().toString(QStringLiteral("HH:mm:ss")));
    // Anything but "S", a null included, reads "não".
    colocar("@visita_chavesretiradas@", guardado("VS_CHAVESRETIRADAS") == u"S" ? QStringLiteral("sim") : QStringLiteral("não"));
    colocar("@visita_situacao@", SituacaoVisita(guardado("VS_STATUS")));
    colocar("@visita_atendentelogado@", ctx.usuario);
    colocar("@visitante_nome@", guardado("VS_NOME"));
    colocar("@visitante_endereco@", guardado("VS_ENDERECO"));
    // A blank CPF is no value, not the mask's punctuation.
    colocar("@visitante_cpf@", guardado("VS_CPF").trimmed().isEmpty() ? QString() : texto("VS_CPF"));
    colocar("@visitante_rg@", guardado("VS_RG"));
    colocar("@visitante_fone@", guardado("VS_FONE"));
    colocar("@visitante_celular@", guardado("VS_CELULAR"));
    colocar("@visitante_trabalho@", guardado("VS_TRABALHO"));
    colocar("@visitante_contato@", guardado("VS_CONTATO"));
    // Two outcomes only: "C" gives "comprar", and any other value, also an empty one, gives
    // "alugar".
    colocar("@visitante_tipointeresse@", guardado("VS_TIPOINTERESSE") == u"C" ? QStringLiteral("comprar") : QStringLiteral("alugar"));
    colocar("@visitante_garantia@", GarantiaVisita(guardado("VS_GARANTIA")));
    colocar("@visitante_tipocliente@", TipoClienteVisita(guardado("VS_TIPOCLIENTE")));

    // A null property code is the sign of a visit without a property. It is tested on the field
    // because asInteger alone could not tell the absence from a number.
    const bool comImovel = !campo("IM_CODIGO").isNull();
    const int imovel = campo("IM_CODIGO").asInteger();
    colocar("@imovel_codigo@", texto("IM_CODIGO"));
    colocar("@imovel_tipo@", comImovel ? DescricaoTipoImovel(guardado("IM_TIPO")) : QString());
    colocar("@imovel_endereco@", guardado("IM_ENDERECO"));
    colocar("@imovel_referencia@", guardado("IM_REFERENCIA"));
    colocar("@imovel_datacadastro@",
            campo("IM_DATACADASTRO").isNull() ? QString() : campo("IM_DATACADASTRO").asDate().toString(FormatoData));
    colocar("@imovel_quantidadechaves@", texto("IM_QUANTCHAVES"));
    colocar("@imovel_quantidadecontroles@", texto("IM_QUANTCONTROLES"));
    // The marker's spelling, "insricao", is the key searched for in the template and is repeated
    // in SoDaVisita, so both places must change together. With i = 2,
    // "@imovel_insricaoimobiliaria2@" receives IM_INSCRIMOB2.
    for (int i = 1; i <= 3; ++i)
        ctx.Substituir(QStringLiteral("@imovel_insricaoimobiliaria%1@").arg(i), visita.field(QStringLiteral("IM_INSCRIMOB%1").arg(i)).asString());
    colocar("@observacaoImovel@", guardado("IM_OBSERVACAO"));
    // The tax holder as in every property document: the property's own
    // holder with "O", else its owner (list columns "_1").
    const TitularIptu titular = TitularIptuDaLinha(visita, QStringLiteral("_1"));
    // The holder is worked out from the row in any case, but without a property his name and
    // document are dropped.
    colocar("@imovel_titulariptu@", comImovel ? titular.nome : QString());
    colocar("@imovel_cpf/cnpjtitulariptu@", comImovel ? titular.documento : QString());
    colocar("@imovel_quartos@", comImovel ? texto("IM_QUANTQUARTOS") : QString());
    colocar("@imovel_valorparalocacao@", TextoDinheiro(Dinheiro(campo("IM_VALORESPLOCACAO"))));
    // Typed straight into the document, over all its occurrences, but within the current copy, so
    // copies for other records are not touched.
    ctx.documento.DigitarSobreTodos(QStringLiteral("@imovel_descricao@"), guardado("IM_DESCRICAO"), docx::Escopo::CopiaAtual);
    colocar("@imovel_valorparavenda@", TextoDinheiro(Dinheiro(campo("IM_VALORESPVENDA"))));
    // The prefix makes the fee markers those of the visit templates, such as "@imovel_taxa13@";
    // the property document calls the same function without one.
    PreencherTaxas(ctx, imovel, QStringLiteral("imovel_"));
    colocar("@imovel_cidadeagencia@", guardado("AC_CIDADEIMOB"));
    colocar("@imovel_nomeagencia@", guardado("AC_NOME"));
    PreencherFechamentoVisita(ctx);
    // The visited property in the prospect mode's form.
    ctx.documento.DigitarSobreTodos(QStringLiteral("#imoveis#"),
                                    comImovel ? BlocoImovel(guardado("IM_CODIGO"), guardado("IM_ENDERECO"),
                                                            guardado("IM_REFERENCIA"), ctx.usuario,
                                                            guardado("IM_QUANTCHAVES"), guardado("IM_QUANTCONTROLES"))
                                              : QString(),
                                    docx::Escopo::CopiaAtual);
}

// Counts the selection rows alone, without looking at the properties. The window uses it before a
// prospect run and refuses to start on 0.
int ImoveisSelecionados(const QSqlDatabase &db, int interessado)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM INTERESSADOIMOVEIS WHERE II_INTERESSADO = :INTERESSADO"));
    q.setParam(QStringLiteral("INTERESSADO"), interessado);
    q.open();
    // COUNT(*) yields one row even when nothing matches, so the value can be read without testing
    // for the end of the result.
    return q.value(0).toInt();
}

// Needs `interessado` placed on the prospect's row: IN_CODIGO drives the query, and the IN_
// columns replace the visitor data that a visit would have recorded.
void PreencherVisitaInteressado(const ContextoDocumento &ctx, const ds::DataSet &interessado)
{
    const auto guardado = [&](const char *coluna) { return interessado.field(QLatin1String(coluna)).asString(); };
    SqlQuery q(ctx.db);
    // The inner join lists a selection only if its property exists in IMOVEIS. The property code
    // after the address settles the order of equal addresses, such as two flats entered alike.
    q.setSql(QStringLiteral("SELECT IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_REFERENCIA, IM.IM_QUANTCHAVES, IM.IM_QUANTCONTROLES "
                            "FROM INTERESSADOIMOVEIS II JOIN IMOVEIS IM ON IM.IM_CODIGO = II.II_IMOVEL "
                            "WHERE II.II_INTERESSADO = :INTERESSADO ORDER BY IM.IM_ENDERECO, IM.IM_CODIGO"));
    q.setParam(QStringLiteral("INTERESSADO"), interessado.field(QStringLiteral("IN_CODIGO")).asInteger());
    q.open();
    // Stays empty when the query has no rows, and the marker is then replaced by nothing.
    QString imoveis;
    for (; !q.eof(); q.next())
        imoveis += BlocoImovel(q.asString(QStringLiteral("IM_CODIGO")), q.asString(QStringLiteral("IM_ENDERECO")),
                               q.asString(QStringLiteral("IM_REFERENCIA")), ctx.usuario,
                               q.asString(QStringLiteral("IM_QUANTCHAVES")), q.asString(QStringLiteral("IM_QUANTCONTROLES")));
    ctx.documento.DigitarSobrePrimeiro(QStringLiteral("#imoveis#"), imoveis, docx::Escopo::CopiaAtual);
    ctx.Substituir(QStringLiteral("@visitante_nome@"), guardado("IN_NOME"));
    ctx.Substituir(QStringLiteral("@visitante_cpf@"), guardado("IN_CPF"));
    ctx.Substituir(QStringLiteral("@visitante_rg@"), guardado("IN_RG"));
    ctx.Substituir(QStringLiteral("@visitante_fone@"), guardado("IN_FONE"));
    PreencherFechamentoVisita(ctx);
    // No visit stands behind this document: its own texts stay empty.
    for (const char *marcador : SoDaVisita)
        ctx.Substituir(QLatin1String(marcador), {});
}

GeradorDocumento GeradorInteressado()
{
    // A copy is changed, so the definition that plain visits use keeps its own code column, file
    // name and filling function. The pointer is dereferenced untested: kind "S" must exist in
    // TipoGeracao.
    GeradorDocumento g = *TipoGeracao(QStringLiteral("S"));
    g.colunaCodigo = QStringLiteral("IN_CODIGO");
    g.meioNome = QStringLiteral(" - Interessado ");
    g.colunasNome = QStringList{QStringLiteral("IN_NOME")};
    g.semLinha = true;
    // Set directly, because the function registered for "S" is PreencherVisita and looking it up
    // would fill the wrong mode.
    g.PreencherRegistro = PreencherVisitaInteressado;
    return g;
}

void RegistrarGeradorVisita()
{
    RegistrarGerador(QStringLiteral("S"), PreencherVisita);
}
