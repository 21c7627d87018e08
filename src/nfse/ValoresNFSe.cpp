/*
 * Works out the amounts of a service note and carries them between an NFSE record and NotaNFSe. A
 * note is filled by NotaDoRegistro, computed by CalcularValoresNFSe and stored by
 * GravarNotaNoRegistro. The computation sums the stored items, lets the agency's advanced row
 * replace the withholdings, and only then derives the ISS base, the ISS and the net total, since
 * each step reads what the one before it set.
 */
#include "nfse/ValoresNFSe.h"

#include "common/data/Cadeia.h"
#include "common/data/PadroesNFSe.h"
#include "platform/core/Dinheiro.h"
#include "platform/data/SqlQuery.h"

namespace {

// Each amount of the note and its NFSE column.
struct ColunaValor
{
    const char *coluna;
    Currency NotaNFSe::*valor;
};
// Reading and writing both walk this table, so an amount added here is carried in both directions.
const ColunaValor ColunasValores[] = {
    {"NF_ALIQUOTA", &NotaNFSe::aliquota},
    {"NF_VALORTOTALSERVICOS", &NotaNFSe::total},
    {"NF_VALORDEDUCOES", &NotaNFSe::deducoes},
    {"NF_VALORPIS", &NotaNFSe::pis},
    {"NF_VALORCOFINS", &NotaNFSe::cofins},
    {"NF_VALORINSS", &NotaNFSe::inss},
    {"NF_VALORIR", &NotaNFSe::ir},
    {"NF_VALORCSLL", &NotaNFSe::csll},
    {"NF_OUTRASRETENCOES", &NotaNFSe::outrasRetencoes},
    {"NF_DESCONTOINCONDICIONADO", &NotaNFSe::descontoIncondicionado},
    {"NF_DESCONTOCONDICIONADO", &NotaNFSe::descontoCondicionado},
    {"NF_BASECALCULO", &NotaNFSe::base},
    {"NF_VALORISS", &NotaNFSe::iss},
    {"NF_VALORISSRETIDO", &NotaNFSe::issRetidoValor},
    {"NF_TOTALLIQUIDONFSE", &NotaNFSe::liquido},
};

// The switch of each relation in the agency's settings.
struct Relacao
{
    const char *relacao;
    const char *chave;
};
const Relacao Relacoes[] = {{"L", "NC_LOCACAOAVANCADA"}, {"V", "NC_VENDAAVANCADA"}, {"O", "NC_OUTROAVANCADA"},
                            {"F", "NC_CPFAVANCADA"},     {"J", "NC_CNPJAVANCADA"}};

// The rates of the advanced row (percent of the services total) and the note's amount each gives.
const std::pair<const char *, Currency NotaNFSe::*> Percentuais[] = {
    {"NCA_PIS", &NotaNFSe::pis}, {"NCA_INSS", &NotaNFSe::inss},         {"NCA_CSLL", &NotaNFSe::csll},
    {"NCA_COFINS", &NotaNFSe::cofins}, {"NCA_IR", &NotaNFSe::ir}, {"NCA_DEDUCOES", &NotaNFSe::deducoes},
};
// The amounts the advanced row gives as they are.
const std::pair<const char *, Currency NotaNFSe::*> Valores[] = {
    {"NCA_BASECALCULO", &NotaNFSe::base},
    {"NCA_ISSRETIDOVALOR", &NotaNFSe::issRetidoValor},
    {"NCA_OUTRASRETENCOES", &NotaNFSe::outrasRetencoes},
    {"NCA_DESCINCONDICIONADO", &NotaNFSe::descontoIncondicionado},
    {"NCA_DESCCONDICIONADO", &NotaNFSe::descontoCondicionado},
};

} // namespace

