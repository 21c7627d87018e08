/*
 * Turns saved NFS-e XML files into printable DANFSE pages and PDF files. LerDadosDanfse walks the
 * XML and hands each closed element to LerCampo, which fills a DadosDanfse; MontarDanfse lays out
 * a report per note through MontarPagina and joins the pages; SalvarPdfDanfse runs the whole path
 * for one file. Other code asks for PDFs through GerarPdfDanfse, which calls a generator held in a
 * static slot, so InstalarGeradorPdfDanfse must run first. Remaking the PDF of a cancelled note
 * goes straight to SalvarPdfDanfse and needs no installed generator.
 */
#include "nfse/DanfseNFSe.h"

#include "common/data/CidadesIbge.h"
#include "common/library/CaminhosArquivos.h"
#include "common/library/FuncoesDocumento.h"
#include "nfse/ConfiguracaoNFSe.h"
#include "nfse/provedor/ProvedorNFSe.h"
#include "platform/log/Diagnostico.h"
#include "platform/report/FonteDados.h"
#include "platform/report/Relatorio.h"
#include "platform/report/Saidas.h"

#include <QFile>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <exception>
#include <stdexcept>

// Returns a reference to the single slot, so assigning to the result installs a generator for the
// whole program. It starts empty, which GerarPdfDanfse treats as nothing to do.
GeradorPdfDanfse &GeradorPdfDanfseInstalado()
{
    static GeradorPdfDanfse gerador;
    return gerador;
}

// A failure to make the PDF ends as a log line and false, not as an exception for the caller. With
// the generator installed below, false can also mean partial success: if one of three files fails,
// the other two PDFs have still been written.
bool GerarPdfDanfse(const ConfiguracaoNFSe &configuracao, const QStringList &arquivosXml)
{
    const GeradorPdfDanfse &gerador = GeradorPdfDanfseInstalado();
    if (!gerador || arquivosXml.isEmpty())
        return false;
    try {
        gerador(configuracao, arquivosXml);
        return true;
    } catch (const std::exception &e) {
        qCWarning(velqProvedor) << "DANFSE não gerado:" << e.what();
        return false;
    }
}

