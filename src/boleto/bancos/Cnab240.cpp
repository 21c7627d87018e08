/*
 * Writes and reads the CNAB 240 records that several banks have in common, leaving to each bank
 * only its tables and callbacks. On the way out, GravarLote checks each title through the bank's
 * callback and turns it into numbered segment lines between headers and trailers. On the way back,
 * a bank calls ConferirRetorno first, because it settles the header length and the layout, and
 * then LerSegmentosTU, which fills one new title per T/U pair. The code tables are built once on
 * first use and shared by reference, so they are constant for the whole run.
 */
#include "boleto/bancos/Cnab240.h"

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "platform/core/Digitos.h"

#include <vector>

namespace cnab240 {

// With no fallback, a command missing from the rows yields no code rather than a wrong one. Since
// "31" stands for two commands, the table cannot be turned round to find the command from the
// code.
const TabelaMovimentos &Movimentos()
{
    // Dispensing interest and changing the payer's name or address share
    // "31" in this layout.
    static const TabelaMovimentos tabela{{{toRemessaRegistrar, QStringLiteral("01")},
                                          {toRemessaBaixar, QStringLiteral("02")},
                                          {toRemessaConcederAbatimento, QStringLiteral("04")},
                                          {toRemessaCancelarAbatimento, QStringLiteral("05")},
                                          {toRemessaAlterarVencimento, QStringLiteral("06")},
                                          {toRemessaConcederDesconto, QStringLiteral("07")},
                                          {toRemessaCancelarDesconto, QStringLiteral("08")},
                                          {toRemessaProtestar, QStringLiteral("09")},
                                          {toRemessaCancelarInstrucaoProtesto, QStringLiteral("10")},
                                          {toRemessaDispensarJuros, QStringLiteral("31")},
                                          {toRemessaAlterarNomeEnderecoSacado, QStringLiteral("31")}},
                                         std::nullopt};
    return tabela;
}

// The gap between "19" and "21" is deliberate to the lookup: edApoliceSeguro is not listed here,
// so it gets the fallback "99" unless the bank uses EspeciesComApolice.
const TabelaEspecies &Especies()
{
    static const TabelaEspecies tabela{{{edCheque, QStringLiteral("01")},
                                        {edDuplicataMercantil, QStringLiteral("02")},
                                        {edDuplicataMercantialIndicacao, QStringLiteral("03")},
                                        {edDuplicataServico, QStringLiteral("04")},
                                        {edDuplicataServicoIndicacao, QStringLiteral("05")},
                                        {edDuplicataRural, QStringLiteral("06")},
                                        {edLetraCambio, QStringLiteral("07")},
                                        {edNotaCreditoComercial, QStringLiteral("08")},
                                        {edNotaCreditoExportacao, QStringLiteral("09")},
                                        {edNotaCreditoIndustrial, QStringLiteral("10")},
                                        {edNotaCreditoRural, QStringLiteral("11")},
                                        {edNotaPromissoria, QStringLiteral("12")},
                                        {edNotaPromissoriaRural, QStringLiteral("13")},
                                        {edTriplicataMercantil, QStringLiteral("14")},
                                        {edTriplicataServico, QStringLiteral("15")},
                                        {edNotaSeguro, QStringLiteral("16")},
                                        {edRecibo, QStringLiteral("17")},
                                        {edFatura, QStringLiteral("18")},
                                        {edNotaDebito, QStringLiteral("19")},
                                        {edMensalidadeEscolar, QStringLiteral("21")},
                                        {edParcelaConsorcio, QStringLiteral("22")}},
                                       QStringLiteral("99")};
    return tabela;
}

// The extended table is a separate static object, so adding the row leaves the answers of
// Especies() as they were for the other banks.
const TabelaEspecies &EspeciesComApolice()
{
    static const TabelaEspecies tabela = Especies().com(edApoliceSeguro, QStringLiteral("20"));
    return tabela;
}

// Several codes may lead to one outcome: 3 and 30 are both a refusal, 6 and 17 both a payment.
// Keys are numbers, so "06" in the line has to be converted to 6 before the lookup.
const TabelaOcorrencias &OcorrenciasRetorno()
{
    static const TabelaOcorrencias tabela{{{2, toRetornoRegistroConfirmado},
                                           {3, toRetornoRegistroRecusado},
                                           {30, toRetornoRegistroRecusado},
                                           {6, toRetornoLiquidado},
                                           {17, toRetornoLiquidado},
                                           {9, toRetornoBaixado},
                                           {12, toRetornoRecebimentoInstrucaoConcederAbatimento},
                                           {13, toRetornoRecebimentoInstrucaoCancelarAbatimento},
                                           {14, toRetornoRecebimentoInstrucaoAlterarVencimento},
                                           {19, toRetornoRecebimentoInstrucaoProtestar},
                                           {20, toRetornoRecebimentoInstrucaoSustarProtesto},
                                           {23, toRetornoEncaminhadoACartorio},
                                           {24, toRetornoRetiradoDeCartorio},
                                           {25, toRetornoProtestado},
                                           {26, toRetornoComandoRecusado},
                                           {27, toRetornoRecebimentoInstrucaoAlterarDados},
                                           {28, toRetornoDebitoTarifas},
                                           {36, toRetornoRecebimentoInstrucaoConcederDesconto},
                                           {37, toRetornoRecebimentoInstrucaoCancelarDesconto},
                                           {43, toRetornoProtestoOuSustacaoEstornado},
                                           {44, toRetornoBaixaOuLiquidacaoEstornada},
                                           {45, toRetornoDadosAlterados}},
                                          toRetornoOutrasOcorrencias};
    return tabela;
}

QString TipoInscricaoCabecalho(TTipoInscricao Tipo)
{
    switch (Tipo) {
    case tiPessoaFisica: return QStringLiteral("1");
    case tiPessoaJuridica: return QStringLiteral("2");
    // Leaves the switch for the final return, which also answers for a value outside the
    // enumeration. Without a default label, compilers can warn when a new kind is added and not
    // handled here.
    case tiOutro: break;
    }
    return QStringLiteral("3");
}

// Only the "other" kind differs from the header's codes; person and company must stay the same in
// both, so they are delegated.
QString TipoInscricaoPagador(TTipoInscricao Tipo)
{
    return Tipo == tiOutro ? QStringLiteral("9") : TipoInscricaoCabecalho(Tipo);
}

// Both ways of writing "other", "3" in a header and "9" in a segment Q, come back as tiOutro. The
// text is compared untrimmed, so a padded "1 " is also read as other.
TTipoInscricao TipoInscricaoLido(QStringView Codigo)
{
    if (Codigo == QLatin1String("1"))
        return tiPessoaFisica;
    if (Codigo == QLatin1String("2"))
        return tiPessoaJuridica;
    return tiOutro;
}

// Blanks around the digits are dropped first, so "6 " gives 6, while a field of blanks alone
// raises EBoleto. The message quotes the field untrimmed, as it stands in the line.
int CodigoLido(const ContextoLeitura &Contexto, const QString &Campo, QStringView Texto)
{
    const QStringView t = Texto.trimmed();
    if (t.isEmpty() || !SoDigitos(t))
        throw EBoleto(MensagemErroLinha(Contexto.arquivo, Contexto.linha, Campo, QStringLiteral("\"%1\" não é um número").arg(Texto)));
    // Nine digits always fit an int: summed in place, as Qt would read them.
    if (t.size() > 9)
        return t.toInt();
    // For "17" the sum goes 0, 1, 17; leading zeros add nothing, so "06" gives 6.
    int codigo = 0;
    for (QChar c : t)
        codigo = codigo * 10 + (c.unicode() - u'0');
    return codigo;
}

void ConferirBancoDoTitulo(const TBoletoTitulo &t, const QString &Banco, const QString &NomeBanco)
{
    const QString &codigo = t.Cedente.ContaBancaria.Banco.Codigo();
    // A code of three digits is its own form: no copy of it is made.
    const bool formatado = codigo.size() == 3 && SoDigitos(codigo);
    // A code in any other form, the empty one included, is normalised before it is compared, so
    // the slower path decides only for those.
    if (formatado ? codigo != Banco : CodigoBancoFormatado(codigo) != Banco)
        throw EBoleto(QStringLiteral("O título (Nosso Número: %1) não pertence ao banco %2 (%3)").arg(t.NossoNumero, Banco, NomeBanco));
}

void ConferirRetorno(TBoletoRemessa &Retorno, const QStringList &Linhas, const QString &Banco, const QString &NomeBanco,
                     const ConferenciaRetorno &Conferencia)
{
    // The emptiness test stands on its own because first() below needs a line even if a bank sets
    // minimoLinhas to 0.
    if (Linhas.isEmpty() || Linhas.size() < Conferencia.minimoLinhas)
        throw EBoleto(QStringLiteral("O retorno está vazio. Não há dados para processar"));
    const QString &cabecalho = Linhas.first();
    // Only the header's length is checked, and it must come before the reads at fixed positions
    // below, which would otherwise run past a short line.
    if (cabecalho.size() != 240) {
        Retorno.LayoutArquivo = laOutro;
        throw EBoleto(QStringLiteral("Tamanho de registro diferente de 240 bytes. Tamanho = %1 bytes").arg(cabecalho.size()));
    }
    Retorno.LayoutArquivo = laCNAB240;
    // Index 142 is position 143 of the record, as positions count from 1 and indexes from 0.
    if (Conferencia.marcasDoMotor ? !IsRetornoCNAB240(Linhas) : cabecalho.at(142) != u'2')
        throw EBoleto(Retorno.NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240"));
    if (cabecalho.left(3) != Banco)
        throw EBoleto(QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2").arg(Banco, NomeBanco));
    if (cabecalho.at(7) != u'0')
        throw EBoleto(QStringLiteral("Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"));
    // The count is tested first so that at(1) exists. A second line too short for the mark gives a
    // shorter text from mid and is refused as well.
    if (Conferencia.loteCobranca && (Linhas.size() < 2 || Linhas.at(1).mid(8, 3) != QLatin1String("T01")))
        throw EBoleto(QStringLiteral("Este não é um lote de retorno de cobrança"));
}

void LerSegmentosTU(TBoletoRemessa &Retorno, const QStringList &Linhas, const LeituraSegmentos &Leitura)
{
    // Detail lines have had no length check, so the size is tested before the letter at position
    // 14 is read.
    const auto segmento = [&Linhas](qsizetype i, QChar letra) {
        const QString &linha = Linhas.at(i);
        return linha.size() > 13 && linha.at(13) == letra;
    };
    // The last two lines are the trailers. The type is signed, so a return of fewer than four
    // lines gives an end at or below 2 and the loop never starts.
    const qsizetype fim = Linhas.size() - 2;
    qsizetype i = 2;
    while (i < fim) {
        const bool t = segmento(i, u'T');
        // j is where a U is looked for: the line after a T, or the current line itself when it is
        // no T, so that a U standing alone still makes a title.
        qsizetype j = t ? i + 1 : i;
        if (Leitura.passarLinhaVaziaAposT && j < fim && Linhas.at(j).trimmed().isEmpty())
            ++j;
        const bool u = j < fim && segmento(j, u'U');
        // Kept apart from u: a U the bank declines fills nothing, yet u still makes the walk step
        // over its line.
        const bool lerU = u && (!Leitura.lerU || Leitura.lerU(Linhas.at(j)));
        // The title joins the list before it is read, so an exception from a reader leaves it
        // there partly filled.
        if (t || lerU) {
            // The title is read in its place in the list, from a blank one.
            TBoletoTitulo &titulo = Retorno.Titulos.Novo();
            ContextoLeitura contexto{Retorno.NomeArquivo, 0, &Retorno, &titulo};
            if (t) {
                // Set before each read so that an error names the line counted from 1; the U gets
                // its own number, since a blank line may lie between.
                contexto.linha = int(i + 1);
                LerRegistro(Leitura.segmentoT, Linhas.at(i), contexto);
                if (Leitura.completarT)
                    Leitura.completarT(contexto, Linhas.at(i));
            }
            if (lerU) {
                contexto.linha = int(j + 1);
                LerRegistro(Leitura.segmentoU, Linhas.at(j), contexto);
                if (Leitura.completarU)
                    Leitura.completarU(contexto, Linhas.at(j));
            }
        }
        const qsizetype proxima = u ? j + 1 : j;
        // When the line is neither T nor U, proxima equals i, and the forced step of one keeps the
        // loop from standing still. For the lines T, U, T, T, U at indexes 2 to 6, i goes 2, 4, 5,
        // 7 and three titles result, the second with no U.
        i = proxima > i ? proxima : i + 1;
    }
}

// The bank constant goes at the head of the list of changes, starting at position 1, so with no
// Trocas a bank reuses the base record with just its own code.
LayoutRegistro NoBanco(const LayoutRegistro &Base, const QString &Banco, const QList<CampoRegistro> &Trocas)
{
    return LayoutComCampos(Base, Banco, QList<CampoRegistro>{CampoRegistro::Constante(QStringLiteral("Banco"), 1, Banco)} + Trocas);
}

// Arquivo is emptied first and filled as the titles pass, so if a later title is refused it holds
// the lines written up to then; the caller must not use it after an exception.
void GravarLote(TBoletoRemessa &Remessa, QStringList &Arquivo, const GravacaoLote &Gravacao)
{
    Arquivo.clear();
    Arquivo.reserve(qsizetype(Remessa.Titulos.Count()) * Gravacao.segmentos.size() + 4);
    // Refuses a bad first title before any header is written. On an empty list the index itself
    // raises EBoleto, so a remittance without titles never gets as far as its headers.
    Gravacao.conferir(Remessa.Titulos[0]);
    ContextoRegistro c;
    c.remessa = &Remessa;
    Arquivo.append(EscreverRegistro(Gravacao.cabecalhoArquivo, c));
    Arquivo.append(EscreverRegistro(Gravacao.cabecalhoLote, c));
    // One writer per segment table is prepared ahead of the loop and reused for every title.
    std::vector<EscritaRegistro> segmentos;
    segmentos.reserve(std::size_t(Gravacao.segmentos.size()));
    for (const LayoutRegistro *segmento : Gravacao.segmentos)
        segmentos.emplace_back(*segmento);
    for (int k = 0; k < Remessa.Titulos.Count(); ++k) {
        c.titulo = &Remessa.Titulos[k];
        // Past the last title this does nothing, so the index needs no test here.
        Remessa.Titulos.Antecipar(k + 1);
        Gravacao.conferir(*c.titulo);
        for (const EscritaRegistro &segmento : segmentos) {
            // The number runs on across titles: with two segments each, the first title has 1 and
            // 2, the second 3 and 4.
            ++c.sequencial;
            Arquivo.append(segmento(c));
        }
    }
    // The trailers belong to no title, so the context must not keep pointing at the last one.
    c.titulo = nullptr;
    // Two titles of two segments make 6 lines with the headers, so the batch trailer gets 6; the
    // file trailer then counts 7 lines before it plus itself, 8, the same total reserved at the
    // start.
    c.sequencial = int(Arquivo.size());
    Arquivo.append(EscreverRegistro(Gravacao.trailerLote, c));
    c.sequencial = int(Arquivo.size()) + 1;
    Arquivo.append(EscreverRegistro(Gravacao.trailerArquivo, c));
}

} // namespace cnab240