NotaNFSe NotaDoRegistro(const ds::DataSet &registro)
{
    const auto campo = [&registro](const char *nome) -> const ds::Field & { return registro.field(QString::fromLatin1(nome)); };
    const auto &r = registro;
    NotaNFSe nota;
    // A null code leaves the optional empty, which CalcularValoresNFSe takes as a reason to
    // compute nothing.
    if (!campo("NF_CODIGO").isNull())
        nota.codigo = campo("NF_CODIGO").asInteger();
    nota.agencia = campo("NF_AGENCIA").asInteger();
    nota.tipoServico = TextoDoCampo(r, "NF_TIPOSERVICO").trimmed();
    nota.cnpj = TextoDoCampo(r, "NF_TOMADORCNPJ").trimmed();
    nota.cpf = TextoDoCampo(r, "NF_TOMADORCPF").trimmed();
    nota.calculoManual = TextoDoCampo(r, "NF_CALCULAIMPOSTOSMANUALMENTE") == QLatin1String("S");
    for (const ColunaValor &c : ColunasValores)
        nota.*c.valor = campo(c.coluna).asCurrency();
    nota.issRetido = TextoDoCampo(r, "NF_ISSRETIDO").trimmed();
    nota.observacoes = TextoDoCampo(r, "NF_OBSERVACOES");
    return nota;
}

void GravarNotaNoRegistro(const NotaNFSe &nota, ds::DataSet &registro)
{
    // Only columns that differ are set. The null test is there so that a zero amount still
    // replaces a null column, which comparing amounts alone could miss.
    for (const ColunaValor &c : ColunasValores)
        if (CampoDe(registro, c.coluna).asCurrency() != nota.*c.valor || CampoDe(registro, c.coluna).isNull())
            CampoDe(registro, c.coluna).setAsCurrency(nota.*c.valor);
    if (TextoDoCampo(registro, "NF_ISSRETIDO") != nota.issRetido)
        CampoDe(registro, "NF_ISSRETIDO").setValue(nota.issRetido);
    // An empty remark is stored as null rather than as empty text.
    if (TextoDoCampo(registro, "NF_OBSERVACOES") != nota.observacoes)
        CampoDe(registro, "NF_OBSERVACOES").setValue(nota.observacoes.isEmpty() ? QVariant() : QVariant(nota.observacoes));
}

bool AplicarRetencoesAvancadas(const QSqlDatabase &db, NotaNFSe &nota, const QString &relacao)
{
    const Relacao *escolhida = nullptr;
    for (const Relacao &r : Relacoes)
        if (relacao == QLatin1String(r.relacao))
            escolhida = &r;
    if (!escolhida)
        return false;
    const int agencia = AgenciaEmitenteNFSe(db, nota.agencia);

    SqlQuery chaves(db);
    // A column name cannot be a bound parameter, so it is put into the text; it comes from the
    // fixed Relacoes table and not from the caller's string.
    chaves.setSql(QStringLiteral("select %1, NC_CNPJAVANCADA, NC_CPFAVANCADA from NFSECONFIGURACAO where NC_AGENCIA = :PAGENCIA")
                      .arg(QLatin1String(escolhida->chave)));
    chaves.setParam(QStringLiteral("PAGENCIA"), agencia);
    chaves.open();
    if (chaves.eof())
        return false;
    const auto ligada = [&chaves](const char *coluna) { return chaves.asString(QLatin1String(coluna)).trimmed() == QLatin1String("S"); };

    QString efetiva = relacao;
    bool aplica = false;
    // Only a kind of service can give way to the taker, and the CNPJ is tested before the CPF.
    // With relation "L", a filled CNPJ and NC_CNPJAVANCADA at "S", the row "J" is used even when
    // NC_LOCACAOAVANCADA is off.
    if (relacao == QLatin1String("L") || relacao == QLatin1String("V") || relacao == QLatin1String("O")) {
        if (ligada("NC_CNPJAVANCADA") && !nota.cnpj.trimmed().isEmpty()) {
            efetiva = QStringLiteral("J");
            aplica = true;
        } else if (ligada("NC_CPFAVANCADA") && !nota.cpf.trimmed().isEmpty()) {
            efetiva = QStringLiteral("F");
            aplica = true;
        }
    }
    // When no taker switch applied, the relation's own switch decides; "F" and "J" passed in
    // directly depend on this test alone.
    aplica = aplica || ligada(escolhida->chave);
    if (!aplica)
        return false;

    // The single issuer's advanced rows stand under agency 999.
    SqlQuery avancada(db);
    avancada.setSql(QStringLiteral("select * from NFSECONFIGURACAO_AVANCADA where NCA_AGENCIA = :PAGENCIA and NCA_RELACAO = :PRELACAO"));
    avancada.setParam(QStringLiteral("PAGENCIA"), agencia == 0 ? 999 : agencia);
    avancada.setParam(QStringLiteral("PRELACAO"), efetiva);
    avancada.open();
    // Up to here the note has not been changed, so a false result leaves it as the caller gave it.
    if (avancada.eof())
        return false;
    // The rates apply to nota.total, which must therefore be set before the call. A total of
    // 1000.00 with NCA_PIS at 0.65 gives 6.50; a null rate sets the amount to zero instead of
    // keeping the old one.
    for (const auto &[coluna, valor] : Percentuais) {
        const QVariant taxa = avancada.value(QLatin1String(coluna));
        nota.*valor = taxa.isNull() ? Currency() : ValorDoPercentual(nota.total, Currency::fromVariant(taxa));
    }
    // CalcularValoresNFSe later replaces the base and the withheld ISS set here; the other three
    // amounts go into its formulas.
    for (const auto &[coluna, valor] : Valores)
        nota.*valor = avancada.asCurrency(QLatin1String(coluna));
    const QString retido = avancada.asString(QStringLiteral("NCA_ISSRETIDO")).trimmed();
    nota.issRetido = retido.isEmpty() ? QStringLiteral("N") : retido;
    // The advanced remark joins what was typed, once however often the amounts are made.
    const QString observacao = avancada.asString(QStringLiteral("NCA_OBS")).trimmed();
    if (!observacao.isEmpty() && !nota.observacoes.contains(observacao))
        nota.observacoes = nota.observacoes.trimmed().isEmpty() ? observacao : nota.observacoes.trimmed() + QStringLiteral("\r\n") + observacao;
    return true;
}

