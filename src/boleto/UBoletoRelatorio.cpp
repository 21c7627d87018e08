/*
 * Builds a readable text report from a loaded TBoletoRemessa, one string per entry, without
 * changing the object. GerarRelatorio writes a heading with the file's data, then one block per
 * title: its own data, the two parties, the instructions and a closing rule. The helpers in the
 * unnamed namespace turn amounts, dates and enum values into text; pessoa appends straight to the
 * report's list, so its lines land wherever the caller has got to. Most optional data is tested
 * before it is printed, so the number of entries in a block varies from title to title.
 */
#include "boleto/UBoletoDados.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "platform/core/Dinheiro.h"
#include "platform/core/FormatosProcesso.h"
#include "platform/data/FormatoDelphi.h"

// TBoletoRemessa::GerarRelatorio: the report of a remittance or return file.

namespace {

// The amount goes to the formatter as text with four decimals and the mask shows two, with
// thousands grouped. The zeros in the mask keep one digit before the decimal mark, so half a unit
// still shows its leading zero.
QString dinheiro(Currency valor)
{
    return ds::Formato::FormatFloat(QStringLiteral("#,##0.00"), valor.toSql(4));
}

// The dates of a title reach this only after an isValid() test by the caller, so a missing date
// never depends on how DataCurta would show it.
QString data(const QDate &d)
{
    return FormatosProcesso::DataCurta(d);
}

// The wording comes from the occurrence type alone, the same for every bank; a bank's own reason
// text is printed on a separate line by GerarRelatorio.
QString textoOcorrencia(TTipoOcorrencia tipo)
{
    switch (tipo) {
    case toRemessaRegistrar: return QStringLiteral("Registrar o título no banco");
    case toRemessaBaixar: return QStringLiteral("Baixar o título no banco");
    case toRemessaDebitarEmConta: return QStringLiteral("Debitar em conta");
    case toRemessaConcederAbatimento: return QStringLiteral("Conceder abatimento");
    case toRemessaCancelarAbatimento: return QStringLiteral("Cancelar abatimento");
    case toRemessaConcederDesconto: return QStringLiteral("Conceder desconto");
    case toRemessaCancelarDesconto: return QStringLiteral("Cancelar desconto");
    case toRemessaAlterarVencimento: return QStringLiteral("Alterar vencimento");
    case toRemessaProtestar: return QStringLiteral("Protestar o título");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("Cancelar instrução de protesto");
    case toRemessaDispensarJuros: return QStringLiteral("Dispensar juros");
    case toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("Alterar nome e endereço do sacado");
    case toRemessaOutrasOcorrencias: return QStringLiteral("Outras ocorrências de remessa");
    case toRetornoRegistroConfirmado: return QStringLiteral("Registro do título foi confirmado");
    case toRetornoRegistroRecusado: return QStringLiteral("Registro do título foi recusado");
    case toRetornoComandoRecusado: return QStringLiteral("Comando recusado");
    case toRetornoLiquidado: return QStringLiteral("O título foi liquidado");
    case toRetornoBaixado: return QStringLiteral("O título foi baixado");
    case toRetornoRecebimentoInstrucaoBaixar: return QStringLiteral("Recebimento de instrução para baixar título");
    case toRetornoBaixaOuLiquidacaoEstornada: return QStringLiteral("Baixa / liquidação estornada");
    case toRetornoTituloEmSer: return QStringLiteral("Título em ser");
    case toRetornoRecebimentoInstrucaoConcederAbatimento: return QStringLiteral("Recebimento de instrução para conceder abatimento");
    case toRetornoAbatimentoConcedido: return QStringLiteral("Abatimento concedido");
    case toRetornoRecebimentoInstrucaoCancelarAbatimento: return QStringLiteral("Recebimento de instrução para cancelar abatimento");
    case toRetornoAbatimentoCancelado: return QStringLiteral("Abatimento cancelado");
    case toRetornoRecebimentoInstrucaoConcederDesconto: return QStringLiteral("Recebimento de instrução para conceder desconto");
    case toRetornoDescontoConcedido: return QStringLiteral("Desconto concedido");
    case toRetornoRecebimentoInstrucaoCancelarDesconto: return QStringLiteral("Recebimento de instrução para cancelar desconto");
    case toRetornoDescontoCancelado: return QStringLiteral("Desconto cancelado");
    case toRetornoRecebimentoInstrucaoAlterarDados: return QStringLiteral("Recebimento de instrução para alterar dados");
    case toRetornoDadosAlterados: return QStringLiteral("Dados alterados");
    case toRetornoRecebimentoInstrucaoAlterarVencimento: return QStringLiteral("Recebimento de instrução para alterar vencimento");
    case toRetornoVencimentoAlterado: return QStringLiteral("Vencimento alterado");
    case toRetornoRecebimentoInstrucaoProtestar: return QStringLiteral("Recebimento de instrução para protestar título");
    case toRetornoProtestado: return QStringLiteral("Título protestado");
    case toRetornoRecebimentoInstrucaoSustarProtesto: return QStringLiteral("Recebimento de instrução para sustar protesto");
    case toRetornoProtestoSustado: return QStringLiteral("Protesto sustado");
    case toRetornoDebitoEmConta: return QStringLiteral("Debitado em conta");
    case toRetornoRecebimentoInstrucaoAlterarNomeSacado: return QStringLiteral("Recebimento de instrução para alterar nome do sacado");
    case toRetornoNomeSacadoAlterado: return QStringLiteral("Nome do sacado alterado");
    case toRetornoRecebimentoInstrucaoAlterarEnderecoSacado: return QStringLiteral("Recebimento instrução para alterar endereço do sacado");
    case toRetornoEnderecoSacadoAlterado: return QStringLiteral("Endereço do sacado alterado");
    case toRetornoEncaminhadoACartorio: return QStringLiteral("Título encaminhado para cartório");
    case toRetornoRetiradoDeCartorio: return QStringLiteral("Título retirado do cartório");
    case toRetornoRecebimentoInstrucaoDispensarJuros: return QStringLiteral("Recebimento de instrucão para dispensar juros");
    case toRetornoJurosDispensados: return QStringLiteral("Juros dispensados");
    case toRetornoManutencaoTituloVencido: return QStringLiteral("Manutenção de título vencido");
    case toRetornoRecebimentoInstrucaoAlterarTipoCobranca: return QStringLiteral("Recebimento de instrução para alterar tipo de cobrança");
    case toRetornoTipoCobrancaAlterado: return QStringLiteral("Tipo de cobrança alterado");
    case toRetornoDespesasProtesto: return QStringLiteral("Despesas com protesto");
    case toRetornoDespesasSustacaoProtesto: return QStringLiteral("Despesas com sustação de protesto");
    case toRetornoProtestoOuSustacaoEstornado: return QStringLiteral("Protesto ou sustação estornado");
    case toRetornoDebitoTarifas: return QStringLiteral("Débito de tarifas");
    case toRetornoOutrasOcorrencias: return QStringLiteral("Outra ocorrência de retorno");
    // A type without a case above ends in the text below, so an enum value added later is reported
    // as unidentified until it gets its own case. This differs from toRetornoOutrasOcorrencias, a
    // known type with its own wording.
    default: break;
    }
    return QStringLiteral("Outra ocorrência não identificada");
}

// The switch has no default, so a compiler that checks enum switches can point out a new layout
// left without a text. laOutro and any value outside the enum share the final return.
QString textoLayout(TLayoutArquivo layout)
{
    switch (layout) {
    case laCNAB240: return QStringLiteral("CNAB240");
    case laCNAB400: return QStringLiteral("CNAB400");
    case laOutro: break;
    }
    return QStringLiteral("Outro");
}

QString textoMovimento(TTipoMovimento tipo)
{
    switch (tipo) {
    case tmRemessa: return QStringLiteral("Remessa");
    case tmRetorno: return QStringLiteral("Retorno");
    case tmRemessaTeste: return QStringLiteral("Remessa - Teste");
    case tmRetornoTeste: return QStringLiteral("Retorno - Teste");
    case tmOutro: break;
    }
    return QStringLiteral("Outro");
}

// Tells whether a text has anything but whitespace: a field of five blanks counts as empty. Only
// the test trims; callers that want the printed text trimmed must do it themselves.
bool preenchido(const QString &texto)
{
    return !texto.trimmed().isEmpty();
}

// Appends up to three lines for one party, serving both the CEDENTE and the SACADO sections. The
// name line is printed even when the name is empty, while the address and bank lines depend on
// their data.
void pessoa(QStringList &r, const TBoletoPessoa &p)
{
    // The type of registration picks both the label and the mask for the number; under tiOutro the
    // number is printed as it is held. A value outside these three cases would add no name line.
    switch (p.TipoInscricao) {
    case tiPessoaFisica:
        r << QStringLiteral(" Nome / CPF      : ") + p.Nome + QStringLiteral(" / ") + FormatarMascara(MascaraCPF(), p.NumeroCPFCGC);
        break;
    case tiPessoaJuridica:
        r << QStringLiteral(" Nome / CNPJ     : ") + p.Nome + QStringLiteral(" / ") + FormatarMascara(MascaraCNPJ(), p.NumeroCPFCGC);
        break;
    case tiOutro:
        r << QStringLiteral(" Nome / Inscrição: ") + p.Nome + QStringLiteral(" / ") + p.NumeroCPFCGC;
        break;
    }
    const TBoletoEndereco &e = p.Endereco;
    const QString estado = e.Estado, cep = e.CEP;
    if (preenchido(e.Rua) || preenchido(e.Numero) || preenchido(e.Complemento) || preenchido(e.Bairro) || preenchido(e.Cidade)
        || preenchido(estado) || preenchido(cep)) {
        // One filled part is enough for the whole line, and the separators are fixed. With only
        // the city filled, the line still carries the dashes around the empty parts, so each part
        // keeps its place in the sequence.
        r << QStringLiteral(" Endereço        : ") + e.Rua + u' ' + e.Numero + u' ' + e.Complemento + QStringLiteral(" - ") + e.Bairro
                + QStringLiteral(" - ") + e.Cidade + QStringLiteral(" - ") + estado + QStringLiteral(" - ")
                + FormatarMascara(MascaraCEP(), cep);
    }
    const TBoletoContaBancaria &c = p.ContaBancaria;
    // The bank code decides for the whole line: a branch or account number without a bank code is
    // not printed.
    if (preenchido(c.Banco.Codigo())) {
        r << QStringLiteral(" Banco/Ag./Conta : ") + c.Banco.Codigo() + u'-' + c.Banco.Digito() + QStringLiteral(" - ") + c.Banco.Nome()
                + QStringLiteral(" / ") + c.CodigoAgencia.trimmed() + QStringLiteral(" / ") + c.NumeroConta.trimmed() + u'-'
                + c.DigitoConta.trimmed();
    }
}

} // namespace

