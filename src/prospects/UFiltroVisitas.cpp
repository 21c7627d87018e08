/*
 * Lists the property visits under optional criteria, including a period, and prints them. The
 * constructor hands the select to the base, registers criteria and orders, and starts the list
 * last. The period needs more care than the rest because it takes two dates: choosing a kind of
 * date checks that both boxes are filled, and leaving a box checks what was typed before the list
 * is refreshed. A flag keeps the error message's own focus change from starting that check again.
 */
#include "prospects/UFiltroVisitas.h"

#include "common/data/UDMSearch.h"
#include "common/forms/ControlesEdicao.h"
#include "common/forms/ControlesFiltro.h"
#include "platform/core/Relogio.h"
#include "platform/ui/Dialogos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QScopedValueRollback>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// A date box holding only its separators is empty.
bool DataVazia(const QLineEdit *caixa)
{
    // Works on a copy, since remove changes the string in place. "  /  /    " counts as empty,
    // while a half-typed "01/  /    " does not and is left to the date check.
    QString t = caixa->text();
    return t.remove(u'/').trimmed().isEmpty();
}

} // namespace

// The outer joins keep visits whose property, owner or user record is missing. The owner is
// reached through the property, so without the property there is no owner either. Status and
// guarantee come twice, as stored letter and as word: the screen list shows the VS_ letters, the
// report the words.
TFrm_FiltroVisitas::TFrm_FiltroVisitas(QWidget *owner, TDM &dm)
    : TFrm_FiltroListaPai(
          owner, dm, QStringLiteral("Visitas - Relatórios"), QStringLiteral("Relatório de Visitas de Imóveis"),
          QStringLiteral("select VS.VS_CODIGO, VS.VS_TIPOINTERESSE, VS.VS_DATAATE, VS.VS_VALORPROPOSTO, VS.VS_DATAVISITA, VS.VS_STATUS, "
                         "VS.VS_HORAATE, VS.VS_NOME as CLIENTE, VS.VS_CPF, VS.VS_GARANTIA, IM.IM_CODIGO, IM.IM_ENDERECO, "
                         "CL.CL_NOME as PROPRIETARIO, US.US_USUARIO, "
                         "case VS.VS_STATUS when 'A' then 'Em Visita' when 'B' then 'Concluída' when 'L' then 'Liquidação' "
                         "when 'R' then 'Reserva' end as STATUS, "
                         "case VS.VS_GARANTIA when 'N' then 'Nenhuma' when 'D' then 'Depósito' when 'C' then 'Caução' "
                         "when 'S' then 'Seg Fiança' when 'F' then 'Fiador' when 'A' then 'Avalista' end as GARANTIA "
                         "from VISITAS VS "
                         "left outer join IMOVEIS IM on IM.IM_CODIGO = VS.VS_IMOVEL "
                         "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
                         "left outer join USUARIO US on US.US_CODIGO = VS.VS_USUARIO"),
          {{QStringLiteral("US_USUARIO"), QStringLiteral("Usuário")},
           {QStringLiteral("IM_CODIGO"), QStringLiteral("Imóvel"), QStringLiteral("0000")},
           {QStringLiteral("VS_CODIGO"), QStringLiteral("Visita")},
           {QStringLiteral("VS_TIPOINTERESSE"), QStringLiteral("Interesse")},
           {QStringLiteral("VS_VALORPROPOSTO"), QStringLiteral("Valor Proposto"), QStringLiteral("###,###,###,##0.00")},
           {QStringLiteral("VS_DATAVISITA"), QStringLiteral("Data Visita")},
           {QStringLiteral("VS_STATUS"), QStringLiteral("Status")},
           {QStringLiteral("CLIENTE"), QStringLiteral("Visitante")},
           {QStringLiteral("VS_CPF"), QStringLiteral("CPF")},
           {QStringLiteral("VS_GARANTIA"), QStringLiteral("Garantia")},
           {QStringLiteral("PROPRIETARIO"), QStringLiteral("Proprietário")},
           {QStringLiteral("IM_ENDERECO"), QStringLiteral("Endereço")}})
{
    setObjectName(QStringLiteral("Frm_FiltroVisitas"));
    // The window's own title; the report's is the longer one.
    LblTitulo->setText(QStringLiteral("Relatório de Visitas"));
    // As in the boxes below, the first entry means no restriction and the others are matched by
    // position with the letters passed to CriterioEscolha.
    CBGarantia = Escolha(this, "CBGarantia",
                         {QStringLiteral("Todas"), QStringLiteral("Nenhuma"), QStringLiteral("Depósito"), QStringLiteral("Caução"),
                          QStringLiteral("Seguro Fiança"), QStringLiteral("Fiador"), QStringLiteral("Avalista")});
    CBUsuario = Escolha(this, "CBUsuario", {});
    CBTipoCliente = Escolha(this, "CBTipoCliente", {QStringLiteral("Todos"), QStringLiteral("Clientes"),
                                                     QStringLiteral("Interessados"), QStringLiteral("Sem Cadastro")});
    CBStatus = Escolha(this, "CBStatus", {QStringLiteral("Todos"), QStringLiteral("Em Visitas"), QStringLiteral("Concluída"),
                                           QStringLiteral("Liquidação"), QStringLiteral("Reserva")});
    CBTipoInteresse = Escolha(this, "CBTipoInteresse", {QStringLiteral("Todos"), QStringLiteral("Comprar"), QStringLiteral("Alugar")});
    CKChaves = new QCheckBox(QStringLiteral("Com Chaves Retiradas"), this);
    CKChaves->setObjectName(QStringLiteral("CKChaves"));
    CBData = Escolha(this, "CBData", {QStringLiteral("Todas"), QStringLiteral("Visita"), QStringLiteral("Prevista Entrega")});
    EdtDe = EditData(this);
    EdtDe->setObjectName(QStringLiteral("EdtDe"));
    EdtAte = EditData(this);
    EdtAte->setObjectName(QStringLiteral("EdtAte"));
    // The period is filled in from the start with the last 30 days, so choosing a kind of date
    // works at once, without the message about missing dates.
    EdtDe->setText(Relogio::Hoje().addDays(-30).toString(FormatoDataFiltro));
    EdtAte->setText(Relogio::Hoje().toString(FormatoDataFiltro));

    const auto rotulo = [this](const QString &t) { return new QLabel(t, this); };
    Criterios->addWidget(rotulo(QStringLiteral("Garantia")), 0, 0);
    Criterios->addWidget(CBGarantia, 0, 1);
    Criterios->addWidget(rotulo(QStringLiteral("Usuários")), 0, 2);
    Criterios->addWidget(CBUsuario, 0, 3);
    Criterios->addWidget(rotulo(QStringLiteral("Tipo Cliente")), 0, 4);
    Criterios->addWidget(CBTipoCliente, 0, 5);
    Criterios->addWidget(rotulo(QStringLiteral("Status")), 1, 0);
    Criterios->addWidget(CBStatus, 1, 1);
    Criterios->addWidget(rotulo(QStringLiteral("Tipo de Interesse")), 1, 2);
    Criterios->addWidget(CBTipoInteresse, 1, 3);
    Criterios->addWidget(CKChaves, 1, 4, 1, 2);
    // Row 2 is skipped because the property box, added further down, goes there.
    Criterios->addWidget(rotulo(QStringLiteral("Data")), 3, 0);
    Criterios->addWidget(CBData, 3, 1);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(rotulo(QStringLiteral("De")));
    periodo->addWidget(EdtDe);
    periodo->addWidget(rotulo(QStringLiteral("Até")));
    periodo->addWidget(EdtAte);
    periodo->addStretch();
    Criterios->addLayout(periodo, 3, 2, 1, 4);

    // Letters in the order of the entries after "Todas": "Caução" is entry 3 and takes C, the
    // third letter. A new guarantee needs its entry, its letter at the same place and its word in
    // the select.
    CriterioEscolha(CBGarantia, QStringLiteral("VS_GARANTIA"),
                    {QStringLiteral("N"), QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("F"), QStringLiteral("A")});
    // Offers only users who have registered visits. Here the code has five digits: user 7 named
    // ANA reads "00007    -    ANA".
    CriterioUsuario(CBUsuario, QStringLiteral("Todos"),
                    QStringLiteral("select distinct VS.VS_USUARIO as US_CODIGO, US.US_USUARIO from VISITAS VS "
                                   "join USUARIO US on US.US_CODIGO = VS.VS_USUARIO where VS.VS_USUARIO is not null order by US.US_USUARIO"),
                    QStringLiteral("VS_USUARIO"), [](int codigo, const QString &nome) {
                        return QStringLiteral("%1    -    %2").arg(codigo, 5, 10, QLatin1Char('0')).arg(nome);
                    });
    // Searches among the visits, so a property without any visit is not found by its code. A
    // search module that does not exist yet gives a null list.
    AdicionarCaixaImovel(2, QStringLiteral("VS_IMOVEL"),
                         QStringLiteral("select DISTINCT VS.VS_IMOVEL, IM.IM_CODIGO, IM.IM_ENDERECO FROM VISITAS VS "
                                        "left outer join IMOVEIS IM on IM.IM_CODIGO = VS.VS_IMOVEL WHERE IM.IM_CODIGO = :PCODIGO"),
                         DMSearch ? DMSearch->cds_ImoveisOferta : nullptr, QStringLiteral("IMÓVEIS VISITAS - Consulta"));
    CriterioEscolha(CBTipoCliente, QStringLiteral("VS_TIPOCLIENTE"), {QStringLiteral("C"), QStringLiteral("I"), QStringLiteral("S")});
    CriterioEscolha(CBStatus, QStringLiteral("VS_STATUS"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("L"), QStringLiteral("R")});
    CriterioEscolha(CBTipoInteresse, QStringLiteral("VS_TIPOINTERESSE"), {QStringLiteral("C"), QStringLiteral("A")});
    CriterioMarcado(CKChaves, QStringLiteral("VS_CHAVESRETIRADAS"), QStringLiteral("S"));
    // Both ends belong to the period, and both must be readable or the criterion adds nothing. The
    // column name fills %1 in its two places: "Visita" gives " ((VS_DATAVISITA >= :PDE) AND
    // (VS_DATAVISITA <= :PATE))". The dates themselves travel as parameters.
    AdicionarCriterio(CBData, [this] {
        const QDate de = QDate::fromString(EdtDe->text(), FormatoDataFiltro);
        const QDate ate = QDate::fromString(EdtAte->text(), FormatoDataFiltro);
        if (CBData->currentIndex() < 1 || !de.isValid() || !ate.isValid())
            return CondicaoLista::Nenhuma();
        const QString coluna = CBData->currentIndex() == 1 ? QStringLiteral("VS_DATAVISITA") : QStringLiteral("VS_DATAATE");
        return CondicaoLista::Com(QStringLiteral(" ((%1 >= :PDE) AND (%1 <= :PATE))").arg(coluna),
                                  {{QStringLiteral("PDE"), de}, {QStringLiteral("PATE"), ate}});
    });
    const auto datasHabilitadas = [this] {
        EdtDe->setEnabled(CBData->currentIndex() > 0);
        EdtAte->setEnabled(CBData->currentIndex() > 0);
    };
    // The handlers run in the order they are connected: first the boxes are enabled or disabled,
    // then the period is checked. When the check puts the choice back to "Todas", the same signal
    // fires again; this second round disables the boxes and ends at once, because entry 0 needs no
    // period.
    connect(CBData, &QComboBox::currentIndexChanged, this, datasHabilitadas);
    connect(CBData, &QComboBox::currentIndexChanged, this, Seguro([this] { PeriodoCompleto(); }));
    // Sets the initial state by hand, as no change of index has happened yet.
    datasHabilitadas();
    // The checks on leaving a date box are made in eventFilter, which sees these two boxes only
    // because of this.
    for (QLineEdit *data : {EdtDe, EdtAte})
        data->installEventFilter(this);
    // Guarantee, interest and status sort by the stored letter and not by the word: "Em Visita"
    // (A) comes before "Concluída" (B).
    DefinirOrdens({{QStringLiteral("Cliente"), QStringLiteral(" ORDER BY VS_NOME")},
                   {QStringLiteral("Garantia"), QStringLiteral(" ORDER BY VS_GARANTIA")},
                   {QStringLiteral("Imovel"), QStringLiteral(" ORDER BY VS_IMOVEL")},
                   {QStringLiteral("Interesse"), QStringLiteral(" ORDER BY VS_TIPOINTERESSE")},
                   {QStringLiteral("Status"), QStringLiteral(" ORDER BY VS_STATUS")},
                   {QStringLiteral("Visita"), QStringLiteral(" ORDER BY VS_CODIGO")}});
    // Has to come after the criteria, the orders and the default dates, which the list depends on
    // from its first load.
    Iniciar();
}