namespace {

// Counts from the end of the path: with [Nfse, InfNfse], n = 1 gives InfNfse and n = 2 gives Nfse.
// A path that is too short gives an empty string, which matches no element name.
QString Trecho(const QStringList &caminho, int n)
{
    return caminho.size() >= n ? caminho.at(caminho.size() - n) : QString();
}

// Empty or unreadable text becomes zero, so a caller cannot tell a missing amount from a real 0.
Currency Valor(const QString &texto)
{
    return Currency::parseSql(texto.trimmed()).value_or(Currency());
}

// Shared by provider and taker, so it looks only at the element and its parent and leaves it to
// LerCampo to choose the party. Each match overwrites, so a value that comes later in the document
// wins.
void LerParte(ParteDanfse &p, const QStringList &caminho, const QString &nome, const QString &valor)
{
    const QString pai = Trecho(caminho, 1);
    if (nome == QLatin1String("RazaoSocial"))
        p.razaoSocial = valor;
    else if (nome == QLatin1String("NomeFantasia"))
        p.nomeFantasia = valor;
    else if ((nome == QLatin1String("Cnpj") || nome == QLatin1String("Cpf")) && pai == QLatin1String("CpfCnpj"))
        p.cpfCnpj = valor;
    else if (nome == QLatin1String("InscricaoMunicipal"))
        p.inscricaoMunicipal = valor;
    else if (pai == QLatin1String("Endereco") || pai == QLatin1String("EnderecoExterior")) {
        // Endereco names both the address group and the street line inside it. Testing the parent
        // first means that only the inner one is stored; the closing group has another parent and
        // is not taken for a street.
        if (nome == QLatin1String("Endereco") || nome == QLatin1String("EnderecoCompletoExterior"))
            p.endereco = valor;
        else if (nome == QLatin1String("Numero"))
            p.numero = valor;
        else if (nome == QLatin1String("Complemento"))
            p.complemento = valor;
        else if (nome == QLatin1String("Bairro"))
            p.bairro = valor;
        else if (nome == QLatin1String("CodigoMunicipio"))
            p.codigoMunicipio = valor;
        else if (nome == QLatin1String("Uf"))
            p.uf = valor;
        else if (nome == QLatin1String("Cep"))
            p.cep = valor;
    } else if (nome == QLatin1String("Telefone"))
        p.telefone = valor;
    else if (nome == QLatin1String("Email"))
        p.email = valor;
}

// Called when an element closes, with caminho holding its ancestors and not the element itself.
// The groups are tested from the most specific context outwards, and each returns early. Without
// that, names used in several places, such as CodigoMunicipio, Numero or Discriminacao, could
// reach the wrong field.
void LerCampo(DadosDanfse &d, ServicoDanfse &item, const QStringList &caminho, const QString &nome, const QString &valor)
{
    const QString pai = Trecho(caminho, 1);
    const bool emDeclaracao = caminho.contains(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    // Closing an element anywhere below NfseCancelamento is enough to mark the note. The return
    // keeps the cancellation's own fields out of the note's data.
    if (caminho.contains(QStringLiteral("NfseCancelamento"))) {
        d.canceladaNoXml = true;
        return;
    }
    if (caminho.contains(QStringLiteral("PrestadorServico"))) {
        LerParte(d.prestador, caminho, nome, valor);
        return;
    }
    // The provider may be described in two places, PrestadorServico and the declaration's
    // Prestador. Both fill the same party, so each can supply fields the other lacks.
    if (emDeclaracao && caminho.contains(QStringLiteral("Prestador"))) {
        LerParte(d.prestador, caminho, nome, valor);
        return;
    }
    // The list is searched for whole names, so Tomador does not match TomadorServico and both have
    // to be tested.
    if (caminho.contains(QStringLiteral("TomadorServico")) || caminho.contains(QStringLiteral("Tomador"))) {
        LerParte(d.tomador, caminho, nome, valor);
        return;
    }
    // Fields go to the item being read; LerDadosDanfse adds it to the note when its ItemServico
    // closes.
    if (caminho.contains(QStringLiteral("ItemServico"))) {
        if (nome == QLatin1String("Descricao") || nome == QLatin1String("Discriminacao"))
            item.descricao = valor;
        else if (nome == QLatin1String("Quantidade"))
            item.quantidade = Valor(valor);
        else if (nome == QLatin1String("ValorUnitario"))
            item.valorUnitario = Valor(valor);
        else if (nome == QLatin1String("ValorTotal"))
            item.valorTotal = Valor(valor);
        return;
    }
    if (pai == QLatin1String("InfNfse")) {
        if (nome == QLatin1String("Numero"))
            d.numero = valor;
        else if (nome == QLatin1String("CodigoVerificacao"))
            d.codigoVerificacao = valor;
        else if (nome == QLatin1String("DataEmissao"))
            d.emissao = QDateTime::fromString(valor, Qt::ISODate);
        else if (nome == QLatin1String("OutrasInformacoes"))
            d.outrasInformacoes = valor;
    } else if (pai == QLatin1String("ValoresNfse")) {
        if (nome == QLatin1String("BaseCalculo"))
            d.baseCalculo = Valor(valor);
        else if (nome == QLatin1String("Aliquota"))
            d.aliquota = valor;
        else if (nome == QLatin1String("ValorIss"))
            d.valorIss = Valor(valor);
        else if (nome == QLatin1String("ValorLiquidoNfse"))
            d.valorLiquido = Valor(valor);
    } else if (pai == QLatin1String("OrgaoGerador") && nome == QLatin1String("CodigoMunicipio")) {
        if (d.municipioPrestacao.isEmpty())
            d.municipioPrestacao = valor;
    } else if (pai == QLatin1String("IdentificacaoRps")) {
        if (nome == QLatin1String("Numero"))
            d.rpsNumero = valor;
        else if (nome == QLatin1String("Serie"))
            d.rpsSerie = valor;
    } else if (pai == QLatin1String("Rps") && nome == QLatin1String("DataEmissao")) {
        // Cutting to ten characters drops a time part: 2024-03-05T10:20:30 is read as 2024-03-05.
        d.emissaoRps = QDate::fromString(valor.left(10), Qt::ISODate);
    } else if (emDeclaracao && nome == QLatin1String("Competencia")) {
        d.competencia = valor;
    } else if (pai == QLatin1String("Valores")) {
        // Pairs element names with the members they fill, so another plain amount needs just one
        // more row. ValorIss and Aliquota stay out because they must not overwrite what
        // ValoresNfse gave.
        const std::pair<const char *, Currency DadosDanfse::*> valores[] = {
            {"ValorServicos", &DadosDanfse::valorServicos}, {"ValorDeducoes", &DadosDanfse::valorDeducoes},
            {"ValorPis", &DadosDanfse::valorPis},           {"ValorCofins", &DadosDanfse::valorCofins},
            {"ValorInss", &DadosDanfse::valorInss},         {"ValorIr", &DadosDanfse::valorIr},
            {"ValorCsll", &DadosDanfse::valorCsll},         {"OutrasRetencoes", &DadosDanfse::outrasRetencoes},
            {"DescontoIncondicionado", &DadosDanfse::descontoIncondicionado},
            {"DescontoCondicionado", &DadosDanfse::descontoCondicionado},
        };
        for (const auto &[campo, membro] : valores)
            if (nome == QLatin1String(campo))
                d.*membro = Valor(valor);
        // The note's own values (ValoresNfse) come first; the declaration's fill what they lack.
        if (nome == QLatin1String("ValorIss") && d.valorIss.isZero())
            d.valorIss = Valor(valor);
        // If ValoresNfse gave 2 and the declaration says 3, the 2 stays. Had the declaration come
        // first, the ValoresNfse branch would have replaced its 3, so the order in the document
        // does not matter.
        if (nome == QLatin1String("Aliquota") && d.aliquota.isEmpty())
            d.aliquota = valor;
    } else if (pai == QLatin1String("Servico")) {
        // Only the text "1" counts as withheld; anything else, including an empty element, means
        // no.
        if (nome == QLatin1String("IssRetido"))
            d.issRetido = valor == QLatin1String("1");
        else if (nome == QLatin1String("ItemListaServico"))
            d.itemListaServico = valor;
        else if (nome == QLatin1String("CodigoCnae"))
            d.codigoCnae = valor;
        else if (nome == QLatin1String("CodigoTributacaoMunicipio"))
            d.codigoTributacaoMunicipio = valor;
        else if (nome == QLatin1String("Discriminacao"))
            d.discriminacao = valor;
        else if (nome == QLatin1String("CodigoMunicipio"))
            d.municipioPrestacao = valor;
        else if (nome == QLatin1String("MunicipioIncidencia"))
            d.municipioIncidencia = valor;
    }
}

// Blank parts vanish together with their separator: "Rua A", "" and "Sala 2" joined by ", " give
// "Rua A, Sala 2".
QString Juntar(const QStringList &partes, const QString &separador)
{
    QStringList cheias;
    for (const QString &p : partes)
        if (!p.trimmed().isEmpty())
            cheias << p.trimmed();
    return cheias.join(separador);
}

QString DocumentoFormatado(const QString &cpfCnpj)
{
    // Punctuation already in the XML is removed first, so that formatting starts from bare digits;
    // text without a digit gives an empty result.
    const QString digitos = QString(cpfCnpj).remove(QRegularExpression(QStringLiteral("\\D")));
    return digitos.isEmpty() ? QString() : FormataCPFCNPJ(digitos);
}

QString Decimal(const Currency &v)
{
    return v.toBr();
}

// A municipality by its IBGE code: "Americana - SP"; the code itself when the list has none.
QString NomeMunicipio(const QString &codigo, const QString &uf)
{
    // When the code is not found, the code and state are printed as they came, and an empty state
    // leaves no dangling dash.
    if (const std::optional<CidadeIbge> c = CidadeIbgeDoCodigo(codigo))
        return c->nome + QStringLiteral(" - ") + c->uf;
    return Juntar({codigo, uf}, QStringLiteral(" - "));
}

QImage Logo(const QString &arquivo)
{
    // No path, or a file that cannot be loaded, gives a null image. Pincel::imagem draws nothing
    // for it, so a missing logo does not stop the page.
    if (arquivo.trimmed().isEmpty())
        return {};
    QImage imagem(AjustarCaminhoArquivo(arquivo.trimmed()));
    return imagem;
}

// Placement helpers over one band.
struct Pincel
{
    // The band is created by the report before it is handed over here, and positions passed to
    // these helpers are relative to that band.
    rel::Banda *banda;
    QFont fonte;

    // Labels are 14 high unless the caller replaces the area, as the two large header titles do. A
    // pixels value of 0 keeps the size of the base font.
    rel::Rotulo *texto(qreal x, qreal y, qreal largura, const QString &texto, bool negrito = false, int pixels = 0,
                       Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop)
    {
        auto *r = banda->adicionar<rel::Rotulo>(QRectF(x, y, largura, 14), texto);
        QFont f = fonte;
        f.setBold(negrito);
        if (pixels > 0)
            f.setPixelSize(pixels);
        r->setFonte(f);
        r->setAjustarLargura(false);
        r->setAlinhamento(alinhamento);
        return r;
    }
    void moldura(qreal x, qreal y, qreal largura, qreal altura)
    {
        banda->adicionar<rel::Moldura>(QRectF(x, y, largura, altura), 0.8);
    }
    void faixa(qreal largura, const QString &titulo)
    {
        auto *m = banda->adicionar<rel::Moldura>(QRectF(0, 0, largura, 14), 0.8);
        m->setCorFundo(QColor(225, 225, 225));
        texto(0, 1, largura, titulo, true, 0, Qt::AlignHCenter | Qt::AlignTop);
    }
    void imagem(qreal x, qreal y, qreal largura, qreal altura, const QImage &img)
    {
        if (img.isNull())
            return;
        auto *i = banda->adicionar<rel::Imagem>(QRectF(x, y, largura, altura));
        i->setImagem(img);
    }
};

// Adds the bands in printing order and leaves the rendering to the caller. The report receives a
// pointer to itens, so itens must still exist when gerar runs; that is why MontarDanfse owns both.
void MontarPagina(rel::Relatorio &r, rel::FonteMemoria &itens, const DadosDanfse &d, const OpcoesDanfse &o)
{
    r.setTitulo(QStringLiteral("DANFSE %1").arg(d.numero));
    r.setTamanhoPagina(QPageSize(QPageSize::A4));
    r.setOrientacao(QPageLayout::Portrait);
    // Top, bottom, left and right of the form as designed (cm): 0,8 0,8 0,6 0,51.
    r.setMargens(QMarginsF(6, 8, 5.1, 8));
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPixelSize(9);
    r.setFonte(fonte);
    // Read after paper, orientation and margins are set, because the usable width depends on them
    // and every horizontal position below is derived from it.
    const qreal L = r.larguraUtil();

    // Header: the prefecture, the title and the note's identity.
    {
        Pincel p{r.adicionarBanda(rel::TipoBanda::Titulo, 104), fonte};
        p.moldura(0, 0, L, 100);
        p.imagem(4, 4, 92, 92, Logo(o.logoPrefeitura));
        // The right-hand 200 units hold the note's identity. With L = 700 the dividing line stands
        // at 500, and the titles run from 100 to 496, clear of the logo and 4 short of the line.
        const qreal meio = L - 200;
        p.texto(100, 10, meio - 104, o.nomePrefeitura, true, 15, Qt::AlignHCenter | Qt::AlignTop)->setArea(QRectF(100, 10, meio - 104, 20));
        p.texto(100, 50, meio - 104, QStringLiteral("NOTA FISCAL DE SERVIÇOS ELETRÔNICA - NFS-e"), true, 14,
                Qt::AlignHCenter | Qt::AlignTop)
            ->setArea(QRectF(100, 50, meio - 104, 20));
        p.banda->adicionar<rel::Linha>(QLineF(meio, 0, meio, 100), 0.8);
        const QString emissao = d.emissao.isValid() ? d.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
        // A date such as 2024-03-01 prints as 03/2024; text that does not begin with a date is
        // printed unchanged.
        const QString competencia = [&] {
            const QDate c = QDate::fromString(d.competencia.left(10), Qt::ISODate);
            return c.isValid() ? c.toString(QStringLiteral("MM/yyyy")) : d.competencia;
        }();
        const std::pair<QString, QString> linhas[] = {
            {QStringLiteral("Número da NFS-e"), d.numero},
            {QStringLiteral("Data e Hora de Emissão"), emissao},
            {QStringLiteral("Competência"), competencia},
            {QStringLiteral("Código de Verificação"), d.codigoVerificacao},
        };
        // The four pairs start at 2, 27, 52 and 77, each value 10 below its caption, which fits
        // the 100-high frame; a fifth pair would fall outside it.
        qreal y = 2;
        for (const auto &[rotulo, valor] : linhas) {
            p.texto(meio + 4, y, 192, rotulo);
            p.texto(meio + 4, y + 10, 192, valor, true, 11);
            y += 25;
        }
    }
    {
        Pincel p{r.adicionarBanda(rel::TipoBanda::Titulo, 20), fonte};
        p.moldura(0, 0, L, 16);
        QString rps = QStringLiteral("RPS Nº: %1").arg(d.rpsNumero);
        if (!d.rpsSerie.isEmpty())
            rps += QStringLiteral("   Série: %1").arg(d.rpsSerie);
        if (d.emissaoRps.isValid())
            rps += QStringLiteral("   Emitido em: %1").arg(d.emissaoRps.toString(QStringLiteral("dd/MM/yyyy")));
        p.texto(4, 2, L / 2, rps);
        p.texto(L / 2, 2, L / 2 - 4, QStringLiteral("Município de Prestação do Serviço: %1").arg(NomeMunicipio(d.municipioPrestacao, {})), false, 0,
                Qt::AlignRight | Qt::AlignTop);
    }
    // Provider and taker.
    const auto parte = [&](const QString &titulo, const ParteDanfse &x, const QImage &logo) {
        Pincel p{r.adicionarBanda(rel::TipoBanda::Titulo, 92), fonte};
        p.faixa(L, titulo);
        p.moldura(0, 14, L, 74);
        // A logo covers 4 to 74, so the text starts at 80 beside it; without one it starts at the
        // left edge and gains the width.
        const qreal x0 = logo.isNull() ? 4 : 80;
        p.imagem(4, 17, 70, 68, logo);
        const qreal w = L - x0 - 4;
        p.texto(x0, 18, w, QStringLiteral("Nome/Razão Social: ") + x.razaoSocial, true);
        p.texto(x0, 31, w / 2, QStringLiteral("CPF/CNPJ: ") + DocumentoFormatado(x.cpfCnpj));
        p.texto(x0 + w / 2, 31, w / 2, QStringLiteral("Inscrição Municipal: ") + x.inscricaoMunicipal);
        // The inner join builds the street line with commas and the outer one adds district and
        // CEP with dashes. Street "Rua A", number "10" and district "Centro" give "Rua A, 10 -
        // Centro", and missing parts leave no separators behind.
        p.texto(x0, 44, w, QStringLiteral("Endereço: ")
                               + Juntar({Juntar({x.endereco, x.numero, x.complemento}, QStringLiteral(", ")), x.bairro,
                                         x.cep.isEmpty() ? QString() : QStringLiteral("CEP: ") + x.cep},
                                        QStringLiteral(" - ")));
        p.texto(x0, 57, w / 2, QStringLiteral("Município: ") + NomeMunicipio(x.codigoMunicipio, x.uf));
        p.texto(x0 + w / 2, 57, w / 2, QStringLiteral("UF: ") + x.uf);
        p.texto(x0, 70, w / 2, QStringLiteral("Telefone: ") + x.telefone);
        p.texto(x0 + w / 2, 70, w / 2, QStringLiteral("E-mail: ") + x.email);
    };
    parte(QStringLiteral("PRESTADOR DE SERVIÇOS"), d.prestador, Logo(o.logoPrestador));
    parte(QStringLiteral("TOMADOR DE SERVIÇOS"), d.tomador, {});
    // The description, line by line.
    {
        Pincel p{r.adicionarBanda(rel::TipoBanda::Titulo, 40), fonte};
        // The description has no limit on its length, so this band, unlike the others here, is
        // marked as divisible.
        p.banda->setDivisivel(true);
        p.faixa(L, QStringLiteral("DISCRIMINAÇÃO DOS SERVIÇOS"));
        auto *m = p.banda->adicionar<rel::Memo>(QRectF(4, 17, L - 8, 20));
        m->setLinhas(LinhasDiscriminacao(d.discriminacao));
    }
    // Services: quantity and unit value with two decimals, when the note lists
    // them (2.04 has no list: its description says it all).
    if (!d.servicos.isEmpty()) {
        Pincel p{r.adicionarBanda(rel::TipoBanda::CabecalhoColunas, 16), fonte};
        auto *m = p.banda->adicionar<rel::Moldura>(QRectF(0, 0, L, 14), 0.8);
        m->setCorFundo(QColor(225, 225, 225));
        p.texto(4, 1, L - 280, QStringLiteral("Descrição do Serviço"), true);
        p.texto(L - 270, 1, 80, QStringLiteral("Quantidade"), true, 0, Qt::AlignRight | Qt::AlignTop);
        p.texto(L - 180, 1, 85, QStringLiteral("Valor Unitário"), true, 0, Qt::AlignRight | Qt::AlignTop);
        p.texto(L - 90, 1, 86, QStringLiteral("Valor Total"), true, 0, Qt::AlignRight | Qt::AlignTop);
    }
    // The detail columns repeat the positions and widths of the header above, so a change to one
    // needs the same change in the other. The names must match the fields that MontarDanfse gives
    // to the data source.
    if (!d.servicos.isEmpty()) {
        rel::Banda *b = r.adicionarBanda(rel::TipoBanda::Detalhe, 13);
        const auto campo = [&](qreal x, qreal w, const char *nome, Qt::Alignment a) {
            auto *t = b->adicionar<rel::TextoCampo>(QRectF(x, 0, w, 12), QString::fromLatin1(nome));
            t->setAjustarLargura(false);
            t->setAlinhamento(a);
        };
        campo(4, L - 280, "DESCRICAO", Qt::AlignLeft | Qt::AlignTop);
        campo(L - 270, 80, "QUANTIDADE", Qt::AlignRight | Qt::AlignTop);
        campo(L - 180, 85, "UNITARIO", Qt::AlignRight | Qt::AlignTop);
        campo(L - 90, 86, "TOTAL", Qt::AlignRight | Qt::AlignTop);
    }
    itens.limpar();
    // The values are matched by position to DESCRICAO, QUANTIDADE, UNITARIO and TOTAL, the order
    // in which MontarDanfse declares the fields.
    for (const ServicoDanfse &s : d.servicos)
        itens.adicionar({s.descricao, Decimal(s.quantidade), Decimal(s.valorUnitario), Decimal(s.valorTotal)});
    r.setDados(&itens);
    // Values and taxes.
    {
        Pincel p{r.adicionarBanda(rel::TipoBanda::Resumo, 150), fonte};
        p.banda->adicionar<rel::Linha>(QLineF(0, 2, L, 2), 0.8);
        p.banda->adicionar<rel::Moldura>(QRectF(0, 6, L, 14), 0.8)->setCorFundo(QColor(225, 225, 225));
        p.texto(0, 7, L, QStringLiteral("VALORES E IMPOSTOS"), true, 0, Qt::AlignHCenter | Qt::AlignTop);
        // The amounts appear in this order, left to right and then down. A rate that cannot be
        // read as a number is printed as it came, since converting it would show a false zero.
        const std::pair<QString, QString> celulas[] = {
            {QStringLiteral("Valor dos Serviços"), Decimal(d.valorServicos)},
            {QStringLiteral("Deduções"), Decimal(d.valorDeducoes)},
            {QStringLiteral("Desconto Incondicionado"), Decimal(d.descontoIncondicionado)},
            {QStringLiteral("Base de Cálculo"), Decimal(d.baseCalculo)},
            {QStringLiteral("Alíquota (%)"), Currency::parseSql(d.aliquota.trimmed()).has_value() ? Decimal(Valor(d.aliquota)) : d.aliquota},
            {QStringLiteral("Valor do ISS"), Decimal(d.valorIss)},
            {QStringLiteral("ISS Retido"), d.issRetido ? QStringLiteral("Sim") : QStringLiteral("Não")},
            {QStringLiteral("PIS"), Decimal(d.valorPis)},
            {QStringLiteral("COFINS"), Decimal(d.valorCofins)},
            {QStringLiteral("INSS"), Decimal(d.valorInss)},
            {QStringLiteral("IR"), Decimal(d.valorIr)},
            {QStringLiteral("CSLL"), Decimal(d.valorCsll)},
            {QStringLiteral("Outras Retenções"), Decimal(d.outrasRetencoes)},
            {QStringLiteral("Valor Líquido da NFS-e"), Decimal(d.valorLiquido)},
        };
        // The fourteen cells fill two rows of seven. Cell 9 lands in column 2 of row 1, at x = 2w
        // and y = 48. The second row ends at 76, just where the frame below begins, so a fifteenth
        // cell would overlap that frame.
        const int porLinha = 7;
        const qreal w = L / porLinha;
        int i = 0;
        for (const auto &[rotulo, valor] : celulas) {
            const qreal x = (i % porLinha) * w;
            const qreal y = 20 + (i / porLinha) * 28;
            p.moldura(x, y, w, 28);
            // A caption wider than its cell is printed smaller, whole.
            int pixels = fonte.pixelSize();
            // The loop has no body: its step lowers the size by one pixel and applies it to the
            // trial font until the caption fits the cell or the size reaches 6. Size 9 stays when
            // the caption already fits, and is then passed on as 0, meaning the base font.
            for (QFont f = fonte; pixels > 6 && QFontMetricsF(f).horizontalAdvance(rotulo) > w - 4; f.setPixelSize(--pixels)) {
            }
            p.texto(x + 2, y + 2, w - 4, rotulo, false, pixels == fonte.pixelSize() ? 0 : pixels);
            p.texto(x + 2, y + 13, w - 4, valor, true, 11, Qt::AlignRight | Qt::AlignTop);
            ++i;
        }
        p.moldura(0, 76, L, 44);
        p.texto(4, 79, L - 8, QStringLiteral("Item da Lista de Serviço: ") + d.itemListaServico);
        p.texto(4, 92, L / 2, QStringLiteral("Código CNAE: ") + d.codigoCnae);
        p.texto(L / 2, 92, L / 2 - 4, QStringLiteral("Código de Tributação Municipal: ") + d.codigoTributacaoMunicipio);
        // Without a municipality of incidence, the place of service is printed instead.
        p.texto(4, 105, L - 8, QStringLiteral("Código do Município de Incidência: ")
                                  + (d.municipioIncidencia.isEmpty() ? d.municipioPrestacao : d.municipioIncidencia));
        if (!d.outrasInformacoes.isEmpty()) {
            p.texto(4, 124, L - 8, QStringLiteral("OUTRAS INFORMAÇÕES"), true);
            auto *m = p.banda->adicionar<rel::Memo>(QRectF(4, 137, L - 8, 12));
            m->setLinhas(LinhasDiscriminacao(d.outrasInformacoes));
        }
    }
}

// The mark across each page of a cancelled note.
void MarcarCancelada(rel::Documento &doc, int primeira)
{
    // A page without bands is skipped because the mark needs a band to hold it. It joins the last
    // band as its last item, in a half-transparent red that lets the text underneath show through.
    for (int i = primeira; i < doc.paginas.size(); ++i) {
        rel::Pagina &pagina = doc.paginas[i];
        if (pagina.bandas.isEmpty())
            continue;
        rel::ItemImpresso marca;
        marca.tipo = rel::ItemImpresso::Tipo::Texto;
        marca.texto = QStringLiteral("CANCELADA");
        marca.fonte = QFont(QStringLiteral("DejaVu Sans"));
        marca.fonte.setPixelSize(110);
        marca.fonte.setBold(true);
        marca.cor = QColor(200, 0, 0, 110);
        // The area spans the page width and is 160 high around the middle: on a page 1000 high it
        // runs from 420 to 580.
        marca.area = QRectF(0, doc.tamanho.height() / 2 - 80, doc.tamanho.width(), 160);
        marca.alinhamento = Qt::AlignCenter;
        pagina.bandas.last().itens.append(marca);
    }
}

} // namespace

// Reads the XML in one forward pass, with caminho as the stack of open elements and texto as the
// text gathered since the last tag. Names are compared without their namespace prefix. Nothing
// partial is returned: an XML error, a missing InfNfse or an empty number discards what was read
// and fills erro, if given.
std::optional<DadosDanfse> LerDadosDanfse(const NotaNFSeXml &nota, QString *erro)
{
    DadosDanfse d;
    ServicoDanfse item;
    QXmlStreamReader x(nota.xml);
    QStringList caminho;
    QString texto;
    bool temNfse = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            caminho << x.name().toString();
            // Clearing at each opening tag keeps the white space between a group and its first
            // child out of the child's value.
            texto.clear();
            if (x.name() == QLatin1String("InfNfse"))
                temNfse = true;
            // Each item starts blank, so a field missing from the second service does not inherit
            // the first one's value.
            if (x.name() == QLatin1String("ItemServico"))
                item = {};
        } else if (x.isCharacters()) {
            // The reader may deliver one element's text in several pieces, so they are added up
            // and trimmed when the element closes.
            texto += x.text();
        } else if (x.isEndElement()) {
            // The name is taken off before LerCampo runs, so the last entry left in the path is
            // the parent that its tests expect.
            const QString nome = caminho.isEmpty() ? QString() : caminho.takeLast();
            if (nome == QLatin1String("ItemServico"))
                d.servicos << item;
            else
                LerCampo(d, item, caminho, nome, texto.trimmed());
            texto.clear();
        }
    }
    // A reader error is reported ahead of the other causes, since a broken file may also appear to
    // lack its note.
    if (x.hasError() || !temNfse || d.numero.isEmpty()) {
        if (erro)
            *erro = x.hasError() ? QStringLiteral("XML da NFS-e ilegível (arquivo %1, linha %2): %3")
                                       .arg(nota.arquivo)
                                       .arg(x.lineNumber())
                                       .arg(x.errorString())
                                 : QStringLiteral("O arquivo não contém uma NFS-e: %1").arg(nota.arquivo);
        return std::nullopt;
    }
    return d;
}

