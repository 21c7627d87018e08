/*
 * Turns a property's record into the texts a document shows and puts them over its placeholders
 * through the context. PreencherImovel reads the list's current row, PreencherTaxas asks the
 * database for the four fee texts, and PreencherFechamento adds the date, the time and the city
 * from the clock and the options. Figures and their words are built from the same Currency value.
 * Nothing is kept between calls; the callers share only the context they pass in.
 */
#include "documents/ImovelDocumento.h"

#include "common/library/FuncoesData.h"
#include "common/library/FuncoesDocumento.h"
#include "common/library/ValorExtenso.h"
#include "documents/PreenchimentoDocumento.h"
#include "documents/docx/DocumentoDocx.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/SqlQuery.h"

namespace {

const QString TextoZero = QStringLiteral("0,00 (zero)");

// "oito", "oito vírgula cinqüenta", "oito vírgula zero cinco", "zero".
QString PercentualPorExtenso(Currency taxa)
{
    // Rounding to two places comes first, so that the words match the figures. Units are
    // ten-thousandths: 8,5 is 85000 units, hence 850 hundredths, which split into 8 and 50.
    const Currency centesimos = taxa.rounded2();
    const int64_t total = centesimos.units() / 100;
    // The sign is taken off before dividing, because the remainder of a negative number is
    // negative in C++ and would pass the test for a leading zero below.
    const int64_t inteiro = (total < 0 ? -total : total) / 100;
    const int64_t decimos = (total < 0 ? -total : total) % 100;
    QString texto = inteiro == 0 ? QStringLiteral("zero") : ValorPorExtenso(Currency::fromInt(inteiro), false);
    if (decimos != 0) {
        texto += QStringLiteral(" vírgula ");
        // The decimals are read out as a whole number, so 8,05 needs this "zero" before "cinco";
        // without it the text would sound like 8,5.
        if (decimos < 10)
            texto += QStringLiteral("zero ");
        texto += ValorPorExtenso(Currency::fromInt(decimos), false);
    }
    return texto;
}

// One fee kind with the column that holds its rate at each of the three places where it can be
// set.
struct ColunasTaxa
{
    const char *tipo;
    const char *imovel;
    const char *proprietario;
    const char *configuracao;
};

// The column names follow no common pattern (LOCACAO is CF_TAXAADM in the settings), so they are
// listed rather than built from the kind.
constexpr ColunasTaxa Taxas[] = {
    {"LOCACAO", "IM_COMISSAOLOCACAO", "CL_COMISSAOLOCACAO", "CF_TAXAADM"},
    {"VENDA", "IM_COMISSAOVENDA", "CL_COMISSAOVENDA", "CF_COMISSAOVENDA"},
    {"CONTRATO", "IM_TAXACONTR", "CL_TAXACONTRATO", "CF_TAXACONTR"},
    {"13", "IM_TAXA13", "CL_TAXA13", "CF_TAXA13"},
};

} // namespace

QString TextoDinheiro(std::optional<Currency> valor)
{
    if (!valor || valor->isZero())
        return TextoZero;
    return valor->toBr() + QStringLiteral(" (") + ValorPorExtenso(*valor, true) + u')';
}

