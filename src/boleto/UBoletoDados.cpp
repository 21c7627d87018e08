/*
 * Turns a slip title into one text record that the layouts print. CriarDadosBoletos builds the
 * empty dataset from the camposBoleto table, and AdicionarRegistroBoleto fills a record of it by
 * field name, so the names in both must agree. The bank texts, the instruction lines and the
 * barcode are worked out in local variables first. Only then is the dataset touched, and a failure
 * while writing cancels the record.
 */
#include "boleto/UBoletoDados.h"

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoCodBar.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoTitulo.h"
#include "platform/core/Dinheiro.h"
#include "platform/core/FormatosProcesso.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/data/MemDataSet.h"

#include <QBuffer>
#include <QImage>

#include <utility>
#include <vector>

namespace {

// One column of the dataset: a size above 0 makes a String field of that size, 0 makes a Blob.
struct CampoBoleto
{
    const char *nome;
    int tamanho;  // 0: the bar picture
};

// The order here is the field order of the dataset. Quantidade, ValorMoeda, Desconto, MoraMulta
// and ID get no value from AdicionarRegistroBoleto; the layouts still place the first four in
// their boxes.
const CampoBoleto camposBoleto[] = {
    {"NumeroBanco", 10},
    {"ImagemBanco", 10},
    {"LocalPagamento", 250},
    {"DataVencimento", 10},
    {"Referencia", 20},
    {"NomeCedente", 250},
    {"CNPJCedente", 30},
    {"EnderecoCedente", 250},
    {"CodigoCedente", 20},
    {"NumeroDocumento", 250},
    {"DataDocumento", 10},
    {"EspecieDoc", 10},
    {"DataProcessamento", 10},
    {"Aceite", 1},
    {"NossoNumero", 20},
    {"Carteira", 20},
    {"Quantidade", 10},
    {"ValorMoeda", 20},
    {"ValorDocumento", 20},
    {"Instrucoes", 1000},
    {"InstrucoesSemDetalhes", 1000},
    {"InstrucoesCompleto", 1000},
    {"InstrucoesInformativo", 1000},
    {"Desconto", 20},
    {"MoraMulta", 20},
    {"NomeSacado", 250},
    {"CpfCnpjSacado", 30},
    {"EnderecoSacado", 250},
    {"CidadeSacado", 250},
    {"SacadorAvalista", 250},
    {"CodigoBaixa", 20},
    {"LinhaDigitavel", 100},
    {"CodigoBarra", 0},
    {"ID", 1000},
    // The digits the layouts draw the bars from, as vectors.
    {"CodigoBarraDigitos", 44},
};

// An invalid date gives the empty text, so a date the title lacks prints as a blank.
QString data(const QDate &d)
{
    return d.isValid() ? FormatosProcesso::DataCurta(d) : QString();
}

QString reais(Currency valor)
{
    return ds::Formato::FormatFloat(QStringLiteral("R$ #,##0.00"), valor.toSql(4));
}

// Lines of an instruction list, each followed by CR LF.
QString textoInstrucoes(const QStringList &linhas)
{
    QString texto;
    for (const QString &l : linhas)
        texto += l + QStringLiteral("\r\n");
    return texto;
}

// The lines derived from the title's own values, in a fixed order: protest, abatement, discount,
// interest, fine. A zero amount or an invalid protest date leaves its line out. The caller puts
// them ahead of the title's stored instructions.
QStringList instrucoesGeradas(const TBoletoTitulo &t)
{
    QStringList linhas;
    if (t.DataProtesto.isValid())
        linhas << QStringLiteral("Protestar em ") + data(t.DataProtesto);
    if (!t.ValorAbatimento.isZero()) {
        // Without a date of its own the abatement holds until the due date; the discount below
        // follows the same rule.
        linhas << QStringLiteral("Conceder abatimento de ") + reais(t.ValorAbatimento) + QStringLiteral(" para pagamento até ")
                + data(t.DataAbatimento.isValid() ? t.DataAbatimento : t.DataVencimento);
    }
    if (!t.ValorDesconto.isZero()) {
        linhas << QStringLiteral("Conceder desconto de ") + reais(t.ValorDesconto) + QStringLiteral(" para pagamento até ")
                + data(t.DataDesconto.isValid() ? t.DataDesconto : t.DataVencimento);
    }
    // Only the exact text "N" hides interest and fine; an empty setting shows them.
    const bool jurosEMulta = t.MostraInstrucaoTituloValorJurosMulta != QLatin1String("N");
    // The title carries interest as a percentage a day; the slip shows the amount.
    if (!t.ValorMoraJuros.isZero() && jurosEMulta) {
        linhas << QStringLiteral("Cobrar juros de ") + reais(ValorDoPercentual(t.ValorDocumento, t.ValorMoraJuros))
                + QStringLiteral(" por dia de atraso");
    }
    if (!t.ValorMulta.isZero() && jurosEMulta) {
        // The fine is printed as the amount stored, unlike the interest above, which is worked out
        // from the document value.
        linhas << QStringLiteral("Cobrar multa de ") + reais(t.ValorMulta)
                + (t.DataMoraJuros.isValid() ? QStringLiteral(" para pagamento a partir de ") + data(t.DataMoraJuros)
                                             : QStringLiteral(" após o vencimento"));
    }
    return linhas;
}

// Goes by the registration type the person carries. Any type but the two known ones prints the
// number as stored, with neither label nor mask.
QString documentoPorTipo(const TBoletoPessoa &p)
{
    switch (p.TipoInscricao) {
    case tiPessoaFisica: return QStringLiteral("CPF: ") + FormatarMascara(MascaraCPF(), p.NumeroCPFCGC);
    case tiPessoaJuridica: return QStringLiteral("CNPJ: ") + FormatarMascara(MascaraCNPJ(), p.NumeroCPFCGC);
    case tiOutro: break;
    }
    return p.NumeroCPFCGC;
}

} // namespace

