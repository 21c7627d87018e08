/*
 * Lists the property reservations under a set of optional criteria and prints the result. The
 * constructor gives the base a select without conditions, then registers what each control adds to
 * it, the possible orders and the refreshes, and starts the list last. Each criterion yields
 * either no condition or a piece of SQL with its parameters. The list and the printed report share
 * the query's field names, so renaming an alias in the select affects both.
 */
#include "prospects/UFiltroReservas.h"

#include "common/data/UDMSearch.h"
#include "common/forms/ControlesEdicao.h"
#include "common/forms/ControlesFiltro.h"
#include "common/reports/URelPai.h"
#include "platform/core/Relogio.h"
#include "platform/ui/Dialogos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

// The outer joins keep a reservation in the list even when its property or user record is missing;
// those columns are then null. STATUS and TIPOINTERESSE carry words for display, while the RE_
// fields keep the stored letters, which the criteria below compare. A letter outside the case
// lists shows as blank.
TFrm_FiltroReservas::TFrm_FiltroReservas(QWidget *owner, TDM &dm)
    : TFrm_FiltroListaPai(owner, dm, QStringLiteral("Reservas - Relatórios"), QStringLiteral("Relatório de Reservas de Imóveis"),
                          QStringLiteral("select RE.*, IM.IM_CODIGO, IM.IM_ENDERECO, US.US_USUARIO, "
                                         "case RE.RE_STATUS when 'A' then 'Ativas' when 'B' then 'Baixadas' when 'L' then 'Liquidadas' end "
                                         "as STATUS, case RE.RE_TIPOINTERESSE when 'A' then 'Alugar' when 'C' then 'Comprar' end "
                                         "as TIPOINTERESSE from RESERVAS RE "
                                         "left outer join IMOVEIS IM on IM.IM_CODIGO = RE.RE_IMOVEL "
                                         "left outer join USUARIO US on US.US_CODIGO = RE.RE_USUARIO"),
                          {{QStringLiteral("US_USUARIO"), QStringLiteral("Usuário")},
                           {QStringLiteral("RE_CODIGO"), QStringLiteral("Reserva")},
                           {QStringLiteral("RE_NOME"), QStringLiteral("Nome")},
                           {QStringLiteral("STATUS"), QStringLiteral("Status")},
                           {QStringLiteral("TIPOINTERESSE"), QStringLiteral("Interesse")},
                           {QStringLiteral("RE_FONE"), QStringLiteral("Fone")},
                           {QStringLiteral("RE_CELULAR"), QStringLiteral("Celular")},
                           {QStringLiteral("RE_DATARESERVA"), QStringLiteral("Data Reserva")},
                           {QStringLiteral("RE_DATAATE"), QStringLiteral("Reservado Até")},
                           {QStringLiteral("RE_VALORPROPOSTO"), QStringLiteral("Valor Proposto"), QStringLiteral("###,###,###,##0.00")},
                           {QStringLiteral("IM_CODIGO"), QStringLiteral("Imóvel"), QStringLiteral("0000")},
                           {QStringLiteral("IM_ENDERECO"), QStringLiteral("Endereço")}})
{
    setObjectName(QStringLiteral("Frm_FiltroReservas"));
    // Created empty: the choices are the users found by the query given to CriterioUsuario below.
    CBUsuario = Escolha(this, "CBUsuario", {});
    // In this and the following boxes the first entry means no restriction. The entries after it
    // line up with the letters given to CriterioEscolha further down.
    CBStatus = Escolha(this, "CBStatus", {QStringLiteral("Todas"), QStringLiteral("Ativas"), QStringLiteral("Baixadas"), QStringLiteral("Liquidadas")});
    CBTipoCliente = Escolha(this, "CBTipoCliente",
                            {QStringLiteral("Todos"), QStringLiteral("Cliente"), QStringLiteral("Interessado"), QStringLiteral("Não Cadastrado")});
    CBTipoInteresse = Escolha(this, "CBTipoInteresse", {QStringLiteral("Todos"), QStringLiteral("Comprar"), QStringLiteral("Alugar")});
    CBData = Escolha(this, "CBData", {QStringLiteral("Todas"), QStringLiteral("Data Reserva"), QStringLiteral("Reservado até")});
    CBCondicao = Escolha(this, "CBCondicao",
                         {QStringLiteral("Maior e igual"), QStringLiteral("Menor e igual"), QStringLiteral("Maior"), QStringLiteral("Menor")});
    EdtData = EditData(this);
    EdtData->setObjectName(QStringLiteral("EdtData"));
    EdtData->setText(Relogio::Hoje().toString(FormatoDataFiltro));

    const auto rotulo = [this](const QString &t) { return new QLabel(t, this); };
    Criterios->addWidget(rotulo(QStringLiteral("Usuário")), 0, 0);
    Criterios->addWidget(CBUsuario, 0, 1);
    Criterios->addWidget(rotulo(QStringLiteral("Status")), 0, 2);
    Criterios->addWidget(CBStatus, 0, 3);
    Criterios->addWidget(rotulo(QStringLiteral("Tipo de Cliente")), 0, 4);
    Criterios->addWidget(CBTipoCliente, 0, 5);
    Criterios->addWidget(rotulo(QStringLiteral("Tipo de Interesse")), 1, 0);
    Criterios->addWidget(CBTipoInteresse, 1, 1);
    Criterios->addWidget(rotulo(QStringLiteral("Data")), 1, 2);
    Criterios->addWidget(CBData, 1, 3);
    auto *data = new QHBoxLayout;
    data->addWidget(CBCondicao);
    data->addWidget(EdtData);
    data->addStretch();
    Criterios->addLayout(data, 1, 4, 1, 2);

    // Only users who have made a reservation are offered. The entry shows the code with four
    // digits, so user 7 named ANA reads " 0007 - ANA". The name is filled in last, so a percent
    // sign in it is not taken for a placeholder.
    CriterioUsuario(CBUsuario, QStringLiteral("TODOS"),
                    QStringLiteral("select distinct RE.RE_USUARIO as US_CODIGO, US.US_USUARIO from RESERVAS RE "
                                   "join USUARIO US on US.US_CODIGO = RE.RE_USUARIO where RE.RE_USUARIO is not null order by US.US_USUARIO"),
                    QStringLiteral("RE_USUARIO"), [](int codigo, const QString &nome) {
                        return QStringLiteral(" %1 - %2").arg(codigo, 4, 10, QLatin1Char('0')).arg(nome);
                    });
    // The lookup starts from the reservations, so a property that exists but was never reserved is
    // not found. The where on IM_CODIGO also drops reservations whose property record is gone. The
    // search list is passed as null when the search module has not been created.
    AdicionarCaixaImovel(2, QStringLiteral("RE_IMOVEL"),
                         QStringLiteral("select DISTINCT RE.RE_IMOVEL, IM.IM_CODIGO, IM.IM_ENDERECO FROM RESERVAS RE "
                                        "left outer join IMOVEIS IM on IM.IM_CODIGO = RE.RE_IMOVEL WHERE IM.IM_CODIGO = :PCODIGO"),
                         DMSearch ? DMSearch->cds_imoveisreservas : nullptr, QStringLiteral("IMÓVEIS RESERVADOS - Consulta"));
    // Letters in the order of the box's entries after "Todas": "Baixadas" is entry 2 and so
    // compares with B, the second letter. The next two lines follow the same rule.
    CriterioEscolha(CBStatus, QStringLiteral("RE_STATUS"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("L")});
    CriterioEscolha(CBTipoCliente, QStringLiteral("RE_TIPOCLIENTE"), {QStringLiteral("C"), QStringLiteral("I"), QStringLiteral("S")});
    CriterioEscolha(CBTipoInteresse, QStringLiteral("RE_TIPOINTERESSE"), {QStringLiteral("C"), QStringLiteral("A")});
    // One date criterion made of three controls: which date, which comparison, which day. It adds
    // nothing while "Todas" is chosen or the day cannot be read. "Reservado até" with "Menor e
    // igual" gives " (RE_DATAATE <= :PDATA)".
    AdicionarCriterio(CBData, [this] {
        // Same order as the entries of CBCondicao, whose index picks the operator. The qMax below
        // turns the -1 of a box without selection into the first one.
        static const char *const Operadores[] = {">=", "<=", ">", "<"};
        const QDate data = QDate::fromString(EdtData->text(), FormatoDataFiltro);
        if (CBData->currentIndex() < 1 || !data.isValid())
            return CondicaoLista::Nenhuma();
        const QString coluna = CBData->currentIndex() == 1 ? QStringLiteral("RE_DATARESERVA") : QStringLiteral("RE_DATAATE");
        return CondicaoLista::Com(QStringLiteral(" (%1 %2 :PDATA)").arg(coluna, QLatin1String(Operadores[qMax(0, CBCondicao->currentIndex())])),
                                  {{QStringLiteral("PDATA"), data}});
    });
    // The comparison and the day have no effect without a chosen date, so they are enabled only
    // with one. The signal reports changes alone, hence the direct call below for the initial
    // state.
    const auto datasHabilitadas = [this] {
        CBCondicao->setEnabled(CBData->currentIndex() > 0);
        EdtData->setEnabled(CBData->currentIndex() > 0);
    };
    connect(CBData, &QComboBox::currentIndexChanged, this, datasHabilitadas);
    datasHabilitadas();
    // The date criterion is registered under CBData only, yet it also reads the comparison and the
    // day. These two therefore ask for the refresh on their own, the day after its check.
    connect(CBCondicao, &QComboBox::currentIndexChanged, this, Seguro([this] { AtualizarLista(); }));
    connect(EdtData, &QLineEdit::editingFinished, this, ConferenciaAoSair([this] { EdtDataExit(); }));
    // Reservations and properties come with the highest number first, users and statuses in
    // ascending order. Status sorts by the stored letter.
    DefinirOrdens({{QStringLiteral("Reserva"), QStringLiteral(" ORDER BY RE_CODIGO DESC")},
                   {QStringLiteral("Imovel"), QStringLiteral(" ORDER BY RE_IMOVEL DESC")},
                   {QStringLiteral("Usuário"), QStringLiteral(" ORDER BY US_USUARIO")},
                   {QStringLiteral("Status"), QStringLiteral(" ORDER BY RE_STATUS")}});
    // Must stay last, since the criteria, the orders and the initial control states have to be in
    // place when the list starts.
    Iniciar();
}