QString TextoTaxaComissao(const QSqlDatabase &db, const QString &tipoTaxa, int codigoImovel)
{
    // The kind only picks a row of the table. Column names cannot be bound as parameters, so the
    // ones put into the SQL come from those constants and not from the caller's text. An unknown
    // kind returns before any query runs.
    const ColunasTaxa *colunas = nullptr;
    for (const ColunasTaxa &c : Taxas)
        if (tipoTaxa == QLatin1String(c.tipo))
            colunas = &c;
    if (!colunas)
        return {};

    // The outer join keeps a property without an owner in the result, so an empty result means
    // that the property itself does not exist.
    SqlQuery imovel(db);
    imovel.setSql(QStringLiteral("SELECT CL.CL_TAXASCONFIGURACOES, IM.IM_TAXASPROPRIETARIO, IM.%1, CL.%2 "
                                 "FROM IMOVEIS IM LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = IM.IM_PROPIETARIO "
                                 "WHERE IM.IM_CODIGO = :IMOVEL")
                      .arg(QLatin1String(colunas->imovel), QLatin1String(colunas->proprietario)));
    imovel.setParam(QStringLiteral("IMOVEL"), codigoImovel);
    imovel.open();
    if (imovel.eof())
        return TextoZero;

    QVariant valor;
    // Anything but "S" in IM_TAXASPROPRIETARIO selects the property's own rate. "S" hands the
    // choice to the owner, whose own "S" in CL_TAXASCONFIGURACOES hands it on to the settings.
    // With "S" on the property and "N" on the owner, LOCACAO is read from CL_COMISSAOLOCACAO.
    if (imovel.asString(QStringLiteral("IM_TAXASPROPRIETARIO")) != u"S") {
        valor = imovel.value(QLatin1String(colunas->imovel));
    } else if (imovel.asString(QStringLiteral("CL_TAXASCONFIGURACOES")) != u"S") {
        valor = imovel.value(QLatin1String(colunas->proprietario));
    } else {
        SqlQuery configuracoes(db);
        configuracoes.setSql(QStringLiteral("SELECT %1 FROM CONFIGURACOES").arg(QLatin1String(colunas->configuracao)));
        configuracoes.open();
        if (!configuracoes.eof())
            valor = configuracoes.value(0);
    }
    // A zero rate reads "0,00% (zero por cento)", unlike the "0,00 (zero)" returned above for a
    // missing property.
    const Currency taxa = Currency::fromVariant(valor);
    return taxa.toBr() + QStringLiteral("% (") + PercentualPorExtenso(taxa) + QStringLiteral(" por cento)");
}

namespace {

// A column's text as the list shows it; null when the list has no such column.
std::optional<QString> Mostrado(const ds::DataSet &lista, const QString &coluna)
{
    if (const ds::Field *f = lista.findField(coluna))
        return f->displayText();
    return std::nullopt;
}

std::optional<Currency> Valor(const ds::Field &f)
{
    if (f.isNull())
        return std::nullopt;
    return f.asCurrency();
}

} // namespace

TitularIptu TitularIptuDaLinha(const ds::DataSet &lista, const QString &p)
{
    // `texto` is the value as the list shows it, `armazenado` the stored one. Tests for a blank
    // document need the stored one, since a mask can show its punctuation over an empty value.
    const auto texto = [&](const QString &coluna) { return lista.field(coluna).displayText(); };
    const auto armazenado = [&](const QString &coluna) { return lista.field(coluna).asString(); };
    if (armazenado(QStringLiteral("IM_IPTU_TITULAR")) == u"O")
        return {texto(QStringLiteral("IM_IPTU_NOMETITULAR")), armazenado(QStringLiteral("IM_IPTU_CPFCNPJ"))};
    // The owner's document starts empty and stays so when neither CNPJ nor CPF is stored. With `p`
    // as "_1" the columns are CL_NOME_1, CL_CNPJ_1 and CL_CPF_1.
    TitularIptu titular{texto(QStringLiteral("CL_NOME") + p), {}};
    if (!armazenado(QStringLiteral("CL_CNPJ") + p).trimmed().isEmpty())
        titular.documento = texto(QStringLiteral("CL_CNPJ") + p);
    else if (!armazenado(QStringLiteral("CL_CPF") + p).trimmed().isEmpty())
        titular.documento = texto(QStringLiteral("CL_CPF") + p);
    return titular;
}

