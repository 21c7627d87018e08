/*
 * Specialises the shared agenda form for reservations by handing it a descriptor of texts, codes
 * and the search set, then adding a queue position and two dates. Typed dates pass through
 * handlers installed on the data set's fields, which check the whole period before writing
 * anything. Saving repeats the period check around the base save, and only when the stored period
 * would change. The field handlers point back at the form, so the destructor has to put the
 * earlier ones back. Base calls can arrive while the form is half built, which is why the
 * overrides test their widgets for null.
 */
#include "prospects/UCad_Reservas.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/CadastroPai.h"
#include "common/forms/ControlesEdicao.h"
#include "common/forms/ExibirModal.h"
#include "common/forms/RegistroJanelas.h"
#include "platform/core/EAbort.h"
#include "platform/data/Field.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"
#include "prospects/RegrasReservas.h"
#include "prospects/UImovelReservaAlterarPrioridade.h"
#include "user_reports/AberturaRelatorios.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using ds::DataSetState;

// Static because the constructor passes it to the base class before this object's own part exists.
// The local static is built on the first call and then shared, so the returned reference stays
// valid.
const TipoAgenda &TFrm_Cad_Reservas::Tipo()
{
    // The values are matched to the members of TipoAgenda by position alone, and two swapped
    // strings would still compile. The two lists of three run in parallel: A goes with Ativa, B
    // with Baixada and L with Liquidação.
    static const TipoAgenda tipo{
        QStringLiteral("RE"),
        QStringLiteral("Frm_Cad_Reservas"),
        QStringLiteral("RESERVAS - Cadastro"),
        QStringLiteral("Cadastro de Reservas de Imóveis"),
        QStringLiteral("US_CADRESERVAS"),
        &TDMSearch::cds_reservaimoveis,
        QStringLiteral("&Baixar"),
        QStringLiteral("Baixar|Baixa ou reativa a reserva"),
        QStringLiteral("Liquidar"),
        QStringLiteral("Liquidar|Liquida a reserva"),
        QStringLiteral("Por favor, selecione uma reserva antes de efetuar este procedimento!"),
        QStringLiteral("Reserva \"baixada\" com sucesso!"),
        QStringLiteral("Reserva \"reativada\" com sucesso!"),
        QStringLiteral("Reserva \"liquidada\" com sucesso! Deseja cadastrar a locação/venda?"),
        QStringLiteral("Status Reserva"),
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("L")},
        {QStringLiteral("&Ativa"), QStringLiteral("&Baixada"), QStringLiteral("&Liquidação")},
        QStringLiteral("Para alterar o status você deve utilizar os botões \"Liquidar\" ou \"Baixar\" da barra superior!"),
        QStringLiteral("Por favor, informe um imóvel válido para continuar com o cadastro da reserva!"),
    };
    return tipo;
}

TFrm_Cad_Reservas::TFrm_Cad_Reservas(QWidget *owner, TDM &dm)
    : TFrm_Cad_Agenda(owner, dm, dm.cds_reservas, Tipo())
{
    BtnPrioridade = AdicionarBotao("BtnPrioridade", QStringLiteral("Prioridade"), QStringLiteral("Prioridade|Altera a fila de reservas do imóvel"));
    QWidget *pagina = PaginaCadastro;
    LblPrioridade = new QLabel(pagina);
    LblPrioridade->setObjectName(QStringLiteral("LblPrioridade"));
    LblPrioridade->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // Positions 1 and 2 put the caption and then the value right after the first item of the code
    // row. Inserting them in the other order at these indexes would fail to keep the caption
    // first.
    LinhaCodigo->insertWidget(1, new QLabel(QStringLiteral("Prioridade"), pagina));
    LinhaCodigo->insertWidget(2, LblPrioridade);
    // Builds a date box and binds it to a field through DtSrc, so what is typed reaches the field
    // and, from there, digitarData.
    const auto data = [this, pagina](const char *nome, const char *campo) {
        auto *e = new QLineEdit(pagina);
        e->setObjectName(QString::fromLatin1(nome));
        e->setFixedWidth(90);
        ds::FieldBinding::ligar(e, DtSrc, QString::fromLatin1(campo));
        return e;
    };
    EdtDataReserva = data("EdtDataReserva", "RE_DATARESERVA");
    EdtDataAte = data("EdtDataAte", "RE_DATAATE");
    RotuloDatas->setText(QStringLiteral("Data Reserva"));
    LinhaDatas->addWidget(EdtDataReserva);
    LinhaDatas->addWidget(new QLabel(QStringLiteral("Reservado Até"), pagina));
    LinhaDatas->addWidget(EdtDataAte);
    LinhaDatas->addStretch();
    // The tab order follows the layout: the dates after the owner's row.
    setTabOrder(EdtImovel, EdtDataReserva);
    setTabOrder(EdtDataReserva, EdtDataAte);

    PopRelatorio = new QMenu(this);
    AcaoDadosFiltrados = PopRelatorio->addAction(QStringLiteral("Dos dados filtrados na tela..."));
    AcaoFiltroReservas = PopRelatorio->addAction(QStringLiteral("Abrir filtro de reservas..."));
    connect(AcaoDadosFiltrados, &QAction::triggered, this, Seguro([this] {
                relusr::AbrirGeradorRelatorios(this, Dm().SQLConnect(),
                                               relusr::AberturaDoCadastro(QStringLiteral("RESERVAS"),
                                                                          relusr::ConjuntoDaLista(QStringLiteral("Reservas"), Registros())));
            }));
    // The filter window is opened by its registered name, which spares this file a dependency on
    // its class; the empty function means no setup before it is shown.
    connect(AcaoFiltroReservas, &QAction::triggered, this,
            Seguro([this] { ExibirJanelaRegistrada(this, QStringLiteral("TFrm_FiltroReservas"), [](QWidget &) {}); }));
    connect(BtnRelatorio, &QPushButton::clicked, this, [this] { PopRelatorio->popup(QCursor::pos()); });
    connect(BtnPrioridade, &QPushButton::clicked, this, Seguro([this] { BtnPrioridadeClick(); }));

    Cadeia &re = Registros();
    ds::Field &inicio = re.field(QStringLiteral("RE_DATARESERVA"));
    ds::Field &fim = re.field(QStringLiteral("RE_DATAATE"));
    // The earlier handlers are saved before being replaced, since the fields belong to a data set
    // of the data module and not to this form.
    m_textoDataReservaAnterior = inicio.onSetText;
    m_textoDataAteAnterior = fim.onSetText;
    inicio.onSetText = [this](ds::Field &f, const QString &texto) { digitarData(f, texto, true); };
    fim.onSetText = [this](ds::Field &f, const QString &texto) { digitarData(f, texto, false); };
}