QStringList TBoletoRemessa::GerarRelatorio() const
{
    const QString igual(80, u'='), traco(80, u'-');
    QStringList r;
    // A null date gives an empty text, yet the line keeps its label. A time of exactly midnight is
    // taken as no time: 00:00 prints the date alone, 14:30 prints date and time. A file really
    // stamped at midnight therefore shows only its date.
    const QString dataArquivo = DataArquivo.isNull() ? QString()
        : DataArquivo.time() == QTime(0, 0)       ? data(DataArquivo.date())
                                                  : FormatosProcesso::DataHoraCurta(DataArquivo);
    // The + binds tighter than <<, so each label and its value are joined first and enter the list
    // as a single entry.
    r << igual << QString() << QStringLiteral("Nome do arquivo  : ") + NomeArquivo
      << QStringLiteral("Número do arquivo: ") + QString::number(NumeroArquivo) << QStringLiteral("Data do arquivo  : ") + dataArquivo
      << QStringLiteral("Layout do arquivo: ") + textoLayout(LayoutArquivo)
      << QStringLiteral("Tipo de movimento: ") + textoMovimento(TipoMovimento) << QString() << igual;

    // Decides below how ValorMoraJuros is read: as a percentage to be turned into an amount, or as
    // an amount already. Every movement that is not one of these two, tmOutro included, takes the
    // second reading.
    const bool remessa = TipoMovimento == tmRemessa || TipoMovimento == tmRemessaTeste;
    for (int i = 0; i < Titulos.Count(); ++i) {
        const TBoletoTitulo &t = Titulos[i];
        // The labels are plain char literals with accents, so they are decoded as UTF-8. They are
        // padded to the same width to align the values; a new label should keep that width. This
        // one prints unconditionally, and the three below add a test before calling it.
        const auto linha = [&r](const char *rotulo, const QString &valor) { r << QString::fromUtf8(rotulo) + valor; };
        const auto seTexto = [&](const char *rotulo, const QString &valor) {
            if (preenchido(valor))
                linha(rotulo, valor);
        };
        const auto seData = [&](const char *rotulo, const QDate &d) {
            if (d.isValid())
                linha(rotulo, data(d));
        };
        // The comparison is strict, so an amount equal to Currency() or below it gets no line; a
        // negative amount does not show up here.
        const auto seValor = [&](const char *rotulo, Currency v) {
            if (v > Currency())
                linha(rotulo, dinheiro(v));
        };

        r << QString();
        linha("Tipo ocorrência  : ", textoOcorrencia(t.TipoOcorrencia));
        // The description is printed only along with the reason itself: a title with a description
        // but a blank reason gets no line. The reason is trimmed so that no padding stands before
        // the dash.
        if (preenchido(t.MotivoRejeicaoComando)) {
            QString motivo = t.MotivoRejeicaoComando.trimmed();
            if (preenchido(t.DescricaoMotivoRejeicaoComando))
                motivo += QStringLiteral(" - ") + t.DescricaoMotivoRejeicaoComando;
            linha("Motivo           : ", motivo);
        }
        seTexto("Seu número       : ", t.SeuNumero);
        // The check digit is asked of the title only when there is a number for it to belong to.
        if (preenchido(t.NossoNumero))
            linha("Nosso número     : ", t.NossoNumero + u'-' + t.GetDigitoNossoNumero());
        seTexto("Carteira         : ", t.Carteira);
        seTexto("Variação Carteira: ", t.VariacaoCarteira);
        seTexto("Número documento : ", t.NumeroDocumento);
        seData("Data documento   : ", t.DataDocumento);
        seData("Data vencimento  : ", t.DataVencimento);
        seData("Data ocorrência  : ", t.DataOcorrencia);
        seData("Data crédito     : ", t.DataCredito);
        // Printed through linha rather than seValor, so each title shows its document value even
        // when it is zero.
        linha("Valor documento  : ", dinheiro(t.ValorDocumento));
        seValor("Despesa cobrança : ", t.ValorDespesaCobranca);
        seData("Abatimento até   : ", t.DataAbatimento);
        seValor("Valor abatimento : ", t.ValorAbatimento);
        if (t.ValorDesconto > Currency()) {
            // With a limit date the discount takes two lines, the date and the amount; without one
            // it takes a single line under another label.
            if (t.DataDesconto.isValid()) {
                linha("Desconto até     : ", data(t.DataDesconto));
                linha("Vr. desconto/dia : ", dinheiro(t.ValorDesconto));
            } else {
                linha("Valor desconto   : ", dinheiro(t.ValorDesconto));
            }
        }
        // A title going out carries interest as a percentage a day, a return
        // the interest charged: the line shows an amount either way.
        seValor("Valor juros/dia  : ", remessa ? ValorDoPercentual(t.ValorDocumento, t.ValorMoraJuros) : t.ValorMoraJuros);
        if (t.ValorMulta > Currency()) {
            linha("Multa a partir de: ", t.DataMoraJuros.isValid() ? data(t.DataMoraJuros) : QString());
            linha("Valor multa      : ", dinheiro(t.ValorMulta));
        }
        seValor("Outros acréscimos: ", t.ValorOutrosCreditos);
        seValor("Valor IOF        : ", t.ValorIOF);
        // The credit is worked out here from the title's other amounts, and is shown only when
        // there is a credit date. For example, 100.00 less a charge of 2.50 and a discount of
        // 5.00, plus interest of 1.20, gives 93.70. Going through linha, it prints whatever its
        // sign.
        if (t.DataCredito.isValid()) {
            linha("Valor do crédito : ", dinheiro(t.ValorDocumento - t.ValorDespesaCobranca - t.ValorAbatimento - t.ValorDesconto
                                                  + t.ValorMoraJuros + t.ValorOutrosCreditos - t.ValorOutrasDespesas));
        }
        seValor("Valor recebido   : ", t.ValorRecebido);
        seData("Protestar em     : ", t.DataProtesto);
        seData("Baixar em        : ", t.DataBaixa);

        r << QStringLiteral("CEDENTE");
        pessoa(r, t.Cedente);
        const QString codigo = t.Cedente.CodigoCedente.trimmed(), digito = t.Cedente.DigitoCodigoCedente.trimmed();
        // Code and digit are trimmed beforehand, so blanks alone print nothing. Either one is
        // enough for the line: code 123 without a digit prints as "123-".
        if (!(codigo + digito).isEmpty())
            r << QStringLiteral(" Código cedente  : ") + codigo + u'-' + digito;
        r << QStringLiteral("SACADO");
        pessoa(r, t.Sacado);
        // The lists are visited by address, without copying them. Each one with content gets its
        // own heading, so the same heading can appear up to three times for a title.
        for (const QStringList *lista : {&t.Instrucoes, &t.InstrucoesSemDetalhes, &t.InstrucoesCompleto}) {
            // The joined text enters the report as one entry with line breaks inside, so an entry
            // is not always one printed line. A list holding only empty strings joins to bare line
            // breaks, which preenchido takes as empty.
            const QString texto = lista->join(u'\n');
            if (preenchido(texto))
                r << QStringLiteral("<INSTRUÇÕES>     :") << texto;
        }
        // Closes each title's block, the last one included; a file without titles ends at the
        // heading.
        r << QString() << traco;
    }
    return r;
}
