#include "generator/GeradorVenda.h"

#include "common/library/FuncoesData.h"
#include "documents/ImovelDocumento.h"
#include "documents/RegistroGeradores.h"
#include "documents/docx/DocumentoDocx.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/SqlQuery.h"

#include <optional>

namespace {

std::optional<Currency> Dinheiro(const ds::Field &f)
{
    if (f.isNull())
        return std::nullopt;
    return f.asCurrency();
}

// The buyer himself is number 1 of the numbered buyers' placeholders.
constexpr int MaximoCompradores = 10;

} // namespace

void PreencherDadosVenda(const ContextoDocumento &ctx, const ds::DataSet &venda)
{
    const auto campo = [&](const char *coluna) -> const ds::Field & { return venda.field(QLatin1String(coluna)); };
    ctx.Substituir(QStringLiteral("@codigovenda@"), campo("VE_CODIGO").displayText());
    const ds::Field &data = campo("VE_DATA");
    ctx.Substituir(QStringLiteral("@datavenda@"),
                   data.isNull() ? QString() : DataPorExtenso(data.asDate().toString(QStringLiteral("dd/MM/yyyy"))));
    ctx.Substituir(QStringLiteral("@valorvenda@"), TextoDinheiro(Dinheiro(campo("VE_VALORTOTAL"))));
    ctx.Substituir(QStringLiteral("@valorvendadescricao@"), campo("VE_DESCRVALORTOTAL").asString());
    struct Parte { const char *marcador, *coluna, *descricao, *colunaDescricao; };
    static const Parte partes[] = {
        {"@valorato@", "VE_ATO", "@valoratodescricao@", "VE_DESCRATO"},
        {"@valorpoupanca@", "VE_POUPANCA", "@valorpoupancadescricao@", "VE_DESCRPOUPANCA"},
        {"@valorreforco@", "VE_REFORCO", "@valorreforcodescricao@", "VE_DESCRREFORCO"},
        {"@valorchaves@", "VE_CHAVES", "@valorchavesdescricao@", "VE_DESCRCHAVES"},
        {"@valorsinal@", "VE_SINAL", "@valorsinaldescricao@", "VE_DESCRSINAL"},
        {"@valorfinanciamento@", "VE_FINANCIAMENTO", "@valorfinanciamentodescricao@", "VE_DESCRFINANCIAMENTO"},
    };
    for (const Parte &p : partes) {
        const ds::Field &valor = campo(p.coluna);
        ctx.Substituir(QLatin1String(p.marcador), valor.isNull() ? QString() : TextoDinheiro(Dinheiro(valor)));
        ctx.Substituir(QLatin1String(p.descricao), campo(p.colunaDescricao).asString());
    }
    ctx.Substituir(QStringLiteral("@orgaofinanceiro@"), campo("VE_ORGAOFINANCEIRO").asString());
    ctx.Substituir(QStringLiteral("@comissaovenda@"), TextoDinheiro(Dinheiro(campo("VE_COMISSAO"))));
    ctx.documento.DigitarSobreTodos(QStringLiteral("@formapagamento@"), campo("VE_FORMAPGTO").asString(),
                                    docx::Escopo::CopiaAtual);
    ctx.documento.DigitarSobreTodos(QStringLiteral("@observacoes@"), campo("VE_OBS").asString(), docx::Escopo::CopiaAtual);
}

QVector<PessoaDocumento> LerCompradoresSecundarios(const QSqlDatabase &db, int venda)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT CL.*, CI.CI_NOME, CI.CI_ESTADO FROM VENDACOMPRADORESSECUNDARIOS VCS "
                            "LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = VCS.VCS_PROPRIETARIO "
                            "LEFT OUTER JOIN CIDADES CI ON CI.CI_CODIGO = CL.CL_CIDADERES "
                            "WHERE VCS.VCS_VENDA = :VENDA ORDER BY VCS.VCS_PROPRIETARIO"));
    q.setParam(QStringLiteral("VENDA"), venda);
    q.open();
    QVector<PessoaDocumento> pessoas;
    for (; !q.eof(); q.next())
        pessoas.append(PessoaDaConsulta(q));
    return pessoas;
}

void PreencherVenda(const ContextoDocumento &ctx, const ds::DataSet &venda)
{
    const int codigoVenda = venda.field(QStringLiteral("VE_CODIGO")).asInteger();
    const int imovel = venda.field(QStringLiteral("IM_CODIGO")).asInteger();
    // Owner CL_…_1 at home CI_NOME, at work CI_NOME_1; buyer CL_… at home
    // CI_NOME_2, at work CI_NOME_3; the property's city CI_NOME_4.
    const PessoaDocumento dono = PessoaDaLinha(venda, QStringLiteral("_1"), {}, QStringLiteral("_1"));
    const PessoaDocumento comprador = PessoaDaLinha(venda, {}, QStringLiteral("_2"), QStringLiteral("_3"));
    const PapelPessoa &papelDono = PapelPessoa::Proprietario();
    const PapelPessoa &papelComprador = PapelPessoa::Comprador();

    PreencherDadosVenda(ctx, venda);
    PreencherValoresPessoa(ctx, papelDono, dono);
    ctx.Substituir(QStringLiteral("@enderecomcoproprietario@"), dono.enderecoComercial);
    PreencherQualificacao(ctx, papelDono, dono);
    LimparQualificacao(ctx, papelDono);
    PreencherParticipantes(ctx, imovel, dono.banco);

    PreencherValoresPessoa(ctx, papelComprador, comprador);
    const QVector<PessoaDocumento> secundarios = LerCompradoresSecundarios(ctx.db, codigoVenda);
    PreencherValoresPessoa(ctx, papelComprador, comprador, 1);
    const PessoaDocumento vazio;
    for (int numero = 2; numero <= MaximoCompradores; ++numero)
        PreencherValoresPessoa(ctx, papelComprador,
                               numero - 2 < secundarios.size() ? secundarios.at(numero - 2) : vazio, numero);
    // The help names the tenant's markers for the buyer's spouse and
    // representatives: they receive the buyer's texts.
    ctx.Substituir(QStringLiteral("#conjloc#"), QStringLiteral("#conjcompr#"));
    ctx.Substituir(QStringLiteral("#resploc#"), QStringLiteral("#respcompr#"));
    PreencherQualificacao(ctx, papelComprador, comprador);
    LimparQualificacao(ctx, papelComprador);

    PreencherImovel(ctx, venda, ColunasImovel{QStringLiteral("CI_NOME_4"), QStringLiteral("CI_ESTADO_4"), QStringLiteral("_1")});
    PreencherTaxas(ctx, imovel);
    PreencherFechamento(ctx);
    ctx.Substituir(QStringLiteral("#assinaturaproprietario#"), TextoAssinatura(ctx, papelDono, dono));
    ctx.Substituir(QStringLiteral("#assinaturacomprador#"), TextoAssinatura(ctx, papelComprador, comprador));
}

void RegistrarGeradorVenda()
{
    RegistrarGerador(QStringLiteral("V"), PreencherVenda);
}