TFrm_Cad_Reservas::~TFrm_Cad_Reservas()
{
    // The new handlers capture this form, so leaving them installed would make the next typed date
    // call into a destroyed object. It happens here, while the base part and Registros() are still
    // usable.
    Cadeia &re = Registros();
    re.field(QStringLiteral("RE_DATARESERVA")).onSetText = m_textoDataReservaAnterior;
    re.field(QStringLiteral("RE_DATAATE")).onSetText = m_textoDataAteAnterior;
}

void TFrm_Cad_Reservas::AtualizarBotoes()
{
    TFrm_Cad_Agenda::AtualizarBotoes();
    // This action is the last one created among the widgets used below, so once it exists the
    // others do too. A refresh during construction stops here.
    if (!AcaoFiltroReservas)
        return;
    BtnPrioridade->setEnabled(!controle().somenteLeitura());
    // Set after the base call so that it overrides the base's choice: the report button stays
    // available, and each menu entry is enabled only if its window is registered.
    BtnRelatorio->show();
    BtnRelatorio->setEnabled(true);
    AcaoDadosFiltrados->setEnabled(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_GeradorRelatorios")));
    AcaoFiltroReservas->setEnabled(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_FiltroReservas")));
}

void TFrm_Cad_Reservas::AtualizarPessoa()
{
    TFrm_Cad_Agenda::AtualizarPessoa();
    if (!LblPrioridade)
        return;
    const Cadeia &re = Registros();
    // A row being inserted counts as a row even when the set still reports itself empty.
    const bool temLinha = re.isActive() && (!re.isEmpty() || EmEdicao(re));
    const int prioridade = temLinha ? re.field(QStringLiteral("RE_PRIORIDADE")).asInteger() : 0;
    // Padded to two digits: 3 shows as 03, 12 as 12, and 0 or a null priority as a dash. With no
    // row the label is blank.
    LblPrioridade->setText(!temLinha ? QString() : prioridade > 0 ? QStringLiteral("%1").arg(prioridade, 2, 10, QLatin1Char('0')) : QStringLiteral("-"));
}

void TFrm_Cad_Reservas::btnExcluirClick()
{
    TFrm_Cad_Agenda::btnExcluirClick();
    // Deleting an active one moved the places after it.
    if (NavegandoLinha())
        Registros().refresh();
}

bool TFrm_Cad_Reservas::ReativacaoRecusada()
{
    Cadeia &re = Registros();
    // The leading :: selects the free function; without it the name would resolve to this method,
    // which takes no arguments.
    if (!::ReativacaoRecusada(Dm().SQLConnect(), re.field(QStringLiteral("RE_IMOVEL")).asInteger()))
        return false;
    // The pending edit is dropped before the message opens, so the row is not left in edit mode
    // while the user reads it.
    if (EmEdicao(re))
        re.cancel();
    Dialogos::MessageDlg(QStringLiteral("Reserva não pode ser \"reativada\". Existe uma locação ou venda para este imóvel!"),
                         Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    return true;
}

void TFrm_Cad_Reservas::digitarData(ds::Field &campo, const QString &texto, bool inicio)
{
    ds::DataSet &d = *campo.dataSet();
    // The second form is what an unfilled date mask looks like once trimmed. Clearing a date needs
    // neither a property nor a period check.
    if (texto.trimmed().isEmpty() || texto.trimmed() == QStringLiteral("/  /")) {
        campo.clear();
        return;
    }
    // The period can only be compared within one property, so the user is sent to that box first
    // and the exception stops the typed value from being accepted.
    if (d.field(QStringLiteral("RE_IMOVEL")).isNull()) {
        Dialogos::MessageDlg(QStringLiteral("Por favor, informe um imóvel antes de alterar os dados da reserva."), Dialogos::Tipo::Erro,
                             Dialogos::BotaoOk);
        campo.clear();
        EdtImovel->setFocus();
        throw ds::ValorRecusado();
    }
    // The text must be a real calendar date: 31/02/2025 has the right shape but is still refused.
    const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) {
        Dialogos::MessageDlg(QStringLiteral("Desculpe, ") + texto + QStringLiteral(" não é uma data válida.\r\rTente novamente!"),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        Abort();
    }
    ds::Field &outra = d.field(inicio ? QStringLiteral("RE_DATAATE") : QStringLiteral("RE_DATARESERVA"));
    // A start after the end pulls the end with it.
    const bool puxaFim = inicio && (outra.isNull() || outra.asDate() < data);
    const QDate de = inicio ? data : outra.asDate();
    const QDate ate = !inicio ? data : puxaFim ? data : outra.asDate();
    if (!conferirPeriodo(de, ate))
        Abort();
    // Written only after the resulting period was accepted, so a refusal changes neither date.
    campo.setValue(data);
    if (puxaFim)
        outra.setValue(data);
}

int TFrm_Cad_Reservas::codigoGravado() const
{
    const Cadeia &re = Registros();
    // The code tells the period check which reservation is the one being edited, so it is not
    // compared with itself. A row being inserted has no stored counterpart, hence 0.
    return re.state() == DataSetState::Insert ? 0 : re.field(QStringLiteral("RE_CODIGO")).asInteger();
}

bool TFrm_Cad_Reservas::conferirPeriodo(const QDate &inicio, const QDate &fim)
{
    const ConferenciaDataReserva c =
        ConferirPeriodoReserva(Dm().SQLConnect(), Registros().field(QStringLiteral("RE_IMOVEL")).asInteger(), inicio, fim, codigoGravado());
    // The refusal message is shown here, so callers only need to stop on false and must not add
    // another.
    if (c.aceita)
        return true;
    Dialogos::MessageDlg(MensagemDataReservaRecusada(c.ultima), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
    return false;
}

void TFrm_Cad_Reservas::btnGravarClick()
{
    Cadeia &re = Registros();
    // The check here tells early; the one that holds is made again in the
    // save's transaction, once the property is held.
    const auto conferir = [this, &re] {
        // Nothing to check outside an edit or without a property, so the save goes on and the base
        // form deals with those cases.
        if (!EmEdicao(re) || re.field(QStringLiteral("RE_IMOVEL")).isNull())
            return true;
        // Text still in a date box is checked by that box first.
        re.updateRecord();
        // A period the save leaves as stored is not checked again: the rule
        // is for dates that change.
        const QDate inicio = re.field(QStringLiteral("RE_DATARESERVA")).asDate();
        const QDate fim = re.field(QStringLiteral("RE_DATAATE")).asDate();
        // The order matters: an unchanged period yields true at once, and conferirPeriodo, which
        // may open a message, runs only for a changed one.
        return !PeriodoReservaAlterado(Dm().SQLConnect(), codigoGravado(), re.field(QStringLiteral("RE_IMOVEL")).asInteger(), inicio, fim)
               || conferirPeriodo(inicio, fim);
    };
    // The base save is passed as a function so that it runs under the control of the checked save
    // instead of being called directly here.
    GravarReservaConferida(re, conferir, [this] { TFrm_Cad_Agenda::btnGravarClick(); });
}

void TFrm_Cad_Reservas::BtnPrioridadeClick()
{
    Cadeia &re = Registros();
    if (!re.isActive() || re.isEmpty() || re.field(QStringLiteral("RE_IMOVEL")).isNull()) {
        Dialogos::MessageDlg(QStringLiteral("Selecione uma reserva para continuar!"), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    {
        // The dialog receives the property rather than the reservation because the queue belongs
        // to the property. The inner block destroys it before the list is reread.
        TFrm_ImovelReservaAlterarPrioridade dialogo(this, Dm(), re.field(QStringLiteral("RE_IMOVEL")).asInteger());
        dialogo.exec();
    }
    // Rereads the rows to show the new positions, but only while browsing, so that an edit in
    // progress is not disturbed.
    if (re.state() == DataSetState::Browse)
        re.refresh();
}
