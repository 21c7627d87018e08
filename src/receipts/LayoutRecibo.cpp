/*
 * Prints receipts on a text job at fixed lines and columns, in one copy or two per page, the
 * second being the same print 35 lines lower. The constructor ties heading and footer to the job's
 * page events, so ImprimirRecibo only starts pages, writes items and adds totals. A new receipt
 * waits behind a pointer until the old page's footer is out; the new page's heading then copies it
 * in. Line, page number and sums are kept in the object, and the heading resets the line on each
 * page.
 */
#include "receipts/LayoutRecibo.h"

#include "common/library/FuncoesData.h"
#include "common/library/FuncoesTexto.h"
#include "platform/textprint/TrabalhoTexto.h"

#include <algorithm>

namespace {

const QString MascaraValor = QStringLiteral("###,###,##0.00");
const QString MascaraTaxa = QStringLiteral("###,##0.00");
constexpr int Deslocamento2aVia = 35;
constexpr int PrimeiraLinhaItens = 15;
constexpr int UltimaLinhaItens = 24;
constexpr int LarguraObservacao = 39;

QString Centralizado(const QString &texto, int largura)
{
    return AjustaTamanho(texto, largura, QStringLiteral("M"), QStringLiteral(" "), false);
}

QString Data(const QDate &data)
{
    // An invalid date gives an empty string, so its label is printed with nothing after it.
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

QString LinhaIndice(const ContratoImpressao &c)
{
    // The next adjustment is counted from the last one, or from the contract's start when there
    // was none: a start of 10/03/2020 with a period of 12 gives 10/03/2021. addMonths falls back
    // to the month's last day when the day does not exist there.
    if (c.ultimoReajuste.isValid())
        return QStringLiteral("ÍNDICE: ") + c.indice + QStringLiteral("PERÍODO (meses): ").rightJustified(24)
            + QString::number(c.periodo) + QStringLiteral("PRÓXIMO REAJUSTE: ").rightJustified(28)
            + Data(c.ultimoReajuste.addMonths(c.periodo));
    return QStringLiteral("ÍNDICE: ") + c.indice.leftJustified(14) + QStringLiteral("PERÍODO (meses): ")
        + QString::number(c.periodo) + QStringLiteral(" PRÓXIMO REAJUSTE: ") + Data(c.inicio.addMonths(c.periodo));
}

// The receipt number and the page mark, joined by a blank, end line 6:
// from column 69 (75 for a lone mark), or further left as their length asks
// to end by column 80. When what line 6 holds up to column `ocupado` (the
// owner's document) leaves them no room, they end line 9 instead, which the
// contract dates leave free.
struct FimDeLinha
{
    int linha;
    int coluna;
    QString texto;
};

FimDeLinha NumeroEPagina(int ocupado, const QString &numero, const QString &marca)
{
    constexpr int Largura = 80;
    const QString texto = numero.isEmpty() || marca.isEmpty() ? numero + marca : numero + QLatin1Char(' ') + marca;
    const int coluna = std::min(numero.isEmpty() ? 75 : 69, Largura + 1 - int(texto.size()));
    if (coluna > ocupado + 1)
        return {6, coluna, texto};
    return {9, Largura + 1 - int(texto.size()), texto};
}

// "Obs: " and the observation in the space line 27 leaves before column 44,
// broken at a blank where one falls, the rest on the next line.
QStringList ObservacaoComRotulo(const QString &observacao)
{
    constexpr int Primeira = 43;
    // Line breaks count as white space here, so a text of several paragraphs becomes one run of
    // words.
    QString texto = observacao.simplified();
    if (texto.isEmpty())
        return {};
    texto = QStringLiteral("Obs: ") + texto;
    if (texto.size() <= Primeira)
        return {texto};
    // A blank at index 43 still counts, since the 43 characters before it fit. If the only blank
    // found is the one after "Obs:", the first word is too long and is cut at 43. The rest gets
    // one line of 80 characters and what exceeds it is dropped.
    int corte = int(texto.lastIndexOf(QLatin1Char(' '), Primeira));
    if (corte <= 5)
        corte = Primeira;
    return {texto.left(corte).trimmed(), texto.mid(corte).trimmed().left(80)};
}

} // namespace

VarianteLayout VarianteLayout::SegundaVia(bool proprietario)
{
    VarianteLayout v;
    v.linhasPagina = 30;
    v.linhasDuasVias = 66;
    v.numeroFixo = true;
    v.documentoProprietario = false;
    v.juntaBairro = v.juntaCidade = v.juntaEstado = QStringLiteral(" - ");
    if (proprietario)
        v.juntaEstado = QStringLiteral("-");
    // Makes the constructor switch off the blank dates and the itemised fee, whatever the
    // configuration says.
    v.ajustesDoFormulario = false;
    v.observacaoComRotulo = true;
    v.marcaRodape = QStringLiteral(" ==> RECIBO SEGUNDA VIA <==");
    return v;
}

QString CabecalhoColunas(bool proprietario, const ConfiguracaoRecibo &config)
{
    const QString descricao = QStringLiteral("[                 Descrição                   ] ");
    // These tests mirror the ones in item(): the heading over column 57 must name what item()
    // prints there, so change both together. Without the owner's value, neither the side nor
    // `discriminar` matters.
    if (!config.valorProprietario)
        return descricao + QStringLiteral("       [Vencimento] [Valor Pago]");
    if (!proprietario)
        return descricao + QStringLiteral("[Valor][Vencimento] [Valor Pago]");
    if (config.discriminar)
        return descricao + QStringLiteral("[Valor]             [Valor Pago]");
    return descricao + QStringLiteral("[Valor][ Taxa Adm ] [Valor Pago]");
}

QStringList LinhasObservacao(const QString &observacao)
{
    QStringList linhas;
    QString texto = observacao;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString &paragrafo : texto.split(QLatin1Char('\n'))) {
        QString linha;
        for (QString palavra : paragrafo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // A word stays in this loop until it is placed. If it does not fit after the current
            // text, that line is closed and the word tried again on an empty one; there, a word
            // over 39 characters is cut. A word of 50 letters gives a full line and 11 letters,
            // which the next word may join.
            while (!palavra.isEmpty()) {
                const QString junto = linha.isEmpty() ? palavra : linha + QLatin1Char(' ') + palavra;
                if (junto.size() <= LarguraObservacao) {
                    linha = junto;
                    palavra.clear();
                } else if (linha.isEmpty()) {
                    linhas << palavra.left(LarguraObservacao);
                    palavra = palavra.mid(LarguraObservacao);
                } else {
                    linhas << linha;
                    linha.clear();
                }
            }
        }
        // An empty paragraph is stored as a blank line, which keeps the spacing between
        // paragraphs; only blank lines at the end are removed below. From the fifth line on, text
        // is dropped.
        linhas << linha;
    }
    while (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas.mid(0, 4);
}

int PaginasDoRecibo(int itens)
{
    // Rounds up: 10 items give 1 page, 11 give 2, and a receipt without items still gets 1.
    return std::max(1, (itens + 9) / 10);
}

LayoutRecibo::LayoutRecibo(txt::TrabalhoTexto &trabalho, const ConfiguracaoRecibo &config, bool proprietario,
                           bool duasVias, const VarianteLayout &variante)
    : m_trabalho(trabalho)
    , m_config(config)
    , m_proprietario(proprietario)
    , m_duasVias(duasVias)
    , m_variante(variante)
{
    // m_config is this object's own copy, so the caller's settings stay as they were.
    if (!m_variante.ajustesDoFormulario) {
        m_config.discriminar = false;
        m_config.dataEmBrancoLocatario = m_config.dataEmBrancoProprietario = false;
    }
    m_trabalho.setLinhasPorPagina(duasVias ? m_variante.linhasDuasVias : m_variante.linhasPagina);
    // The footer of a page reads the receipt on it; the heading of a
    // receipt's first page takes the new one.
    m_trabalho.aoNovaPagina = [this] {
        // Set only for a receipt's first page. On a continuation page it is null, so the receipt
        // and its page number carry on. After the copy the caller's receipt is no longer read. The
        // events capture `this`, so the layout must outlive every page event of the job.
        if (m_proximo) {
            m_recibo = *m_proximo;
            m_proximo = nullptr;
            m_paginaRecibo = 1;
        }
        cabecalho();
    };
    m_trabalho.antesNovaPagina = [this] { rodape(); };
}

void LayoutRecibo::emDuasVias(const std::function<void(int)> &imprimir)
{
    imprimir(0);
    if (m_duasVias)
        imprimir(Deslocamento2aVia);
}

void LayoutRecibo::ImprimirRecibo(const ReciboImpressao &recibo)
{
    // Must be set before the page starts. novaPagina() first prints the old page's footer from
    // m_recibo, and only the heading after it takes the new receipt. The loop below relies on that
    // heading having set m_recibo and m_linhaAtual.
    m_proximo = &recibo;
    if (m_trabalho.aberto())
        m_trabalho.novaPagina();
    else
        m_trabalho.abrir();

    m_totalAnterior = Currency();
    m_subtotalPagina = Currency();
    for (const ItemImpressao &i : m_recibo.itens) {
        // Tested before an item is written, not after, so exactly ten items do not open an empty
        // second page. 23 items fill pages of 10, 10 and 3, the three pages PaginasDoRecibo
        // announces in the heading.
        if (m_linhaAtual > UltimaLinhaItens) {
            m_totalAnterior += m_subtotalPagina;
            // Written while the full page is still current; only the amount is needed, as the
            // footer brings the label "TOTAL ==> ".
            emDuasVias([this](int d) { m_trabalho.imprimirValor(26 + d, 67, m_subtotalPagina, MascaraValor, txt::Estilo::Negrito); });
            m_subtotalPagina = Currency();
            m_trabalho.novaPagina();
        }
        emDuasVias([&](int d) { item(i, m_linhaAtual + d); });
        m_subtotalPagina += i.valorPago;
        ++m_linhaAtual;
    }

    const int primeiraLivre = m_linhaAtual;
    emDuasVias([&](int d) {
        for (int l = primeiraLivre; l <= UltimaLinhaItens; ++l)
            m_trabalho.imprimir(l + d, m_trabalho.colunas() - 3, QStringLiteral("|"));
        m_trabalho.imprimir(26 + d, 50, QStringLiteral("TOTAL ==> "), txt::Estilo::Negrito);
        m_trabalho.imprimirValor(26 + d, 67, m_subtotalPagina, MascaraValor, txt::Estilo::Negrito);
    });
    m_linhaAtual = UltimaLinhaItens + 1;
    // A one-page receipt carries nothing over and shows no grand total. With 1,000.00 on the first
    // page and 250.00 on the last, the last shows TOTAL 250.00 and TOTAL GERAL 1,250.00. The lower
    // copy prints it only when it is positive.
    if (m_totalAnterior != Currency()) {
        m_totalAnterior += m_subtotalPagina;
        emDuasVias([this](int d) {
            if (d > 0 && m_totalAnterior <= Currency())
                return;
            m_trabalho.imprimir(27 + d, 44, QStringLiteral("TOTAL GERAL ==> "), txt::Estilo::Negrito);
            m_trabalho.imprimirValor(27 + d, 67, m_totalAnterior, MascaraValor, txt::Estilo::Negrito);
        });
    }
}

void LayoutRecibo::item(const ItemImpressao &i, int linha)
{
    m_trabalho.imprimir(linha, 1, i.descricao);
    if (m_config.valorProprietario)
        m_trabalho.imprimirValor(linha, 42, i.valor, MascaraValor);
    // Column 57 holds the due date, except on owner receipts that show the owner's value: there it
    // holds the fee, or stays blank when fees are itemised.
    if (!m_proprietario || !m_config.valorProprietario)
        m_trabalho.imprimir(linha, 57, Data(i.vencimento));
    else if (!m_config.discriminar)
        m_trabalho.imprimirValor(linha, 57, i.taxaAdm, MascaraTaxa);
    m_trabalho.imprimirValor(linha, 67, i.valorPago, MascaraValor);
}

void LayoutRecibo::cabecalho()
{
    const ReciboImpressao &r = m_recibo;
    // The contract code decides between contract and property receipt throughout the heading; the
    // `existe` flag of ContratoImpressao is not consulted.
    const bool contrato = r.locacao != 0;
    const int paginas = PaginasDoRecibo(int(r.itens.size()));
    const QString traco(80, QLatin1Char('-'));
    const QString igual(80, QLatin1Char('='));

    QString linha7;
    if (!m_proprietario)
        linha7 = (QStringLiteral("LOCATÁRIO: ") + r.nomeLocatario + QStringLiteral(" - PROPRIETÁRIO: ") + r.nomeProprietario).left(80);
    else if (contrato)
        linha7 = (QStringLiteral("PROPRIETÁRIO: ") + r.nomeProprietario + QStringLiteral(" - LOCATÁRIO: ") + r.nomeLocatario).left(80);
    else if (r.imovel != 0)
        linha7 = QStringLiteral("PROPRIETÁRIO: ") + r.nomeProprietario;

    QString codigo;
    if (contrato)
        codigo = QStringLiteral("CÓDIGO DA LOCAÇÃO: ") + QString::number(r.locacao);
    else if (r.imovel != 0)
        codigo = QStringLiteral("CÓDIGO DO IMÓVEL: ") + QString::number(r.imovel);
    // "CÓDIGO DA LOCAÇÃO: " takes 19 columns, so a five-digit code ends at 24 and leaves a blank
    // before the document.
    constexpr int ColunaDocumento = 26;
    const QString documento = m_variante.documentoProprietario && m_proprietario && contrato
        ? QStringLiteral("Documento Proprietário: ") + r.documentoProprietario
        : QString();
    const QString numero = r.quitado || m_variante.numeroFixo ? QStringLiteral("REC. Nº: ") + QString::number(r.codigo) : QString();
    const QString marca = paginas > 1 ? QStringLiteral("(%1/%2)").arg(m_paginaRecibo).arg(paginas) : QString();
    QList<FimDeLinha> fins;
    if (!m_variante.numeroFixo) {
        fins << NumeroEPagina(documento.isEmpty() ? int(codigo.size()) : ColunaDocumento - 1 + int(documento.size()), numero, marca);
    } else {
        constexpr int ColunaNumero = 61;
        fins << FimDeLinha{6, ColunaNumero, numero};
        // A number long enough to reach the mark pushes it on.
        fins << FimDeLinha{6, std::max(75, ColunaNumero + int(numero.size()) + 1), marca};
    }

    emDuasVias([&](int d) {
        m_trabalho.imprimir(1 + d, 1, igual);
        m_trabalho.imprimir(2 + d, 1, Centralizado(m_config.nomeImob, 40), txt::Largo);
        m_trabalho.imprimir(3 + d, 1,
                            Centralizado(m_config.enderecoImob + QStringLiteral(" - ") + m_config.cidadeImob
                                             + QStringLiteral(" - Fone: ") + m_config.fone + QStringLiteral(" - CRECI: ")
                                             + m_config.creci,
                                         80));
        m_trabalho.imprimir(4 + d, 1,
                            Centralizado(m_proprietario ? QStringLiteral("RECIBO DO PROPRIETÁRIO") : QStringLiteral("RECIBO DO LOCATÁRIO"), 40),
                            txt::Largo);
        m_trabalho.imprimir(5 + d, 1, igual);
        if (!codigo.isEmpty())
            m_trabalho.imprimir(6 + d, 1, codigo);
        if (!documento.isEmpty())
            m_trabalho.imprimir(6 + d, ColunaDocumento, documento);
        for (const FimDeLinha &fim : fins)
            if (!fim.texto.isEmpty())
                m_trabalho.imprimir(fim.linha + d, fim.coluna, fim.texto);
        if (m_paginaRecibo < paginas)
            m_trabalho.imprimir(27 + d, 69, QStringLiteral("Continua ==>"), txt::Estilo::Italico);
        m_trabalho.imprimir(7 + d, 1, linha7);
        m_trabalho.imprimir(8 + d, 1,
                            QStringLiteral("ENDEREÇO: ") + r.endereco + m_variante.juntaBairro + r.bairro + m_variante.juntaCidade
                                + r.cidade + m_variante.juntaEstado + r.estado);
        if (contrato) {
            m_trabalho.imprimir(9 + d, 1,
                                QStringLiteral("INÍCIO DO CONTRATO: ") + Data(r.contrato.inicio) + QStringLiteral("  FIM DO CONTRATO: ")
                                    + Data(r.contrato.fim));
            m_trabalho.imprimir(10 + d, 1, LinhaIndice(r.contrato));
        } else if (r.imovel != 0) {
            m_trabalho.imprimir(10 + d, 1, QStringLiteral("ESTE É UM RECIBO DE IMÓVEL"));
        }
        m_trabalho.imprimir(11 + d, 1, r.linha11);
        m_trabalho.imprimir(12 + d, 1, traco);
        m_trabalho.imprimir(13 + d, 1, CabecalhoColunas(m_proprietario, m_config));
        m_trabalho.imprimir(14 + d, 1, traco);
    });
    // Advanced only after both copies have read it, so they carry the same mark and the same
    // "Continua ==>".
    if (paginas > 1)
        ++m_paginaRecibo;
    m_linhaAtual = PrimeiraLinhaItens;
}

void LayoutRecibo::rodape()
{
    // When the next receipt starts, this still holds the finished one, because the heading that
    // replaces it runs afterwards.
    const ReciboImpressao &r = m_recibo;
    const bool emBranco = m_proprietario ? m_config.dataEmBrancoProprietario : m_config.dataEmBrancoLocatario;
    const QString data = emBranco ? QStringLiteral("_____/_____/_______") : DataPorExtenso(Data(r.dataPagamento));
    const bool rotulo = m_variante.observacaoComRotulo;
    const QStringList observacao = rotulo ? ObservacaoComRotulo(r.observacao) : LinhasObservacao(r.observacao);
    const QString assinatura = m_proprietario ? r.nomeProprietario : m_config.nomeImob;
    emDuasVias([&](int d) {
        m_trabalho.imprimir(25 + d, 1, QString(80, QLatin1Char('-')));
        m_trabalho.imprimir(26 + d, 1, m_config.cidadeImob + QStringLiteral(", ") + data);
        m_trabalho.imprimir(26 + d, 50, QStringLiteral("TOTAL ==> "), txt::Estilo::Negrito);
        if (!rotulo || d == 0)
            for (int i = 0; i < observacao.size(); ++i)
                m_trabalho.imprimir(27 + d + i, 1, observacao.at(i), rotulo ? txt::Estilos() : txt::Estilos(txt::Estilo::Italico));
        m_trabalho.imprimir(29 + d, 40, QString(40, QLatin1Char('_')));
        if (!m_variante.marcaRodape.isEmpty())
            m_trabalho.imprimir(30 + d, 1, m_variante.marcaRodape);
        m_trabalho.imprimir(30 + d, 40, Centralizado(assinatura, 40));
    });
}