void PreencherImovel(const ContextoDocumento &ctx, const ds::DataSet &lista, const ColunasImovel &colunas)
{
    // Columns read through these helpers are expected in the list; the subtype is the one looked
    // up as optional.
    const auto texto = [&](const QString &coluna) { return lista.field(coluna).displayText(); };
    const auto armazenado = [&](const QString &coluna) { return lista.field(coluna).asString(); };
    const auto colocar = [&](const QString &marcador, const QString &coluna) { ctx.Substituir(marcador, texto(coluna)); };

    colocar(QStringLiteral("@codigoimovel@"), QStringLiteral("IM_CODIGO"));
    ctx.Substituir(QStringLiteral("@tipoimovel@"), DescricaoTipoImovel(armazenado(QStringLiteral("IM_TIPO"))));
    // A list without the subtype leaves its placeholder.
    if (const auto subtipo = Mostrado(lista, QStringLiteral("ST_DESCRICAO")))
        ctx.Substituir(QStringLiteral("@subtipoimovel@"), *subtipo);
    ctx.Substituir(QStringLiteral("@enderecoimovel@"), armazenado(QStringLiteral("IM_ENDERECO")));
    colocar(QStringLiteral("@bairroimovel@"), QStringLiteral("BA_NOME"));
    colocar(QStringLiteral("@cidadeimovel@"), colunas.cidade);
    colocar(QStringLiteral("@estadoimovel@"), colunas.estado);
    colocar(QStringLiteral("@cepimovel@"), QStringLiteral("IM_CEP"));
    colocar(QStringLiteral("@referenciaimovel@"), QStringLiteral("IM_REFERENCIA"));
    ctx.Substituir(QStringLiteral("@datacadastroimovel@"),
                   lista.field(QStringLiteral("IM_DATACADASTRO")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
    for (int i = 1; i <= 3; ++i)
        colocar(QStringLiteral("@insricaoimobiliaria%1@").arg(i), QStringLiteral("IM_INSCRIMOB%1").arg(i));
    colocar(QStringLiteral("@observacaoImovel@"), QStringLiteral("IM_OBSERVACAO"));
    colocar(QStringLiteral("@valorcondominio@"), QStringLiteral("IM_VALORAPROXCONDOMINIO"));

    const TitularIptu titular = TitularIptuDaLinha(lista, colunas.sufixoProprietario);
    ctx.Substituir(QStringLiteral("@titulariptu@"), titular.nome);
    ctx.Substituir(QStringLiteral("@cpf/cnpjtitulariptu@"), titular.documento);

    colocar(QStringLiteral("@quartosimovel@"), QStringLiteral("IM_QUANTQUARTOS"));
    ctx.Substituir(QStringLiteral("@valorparalocacao@"),
                   TextoDinheiro(Valor(lista.field(QStringLiteral("IM_VALORESPLOCACAO")))));
    // The description goes straight to the document, limited to the current copy, instead of
    // through ctx.Substituir like the other values.
    ctx.documento.DigitarSobreTodos(QStringLiteral("@descricaoimovel@"), texto(QStringLiteral("IM_DESCRICAO")),
                                    docx::Escopo::CopiaAtual);
    ctx.Substituir(QStringLiteral("@valorparavenda@"), TextoDinheiro(Valor(lista.field(QStringLiteral("IM_VALORESPVENDA")))));
}

void PreencherTaxas(const ContextoDocumento &ctx, int imovel, const QString &prefixo)
{
    // The markers are kept without their leading "@" because the prefix goes right after it:
    // "imovel_" and "taxa13@" make "@imovel_taxa13@".
    static const std::pair<const char *, const char *> taxas[] = {
        {"CONTRATO", "taxacontratolocacao@"},
        {"13", "taxa13@"},
        {"VENDA", "taxacomissaovenda@"},
        {"LOCACAO", "taxacomissaolocacao@"},
    };
    // Each fee text costs one query, or two when the rate comes from the settings, so one call
    // runs between four and eight.
    for (const auto &[tipo, marcador] : taxas)
        ctx.Substituir(u'@' + prefixo + QLatin1String(marcador), TextoTaxaComissao(ctx.db, QLatin1String(tipo), imovel));
}

void PreencherFechamento(const ContextoDocumento &ctx)
{
    // The clock is read once, so the date and the time belong to the same instant even around
    // midnight.
    const QDateTime agora = Relogio::Agora();
    ctx.Substituir(QStringLiteral("@dataatual@"), DataPorExtenso(agora.date().toString(QStringLiteral("dd/MM/yyyy"))));
    ctx.Substituir(QStringLiteral("@horaatual@"), agora.time().toString(QStringLiteral("HH:mm:ss")));
    ctx.Substituir(QStringLiteral("@cidade@"), ctx.opcoes.cidadeImobiliaria);
}
