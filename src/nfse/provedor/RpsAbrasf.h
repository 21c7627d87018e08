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
// "natureza1" (nature "1" always), "natureza1-municipio" (nature "1" for
// "TributacaoNoMunicipio"), "item-ponto" (the service item keeps its dots),
// "soap12", "sha256", "quebra=<c>" (the description's line break),
// "cancelamento-E506" (the fixed cancellation code "E506").
struct PeculiaridadesProvedor
{
    bool naturezaSempreUm = false;
    bool naturezaUmNoMunicipio = false;
    bool itemComPonto = false;
    bool soap12 = false;
    AlgoritmoAssinatura algoritmo = AlgoritmoAssinatura::Sha1;
    QString quebraLinha = QStringLiteral("\n");
    bool cancelamentoFixoE506 = false;

    static PeculiaridadesProvedor Ler(const QString &marcas);
};

// One RPS as the 2.04 layout carries it.
struct RpsAbrasf
{
    int codigoNota = 0;  // NF_CODIGO, for matching the returns
    int numero = 0;
    QString serie = QStringLiteral("UNICA");
    int tipo = 1;
    QDate dataEmissao;
    QString natureza;  // the ABRASF nature code ("1".."6", "51"...); 2.04 has no element for it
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

// The nature code of a settings name (the first six names are the ABRASF
// natures 1 to 6), before the provider's flags.
QString CodigoNaturezaOperacao(const QString &nome);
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
