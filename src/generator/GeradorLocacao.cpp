#include "generator/GeradorLocacao.h"

#include "common/library/FuncoesData.h"
#include "documents/ImovelDocumento.h"
#include "documents/PessoasDocumento.h"
#include "documents/PreenchimentoDocumento.h"
#include "documents/RegistroGeradores.h"
#include "generator/GeradorDebitos.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/SqlQuery.h"

#include <optional>

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// How a contract column becomes its placeholder's text.
enum class Forma {
    Texto,    // as stored
    Codigo,   // "0000"
    Periodo,  // "000"
    Numero,   // without leading zeros
    Extenso,  // the date in words
    Dia,      // the date's day, two digits
    Data,     // dd/MM/yyyy
    Dinheiro, // money text
    Longo,    // as stored, however long
};

struct CampoLocacao
{
    const char *marcador;
    const char *coluna;
    Forma forma;
};

// In the order they are placed; "@valorcombonus@" follows the bonus.
constexpr CampoLocacao CamposLocacao[] = {
    {"@codigolocacao@", "LO_CODIGO", Forma::Codigo},
    {"@codigoauxiliar@", "LO_CODIGOAUXILIAR", Forma::Texto},
    {"@datainiciolocacao@", "LO_DATAINICIOLOCACAO", Forma::Extenso},
    {"@datafimlocacao@", "LO_DATAFIMLOCACAO", Forma::Extenso},
    {"@datainiciocontrato@", "LO_DATAINICIOCONTR", Forma::Extenso},
    {"@datafimcontrato@", "LO_DATAFIMCONTR", Forma::Extenso},
    // The contract's start, not the rental's.
    {"@diainiciolocacao@", "LO_DATAINICIOCONTR", Forma::Dia},
    {"@diabaselocacao@", "LO_DIABASE", Forma::Numero},
    {"@valorlocacao@", "LO_VALOR", Forma::Dinheiro},
    {"@valorbonificacao@", "LO_DESCONTOVALOR", Forma::Dinheiro},
    {"@indicecorrecao@", "ID_INDICE", Forma::Texto},
    {"@periodo@", "LO_PERIODO", Forma::Periodo},
    {"@finalidadelocacaocomercial@", "LO_FINALIDADE", Forma::Texto},
    {"@observacoeslocacao@", "LO_OBS", Forma::Longo},
    {"@pessoasautorizadas@", "LO_PESSOASAUTORIZADAS", Forma::Longo},
    {"@seguroincendiocompanhia@", "LO_SEGUROINCENDIOCOMPANHIA", Forma::Texto},
    {"@seguroincendioapolice@", "LO_SEGUROINCENDIOAPOLICE", Forma::Texto},
    {"@seguroincendiovencimento@", "LO_SEGUROINCENDIOVENCIMENTO", Forma::Data},
    {"@segurofiancacompanhia@", "LO_SEGUROFIANCACOMPANHIA", Forma::Texto},
    {"@segurofiancaapolice@", "LO_SEGUROFIANCAAPOLICE", Forma::Texto},
    {"@segurofiancavencimento@", "LO_SEGUROFIANCAVENCIMENTO", Forma::Data},
    {"@seguroincendiovalorcobertura@", "LO_SEGUROINCENDIOVALORCOBERTURA", Forma::Dinheiro},
    {"@seguroincendiovalorapolice@", "LO_SEGUROINCENDIOVALORAPOLICE", Forma::Dinheiro},
};

std::optional<Currency> Dinheiro(const QVariant &valor)
{
    if (valor.isNull())
        return std::nullopt;
    return Currency::fromVariant(valor);
}

QString Digitos(const QVariant &valor, int largura)
{
    return valor.isNull() ? QString() : QStringLiteral("%1").arg(valor.toLongLong(), largura, 10, QLatin1Char('0'));
}

QString TextoCampo(const QVariant &valor, Forma forma)
{
    switch (forma) {
    case Forma::Texto:
    case Forma::Longo:
        return valor.toString();
    case Forma::Codigo:
        return Digitos(valor, 4);
    case Forma::Periodo:
        return Digitos(valor, 3);
    case Forma::Numero:
        return Digitos(valor, 1);
    case Forma::Extenso:
        return valor.isNull() ? QString() : DataPorExtenso(valor.toDate().toString(FormatoData));
    case Forma::Dia:
        return valor.isNull() ? QString() : valor.toDate().toString(QStringLiteral("dd"));
    case Forma::Data:
        return valor.isNull() ? QString() : valor.toDate().toString(FormatoData);
    case Forma::Dinheiro:
        return TextoDinheiro(Dinheiro(valor));
    }
    return {};
}

QVariant Coluna(const ds::DataSet &lista, const QString &coluna)
{
    const ds::Field *f = lista.findField(coluna);
    return f ? f->value() : QVariant();
}

} // namespace

void PreencherDadosLocacao(const ContextoDocumento &ctx, const ds::DataSet &contrato)
{
    for (const CampoLocacao &c : CamposLocacao) {
        const QVariant valor = Coluna(contrato, QLatin1String(c.coluna));
        const QString marcador = QLatin1String(c.marcador);
        if (c.forma == Forma::Longo)
            SubstituirEmPartes(ctx, TextoCampo(valor, c.forma), marcador);
        else
            ctx.Substituir(marcador, TextoCampo(valor, c.forma));
        if (marcador == u"@valorbonificacao@") {
            // Without a bonus the whole rent is due.
            const Currency aluguel = Currency::fromVariant(Coluna(contrato, QStringLiteral("LO_VALOR")));
            const Currency bonus = Currency::fromVariant(valor);
            ctx.Substituir(QStringLiteral("@valorcombonus@"), TextoDinheiro(aluguel - bonus));
        }
    }
}