// A date that cannot be read, blank included, is refused: the focus goes back to the box and the
// list stays as it was. Only a good date refreshes it.
void TFrm_FiltroReservas::EdtDataExit()
{
    if (!QDate::fromString(EdtData->text(), FormatoDataFiltro).isValid()) {
        Dialogos::MessageDlg(QStringLiteral("Por Favor, informe uma data Válida"), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        EdtData->setFocus();
        return;
    }
    AtualizarLista();
}

// Supplies the printed form of this list. The report has fewer columns than the screen: phones,
// interest and proposed value are left out.
std::unique_ptr<TFrm_RelPai> TFrm_FiltroReservas::CriarRelatorio()
{
    return std::make_unique<TFrm_RelReservasImoveis>(this, DM);
}

TFrm_RelReservasImoveis::TFrm_RelReservasImoveis(QObject *owner, TDM &dm)
    : TFrm_RelPai(owner, dm)
{
    SetTitulo(QStringLiteral("Relatório de Reservas de Imóveis"));
    // Each column as wide as its bold title: the titles widen to their text
    // and would run into the next one.
    AdicionarColuna(QStringLiteral("Reserva"), QStringLiteral("RE_CODIGO"), 0, 52);
    // Positions leave a gap of 4 between columns: this one starts at 56 and takes 140, up to 196,
    // and Status starts at 200. Widening one means moving all that follow.
    AdicionarColuna(QStringLiteral("Cliente "), QStringLiteral("RE_NOME"), 56, 140);
    AdicionarColuna(QStringLiteral("Status"), QStringLiteral("STATUS"), 200, 72);
    AdicionarColuna(QStringLiteral("Reservado Em"), QStringLiteral("RE_DATARESERVA"), 276, 92);
    AdicionarColuna(QStringLiteral("Reservado Até"), QStringLiteral("RE_DATAATE"), 372, 92);
    AdicionarColuna(QStringLiteral("Imóv"), QStringLiteral("IM_CODIGO"), 468, 34, QStringLiteral("0000"));
    AdicionarColuna(QStringLiteral("Endereço"), QStringLiteral("IM_ENDERECO"), 506, 150);
    AdicionarColuna(QStringLiteral("Usuário"), QStringLiteral("US_USUARIO"), 660, 58);
}