std::optional<bool> CalcularValoresNFSe(const QSqlDatabase &db, NotaNFSe &nota)
{
    // The note is left untouched in both cases, and the empty result tells them apart from a
    // computation without an advanced row, which gives false.
    if (nota.calculoManual || !nota.codigo)
        return std::nullopt;
    SqlQuery soma(db);
    soma.setSql(QStringLiteral("select sum(NFI_VALORTOTAL) from NFSE_ITEM where NFI_NFSECODIGO = :PCODIGO"));
    soma.setParam(QStringLiteral("PCODIGO"), *nota.codigo);
    soma.open();
    const Currency itens = soma.eof() ? Currency() : Currency::fromVariant(soma.value(0));
    // A sum that is not above zero counts as zero, so the total does not become negative.
    nota.total = itens > Currency() ? itens : Currency();

    // This must stand between the total and the base: it needs the total for its rates, and it may
    // change the deductions, the discounts and the ISS switch used below.
    const bool avancada = AplicarRetencoesAvancadas(db, nota, nota.tipoServico);

    // A total of 1000.00 less deductions of 100.00 and an unconditional discount of 50.00 gives a
    // base of 850.00, and a rate of 5 then gives an ISS of 42.50.
    nota.base = nota.total - nota.deducoes - nota.descontoIncondicionado;
    const Currency iss = ValorDoPercentual(nota.base, nota.aliquota);
    // The ISS goes to one of the two fields and the other is cleared, so a recomputed note does
    // not keep both. Anything other than "N" counts as withheld.
    if (nota.issRetido == QLatin1String("N")) {
        nota.iss = iss;
        nota.issRetidoValor = Currency();
    } else {
        nota.iss = Currency();
        nota.issRetidoValor = iss;
    }
    // Only withheld ISS lowers the net total, and the deductions lower the base but not the net.
    // In the example above, with the ISS withheld and nothing else, 1000.00 - 42.50 - 50.00 gives
    // 907.50.
    nota.liquido = nota.total - nota.pis - nota.cofins - nota.inss - nota.ir - nota.csll - nota.outrasRetencoes - nota.issRetidoValor
                   - nota.descontoIncondicionado - nota.descontoCondicionado;
    return avancada;
}