QStringList LinhasDiscriminacao(const QString &texto)
{
    QString t = texto;
    // The pair \r\n has to be replaced first; otherwise it would become two breaks and leave an
    // empty line. The text "a\r\nb|c" gives a, b and c, and an empty text gives a single empty
    // line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').replace(u'|', u'\n');
    return t.split(u'\n');
}

// Renders each note as its own report and appends its pages to one document, so a note always
// starts on a new page. An empty list gives a document without pages.
rel::Documento MontarDanfse(const QList<DadosDanfse> &notas, const QList<OpcoesDanfse> &opcoes)
{
    rel::Documento total;
    for (qsizetype i = 0; i < notas.size(); ++i) {
        // A note with no options at its position gets the defaults, so opcoes may be shorter than
        // notas.
        const OpcoesDanfse o = opcoes.value(i);
        rel::Relatorio r;
        QList<rel::Campo> campos;
        for (const char *nome : {"DESCRICAO", "QUANTIDADE", "UNITARIO", "TOTAL"})
            campos.append(rel::Campo{QString::fromLatin1(nome), {}, ds::FieldType::String});
        rel::FonteMemoria itens(campos);
        MontarPagina(r, itens, notas.at(i), o);
        rel::Documento doc = r.gerar();
        // Either source is enough: the caller's flag covers an XML that does not show the
        // cancellation. The mark is applied before the pages are joined, so the other notes stay
        // unmarked.
        if (o.cancelada || notas.at(i).canceladaNoXml)
            MarcarCancelada(doc, 0);
        // Paper and layout are taken from the first note that reaches the empty document, and so
        // is the title, unless there are several notes.
        if (total.paginas.isEmpty()) {
            total.titulo = doc.titulo;
            total.layout = doc.layout;
            total.tamanho = doc.tamanho;
        }
        total.paginas << doc.paginas;
    }
    if (notas.size() > 1)
        total.titulo = QStringLiteral("DANFSE");
    return total;
}

