#include "generator/GeradorProposta.h"

#include "common/library/FuncoesData.h"
#include "common/library/FuncoesTexto.h"
#include "common/library/ValorExtenso.h"
#include "documents/ImovelDocumento.h"
#include "documents/PessoasDocumento.h"
#include "documents/RegistroGeradores.h"
#include "documents/docx/DocumentoDocx.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <optional>

namespace {

QString DataExtenso(const ds::Field &f)
{
    return f.isNull() ? QString() : DataPorExtenso(f.asDate().toString(QStringLiteral("dd/MM/yyyy")));
}

std::optional<Currency> Dinheiro(const ds::Field &f)
{
    if (f.isNull())
        return std::nullopt;
    return f.asCurrency();
}

// The proposal's owner: the account holder as stored, not in the name case.
const PapelPessoa &DonoProposta()
{
    static const PapelPessoa papel = [] {
        PapelPessoa p = PapelPessoa::Proprietario();
        p.titularComCaixa = false;
        return p;
    }();
    return papel;
}

} // namespace

QString TextoValidadeDias(const QVariant &dias)
{
    if (dias.isNull())
        return {};
    const int n = dias.toInt();
    if (n <= 0)
        return QString::number(n);
    return QString::number(n) + QStringLiteral(" (") + ValorPorExtenso(Currency::fromInt(n), false) + u')';
}

void PreencherProposta(const ContextoDocumento &ctx, const ds::DataSet &proposta)
{
    const auto campo = [&](const char *coluna) -> const ds::Field & { return proposta.field(QLatin1String(coluna)); };
    const auto texto = [&](const char *coluna) { return campo(coluna).displayText(); };
    const auto colocar = [&](const char *marcador, const QString &valor) { ctx.Substituir(QLatin1String(marcador), valor); };
    const auto digitar = [&](const char *marcador, const char *coluna) {
        ctx.documento.DigitarSobreTodos(QLatin1String(marcador), campo(coluna).asString(), docx::Escopo::CopiaAtual);
    };

    colocar("@codigoproposta@", texto("IR_CODIGO"));
    colocar("@dataproposta@", DataExtenso(campo("IR_DATAPROPOSTA")));
    // A proposal without a value reads as zero.
    colocar("@valorproposta@", TextoDinheiro(Dinheiro(campo("IR_VALORPROPOSTA"))));
    digitar("@descricaoproposta@", "IR_DESCRICAOPROPOSTA");
    colocar("@validadepropostadias@", TextoValidadeDias(campo("IR_VALIDADEPROPOSTADIAS").value()));
    colocar("@validadepropostadata@", DataExtenso(campo("IR_VALIDADEPROPOSTADATA")));
    colocar("@datacontraproposta@", DataExtenso(campo("IR_DATACONTRAPROPOSTA")));
    const std::optional<Currency> contra = Dinheiro(campo("IR_VALORCONTRAPROPOSTA"));
    colocar("@valorcontraproposta@", contra && *contra > Currency() ? TextoDinheiro(contra) : QStringLiteral("0,00"));
    digitar("@descricaocontraproposta@", "IR_DESCRICAOCONTRAPROPOSTA");
    colocar("@validadecontrapropostadias@", TextoValidadeDias(campo("IR_VALIDADECONTRAPROPOSTADIAS").value()));
    colocar("@validadecontrapropostadata@", DataExtenso(campo("IR_VALIDADECONTRAPROPOSTADATA")));
    colocar("@codigocorretor@", campo("CO_CODIGO").asString());
    colocar("@nomecorretor@", ctx.Nome(campo("CO_NOME").asString()));
    colocar("@crecicorretor@", campo("CO_CRECI").asString());

    // The owner in the plain CL_ columns, home city CI_NOME, business "_1".
    const PapelPessoa &papelDono = DonoProposta();
    const PessoaDocumento dono = PessoaDaLinha(proposta, {}, {}, QStringLiteral("_1"));
    PreencherValoresPessoa(ctx, papelDono, dono);
    PreencherQualificacao(ctx, papelDono, dono);
    LimparQualificacao(ctx, papelDono);

    const QString nome = ctx.Nome(campo("IN_NOME").asString());
    const QString cpf = campo("IN_CPF").asString();
    // A blank masked value is no value, not the mask's punctuation.
    const auto mascarado = [&](const char *coluna) {
        return campo(coluna).asString().trimmed().isEmpty() ? QString() : texto(coluna);
    };
    colocar("@nomeinteressado@", nome);
    colocar("@cpfinteressado@", mascarado("IN_CPF"));
    colocar("@rginteressado@", texto("IN_RG"));
    colocar("@trabalhointeressado@", texto("IN_TRABALHO"));
    colocar("@contatointeressado@", texto("IN_CONTATO"));
    colocar("@enderecointeressado@", texto("IN_ENDERECO"));
    colocar("@foneinteressado@", mascarado("IN_FONE"));
    colocar("@celularinteressado@", mascarado("IN_CELULAR"));
    colocar("@emailinteressado@", texto("IN_EMAIL"));
    SubstituirEmPartes(ctx,
                       nome + MontarComSeparador(campo("IN_TRABALHO").asString(), {})
                           + MontaRotuloValor(cpf, QStringLiteral("CPF"), mascarado("IN_CPF"))
                           + MontarComSeparador(campo("IN_RG").asString(), QStringLiteral("RG")),
                       QStringLiteral("#dadosinteressado#"));

    const int imovel = campo("IM_CODIGO").asInteger();
    PreencherImovel(ctx, proposta, ColunasImovel{QStringLiteral("CI_NOME_2"), QStringLiteral("CI_ESTADO_2"), QString()});
    PreencherTaxas(ctx, imovel);
    PreencherFechamento(ctx);
    ctx.Substituir(QStringLiteral("#assinaturaproprietario#"), TextoAssinatura(ctx, papelDono, dono));
    ctx.Substituir(QStringLiteral("#assinaturainteressado#"),
                   QString(56, u'_') + u'\r' + QStringLiteral("Interessado(a): ") + nome);
}

void RegistrarGeradorProposta()
{
    RegistrarGerador(QStringLiteral("P"), PreencherProposta);
}
