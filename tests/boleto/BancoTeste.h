/*
 * Fixed-width layouts serve both directions: those for the remittance pull their values from a
 * ContextoRegistro through small functions, and those for the return push what was read into the
 * title of a ContextoLeitura. Banco drives them, walking the titles to write and the lines to
 * read, and keeps the sequence number and totals in the context on the way. Layouts and free-field
 * function are static locals, one copy for the whole test program. registrar() must run before the
 * engine looks these banks up.
 */
#pragma once

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRegistros.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"

#include <functional>

// A bank that exists only in the tests and benchmarks, never registered by the
// program: "TBoletoBanco990" offers all seven operations and writes and reads
// small CNAB 400 files (reading CNAB 240 segment T too); 991 offers only its
// name and logo, 992 only the barcode's free field.
namespace bancoteste {

// The widths 4, 2, 11 and 7 plus the closing zero make 25 positions, the room a barcode keeps for
// the bank's own field. A change to one width has to be made up in another.
inline QString campoLivrePadrao(const TBoletoTitulo &t)
{
    const TBoletoContaBancaria &conta = t.Cedente.ContaBancaria;
    QString campo;
    campo.reserve(25);
    campo += FormatarCampo(conta.CodigoAgencia, 4, false, u'0');
    campo += FormatarCampo(t.Carteira, 2, false, u'0');
    campo += FormatarCampo(t.NossoNumero, 11, false, u'0');
    campo += FormatarCampo(conta.NumeroConta, 7, false, u'0');
    campo += u'0';
    return campo;
}

// The free field the tests hand the engine; the bank's own by default.
inline std::function<QString(const TBoletoTitulo &)> &campoLivre()
{
    // A static inside an inline function is one object for all source files that include it. It is
    // returned by reference so a test can assign another function, which then stays for later
    // tests until campoLivrePadrao is assigned back.
    static std::function<QString(const TBoletoTitulo &)> f = campoLivrePadrao;
    return f;
}

// Needs a title in the context, so it suits the detail layout alone: GerarRemessa sets none for
// the header and clears it before the trailer.
inline const TBoletoTitulo &tituloDe(const ContextoRegistro &c) { return *c.titulo; }

// Each field starts where the one before ends, as in 27 + 20 = 47 and 47 + 30 = 77, and the blanks
// at 114 fill 281 positions up to the sequence number at 395. The beneficiary comes from the first
// title, so the remittance must hold at least one.
inline const LayoutRegistro &cabecalho400()
{
    using C = CampoRegistro;
    static const LayoutRegistro layout{
        QStringLiteral("990"), QStringLiteral("CNAB400 header"), 400,
        {C::Constante(QStringLiteral("Identificação"), 1, QStringLiteral("01REMESSA01COBRANCA       ")),
         C::Numero(QStringLiteral("Código do beneficiário"), 27, 20,
                   [](const ContextoRegistro &c) { return c.remessa->Titulos[0].Cedente.CodigoCedente; }),
         C::Texto(QStringLiteral("Nome do beneficiário"), 47, 30,
                  [](const ContextoRegistro &c) { return c.remessa->Titulos[0].Cedente.Nome; }),
         C::Constante(QStringLiteral("Banco"), 77, QStringLiteral("990")),
         C::Texto(QStringLiteral("Nome do banco"), 80, 15, [](const ContextoRegistro &) { return QStringLiteral("BANCO TESTE"); }),
         C::Data(QStringLiteral("Data de gravação"), 95, 6, FormatoData::DDMMAA,
                 [](const ContextoRegistro &c) { return c.remessa->DataArquivo.date(); }),
         C::Hora(QStringLiteral("Hora de gravação"), 101, 6, FormatoHora::HHMMSS,
                 [](const ContextoRegistro &c) { return c.remessa->DataArquivo.time(); }),
         C::Inteiro(QStringLiteral("Número do arquivo"), 107, 7,
                    [](const ContextoRegistro &c) { return qint64(c.remessa->NumeroArquivo); }),
         C::Brancos(114, 281),
         C::Inteiro(QStringLiteral("Sequencial"), 395, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); })}};
    return layout;
}

