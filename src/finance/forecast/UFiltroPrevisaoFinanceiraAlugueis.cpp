/*
 * Asks for a month, an order and whose entries count, then prints the rent forecast from the
 * report module's shared rentals data set. The constructor swaps that data set's query text for
 * the forecast select and done() puts the earlier text back. Each print narrows the current text
 * to the leases of the month, opens and sorts the rows, has CalcularPrevisaoMes compute the
 * figures and hands the result to the report. restaurar() then undoes the changes to the data set,
 * so that the next print does not build on them.
 */
#include "finance/forecast/UFiltroPrevisaoFinanceiraAlugueis.h"

#include "common/data/UDM.h"
#include "common/data/SqlContratos.h"
#include "common/data/UDMReport.h"
#include "common/forms/CadastroPai.h"
#include "common/library/FuncoesData.h"
#include "finance/forecast/URelPrevisaoFinanceiraAlugueis.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Names are parted by exactly one blank, including the one that ends each piece of the literal:
// without it two names would join into one. LocacaoPrevisao::DaLinha takes a column it cannot find
// as empty, so dropping one that a figure needs raises no error and just changes the forecast. The
// select is already at the engine's limit of columns, so adding one may mean removing another.
const char *const ColunasLocacao =
    "LO_CODIGO LO_ATIVA LO_IMOVEL LO_LOCATARIO LO_CORRETOR LO_DATALOCACAO LO_DATAINICIOCONTR LO_DATAFIMCONTR "
    "LO_DATAINICIOLOCACAO LO_DATAFIMLOCACAO LO_INICIOCOBRANCA LO_VALOR LO_DESCONTO LO_TAXAADM LO_DIABASE LO_DIAPGTOLOC "
    "LO_DIAPGTOPROP LO_INDICE LO_PERIODO LO_ULTIMOREAJUSTE LO_GARANTIA LO_REPASSAMULTAPROP LO_COBRAALUGUELANTECIPADO "
    "LO_TIPOCOBRANCA LO_APLICARCM LO_INDICECM LO_OBS LO_DESCONTOVALOR LO_TAXAADMVALOR LO_EXCLUIDA LO_COBRARTAXABANCARIA "
    "LO_ENVIOCORR LO_ENDERECOCORRESPONDENCIA LO_BAIRROCORRESPONDENCIA LO_CIDADECORRESPONDENCIA LO_CEPCORRESPONDENCIA "
    "LO_GRUPO LO_PROPRIETARIO LO_TAXASIMOVEL LO_COBRANCAMENSAGEM LO_COBRANCAMENSCONF LO_MULTAAPLICA LO_MULTAFORMA "
    "LO_MULTAPERC LO_MULTADIAS LO_MULTAPERCDIA LO_MULTAAODIA LO_MULTALIMITE LO_JUROSMORA LO_JUROSATEDIA "
    "LO_SEGUROINCENDIOAPOLICE LO_SEGUROINCENDIOVENCIMENTO LO_SEGUROFIANCAAPOLICE LO_SEGUROFIANCAVENCIMENTO LO_CAUCAO "
    "LO_SEGUROINCENDIOCOMPANHIA LO_SEGUROFIANCACOMPANHIA LO_PROCESSOEXECUSSAO LO_PROCESSOEXECUSSAONUMERO "
    "LO_PROCESSOSINISTRO LO_PROCESSOSINISTRONUMERO LO_EMAILPELOBANCO LO_EMAILPELOBANCOENDERECO LO_REPASSARMULTA "
    "LO_BLOQUEIOPROP LO_BLOQUEIOPROPMES LO_BLOQUEIOLOC LO_BLOQUEIOLOCMES LO_CODIGOAUXILIAR LO_ALUGUELSEMIPTU "
    "LO_ALUGUELSEMSEMSEGURO LO_AVISODESOCUPACAO LO_DATADESOCUPACAO LO_DATAAVISODESOCUPACAO "
    "LO_SEGUROINCENDIOVALORCOBERTURA LO_SEGUROINCENDIOVALORAPOLICE LO_QTDMESESCONTRATO LO_CONTRATORESCINDIDO";