// The layouts compare this text, digit included, to choose a bank's service lines ("041-8",
// "104-0"), so a change of format here must be made there too.
QString NumeroBancoBoleto(const TBoletoBanco &Banco)
{
    if (Banco.Codigo() == QLatin1String("085"))
        return QStringLiteral("085-1");
    // The second Banco do Brasil variant prints Banco do Brasil's number, as its barcode carries.
    if (Banco.Codigo() == QLatin1String("999"))
        return QStringLiteral("001-9");
    return Banco.Codigo() + u'-' + Banco.Digito();
}

QString MascaraCPF()
{
    // The backslashes make dots and hyphen literals, and the 0 after the first semicolon says the
    // value comes without them: 12345678901 prints as 123.456.789-01.
    return QStringLiteral("!000\\.000\\.000\\-00;0; ");
}

QString MascaraCNPJ()
{
    // Fourteen digits: 12345678901234 prints as 12.345.678/9012-34.
    return QStringLiteral("!00\\.000\\.000\\/0000\\-00;0; ");
}

QString MascaraCEP()
{
    return QStringLiteral("00000-000;0; ");
}

std::unique_ptr<ds::MemDataSet> CriarDadosBoletos()
{
    auto dados = std::make_unique<ds::MemDataSet>();
    for (const CampoBoleto &c : camposBoleto) {
        dados->addFieldDef(QString::fromLatin1(c.nome), c.tamanho > 0 ? ds::FieldType::String : ds::FieldType::Blob, c.tamanho);
    }
    dados->createDataSet();
    return dados;
}

