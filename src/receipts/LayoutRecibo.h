#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace txt {
class TrabalhoTexto;
}

// The pre-defined receipt on the 80-column text page: what one receipt
// brings to it and the agency settings it prints.

struct ItemImpressao
{
    QString descricao;
    Currency valor;
    QDate vencimento;
    Currency valorPago;
    Currency taxaAdm;
};

// The receipt's contract as the layout reads it (none on property receipts).
struct ContratoImpressao
{
    bool existe = false;
    int codigo = 0;
    QDate inicio;
    QDate fim;
    int periodo = 0;
    QDate ultimoReajuste;
    QString indice;
};

struct ReciboImpressao
{
    int codigo = 0;
    int locacao = 0;  // 0: property receipt
    int imovel = 0;
    QString nomeLocatario;
    QString nomeProprietario;
    QString endereco;
    QString bairro;
    QString cidade;
    QString estado;
    bool quitado = false;
    QDate dataPagamento;
    QString observacao;
    QList<ItemImpressao> itens;
    ContratoImpressao contrato;
    // Read from the database for the heading: the owner's masked document
    // (owner receipts with a contract) and line 11 (documents or payout).
    QString documentoProprietario;
    QString linha11;
};

struct ConfiguracaoRecibo
{
    QString nomeImob;
    QString enderecoImob;
    QString cidadeImob;
    QString fone;
    QString creci;
    bool dataEmBrancoLocatario = false;   // CF_RECIBOLOCDATAEMBRANCO "S"
    bool dataEmBrancoProprietario = false; // CF_RECIBOPROPDATAEMBRANCO "S"
    bool valorProprietario = false;        // CF_RECIBOSVALORPROP "S"
    bool discriminar = false;              // CF_RECIBO_DESCRIMINAR "S"
};

// What sets a print of the receipts apart from the receipts form's: the
// second copy of a settled receipt keeps every line of the form's layout but
// these.
struct VarianteLayout
{
    int linhasPagina = 31;
    int linhasDuasVias = 68;
    // "REC. Nº: " always at line 6, column 61, and the page mark at column
    // 75; otherwise the number (settled receipts only) and the mark share
    // the end of line 6 with the owner's document.
    bool numeroFixo = false;
    bool documentoProprietario = true;
    // Line 8: address, district, city and state with these joints.
    QString juntaBairro = QStringLiteral("-");
    QString juntaCidade = QStringLiteral("-");
    QString juntaEstado = QStringLiteral("-");
    // The blank-date and itemised-fee settings apply.
    bool ajustesDoFormulario = true;
    // "Obs: " and the observation on the upper copy only, ending before
    // column 44 ("TOTAL GERAL ==> "), the rest on line 28; otherwise up to
    // four lines on both copies.
    bool observacaoComRotulo = false;
    QString marcaRodape;  // line 30, column 1

    static VarianteLayout Recibos() { return {}; }
    static VarianteLayout SegundaVia(bool proprietario);
};

// The five column headings, each 80 characters.
QString CabecalhoColunas(bool proprietario, const ConfiguracaoRecibo &config);
// The observation as the footer prints it: at most four lines, each ending
// before column 40.
QStringList LinhasObservacao(const QString &observacao);
// Pages a receipt takes: ten items a page, at least one.
int PaginasDoRecibo(int itens);

// Lays receipts out on a job, one after the other, each from a page of its
// own. The job's page events print the heading and footer of the receipt
// on that page, so a footer printed when the next receipt starts still
// shows its own receipt's total, observation, date and signature.
class LayoutRecibo
{
public:
    // Sets the job's page length (the variant's) and events.
    LayoutRecibo(txt::TrabalhoTexto &trabalho, const ConfiguracaoRecibo &config, bool proprietario, bool duasVias,
                 const VarianteLayout &variante = VarianteLayout::Recibos());
    LayoutRecibo(const LayoutRecibo &) = delete;
    LayoutRecibo &operator=(const LayoutRecibo &) = delete;

    // The receipt's pages: opens the job when it is not open, else starts a
    // new page; then its items, page breaks and totals.
    void ImprimirRecibo(const ReciboImpressao &recibo);

private:
    void cabecalho();
    void rodape();
    void item(const ItemImpressao &item, int linha);
    void emDuasVias(const std::function<void(int deslocamento)> &imprimir);

    txt::TrabalhoTexto &m_trabalho;
    ConfiguracaoRecibo m_config;
    bool m_proprietario;
    bool m_duasVias;
    VarianteLayout m_variante;
    // The receipt of the page being filled, and the one the next page starts.
    ReciboImpressao m_recibo;
    const ReciboImpressao *m_proximo = nullptr;
    int m_linhaAtual = 15;
    int m_paginaRecibo = 1;
    Currency m_subtotalPagina;
    Currency m_totalAnterior;
};