const char *const ColunasCliente =
    "CL_CODIGO CL_NOME CL_ATIVO CL_LOCATARIO CL_FIADOR CL_INTERESSADO CL_PROPIETARIO CL_COMPRADOR CL_ENDERECORES "
    "CL_TIPOPESSOA CL_BAIRRORES CL_CIDADERES CL_CEPRES CL_FONERES CL_CELULAR CL_RESPONSAVEL CL_CARGO CL_LOCALTRAB "
    "CL_PROFISSAO CL_ENDERECOCOM CL_BAIRROCOM CL_CIDADECOM CL_CEPCOM CL_FONECOM CL_FAX CL_OBS CL_ESTADOCIVIL "
    "CL_NATURALIDADE CL_NACIONALIDADE CL_NASCIMENTO CL_RG CL_CPF CL_ORGAOEMISSOR CL_CNPJ CL_CONJUGE CL_PROFISSAOCONJ "
    "CL_NATURALIDADECONJ CL_NACIONALIDADECONJ CL_PAI CL_MAE CL_ENVIOCORR CL_EMAIL CL_BANCO CL_AGENCIA CL_CONTA "
    "CL_CHEQUENOME CL_TAXAADM CL_DIAPGTO CL_TITULARCONTA CL_TIPOPGTO CL_TAXACONTRATO CL_COMISSAOVENDA "
    "CL_COMISSAOLOCACAO CL_CORRETOR CL_CPFCONJ CL_RGCONJ CL_EXCLUIDO CL_ENDERECOCORRESPONDENCIA "
    "CL_BAIRROCORRESPONDENCIA CL_CIDADECORRESPONDENCIA CL_CEPCORRESPONDENCIA CL_DATAALTERACAO CL_TAXASCONFIGURACOES "
    "CL_TAXA13 CL_RIC CL_SEXO CL_DATACADASTRO CL_DATAATUALIZACAO CL_CONTATIPO CL_CHEQUEBANCO";

// Puts the table alias before each name: "LO" with "LO_CODIGO LO_ATIVA" gives "LO.LO_CODIGO,
// LO.LO_ATIVA".
QString Qualificadas(const char *alias, const char *colunas)
{
    QStringList r;
    for (const QString &c : QString::fromLatin1(colunas).split(u' '))
        r << QString::fromLatin1(alias) + u'.' + c;
    return r.join(QStringLiteral(", "));
}

// A month typed as "MM/YY", "MMYY", "M/YY" or "MM": its month part is 1 to 12.
// The normalisation would take any other text for the current month.
bool MesDigitadoValido(const QString &digitado)
{
    // The first form takes one or two digits with an optional slash and year, the second three or
    // four digits without a slash. "3" and "03/26" match the first and leave the month in group 1;
    // "0326" matches the second and leaves it in group 4. Letters, or a text such as "03-26",
    // match neither.
    static const QRegularExpression formato(QStringLiteral("^(\\d{1,2})(/(\\d{0,4}))?$|^(\\d{2})(\\d{1,2})$"));
    const auto m = formato.match(digitado);
    if (!m.hasMatch())
        return false;
    // Just one of the two groups is filled, by the form that matched. "13/26" has the right shape
    // but gives 13 and is turned down here.
    const int mes = (m.captured(1).isEmpty() ? m.captured(4) : m.captured(1)).toInt();
    return mes >= 1 && mes <= 12;
}

// Both arrays share their index with the button ids of RGTipo: 0 by code, 1 by owner, 2 by tenant.
// A new order needs an entry in each array and a button in the same position.
const QString Ordens[] = {QStringLiteral("LO_CODIGO"), QStringLiteral("CL_NOME_1"), QStringLiteral("CL_NOME")};
const QString TextosOrdem[] = {QStringLiteral("Odenado por Código"), QStringLiteral("Odenado por Proprietário"),
                               QStringLiteral("Odenado por Locatário")};

} // namespace

