/*
 * Fills the documents of a client and of a property, and registers these two generators together
 * with those of sales, proposals and visits. Both functions read one joined row, build a
 * PessoaDocumento from it by column suffix and pass it to the shared person helpers, which write
 * values, qualification and signature. The order inside them matters: markers are renamed before
 * the step that fills them. RegistrarGeradoresCadastro has to run before the window generates,
 * since it looks the functions up by kind letter.
 */
#include "generator/GeradoresCadastro.h"

#include "documents/ImovelDocumento.h"
#include "documents/PessoasDocumento.h"
#include "documents/RegistroGeradores.h"
#include "generator/GeradorProposta.h"
#include "generator/GeradorVenda.h"
#include "generator/GeradorVisita.h"
#include "platform/core/Currency.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/SqlQuery.h"

namespace {

QString Mostrado(const ds::DataSet &lista, const char *coluna)
{
    return lista.field(QLatin1String(coluna)).displayText();
}

// A fee as a number alone; null reads «0,00».
QString NumeroTaxa(const QVariant &valor)
{
    // An invalid QVariant takes this path as well, which is how PreencherTaxasCliente prints a fee
    // it found no source for.
    return Currency::fromVariant(valor).toBr();
}

} // namespace

void PreencherTaxasCliente(const ContextoDocumento &ctx, const ds::DataSet &cliente)
{
    // One row ties a marker to its two possible sources: the client's column and the agency's
    // setting.
    struct Taxa { const char *marcador, *cliente, *configuracao; };
    static const Taxa taxas[] = {
        {"@comissaovendacliente@", "CL_COMISSAOVENDA", "CF_COMISSAOVENDA"},
        {"@comissaolocacaocliente@", "CL_COMISSAOLOCACAO", "CF_TAXAADM"},
        {"@taxacontratocliente@", "CL_TAXACONTRATO", "CF_TAXACONTR"},
        {"@taxa13cliente@", "CL_TAXA13", "CF_TAXA13"},
    };
    // Only "S" selects the agency's fees; any other value, null included, keeps the client's own.
    const bool daImobiliaria = cliente.field(QStringLiteral("CL_TAXASCONFIGURACOES")).asString() == u"S";
    SqlQuery configuracoes(ctx.db);
    // The query is opened only for the agency's fees. The loop below tests daImobiliaria first and
    // so does not touch an unopened query.
    if (daImobiliaria) {
        configuracoes.setSql(QStringLiteral("SELECT CF_COMISSAOVENDA, CF_TAXAADM, CF_TAXACONTR, CF_TAXA13 FROM CONFIGURACOES"));
        configuracoes.open();
    }
    for (const Taxa &t : taxas) {
        // Starts invalid for each fee. If CONFIGURACOES has no row it stays so, and the marker
        // reads «0,00» instead of remaining in the text.
        QVariant valor;
        if (!daImobiliaria)
            valor = cliente.field(QLatin1String(t.cliente)).value();
        else if (!configuracoes.eof())
            valor = configuracoes.value(QLatin1String(t.configuracao));
        ctx.Substituir(QLatin1String(t.marcador), NumeroTaxa(valor));
    }
}

void PreencherCliente(const ContextoDocumento &ctx, const ds::DataSet &cliente)
{
    const PapelPessoa &papel = PapelPessoa::Cliente();
    // Home city CI_NOME; a company's business address with its own city
    // (CI_NOME_1), as every other party's.
    const PessoaDocumento pessoa = PessoaDaLinha(cliente, {}, {}, QStringLiteral("_1"));

    PreencherValoresPessoa(ctx, papel, pessoa);
    PreencherTaxasCliente(ctx, cliente);
    ctx.Substituir(QStringLiteral("@locacaocomgarantiacliente@"),
                   cliente.field(QStringLiteral("CL_ALUGUELGARANTIA")).asString() == u"S"
                       ? QStringLiteral("locação com garantia")
                       : QStringLiteral("locação sem garantia"));
    // The templates' help names the owner's markers for the client's spouse
    // and representatives: they receive the same texts.
    ctx.Substituir(QStringLiteral("#conjprop#"), QStringLiteral("#conjcli#"));
    ctx.Substituir(QStringLiteral("#resppro#"), QStringLiteral("#respcli#"));
    // Has to follow the two renamings above: the owner's markers become the client's there, and
    // this step then fills both alike.
    PreencherQualificacao(ctx, papel, pessoa);
    LimparQualificacao(ctx, papel);
    PreencherFechamento(ctx);
    ctx.Substituir(QStringLiteral("#assinaturacliente#"), TextoAssinatura(ctx, papel, pessoa));
}

