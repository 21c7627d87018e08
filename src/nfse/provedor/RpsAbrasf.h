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
// settings, numbered `numero`.
RpsAbrasf MontarRps(const QVariantMap &nota, const ConfiguracaoNFSe &configuracao, int numero,
                    const PeculiaridadesProvedor &peculiaridades);

// The unsigned EnviarLoteRpsEnvio request of one batch. Each RPS carries the Id
// "Rps<numero>", the batch "Lote<numero>".
QByteArray XmlLoteRps(int lote, const QList<RpsAbrasf> &rps, const QString &cnpj, const QString &inscricaoMunicipal);

// The signatures a batch takes: each RPS, then the batch.
inline const QList<QByteArray> &ElementosAssinadosLote()
{
    static const QList<QByteArray> e{"InfDeclaracaoPrestacaoServico", "LoteRps"};
    return e;
}
