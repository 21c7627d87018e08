/*
 * Asks for a month or a payment period, narrows the report module's fees query with it, sums the
 * lines found and prints them with three rows of totals. BtnImprimirClick drives it all: it reads
 * the fields, adds the condition, opens the set, orders it, calls SomarTaxasRecebidas and passes
 * the sums to TFrm_RelTaxasRecebidas. The sums come before the report is built, because its
 * constructor writes them as fixed text. The set and its query belong to the report module, so
 * once the query has been changed each way out goes through restaurar.
 */
#include "finance/books/UFiltroTaxasRecebidas.h"

#include "common/data/UDM.h"
#include "common/data/UDMReport.h"
#include "common/forms/CadastroPai.h"
#include "common/library/FuncoesData.h"
#include "entries/ApoioRelatoriosLancamentos.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// Both the ids and the object names count from 0 in the order of textos, and the callers choose by
// those ids, so reordering the texts changes what a choice does. textos needs at least one entry,
// since button 0 is checked at the end.
QButtonGroup *Radios(QObject *dono, QGroupBox *caixa, QBoxLayout *layout, const QStringList &textos, const char *prefixo)
{
    auto *grupo = new QButtonGroup(dono);
    for (const QString &t : textos) {
        auto *r = new QRadioButton(t, caixa);
        // The group's size before the button joins is the button's own index: three texts with
        // "RbOrdem" give RbOrdem0, RbOrdem1 and RbOrdem2, with ids 0, 1 and 2.
        r->setObjectName(QString::fromLatin1(prefixo) + QString::number(grupo->buttons().size()));
        grupo->addButton(r, int(grupo->buttons().size()));
        layout->addWidget(r);
    }
    grupo->button(0)->setChecked(true);
    return grupo;
}

// The client-side order of each order choice.
const QString Ordens[] = {
    QStringLiteral("RP_DATAPGTO;DRP_LOCACAO;DRP_RECIBO;DRP_ITEM"),
    QStringLiteral("DRP_LOCACAO;RP_DATAPGTO;DRP_RECIBO;DRP_ITEM"),
    QStringLiteral("DRP_RECIBO;DRP_LOCACAO;DRP_ITEM"),
};

} // namespace

// An amount added to SomasTaxas needs its own line here, or its totals stay at their starting
// value.
SomasTaxas &SomasTaxas::operator+=(const SomasTaxas &outra)
{
    valor += outra.valor;
    recebido += outra.recebido;
    taxa += outra.taxa;
    taxaEMulta += outra.taxaEMulta;
    return *this;
}

// Reads the current record without moving the set. With DRL_VALORPAGO 0 and DRP_VALORPAGO 900,
// recebido is 900; with TAXA 50 and TAXAEMULTA 0, taxaEMulta is 50.
SomasTaxas SomasDaLinha(const ds::DataSet &linhas)
{
    const auto valor = [&linhas](const char *campo) { return linhas.field(QString::fromLatin1(campo)).asCurrency(); };
    SomasTaxas s;
    s.valor = valor("DRP_VALOR");
    s.taxa = valor("TAXA");
    s.recebido = valor("DRL_VALORPAGO") > Currency() ? valor("DRL_VALORPAGO") : valor("DRP_VALORPAGO");
    s.taxaEMulta = valor("TAXAEMULTA") > Currency() ? valor("TAXAEMULTA") : s.taxa;
    return s;
}

// One pass adds each line to todas and to exactly one of the two groups, so especial plus
// naoEspecial equals todas. Lines of 100 ("S"), 40 and -10 (not "S") give 130, 100 and 30. An
// empty LO_ATIVA counts as not special.
TotaisTaxasRecebidas SomarTaxasRecebidas(ds::DataSet &linhas)
{
    TotaisTaxasRecebidas t;
    for (linhas.first(); !linhas.eof(); linhas.next()) {
        const SomasTaxas s = SomasDaLinha(linhas);
        t.todas += s;
        // The non-special lines are summed themselves: a difference of sums
        // taken as an absolute value would turn a negative sum positive.
        (linhas.field(QStringLiteral("LO_ATIVA")).asString() == u"S" ? t.especial : t.naoEspecial) += s;
    }
    // The loop ends past the last line; going back to the first leaves the set ready for printing.
    linhas.first();
    return t;
}