void PreencherMesesContrato(const ContextoDocumento &ctx, const ds::DataSet &contrato)
{
    ctx.Substituir(QStringLiteral("@quantidadedemesesdocontrato@"),
                   TextoCampo(Coluna(contrato, QStringLiteral("LO_QTDMESESCONTRATO")), Forma::Numero));
}

PessoaDocumento ProprietarioLocacao(const ds::DataSet &contrato)
{
    return PessoaDaLinha(contrato, QStringLiteral("_1"), {}, QStringLiteral("_1"));
}

PessoaDocumento LocatarioLocacao(const ds::DataSet &contrato)
{
    return PessoaDaLinha(contrato, {}, QStringLiteral("_2"), QStringLiteral("_3"));
}

QString LocatariosSecundarios(const QSqlDatabase &db, int locacao)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT CL.CL_NOME FROM LOCACOESOUTROSLOCATARIOS LS "
                            "LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = LS.LS_LOCATARIOSECUNDARIO "
                            "WHERE LS.LS_LOCACAO = :LOCACAO ORDER BY LS.LS_LOCATARIOSECUNDARIO"));
    q.setParam(QStringLiteral("LOCACAO"), locacao);
    q.open();
    QStringList nomes;
    for (; !q.eof(); q.next())
        if (const QString nome = q.value(0).toString(); !nome.trimmed().isEmpty())
            nomes << nome;
    return nomes.join(QStringLiteral(", "));
}

void PreencherReajuste(const ContextoDocumento &ctx, int locacao)
{
    SqlQuery q(ctx.db);
    q.setSql(QStringLiteral("SELECT FIRST 1 RJ.RJ_VALORANTERIOR, RJ.RJ_VALORREAJUSTADO, RJ.RJ_DATAREAJUSTE, "
                            "RJ.RJ_PERCENTUALREAJ, ID.ID_INDICE, RJ.RJ_MOTIVO FROM REAJUSTE RJ "
                            "LEFT OUTER JOIN INDICES ID ON ID.ID_CODIGO = RJ.RJ_INDICE WHERE RJ.RJ_LOCACAO = :LOCACAO "
                            "ORDER BY RJ.RJ_DATAREAJUSTE DESC NULLS LAST, RJ.RJ_CODIGO DESC"));
    q.setParam(QStringLiteral("LOCACAO"), locacao);
    q.open();
    const bool existe = !q.eof();
    const auto valor = [&](int coluna) { return existe ? q.value(coluna) : QVariant(); };
    ctx.Substituir(QStringLiteral("@valorlocacao_anterior@"), NumeroGeral(valor(0)));
    ctx.Substituir(QStringLiteral("@valorlocacao_reajustado@"), NumeroGeral(valor(1)));
    ctx.Substituir(QStringLiteral("@datareajuste@"), TextoCampo(valor(2), Forma::Data));
    ctx.Substituir(QStringLiteral("@percentualreajuste@"), NumeroGeral(valor(3)));
    ctx.Substituir(QStringLiteral("@indicedoreajuste@"), valor(4).toString());
    ctx.Substituir(QStringLiteral("@motivodoreajuste@"), valor(5).toString());
}

void PreencherLocacao(const ContextoDocumento &ctx, const ds::DataSet &contrato)
{
    const int locacao = Coluna(contrato, QStringLiteral("LO_CODIGO")).toInt();
    const PessoaDocumento dono = ProprietarioLocacao(contrato);
    const PessoaDocumento locatario = LocatarioLocacao(contrato);

    PreencherDadosLocacao(ctx, contrato);
    PreencherValoresPessoa(ctx, PapelPessoa::Proprietario(), dono);
    PreencherMesesContrato(ctx, contrato);
    ctx.Substituir(QStringLiteral("@locatariosSecundarios@"), LocatariosSecundarios(ctx.db, locacao));
    PreencherReajuste(ctx, locacao);
    PreencherQualificacao(ctx, PapelPessoa::Proprietario(), dono);
    PreencherPartesLocacao(ctx, contrato, dono, locatario, PapelPessoa::Fiador());
}

void PreencherPartesLocacao(const ContextoDocumento &ctx, const ds::DataSet &contrato, const PessoaDocumento &dono,
                            const PessoaDocumento &locatario, const PapelPessoa &fiador)
{
    const int locacao = Coluna(contrato, QStringLiteral("LO_CODIGO")).toInt();
    const int imovel = Coluna(contrato, QStringLiteral("IM_CODIGO")).toInt();
    PreencherParticipantes(ctx, imovel, dono.banco);
    PreencherValoresPessoa(ctx, PapelPessoa::Locatario(), locatario);
    PreencherQualificacao(ctx, PapelPessoa::Locatario(), locatario);
    PreencherPapelNumerado(ctx, fiador, LerFiadores(ctx.db, locacao));
    PreencherImovel(ctx, contrato);
    PreencherTaxas(ctx, imovel);
    PreencherFechamento(ctx);
    ctx.Substituir(QStringLiteral("#assinaturaproprietario#"), TextoAssinatura(ctx, PapelPessoa::Proprietario(), dono));
    ctx.Substituir(QStringLiteral("#assinaturalocatario#"), TextoAssinatura(ctx, PapelPessoa::Locatario(), locatario));
    // The owner's and tenant's chains are done (the owner's before this is
    // called): a spouse or representative they did not fill has none.
    LimparQualificacao(ctx, PapelPessoa::Proprietario());
    LimparQualificacao(ctx, PapelPessoa::Locatario());
}

void RegistrarGeradoresLocacao()
{
    RegistrarGerador(QStringLiteral("L"), PreencherLocacao);
    RegistrarGerador(QStringLiteral("D"), PreenchimentoDebitosSemRecibos());
}