QString TFrm_FiltroPrevisaoFinanceiraAlugueis::SqlPrevisao()
{
    // DISTINCT works on the whole row, not just on the column in parentheses. The joins to groups,
    // guarantors and co-owners can repeat a lease, one row per match, but no column of theirs is
    // selected, so the copies are identical and fall together. Selecting a column of LG, FL or IP
    // would bring the repeats back and count the rent more than once. The client columns come
    // twice, and the forecast reads the tenant as CL_NOME and the owner as CL_NOME_1, so the two
    // lists must keep their order.
    return QStringLiteral(" select DISTINCT(LO.LO_CODIGO), ") + Qualificadas("LO", ColunasLocacao)
           + QStringLiteral(", IM.IM_CODIGO, IM.IM_ATIVO, IM.IM_PROPIETARIO, IM.IM_TIPO, IM.IM_ENDERECO, IM.IM_ENDERECOCOMPL, "
                            "IM.IM_REFERENCIA, IM.IM_BAIRRO, IM.IM_DATACADASTRO, IM.IM_QUANTQUARTOS, IM.IM_VALORESPLOCACAO, "
                            "IM.IM_TAXACONTR, IM.IM_DESCRICAO, IM.IM_COMISSAOVENDA, IM.IM_COMISSAOLOCACAO, IM.IM_AGENCIADOR, "
                            "IM.IM_VALORAPROXCONDOMINIO, IM.IM_VALORAPROXIPTU, IM.IM_VALORESPVENDA, IM.IM_OFERTA_VENDA, "
                            "IM.IM_OFERTA_LOCACAO, IM.IM_STATUS, IM.IM_AGENCIA, ID.ID_CODIGO, ID.ID_INDICE, BAIMOV.*, CIIMOV.*, ")
           + Qualificadas("CL", ColunasCliente) + QStringLiteral(", ") + Qualificadas("CL2", ColunasCliente)
           + QStringLiteral(" from LOCACOES LO") + JuncoesContrato()
           + QStringLiteral(" left outer join BAIRROS BAIMOV on BAIMOV.BA_CODIGO = IM.IM_BAIRRO"
                            " left outer join CIDADES CIIMOV on CIIMOV.CI_CODIGO = BAIMOV.BA_CIDADE"
                            " left outer join LOCACOESGRUPOS LG on LG.LG_LOCACAO = LO.LO_CODIGO"
                            " left outer join FIADLOC FL on FL.FL_LOCACAO = LO.LO_CODIGO"
                            // The special filter's owner criterion names the co-owners.
                            " left outer join IMOVELPARTICIPANTES IP on IP.IP_IMOVEL = IM.IM_CODIGO");
}

// Adds the month to whatever text the query holds, keeping a filter already in it. A lease counts
// when its period touches the month: for March, one starting on the 31st or ending on the 1st is
// in, one that ended on 28 February is out, and one with no end date is still running.
void TFrm_FiltroPrevisaoFinanceiraAlugueis::NoMes(SqlQuery &q, const QDate &primeiro)
{
    const QString atual = q.sql();
    q.close();
    q.setSql(ControleCadastro::ComCondicao(atual, QStringLiteral(
        "(LO.LO_EXCLUIDA <> 'S') and (LO.LO_DATAINICIOLOCACAO <= :PFIMMES) and "
        "((LO.LO_DATAFIMLOCACAO is null) or (LO.LO_DATAFIMLOCACAO >= :PINICIOMES))")));
    // Bound after setSql, since these parameters belong to the new text.
    q.setParam(QStringLiteral("PINICIOMES"), primeiro);
    q.setParam(QStringLiteral("PFIMMES"), UltimoDiaMes(primeiro));
}