QString FinalidadeImovel(const QString &codigo)
{
    if (codigo == u"R")
        return QStringLiteral("residencial");
    if (codigo == u"C")
        return QStringLiteral("comercial");
    if (codigo == u"L")
        return QStringLiteral("lazer");
    return {};
}

// The row holds three cities, told apart by suffix: the property's in CI_NOME, the owner's home in
// CI_NOME_1 and his business in CI_NOME_2. In a client's row, with no property, the person's own
// two are CI_NOME and CI_NOME_1. Swapping suffixes would print a wrong address without any error.
void PreencherImovelDocumento(const ContextoDocumento &ctx, const ds::DataSet &imovel)
{
    const int codigo = imovel.field(QStringLiteral("IM_CODIGO")).asInteger();
    PreencherImovel(ctx, imovel, ColunasImovel{QStringLiteral("CI_NOME"), QStringLiteral("CI_ESTADO"), QString()});
    ctx.Substituir(QStringLiteral("@finalidadeimovel@"), FinalidadeImovel(imovel.field(QStringLiteral("IM_FINALIDADE")).asString()));
    static const std::pair<const char *, const char *> proprios[] = {
        {"@chavenumero@", "IM_CHAVENUMERO"},
        {"@garagemnumero@", "IM_GARAGEMNUMERO"},
        {"@valoriptu@", "IM_VALORAPROXIPTU"},
        {"@chavequantidade@", "IM_QUANTCHAVES"},
        {"@controlequantidade@", "IM_QUANTCONTROLES"},
        {"@agenciaimovel@", "AC_NOME"},
        {"@agenciadorimovel@", "CO_NOME"},
    };
    for (const auto &[marcador, coluna] : proprios)
        ctx.Substituir(QLatin1String(marcador), Mostrado(imovel, coluna));
    // Formatted from the raw value by NumeroGeral, unlike the table above, which prints what the
    // fields display.
    ctx.Substituir(QStringLiteral("@valorseguro@"), NumeroGeral(imovel.field(QStringLiteral("IM_VALORAPROXSEGURO")).value()));
    PreencherTaxas(ctx, codigo);

    // The owner at his own addresses (home CI_NOME_1, business CI_NOME_2).
    const PapelPessoa &dono = PapelPessoa::Proprietario();
    const PessoaDocumento proprietario = PessoaDaLinha(imovel, {}, QStringLiteral("_1"), QStringLiteral("_2"));
    PreencherValoresPessoa(ctx, dono, proprietario);
    PreencherQualificacao(ctx, dono, proprietario);
    LimparQualificacao(ctx, dono);
    // Takes the bank data of the owner read above, so it cannot move before PessoaDaLinha.
    PreencherParticipantes(ctx, codigo, proprietario.banco);
    PreencherFechamento(ctx);
    ctx.Substituir(QStringLiteral("#assinaturaproprietario#"), TextoAssinatura(ctx, dono, proprietario));
}

// Until this has run, the window finds no generator for these kinds; it then just fetches the
// template and closes without making a document.
void RegistrarGeradoresCadastro()
{
    RegistrarGerador(QStringLiteral("C"), PreencherCliente);
    RegistrarGerador(QStringLiteral("I"), PreencherImovelDocumento);
    RegistrarGeradorVenda();
    RegistrarGeradorProposta();
    RegistrarGeradorVisita();
}