// Tells whether the date filter can be used as it stands. With "Todas" chosen it is true whatever
// the boxes hold. It looks only for empty boxes; whether a filled one holds a real date is checked
// in DataExit.
bool TFrm_FiltroVisitas::PeriodoCompleto()
{
    if (CBData->currentIndex() < 1 || (!DataVazia(EdtDe) && !DataVazia(EdtAte)))
        return true;
    Dialogos::MessageDlg(QStringLiteral("Por favor, informe um período com datas válidas para utilizar o filtro por data!"),
                         Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    // Dropping back to "Todas" keeps the window from showing a date filter that has no period.
    // Since this changes the index, the handlers of CBData run again before the method returns
    // false.
    CBData->setCurrentIndex(0);
    return false;
}

// Checks both boxes, whichever was left, and stops at the first bad date without refreshing the
// list. An empty box is passed over here because it matters only with a date filter chosen, which
// PeriodoCompleto decides.
void TFrm_FiltroVisitas::DataExit()
{
    for (QLineEdit *data : {EdtDe, EdtAte}) {
        if (DataVazia(data) || QDate::fromString(data->text(), FormatoDataFiltro).isValid())
            continue;
        Dialogos::MessageDlg(QStringLiteral("Por Favor, informe uma data Válida"), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        EdtDe->setFocus();
        return;
    }
    // Reached with each box either empty or valid. The list is refreshed only if the period is
    // also complete or not in use.
    if (PeriodoCompleto())
        AtualizarLista();
}

bool TFrm_FiltroVisitas::eventFilter(QObject *objeto, QEvent *evento)
{
    // The message of a bad date takes the focus too: no second check then.
    if ((objeto == EdtDe || objeto == EdtAte) && evento->type() == QEvent::FocusOut && isVisible() && !m_conferindoData) {
        // Restores the flag when the block ends, even through an exception; otherwise a single
        // failure would turn the date checks off for good. Losing focus while the window is hidden
        // is ignored by the condition above.
        const QScopedValueRollback conferindo(m_conferindoData, true);
        Seguro([this] { DataExit(); })();
    }
    // The event is passed on and not consumed, so the check does not take the loss of focus away
    // from the box.
    return TFrm_FiltroListaPai::eventFilter(objeto, evento);
}

// Gives the base the printed form of the visits, built on the same data module as the list.
std::unique_ptr<TFrm_RelPai> TFrm_FiltroVisitas::CriarRelatorio()
{
    return std::make_unique<TFrm_RelVisitaImoveis>(this, DM);
}

TFrm_RelVisitaImoveis::TFrm_RelVisitaImoveis(QObject *owner, TDM &dm)
    : TFrm_RelPai(owner, dm)
{
    SetTitulo(QStringLiteral("Relatório de Visitas de Imóveis"));
    // The interest prints as its stored letter, while status and guarantee use the aliases that
    // carry words. Left edge and width leave a small gap between columns: Status starts at 195 and
    // takes 60, up to 255, and the property starts at 260.
    AdicionarColuna(QStringLiteral("Interesse"), QStringLiteral("VS_TIPOINTERESSE"), 0, 52);
    AdicionarColuna(QStringLiteral("Cliente "), QStringLiteral("CLIENTE"), 56, 134);
    AdicionarColuna(QStringLiteral("Status"), QStringLiteral("STATUS"), 195, 60);
    AdicionarColuna(QStringLiteral("Imóv"), QStringLiteral("IM_CODIGO"), 260, 35, QStringLiteral("0000"));
    AdicionarColuna(QStringLiteral("Endereço"), QStringLiteral("IM_ENDERECO"), 300, 160);
    AdicionarColuna(QStringLiteral("Visita"), QStringLiteral("VS_DATAVISITA"), 465, 60);
    AdicionarColuna(QStringLiteral("Fim Visita"), QStringLiteral("VS_DATAATE"), 530, 60);
    AdicionarColuna(QStringLiteral("Garantia"), QStringLiteral("GARANTIA"), 595, 60);
    AdicionarColuna(QStringLiteral("Usuário"), QStringLiteral("US_USUARIO"), 660, 60);
}