TFrm_FiltroPrevisaoFinanceiraAlugueis::TFrm_FiltroPrevisaoFinanceiraAlugueis(QWidget *owner, TDMReport &dmReport)
    : TFrm_FiltroPai(owner, QStringLiteral("QUERY"), &dmReport.cds_locacoes.dst(), &dmReport.cds_locacoes)
    , m_dmReport(dmReport)
{
    setObjectName(QStringLiteral("Frm_FiltroPrevisaoFinanceiraAlugueis"));
    setWindowTitle(QStringLiteral("PREVISÃO FINANCEIRA DE ALUGUÉIS - Relatório"));
    LblTitulo->setText(QStringLiteral("Relatório de Previsão Financeira"));
    lbSubTitulo->setText(QStringLiteral("Velquora"));
    // The base's order and name range make way for the month, this report's
    // orders and switches; its filter buttons stay.
    RGOrdem.at(0)->parentWidget()->hide();
    EdtnomeIni->parentWidget()->hide();
    // Makes the special filter available; its conditions go into the query text that NoMes later
    // extends.
    UsarFiltroEspecial();

    auto *corpo = qobject_cast<QHBoxLayout *>(btnFiltrar->parentWidget()->layout());
    auto *colunaEsquerda = new QVBoxLayout;
    auto *mesGrupo = new QGroupBox(QStringLiteral(" Mês de Referência"), this);
    auto *mesLinha = new QHBoxLayout(mesGrupo);
    mesLinha->addWidget(new QLabel(QStringLiteral("Mês"), mesGrupo));
    EdtMes = new QLineEdit(mesGrupo);
    EdtMes->setObjectName(QStringLiteral("EdtMes"));
    EdtMes->setMaxLength(5);
    EdtMes->setFixedWidth(60);
    mesLinha->addWidget(EdtMes);
    mesLinha->addStretch();
    colunaEsquerda->addWidget(mesGrupo);

    GBTipo = new QGroupBox(QStringLiteral(" Ordem"), this);
    GBTipo->setObjectName(QStringLiteral("RGTipo"));
    auto *itens = new QVBoxLayout(GBTipo);
    RGTipo = new QButtonGroup(this);
    for (const QString &t : {QStringLiteral("&Locação"), QStringLiteral("&Proprietário"), QStringLiteral("&Locatário")}) {
        auto *r = new QRadioButton(t, GBTipo);
        r->setObjectName(QStringLiteral("RbTipo") + QString::number(RGTipo->buttons().size()));
        // The size is read before the button joins the group, so the ids run 0, 1, 2 and can index
        // Ordens and TextosOrdem.
        RGTipo->addButton(r, int(RGTipo->buttons().size()));
        itens->addWidget(r);
    }
    RGTipo->button(0)->setChecked(true);
    colunaEsquerda->addWidget(GBTipo);

    auto *colunaDireita = new QVBoxLayout;
    auto *considerar = new QGroupBox(QStringLiteral("Considerar Lançamentos"), this);
    auto *marcas = new QVBoxLayout(considerar);
    CBProprietarios = new QCheckBox(QStringLiteral("&Proprietários"), considerar);
    CBProprietarios->setObjectName(QStringLiteral("CBProprietarios"));
    CBLocatarios = new QCheckBox(QStringLiteral("&Locatários"), considerar);
    CBLocatarios->setObjectName(QStringLiteral("CBLocatarios"));
    CBProprietarios->setChecked(true);
    CBLocatarios->setChecked(true);
    marcas->addWidget(CBProprietarios);
    marcas->addWidget(CBLocatarios);
    colunaDireita->addWidget(considerar);
    auto *totalGrupo = new QGroupBox(QStringLiteral("Total Por Proprietário"), this);
    auto *totalLinha = new QVBoxLayout(totalGrupo);
    CbTotalizador = new QCheckBox(QStringLiteral("Totalizador por Proprietário"), totalGrupo);
    CbTotalizador->setObjectName(QStringLiteral("CbTotalizador"));
    CbTotalizador->setStyleSheet(QStringLiteral("color: red;"));
    totalLinha->addWidget(CbTotalizador);
    colunaDireita->addWidget(totalGrupo);
    colunaDireita->addStretch();

    // Positions 0 and 1 push the base's own widgets, its filter buttons among them, to the right
    // of the two new columns.
    corpo->insertLayout(0, colunaEsquerda, 1);
    corpo->insertLayout(1, colunaDireita, 1);

    EdtMes->setText(DataParaReferencia(Relogio::Hoje()));
    connect(EdtMes, &QLineEdit::editingFinished, this, &TFrm_FiltroPrevisaoFinanceiraAlugueis::EdtMesExit);
    connect(CbTotalizador, &QCheckBox::toggled, this, &TFrm_FiltroPrevisaoFinanceiraAlugueis::CbTotalizadorClick);
    setFixedSize(520, 300);

    SqlQuery &q = dmReport.cds_locacoes.dst();
    // The earlier text must be taken before the forecast select replaces it, because done() has
    // nothing else to restore it from.
    m_sqlAnterior = q.sql();
    q.close();
    q.setSql(SqlPrevisao());
}

// Rewrites a plausible month in the form the report expects. BtnImprimirClick calls it too, as the
// button can be triggered while the field still has the focus.
void TFrm_FiltroPrevisaoFinanceiraAlugueis::EdtMesExit()
{
    // A month that is no month stays as typed, for the report to refuse.
    const QString digitado = EdtMes->text().trimmed();
    if (MesDigitadoValido(digitado))
        EdtMes->setText(NormalizaReferencia(digitado));
}

void TFrm_FiltroPrevisaoFinanceiraAlugueis::CbTotalizadorClick()
{
    // The owners' sums need the lines in owner order.
    if (CbTotalizador->isChecked())
        RGTipo->button(1)->setChecked(true);
    // Disabling the box keeps the owner order from being changed while the sums are on; the
    // checked button still answers checkedId(). Switching the sums off frees the choice but leaves
    // the owner order selected.
    GBTipo->setEnabled(!CbTotalizador->isChecked());
}