bool SalvarPdfDanfse(const QString &arquivoXml, const QString &arquivoPdf, const OpcoesDanfse &opcoes, QString *erro)
{
    QString motivo;
    // Both steps write their reason to the same motivo; the second runs only if the first
    // succeeded, so it holds the failure that stopped the work.
    const std::optional<NotaNFSeXml> nota = CarregarXmlNota(arquivoXml, &motivo);
    std::optional<DadosDanfse> dados = nota ? LerDadosDanfse(*nota, &motivo) : std::nullopt;
    if (!dados) {
        if (erro)
            *erro = motivo;
        return false;
    }
    const rel::Documento doc = MontarDanfse({*dados}, {opcoes});
    // The PDF is first written under a temporary name beside the target. If the writing fails, the
    // temporary file is removed and an existing PDF has not been touched.
    const QString parcial = arquivoPdf + QStringLiteral(".parcial");
    QFile::remove(parcial);
    if (!rel::SalvarPdf(doc, parcial)) {
        QFile::remove(parcial);
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar o PDF da NFS-e: %1").arg(arquivoPdf);
        return false;
    }
    // QFile::rename does not replace an existing file, so the previous PDF has to go before the
    // finished one can take its name.
    QFile::remove(arquivoPdf);
    if (!QFile::rename(parcial, arquivoPdf)) {
        QFile::remove(parcial);
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar o PDF da NFS-e: %1").arg(arquivoPdf);
        return false;
    }
    return true;
}