TFrm_FiltroTaxasRecebidas::TFrm_FiltroTaxasRecebidas(QWidget *owner, TDMReport &dmReport)
    : TFrm_FiltroPai(owner, QStringLiteral("QUERY"), &dmReport.cds_dreprotaxa.dst(), &dmReport.cds_dreprotaxa)
    , m_dmReport(dmReport)
{
    setObjectName(QStringLiteral("Frm_FiltroTaxasRecebidas"));
    setWindowTitle(QStringLiteral("Taxas Recebidas - Relatório"));
    LblTitulo->setText(QStringLiteral("Relatório de Taxas Recebidas"));
    // The base's order and name range make way for the month or period and
    // this report's own orders; its filter buttons stay.
    RGOrdem.at(0)->parentWidget()->hide();
    EdtnomeIni->parentWidget()->hide();
    UsarFiltroEspecial();

    // The buttons' row must be a QHBoxLayout: with another layout the cast gives null, and the
    // insertWidget calls below use corpo unchecked.
    auto *corpo = qobject_cast<QHBoxLayout *>(btnFiltrar->parentWidget()->layout());
    auto *referente = new QGroupBox(QStringLiteral(" Referente "), this);
    referente->setObjectName(QStringLiteral("GBReferente"));
    auto *grade = new QGridLayout(referente);
    auto *modos = new QHBoxLayout;
    RGReferente = Radios(this, referente, modos, {QStringLiteral("Mês"), QStringLiteral("Data")}, "RbReferente");
    modos->addStretch();
    grade->addLayout(modos, 0, 0, 1, 4);
    LblInicio = new QLabel(QStringLiteral("Mês"), referente);
    EdtInicio = new QLineEdit(referente);
    EdtInicio->setObjectName(QStringLiteral("EdtInicio"));
    LblAte = new QLabel(QStringLiteral("até"), referente);
    EdtFim = new QLineEdit(referente);
    EdtFim->setObjectName(QStringLiteral("EdtFim"));
    // Ten characters hold a full dd/MM/yyyy date. Both edits share one exit handler, which acts
    // only on the month.
    for (QLineEdit *e : {EdtInicio, EdtFim}) {
        e->setMaxLength(10);
        connect(e, &QLineEdit::editingFinished, this, &TFrm_FiltroTaxasRecebidas::EdtExit);
    }
    grade->addWidget(LblInicio, 1, 0);
    grade->addWidget(EdtInicio, 1, 1);
    grade->addWidget(LblAte, 1, 2);
    grade->addWidget(EdtFim, 1, 3);
    auto *ordem = new QGroupBox(QStringLiteral(" Ordem "), this);
    ordem->setObjectName(QStringLiteral("RGOrdemTaxas"));
    auto *itens = new QVBoxLayout(ordem);
    RGOrdemTaxas = Radios(this, ordem, itens, {QStringLiteral("&Data"), QStringLiteral("&Locação"), QStringLiteral("&Recibo")}, "RbOrdem");
    // Positions 0 and 1 put the two groups to the left of what the base already placed in this
    // row; only the period group is given a stretch.
    corpo->insertWidget(0, referente, 1);
    corpo->insertWidget(1, ordem);
    connect(RGReferente, &QButtonGroup::idClicked, this, &TFrm_FiltroTaxasRecebidas::RGReferenteClick);
    // idClicked comes from clicks and not from the setChecked in Radios, so the first defaults are
    // filled by this direct call. It must follow the creation of the labels and edits it writes
    // to.
    RGReferenteClick();
    setFixedSize(560, 250);
}

// Id 0 is "Mês" because it is the first text given to Radios.
bool TFrm_FiltroTaxasRecebidas::porMes() const
{
    return RGReferente->checkedId() == 0;
}

// Writes the defaults of the chosen mode over whatever was typed, even when the choice already
// marked is clicked again. On 15/03/2024 the month mode offers the reference before that of March,
// and the date mode 01/03/2024 to 15/03/2024.
void TFrm_FiltroTaxasRecebidas::RGReferenteClick()
{
    const QDate hoje = Relogio::Hoje();
    if (porMes()) {
        LblInicio->setText(QStringLiteral("Mês"));
        EdtInicio->setText(ReferenciaAnterior(DataParaReferencia(hoje)));
        EdtFim->clear();
    } else {
        LblInicio->setText(QStringLiteral("De"));
        EdtInicio->setText(QDate(hoje.year(), hoje.month(), 1).toString(FormatoData));
        EdtFim->setText(hoje.toString(FormatoData));
    }
    LblAte->setVisible(!porMes());
    EdtFim->setVisible(!porMes());
}