// Puts the data set back after a print that got as far as changing it. Without the text reset, the
// next NoMes would add its month to the previous one: March and then April would list just the
// leases that run in both.
void TFrm_FiltroPrevisaoFinanceiraAlugueis::restaurar()
{
    PreVisualizar = false;
    dados()->close();
    dados()->setIndexFieldNames({});
    dados()->setTag(0);
    SqlQuery &q = m_dmReport.cds_locacoes.dst();
    q.close();
    q.setSql(SQLOriginal);
}

// QDialog's accept and reject both end here, so the earlier query text returns whichever way the
// dialog closes. The base goes first, and the text set here is the one that stays.
void TFrm_FiltroPrevisaoFinanceiraAlugueis::done(int resultado)
{
    TFrm_FiltroPai::done(resultado);
    SqlQuery &q = m_dmReport.cds_locacoes.dst();
    q.close();
    q.setSql(m_sqlAnterior);
}

// Checks the month, narrows and opens the rows, computes the forecast and shows the report. Once
// the data set has been touched, each way out passes through restaurar(): no rows, an error or a
// finished report.
void TFrm_FiltroPrevisaoFinanceiraAlugueis::BtnImprimirClick()
{
    RelatorioCancelado = false;
    EdtMesExit();
    const QString mes = EdtMes->text();
    static const QRegularExpression formato(QStringLiteral("^\\d\\d/\\d\\d$"));
    // The pattern tests the shape and PrimeiroDiaReferencia the month itself. A text of another
    // shape gets a null date, which the check below refuses as well. DadosPrevisao::Ler would
    // throw on a bad month; testing here gives the user a message and the focus back in the field.
    const QDate primeiro = formato.match(mes).hasMatch() ? PrimeiroDiaReferencia(mes) : QDate();
    if (!primeiro.isValid()) {
        Dialogos::MessageDlg(QStringLiteral("Data inválida, proceda a correção."), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        EdtMes->setFocus();
        RelatorioCancelado = true;
        PreVisualizar = false;
        // Nothing has been opened or changed yet, so there is nothing to restore.
        return;
    }
    ds::DataSet &linhas = *dados();
    SqlQuery &q = m_dmReport.cds_locacoes.dst();
    try {
        linhas.close();
        // Over the current text, which the base's filter buttons may have
        // narrowed; after each report the query is back on the forecast select.
        NoMes(q, primeiro);
        // checkedId() is -1 when no button is checked; the bound turns that into 0, the order by
        // code.
        const int ordem = qBound(0, RGTipo->checkedId(), 2);
        // The forecast reads its rows' values itself: the data set's
        // calculated fields, a look-up per row, stay off.
        linhas.setTag(1);
        linhas.open();
        // The select has no order of its own, so this index decides the order in which
        // CalcularPrevisaoMes walks the rows, and with it the owner groups.
        linhas.setIndexFieldNames(Ordens[ordem]);
        if (linhas.isEmpty()) {
            Dialogos::MessageBox(QStringLiteral("Os critérios não resultam em um relatório válido ou a tabela está vazia."),
                                 QStringLiteral("Atenção (Filtro)"), Dialogos::MB_ICONERROR);
            RelatorioCancelado = true;
            restaurar();
            return;
        }
        PedidoPrevisao pedido;
        pedido.mes = mes;
        pedido.ordem = TextosOrdem[ordem];
        // isVisibleTo asks whether the panel would show if the dialog did, so the answer holds
        // even while the dialog itself is hidden.
        pedido.filtro = pnFiltro->isVisibleTo(this) ? lblFiltro->text() : QString();
        pedido.totalizador = CbTotalizador->isChecked();
        // Filled by position: owners first, then tenants, as OpcoesPrevisao declares them. Both
        // are bool, so a swap would compile unnoticed.
        pedido.opcoes = {CBProprietarios->isChecked(), CBLocatarios->isChecked()};
        // The forecast is computed before the report is built, so a failed read ends in the
        // handler below with no report shown. The report object is gone before restaurar() closes
        // the rows, on the normal path and on an error alike.
        TFrm_RelPrevisaoFinanceiraAlugueis relatorio(this, m_dmReport.DM, pedido,
                                                     CalcularPrevisaoMes(m_dmReport.DM.SQLConnect(), linhas, mes, pedido.opcoes));
        EmitirRelatorio(relatorio);
        // A filter does not outlive the report it narrowed.
        if (pnFiltro->isVisibleTo(this))
            btnRemoverClick();
    } catch (...) {
        // The data set is put back before the error is reported, so its state does not depend on
        // what TratarErro does.
        restaurar();
        TratarErro(std::current_exception());
        return;
    }
    restaurar();
}