OpcoesDanfse OpcoesDanfseDaConfiguracao(const ConfiguracaoNFSe &c)
{
    OpcoesDanfse o;
    o.logoPrefeitura = c.texto(QStringLiteral("NC_LOGOPREFEITURA"));
    // The installation's report logo comes in the same settings value, because LerConfiguracaoNFSe
    // selects it along with the agency's row. The provider's logo has no such substitute.
    if (o.logoPrefeitura.isEmpty())
        o.logoPrefeitura = c.texto(QStringLiteral("CF_LOGOREL_CAMINHO"));
    o.logoPrestador = c.texto(QStringLiteral("NC_LOGOEMPRESA"));
    o.nomePrefeitura = c.texto(QStringLiteral("NC_NOMEPREFEITURA"));
    return o;
}

bool RefazerPdfDanfseCancelada(const ConfiguracaoNFSe &configuracao, const QString &arquivoXml)
{
    // The options are those of a normal issue plus the cancelled flag, and the file name is
    // derived from the XML in the same way, so the marked PDF replaces the unmarked one.
    OpcoesDanfse opcoes = OpcoesDanfseDaConfiguracao(configuracao);
    opcoes.cancelada = true;
    QString erro;
    if (SalvarPdfDanfse(arquivoXml, NomeArquivoPdf(arquivoXml), opcoes, &erro))
        return true;
    qCWarning(velqProvedor) << "DANFSE cancelada não refeita:" << erro;
    return false;
}

void InstalarGeradorPdfDanfse()
{
    // Replaces whatever generator was installed before. The options are read once and serve all
    // files of the call.
    GeradorPdfDanfseInstalado() = [](const ConfiguracaoNFSe &configuracao, const QStringList &arquivosXml) {
        const OpcoesDanfse opcoes = OpcoesDanfseDaConfiguracao(configuracao);
        // A file that fails does not stop the rest. The reasons are gathered and thrown together
        // at the end, one per line, and GerarPdfDanfse catches them and writes them to the log.
        QStringList falhas;
        for (const QString &xml : arquivosXml) {
            QString erro;
            if (!SalvarPdfDanfse(xml, NomeArquivoPdf(xml), opcoes, &erro))
                falhas << erro;
        }
        if (!falhas.isEmpty())
            throw std::runtime_error(falhas.join(QLatin1Char('\n')).toStdString());
    };
}