// Only a month is normalised on exit; dates are left as typed and checked when printing.
void TFrm_FiltroTaxasRecebidas::EdtExit()
{
    if (porMes())
        EdtInicio->setText(NormalizaReferencia(EdtInicio->text()));
}

// Puts SQLOriginal back as the whole text, so the condition of one print does not pile up on the
// next. The set is closed before its query and loses its client-side order too.
void TFrm_FiltroTaxasRecebidas::restaurar()
{
    ds::DataSet &linhas = *dados();
    SqlQuery &q = m_dmReport.cds_dreprotaxa.dst();
    PreVisualizar = false;
    linhas.close();
    linhas.setIndexFieldNames({});
    q.close();
    q.setSql(SQLOriginal);
}

void TFrm_FiltroTaxasRecebidas::BtnImprimirClick()
{
    RelatorioCancelado = false;
    ds::DataSet &linhas = *dados();
    SqlQuery &q = m_dmReport.cds_dreprotaxa.dst();
    QDate inicio, fim;
    if (porMes()) {
        // Run again here so that the parameter and the report's heading get the normalised month
        // even if the edit's own exit has not run.
        EdtExit();
    } else {
        inicio = QDate::fromString(EdtInicio->text().trimmed(), FormatoData);
        fim = QDate::fromString(EdtFim->text().trimmed(), FormatoData);
        // Nothing has touched the query yet, so this way out resets the flags without calling
        // restaurar.
        if (!inicio.isValid() || !fim.isValid()) {
            Dialogos::MessageDlg(QStringLiteral("Data inválida, proceda a correção."), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
            RelatorioCancelado = true;
            PreVisualizar = false;
            return;
        }
    }
    try {
        linhas.close();
        // Over the current text, which the base's filter buttons may have narrowed.
        const QString atual = q.sql();
        q.close();
        // The month is matched against the line's DRP_MESREF, the period against the payment date
        // RP_DATAPGTO with both ends included. The parameters set below must follow the same
        // choice, as each condition names only its own.
        q.setSql(ControleCadastro::ComCondicao(atual, porMes() ? QStringLiteral("(DP.DRP_MESREF = :PMESREF)")
                                                               : QStringLiteral("((RP.RP_DATAPGTO >= :PDATAINI) AND (RP.RP_DATAPGTO <= :PDATAFIM))")));
        if (porMes()) {
            q.setParam(QStringLiteral("PMESREF"), EdtInicio->text());
        } else {
            q.setParam(QStringLiteral("PDATAINI"), inicio);
            q.setParam(QStringLiteral("PDATAFIM"), fim);
        }
        linhas.open();
        if (linhas.isEmpty()) {
            Dialogos::MessageBox(QStringLiteral("Os critérios não resultam em um relatório válido ou a tabela está vazia.\n"
                                                "Verifique se foi feita a quitação dos proprietários para o período solicitado."),
                                 QStringLiteral("Atenção (Filtro)"), Dialogos::MB_ICONERROR);
            RelatorioCancelado = true;
            restaurar();
            return;
        }
        // qBound keeps the index inside the three orders: with no button checked the id is -1 and
        // the first order is used.
        linhas.setIndexFieldNames(Ordens[qBound(0, RGOrdemTaxas->checkedId(), 2)]);
        const TotaisTaxasRecebidas totais = SomarTaxasRecebidas(linhas);
        // The report reads linhas while printing. As a local of this block it is destroyed before
        // either call of restaurar below closes the set.
        TFrm_RelTaxasRecebidas relatorio(this, m_dmReport.DM, linhas, totais);
        relatorio.SetTitulo(QStringLiteral("Taxas de Administração Recebidas"));
        relatorio.LblDescr->setTexto(porMes() ? QStringLiteral("Mês ") + EdtInicio->text()
                                              : QStringLiteral("De ") + EdtInicio->text().trimmed() + QStringLiteral(" até ")
                                                    + EdtFim->text().trimmed());
        EmitirRelatorio(relatorio);
    } catch (...) {
        // The query is put back before the error is handled, so its state does not depend on what
        // TratarErro does.
        restaurar();
        TratarErro(std::current_exception());
        return;
    }
    restaurar();
}

// One table of columns places both the titles and the cells, so they stay aligned. The last column
// ends at 968 + 34 = 1002, which is why the page is landscape.
TFrm_RelTaxasRecebidas::TFrm_RelTaxasRecebidas(QObject *owner, TDM &dm, ds::DataSet &linhas, const TotaisTaxasRecebidas &totais)
    : TFrm_RelPaiSimples(owner, dm)
{
    SetPaisagem();
    SetDados(linhas);
    struct Coluna
    {
        QString titulo;
        qreal x, largura;
        // Only handed on to RotuloRelatorio, for title and cell alike. It does not decide how the
        // field is read: "Loc." has it set and is still printed as text.
        bool valor;
    };
    const QList<Coluna> colunas = {
        {QStringLiteral("Loc."), 0, 40, true},
        {QStringLiteral("Locatário"), 46, 210, false},
        {QStringLiteral("Mês Ref."), 260, 50, false},
        {QStringLiteral("Descrição"), 314, 220, false},
        {QStringLiteral("Data Pgto"), 538, 62, false},
        {QStringLiteral("Vlr Original"), 604, 86, true},
        {QStringLiteral("Vlr. Recebido"), 694, 86, true},
        {QStringLiteral("Tx Adm."), 784, 86, true},
        {QStringLiteral("Tx. + Multa"), 874, 86, true},
        {QStringLiteral("Esp."), 968, 34, false},
    };
    rel::Banda *cabecalho = Rep1.adicionarBanda(rel::TipoBanda::CabecalhoColunas, 18);
    rel::Banda *detalhe = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 16);
    QList<rel::Rotulo *> celulas;
    for (const Coluna &c : colunas) {
        RotuloRelatorio(cabecalho, c.x, 2, c.largura, c.titulo, true, c.valor);
        celulas << RotuloRelatorio(detalhe, c.x, 1, c.largura, {}, false, c.valor);
    }
    // Fills the cells from the current record. The indexes 0 to 9 follow the order of colunas, so
    // a column inserted there shifts the ones after it here and in the totals. linhas is held by
    // reference and must outlive the report.
    detalhe->antesImprimir = [&linhas, celulas](rel::Banda &, bool &) {
        const auto texto = [&linhas](const char *campo) { return linhas.field(QString::fromLatin1(campo)).asString().trimmed(); };
        const auto valor = [&linhas](const char *campo) { return ValorRelatorio(linhas.field(QString::fromLatin1(campo)).asCurrency()); };
        celulas[0]->setTexto(texto("DRP_LOCACAO"));
        celulas[1]->setTexto(texto("CL_NOME"));
        celulas[2]->setTexto(texto("DRP_MESREF"));
        celulas[3]->setTexto(texto("DRP_DESCRICAO"));
        celulas[4]->setTexto(linhas.field(QStringLiteral("RP_DATAPGTO")).asDate().toString(FormatoData));
        celulas[5]->setTexto(valor("DRP_VALOR"));
        celulas[6]->setTexto(valor("DRL_VALORPAGO"));
        celulas[7]->setTexto(valor("TAXA"));
        celulas[8]->setTexto(valor("TAXAEMULTA"));
        celulas[9]->setTexto(texto("LO_ATIVA"));
    };
    // Room for three rows of 16 starting at 2: they sit at 2, 18 and 34, and the last ends at 50.
    RLBand3->setAltura(58);
    const QList<std::pair<QString, SomasTaxas>> linhasTotais = {
        {QStringLiteral("Totais:"), totais.todas},
        {QStringLiteral("Totais Especial:"), totais.especial},
        {QStringLiteral("Totais Não Especial:"), totais.naoEspecial},
    };
    qreal y = 2;
    for (const auto &[rotulo, s] : linhasTotais) {
        // The caption starts at 604 - 150 = 454 and ends at 600, just short of the "Vlr Original"
        // column at 604.
        RotuloRelatorio(RLBand3, colunas[5].x - 150, y, 146, rotulo, true, true);
        // These four must keep the order of columns 5 to 8, whose positions and widths they
        // borrow.
        const Currency valores[] = {s.valor, s.recebido, s.taxa, s.taxaEMulta};
        for (int i = 0; i < 4; ++i)
            RotuloRelatorio(RLBand3, colunas[5 + i].x, y, colunas[5 + i].largura, ValorRelatorio(valores[i]), true, true);
        y += 16;
    }
}