inline const LayoutRegistro &detalhe400()
{
    using C = CampoRegistro;
    static const LayoutRegistro layout{
        QStringLiteral("990"), QStringLiteral("CNAB400 detalhe"), 400,
        {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("1")),
         C::Numero(QStringLiteral("Agência"), 2, 4,
                   [](const ContextoRegistro &c) { return tituloDe(c).Cedente.ContaBancaria.CodigoAgencia; }),
         C::Numero(QStringLiteral("Conta"), 6, 7, [](const ContextoRegistro &c) { return tituloDe(c).Cedente.ContaBancaria.NumeroConta; }),
         C::Numero(QStringLiteral("Nosso número"), 13, 11, [](const ContextoRegistro &c) { return tituloDe(c).NossoNumero; }),
         C::Texto(QStringLiteral("Seu número"), 24, 25, [](const ContextoRegistro &c) { return tituloDe(c).SeuNumero; }),
         C::Data(QStringLiteral("Vencimento"), 49, 6, FormatoData::DDMMAA,
                 [](const ContextoRegistro &c) { return tituloDe(c).DataVencimento; }),
         C::Valor(QStringLiteral("Valor do título"), 55, 13, [](const ContextoRegistro &c) { return tituloDe(c).ValorDocumento; }),
         C::Inteiro(QStringLiteral("Dias para protesto"), 68, 2,
                    [](const ContextoRegistro &c) -> ValorCampo {
                        const TBoletoTitulo &t = tituloDe(c);
                        // Days from due date to protest date: due 10/03 and protest 15/03 give 5.
                        // Without a protest date the field is 0, and its two positions hold 99 at
                        // most.
                        return t.DataProtesto.isValid() ? t.DataVencimento.daysTo(t.DataProtesto) : 0;
                    }),
         C::Valor(QStringLiteral("Juros por dia"), 70, 13, [](const ContextoRegistro &c) { return tituloDe(c).ValorMoraJuros; }),
         C::Data(QStringLiteral("Data do desconto"), 83, 6, FormatoData::DDMMAA,
                 [](const ContextoRegistro &c) { return tituloDe(c).DataDesconto; }),
         C::Texto(QStringLiteral("Nome do pagador"), 89, 40, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.Nome; }),
         C::Numero(QStringLiteral("CPF/CNPJ do pagador"), 129, 14, [](const ContextoRegistro &c) { return tituloDe(c).Sacado.NumeroCPFCGC; }),
         C::Brancos(143, 252),
         C::Inteiro(QStringLiteral("Sequencial"), 395, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); })}};
    return layout;
}

// Count and total are what GerarRemessa gathered in the context while writing the details, so this
// record has to come after them.
inline const LayoutRegistro &trailer400()
{
    using C = CampoRegistro;
    static const LayoutRegistro layout{
        QStringLiteral("990"), QStringLiteral("CNAB400 trailer"), 400,
        {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("9")),
         C::Inteiro(QStringLiteral("Quantidade de títulos"), 2, 6, [](const ContextoRegistro &c) { return qint64(c.quantidadeTitulos); }),
         C::Valor(QStringLiteral("Valor total"), 8, 13, [](const ContextoRegistro &c) { return c.valorTotal; }),
         C::Brancos(21, 374),
         C::Inteiro(QStringLiteral("Sequencial"), 395, 6, [](const ContextoRegistro &c) { return qint64(c.sequencial); })}};
    return layout;
}

// Shares positions with the remittance detail but not their meaning: 49 is the occurrence date
// instead of the due date, 55 the amount paid instead of the title's value, 83 the credit date
// instead of the discount date.
inline const LayoutRegistro &retorno400()
{
    using C = CampoRegistro;
    static const LayoutRegistro layout{
        QStringLiteral("990"), QStringLiteral("CNAB400 retorno detalhe"), 400,
        {C::Constante(QStringLiteral("Tipo de registro"), 1, QStringLiteral("1")),
         C::Brancos(2, 11),
         C::Numero(QStringLiteral("Nosso número"), 13, 11).lendo([](ContextoLeitura &c, const ValorCampo &v) { c.titulo->NossoNumero = TextoDe(v); }),
         C::Brancos(24, 25),
         C::Data(QStringLiteral("Data da ocorrência"), 49, 6, FormatoData::DDMMAA)
             .lendo([](ContextoLeitura &c, const ValorCampo &v) { c.titulo->DataOcorrencia = DataDe(v); }),
         C::Valor(QStringLiteral("Valor pago"), 55, 13).lendo([](ContextoLeitura &c, const ValorCampo &v) { c.titulo->ValorRecebido = ValorDe(v); }),
         C::Brancos(68, 15),
         C::Data(QStringLiteral("Data do crédito"), 83, 6, FormatoData::DDMMAA)
             .lendo([](ContextoLeitura &c, const ValorCampo &v) { c.titulo->DataCredito = DataDe(v); }),
         C::Brancos(89, 306),
         C::Inteiro(QStringLiteral("Sequencial"), 395, 6)}};
    return layout;
}

// The constants at positions 8 and 14 are the same two characters LerRetorno tests, at indexes 7
// and 13, before choosing this layout.
inline const LayoutRegistro &segmentoT240()
{
    using C = CampoRegistro;
    static const LayoutRegistro layout{
        QStringLiteral("990"), QStringLiteral("CNAB240 segmento T"), 240,
        {C::Brancos(1, 7), C::Constante(QStringLiteral("Tipo de registro"), 8, QStringLiteral("3")), C::Brancos(9, 5),
         C::Constante(QStringLiteral("Segmento"), 14, QStringLiteral("T")), C::Brancos(15, 23),
         C::Numero(QStringLiteral("Nosso número"), 38, 20).lendo([](ContextoLeitura &c, const ValorCampo &v) { c.titulo->NossoNumero = TextoDe(v); }),
         C::Brancos(58, 24),
         C::Valor(QStringLiteral("Valor do título"), 82, 15).lendo([](ContextoLeitura &c, const ValorCampo &v) { c.titulo->ValorDocumento = ValorDe(v); }),
         C::Brancos(97, 144)}};
    return layout;
}