void AdicionarRegistroBoleto(ds::MemDataSet &Boletos, TBoletoTitulo &Titulo)
{
    // A reference and not a copy: if FormatarBoleto changes the title, the lines after it read the
    // changed values.
    const TBoletoTitulo &t = Titulo;
    const TBoletoContaBancaria &conta = t.Cedente.ContaBancaria;
    // This and the next texts are the defaults for a bank without formatting of its own.
    // FormatarBoleto receives them to put the bank's own forms in their place; especie stays empty
    // without it.
    QString agenciaCodigo = conta.CodigoAgencia + u'/' + t.Cedente.CodigoCedente;
    QString nossoNumero = t.NossoNumero + u'-' + t.GetDigitoNossoNumero();
    QString carteira = t.Carteira;
    QString especie;
    QString imagem = QStringLiteral("0");
    const QString codigo = CodigoBancoFormatado(conta.Banco.Codigo());
    // A bank code without a class gives a null pointer, and the defaults stand. The class states
    // which operations it has, so each is tested before its call.
    if (const auto classe = CriarClasseBanco(NomeClasseBanco(codigo))) {
        if (classe->Operacoes().testFlag(OperacaoBanco::FormatarBoleto))
            classe->FormatarBoleto(Titulo, agenciaCodigo, nossoNumero, carteira, especie);
        if (classe->Operacoes().testFlag(OperacaoBanco::GetImagem))
            imagem = QString::number(classe->GetImagem());
    }
    const QStringList geradas = instrucoesGeradas(t);
    const TBoletoCodBar codBar = t.GerarCodigoBarra();
    const QString linhaDigitavel = FormatarLinhaDigitavel(codBar);
    QByteArray barras;
    {
        // The buffer writes into barras through a pointer; the block ends its life before barras
        // is used.
        QBuffer buffer(&barras);
        buffer.open(QIODevice::WriteOnly);
        DesenharCodigoBarra(codBar).save(&buffer, "PNG");
    }
    const TBoletoEndereco &ec = t.Cedente.Endereco;
    const TBoletoEndereco &es = t.Sacado.Endereco;
    // The payee's document kind is told from its length, not from the registration type as for the
    // payer: 11 digits are fewer than 14 and print as CPF.
    const QString cnpjCedente = t.Cedente.NumeroCPFCGC.trimmed().size() < 14
        ? QStringLiteral("CPF: ") + FormatarMascara(MascaraCPF(), t.Cedente.NumeroCPFCGC)
        : QStringLiteral("CNPJ: ") + FormatarMascara(MascaraCNPJ(), t.Cedente.NumeroCPFCGC);

    // Each name must be a field of camposBoleto; the order is free, as the record is filled by
    // name. The list is complete before append(), so an error in formatting leaves the dataset as
    // it was.
    const std::vector<std::pair<const char *, QString>> textos = {
        {"NumeroBanco", NumeroBancoBoleto(conta.Banco)},
        {"ImagemBanco", imagem},
        {"LocalPagamento", t.LocalPagamento.toUpper()},
        {"DataVencimento", data(t.DataVencimento)},
        {"Referencia", t.Referencia},
        {"NomeCedente", t.Cedente.Nome.toUpper()},
        {"CNPJCedente", cnpjCedente},
        {"EnderecoCedente",
         QStringList{ec.Rua, ec.Bairro, FormatarMascara(MascaraCEP(), ec.CEP), ec.Cidade, ec.Estado}.join(QStringLiteral("  ")).toUpper()},
        {"CodigoCedente", agenciaCodigo},
        {"NumeroDocumento", t.NumeroDocumento},
        {"DataDocumento", data(t.DataDocumento)},
        {"EspecieDoc", especie},
        {"DataProcessamento", data(t.DataProcessamento)},
        {"Aceite", t.AceiteDocumento == adSim ? QStringLiteral("S") : QStringLiteral("N")},
        {"NossoNumero", nossoNumero},
        {"Carteira", carteira},
        {"ValorDocumento", ds::Formato::FormatFloat(QStringLiteral("#,##0.00"), t.ValorDocumento.toSql(4))},
        {"Instrucoes", textoInstrucoes(geradas + t.Instrucoes)},
        {"InstrucoesSemDetalhes", textoInstrucoes(geradas + t.InstrucoesSemDetalhes)},
        {"InstrucoesCompleto", textoInstrucoes(geradas + t.InstrucoesCompleto)},
        {"InstrucoesInformativo", textoInstrucoes(t.InstrucoesInformativo)},
        {"NomeSacado", t.Sacado.Nome.toUpper()},
        {"CpfCnpjSacado", documentoPorTipo(t.Sacado)},
        {"EnderecoSacado", (es.Rua + QStringLiteral(", ") + es.Numero + QStringLiteral("   ") + es.Complemento).toUpper()},
        {"CidadeSacado",
         QStringList{FormatarMascara(MascaraCEP(), es.CEP), es.Bairro, es.Cidade, es.Estado}.join(QStringLiteral("    ")).toUpper()},
        {"SacadorAvalista", t.Sacado.SacadorAvalista.toUpper()},
        {"CodigoBaixa", nossoNumero},
        {"LinhaDigitavel", linhaDigitavel},
        {"CodigoBarraDigitos", codBar.Codigo},
    };

    Boletos.append();
    try {
        for (const auto &[nome, texto] : textos)
            Boletos.field(QString::fromLatin1(nome)).setAsString(texto);
        // The picture is PNG bytes for a Blob field, so it goes in as a value and not as text.
        Boletos.field(QStringLiteral("CodigoBarra")).setValue(barras);
        Boletos.post();
    } catch (...) {
        // Drops the half-filled record, keeps those posted before, and passes the error on to the
        // caller.
        Boletos.cancel();
        throw;
    }
}
