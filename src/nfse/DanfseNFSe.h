#pragma once

#include "platform/core/Currency.h"
#include "platform/report/Documento.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class ConfiguracaoNFSe;

// Writes the DANFSE PDF of each issued note beside its saved XML file (the
// same name with ".pdf", NomeArquivoPdf), with the agency's settings for the
// logos and the prefecture's name. The printing unit installs it; until then
// nothing is printed.
using GeradorPdfDanfse = std::function<void(const ConfiguracaoNFSe &configuracao, const QStringList &arquivosXml)>;
GeradorPdfDanfse &GeradorPdfDanfseInstalado();

// Runs the installed generator after a send or a status refresh. A failure
// there is logged and does not undo what was recorded; false when nothing was
// printed (no generator, no file, or the generator failed).
bool GerarPdfDanfse(const ConfiguracaoNFSe &configuracao, const QStringList &arquivosXml);

// The printed form.

struct NotaNFSeXml;

// One side of the note (provider or taker) as the issued XML gives it.
struct ParteDanfse
{
    QString razaoSocial, nomeFantasia, cpfCnpj, inscricaoMunicipal;
    QString endereco, numero, complemento, bairro, codigoMunicipio, uf, cep;
    QString telefone, email;
};

struct ServicoDanfse
{
    QString descricao;
    Currency quantidade, valorUnitario, valorTotal;
};

// What the DANFSE prints of an issued note, read from its XML file only.
struct DadosDanfse
{
    QString numero, codigoVerificacao, rpsNumero, rpsSerie, competencia, outrasInformacoes;
    QDateTime emissao;
    QDate emissaoRps;
    ParteDanfse prestador, tomador;
    QString discriminacao;
    QList<ServicoDanfse> servicos;  // the provider's item list, or one line for the whole service
    QString itemListaServico, codigoCnae, codigoTributacaoMunicipio, municipioPrestacao, municipioIncidencia;
    QString aliquota;  // as the XML gives it ("5.00", "0.05")
    bool issRetido = false;
    Currency valorServicos, valorDeducoes, valorPis, valorCofins, valorInss, valorIr, valorCsll, outrasRetencoes,
        descontoIncondicionado, descontoCondicionado, baseCalculo, valorIss, valorLiquido;
    bool canceladaNoXml = false;  // the file carries the municipality's cancellation
};

// The note of a loaded file; empty with `erro` when it holds no NFS-e.
std::optional<DadosDanfse> LerDadosDanfse(const NotaNFSeXml &nota, QString *erro = nullptr);

struct OpcoesDanfse
{
    QString logoPrefeitura;  // a missing or unreadable file prints without it
    QString logoPrestador;
    QString nomePrefeitura;
    bool cancelada = false;  // the "CANCELADA" mark across the page
};

// The description's lines: broken at the line-break character "|" and at
// line ends.
QStringList LinhasDiscriminacao(const QString &texto);

// One A4 page per note (more when the description is long).
rel::Documento MontarDanfse(const QList<DadosDanfse> &notas, const QList<OpcoesDanfse> &opcoes);

// The DANFSE of the note in `arquivoXml` written at `arquivoPdf` under a
// temporary name, renamed once whole; false with `erro` when it could not.
bool SalvarPdfDanfse(const QString &arquivoXml, const QString &arquivoPdf, const OpcoesDanfse &opcoes, QString *erro = nullptr);

// The options the settings give: the prefecture's logo and name and the
// provider's logo.
OpcoesDanfse OpcoesDanfseDaConfiguracao(const ConfiguracaoNFSe &configuracao);

// The note's PDF beside its XML made again with the "CANCELADA" mark: when a
// cancellation is recorded, and before a cancelled note is mailed (a PDF made
// at issue would go without it). False, logged, when it cannot be made.
bool RefazerPdfDanfseCancelada(const ConfiguracaoNFSe &configuracao, const QString &arquivoXml);

// Fills GeradorPdfDanfseInstalado() with the real generator: each file's PDF
// at NomeArquivoPdf(file), with the settings' logos.
void InstalarGeradorPdfDanfse();