// Overrides all seven operations whatever name it is registered under; the set given to the
// constructor is what tells the three banks apart.
class Banco : public TBoletoBancoClasse
{
public:
    explicit Banco(OperacoesBanco operacoes) : m_operacoes(operacoes) {}

    OperacoesBanco Operacoes() const override { return m_operacoes; }
    QString GetNomeBanco() const override { return QStringLiteral("BANCO TESTE"); }
    quint8 GetImagem() const override { return 7; }
    QString CalcularDigitoNossoNumero(const TBoletoTitulo &t) const override
    {
        return Modulo11(FormatarCampo(t.Carteira, 2, false, u'0') + FormatarCampo(t.NossoNumero, 11, false, u'0'), 7, false);
    }
    // Fetches the function at each call, so a test's replacement also takes effect on banks
    // already created.
    QString GetCampoLivreCodigoBarra(const TBoletoTitulo &t) const override { return campoLivre()(t); }
    void FormatarBoleto(TBoletoTitulo &t, QString &, QString &NossoNumero, QString &, QString &) const override
    {
        // NossoNumero comes in filled and gets the wallet in front: wallet 09 and number 42 give
        // 09/42. The other texts stay as the caller passed them.
        NossoNumero = t.Carteira + u'/' + NossoNumero;
    }
    bool GerarRemessa(TBoletoRemessa &r, QStringList &linhas) const override
    {
        if (r.LayoutArquivo != laCNAB400)
            return false;
        ContextoRegistro c;
        c.remessa = &r;
        // The header is record 1 and the counter goes up before each later record, so two titles
        // give details 2 and 3 and trailer 4.
        c.sequencial = 1;
        linhas.append(EscreverRegistro(cabecalho400(), c));
        for (int i = 0; i < r.Titulos.Count(); ++i) {
            c.titulo = &r.Titulos[i];
            ++c.sequencial;
            ++c.quantidadeTitulos;
            c.valorTotal += c.titulo->ValorDocumento;
            linhas.append(EscreverRegistro(detalhe400(), c));
        }
        // Takes the last title out of the context, so the trailer depends on the totals alone.
        c.titulo = nullptr;
        ++c.sequencial;
        linhas.append(EscreverRegistro(trailer400(), c));
        return true;
    }
    bool LerRetorno(TBoletoRemessa &r, const QStringList &linhas) const override
    {
        // The layouts' reading functions write into this one title through the context's pointer;
        // it is added to the remittance after each line read.
        TBoletoTitulo titulo;
        ContextoLeitura c{r.NomeArquivo, 0, &r, &titulo};
        // Skips header and trailer. Two lines or fewer leave nothing to read, and the result is
        // still true.
        for (int i = 1; i < linhas.size() - 1; ++i) {
            c.linha = i + 1;
            const QString &linha = linhas.at(i);
            if (r.LayoutArquivo == laCNAB400) {
                LerRegistro(retorno400(), linha, c);
            } else if (linha.at(7) == u'3' && linha.at(13) == u'T') {
                LerRegistro(segmentoT240(), linha, c);
            } else {
                continue;
            }
            r.Titulos.Adicionar(titulo);
        }
        return true;
    }
    QList<const LayoutRegistro *> Layouts() const override
    {
        // 991 and 992 write no remittance and so list no layouts. The addresses returned below
        // stay valid because the layouts are statics.
        if (!m_operacoes.testFlag(OperacaoBanco::GerarRemessa))
            return {};
        return {&cabecalho400(), &detalhe400(), &trailer400(), &retorno400(), &segmentoT240()};
    }

private:
    OperacoesBanco m_operacoes;
};

inline bool registrar()
{
    // The inner function keeps its own copy of ops, because the registry can call it after
    // registrar() has returned.
    const auto com = [](OperacoesBanco ops) { return [ops] { return std::make_unique<Banco>(ops); }; };
    const OperacoesBanco todas = OperacaoBanco::GetNomeBanco | OperacaoBanco::GetImagem | OperacaoBanco::CalcularDigitoNossoNumero
        | OperacaoBanco::GetCampoLivreCodigoBarra | OperacaoBanco::FormatarBoleto | OperacaoBanco::GerarRemessa
        | OperacaoBanco::LerRetorno;
    RegistrarClasseBanco(QStringLiteral("TBoletoBanco990"), com(todas));
    RegistrarClasseBanco(QStringLiteral("TBoletoBanco991"), com(OperacaoBanco::GetNomeBanco | OperacaoBanco::GetImagem));
    RegistrarClasseBanco(QStringLiteral("TBoletoBanco992"), com(OperacaoBanco::GetCampoLivreCodigoBarra));
    return true;
}

} // namespace bancoteste
