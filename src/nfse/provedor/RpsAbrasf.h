#pragma once

#include "nfse/provedor/AssinaturaXml.h"
#include "platform/core/Currency.h"

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

class ConfiguracaoNFSe;

// What a provider does differently from the ABRASF 2.04 layout, as the
// municipalities data file names it in its flags column, separated by ";":
// "natureza1", "natureza1-municipio" (the ISS always exigible, 1, whatever
// the agency's nature), "item-sem-ponto" (the service item without its dot,
// "1005"; the national list's "10.05" otherwise, also under the older
// "item-ponto"), "soap12", "sha256", "quebra=<c>" (the description's line
// break), "cancelamento-E506" (the fixed cancellation code "E506").
struct PeculiaridadesProvedor
{
    bool naturezaSempreUm = false;
    bool naturezaUmNoMunicipio = false;
    bool itemSemPonto = false;
    bool soap12 = false;
    bool sha256 = false;
    QString quebraLinha = QStringLiteral("\n");
    bool cancelamentoFixoE506 = false;

    AlgoritmoAssinatura algoritmo() const { return sha256 ? AlgoritmoAssinatura::Sha256 : AlgoritmoAssinatura::Sha1; }
    static PeculiaridadesProvedor Ler(const QString &marcas);
    // The flags' text again, in their usual order ("soap12;sha256;quebra=|").
    QString texto() const;
};

// One RPS as the 2.04 layout carries it.
struct RpsAbrasf
{
    int codigoNota = 0;  // NF_CODIGO, for matching the returns
    int numero = 0;
    QString serie = QStringLiteral("UNICA");
    int tipo = 1;
    QDate dataEmissao;
    int regimeEspecial = 0;
    bool optanteSimples = false;
    bool incentivoFiscal = false;
    Currency valorServicos, valorDeducoes, valorPis, valorCofins, valorInss, valorIr, valorCsll, outrasRetencoes;
    Currency descontoIncondicionado, descontoCondicionado, baseCalculo, aliquota, valorIss;
    bool issRetido = false;
    QString itemListaServico, codigoCnae, codigoTributacaoMunicipio, discriminacao;
    QString codigoMunicipio;  // the service's, seven characters of NC_CIDADE
    int codigoPais = 1058;
    int exigibilidadeIss = 1;
    int municipioIncidencia = 0;
    QString prestadorCnpj, prestadorInscricao;
    QString tomadorDocumento, tomadorInscricao, tomadorRazaoSocial, tomadorEndereco, tomadorNumero, tomadorComplemento,
        tomadorBairro, tomadorMunicipio, tomadorUf, tomadorCep, tomadorTelefone, tomadorEmail;
    bool tomadorUfDoMunicipio = false;  // the record had no UF: it came from the municipality's code
};

// 2.04 has no nature of the operation: the agency's nature (a settings name)
// becomes the ISS exigibility, 3 exempt, 5 immune, 6 and 7 suspended by a
// court or an administrative procedure, else 1; always 1 under a nature flag.
int ExigibilidadeIssDaNatureza(const QString &natureza, const PeculiaridadesProvedor &peculiaridades);
// A typed service item in the national list's form ("10.05"; "1005" is read as
// it), as the provider takes it; empty when it has another form ("10.5").
QString ItemListaNacional(const QString &item, const PeculiaridadesProvedor &peculiaridades);
// The refusal of a note whose item is not in that form, before any number is taken.
QString RecusaItemLista(const QString &item, int codigoNota);
// The special regime code of a settings name, 0 for none.
int CodigoRegimeEspecial(const QString &nome);

// The RPS of one NFSE row (`nota`: its columns by name) under the agency's
// settings, numbered `numero`. An empty UF takes the state of the taker's
// municipality code; the CEP goes without its punctuation ("13465-100" →
// "13465100").
RpsAbrasf MontarRps(const QVariantMap &nota, const ConfiguracaoNFSe &configuracao, int numero,
                    const PeculiaridadesProvedor &peculiaridades);

// The state of an IBGE municipality code: the municipality's, else the one its
// first two digits stand for; empty when neither is known.
QString UfDoMunicipioIbge(const QString &codigo);
// Why the note cannot go in a batch, checked alone before any number is taken:
// its service item (`itemDigitado` as typed) not in the national list's form,
// or an element the 2.04 schema requires of the taker missing or out of form
// (name; street, number, district, an IBGE municipality of the taker's state,
// one of the 27 states, an eight-digit CEP that is not all zeros), or an
// element past the schema's length or range as the RPS carries it (the
// description with its appended lines, the e-mail, amounts below zero).
// Empty when it can go; else one line
// «A NFS-e 12 não foi enviada: falta o Bairro do tomador.».
QString ProblemaRps(const RpsAbrasf &rps, const QString &itemDigitado);

// The unsigned EnviarLoteRpsEnvio request of one batch. Each RPS carries the Id
// "Rps<numero>", the batch "Lote<numero>".
QByteArray XmlLoteRps(int lote, const QList<RpsAbrasf> &rps, const QString &cnpj, const QString &inscricaoMunicipal);

// The signatures a batch takes: each RPS, then the batch.
inline const QList<QByteArray> &ElementosAssinadosLote()
{
    static const QList<QByteArray> e{"InfDeclaracaoPrestacaoServico", "LoteRps"};
    return e;
}
