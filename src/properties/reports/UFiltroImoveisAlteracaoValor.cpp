/*
 * Lists the recorded changes of property values, narrowed by user, agency, property, owner,
 * status, kind of value, direction of change and period, and lays out the printed report. The
 * constructor registers each criterion as a function that reads its control and returns an SQL
 * condition with its parameters, no condition, or an invalid mark. Handlers that alter a control
 * from code then call AtualizarLista, which the typing signal alone would not do. CriarRelatorio
 * passes the filter texts on as plain strings to the report class, which sets out its header and
 * columns.
 */
#include "properties/reports/UFiltroImoveisAlteracaoValor.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ControlesEdicao.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/UCad_Pai.h"
#include "common/forms/UCon_Pai.h"
#include "platform/core/Relogio.h"
#include "platform/ui/Dialogos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <tuple>

namespace {

// Used both to write the default dates and to parse the boxes, so the two directions cannot drift
// apart.
const QString FormatoData = QStringLiteral("dd/MM/yyyy");
const QString MascaraValor = QStringLiteral("###,###,###,##0.00");

// A code typed in a box: only digits reach the text, and only as a value.
std::optional<int> CodigoDigitado(const QLineEdit *edit)
{
    bool ok = false;
    // Surrounding blanks are accepted, so " 12 " gives 12. Empty text, "12a" and numbers too large
    // for an int set ok to false and give no value.
    const int n = edit->text().trimmed().toInt(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

} // namespace

// The left joins keep a change in the list even when its property or owner row is gone. The text
// stops before any where or order by, which leaves room for the conditions and orders defined in
// the constructor.
QString TFrm_FiltroImoveisAlteracaoValor::SqlBase()
{
    // An empty value lists as 0,00.
    return QStringLiteral("SELECT IA.IA_IMOVEL, IA.IA_DATA, IA.IA_LOCVENDA, coalesce(IA.IA_VALORANT, 0) as IA_VALORANT, "
                          "coalesce(IA.IA_VALORNOVO, 0) as IA_VALORNOVO, IA.IA_USUARIO, IA.IA_MOTIVO, IM.IM_ENDERECO, CL.CL_NOME, "
                          "IM.IM_PROPIETARIO, IM.IM_STATUS, IM.IM_VALORESPVENDA, IM.IM_VALORESPLOCACAO from IMOVEISALTVALOR IA "
                          "Left outer join IMOVEIS IM on IM.IM_CODIGO = IA.IA_IMOVEL "
                          "Left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO");
}

TFrm_FiltroImoveisAlteracaoValor::TFrm_FiltroImoveisAlteracaoValor(QWidget *owner, TDM &dm)
    : TFrm_FiltroListaPai(owner, dm, QStringLiteral("Imóveis - Alterações de Valores"),
                          QStringLiteral("Relatório de Imóveis - Alterações de Valores"), SqlBase(),
                          {{QStringLiteral("IA_IMOVEL"), QStringLiteral("Código"), QStringLiteral("00000")},
                           {QStringLiteral("IM_ENDERECO"), QStringLiteral("Endereço")},
                           {QStringLiteral("IA_DATA"), QStringLiteral("Alteração")},
                           {QStringLiteral("IA_LOCVENDA"), QStringLiteral("Vlr Alterado P/")},
                           {QStringLiteral("IA_VALORANT"), QStringLiteral("Vlr Anterior"), MascaraValor},
                           {QStringLiteral("IA_VALORNOVO"), QStringLiteral("Vlr atualizado"), MascaraValor},
                           {QStringLiteral("IA_USUARIO"), QStringLiteral("Usuário")},
                           {QStringLiteral("IA_MOTIVO"), QStringLiteral("Motivo")}})
    // The properties that have a value change: the look-up offers what the
    // code check accepts.
    , m_imoveisAlterados(std::make_unique<Cadeia>(
          nullptr, QStringLiteral("cds_imoveisAlterados"), QStringLiteral("IMOVEIS"),
          QStringLiteral("select distinct IM.IM_CODIGO, IM.IM_ENDERECO from IMOVEISALTVALOR IA "
                         "join IMOVEIS IM on IM.IM_CODIGO = IA.IA_IMOVEL "
                         "where UPPER(IM.IM_ENDERECO) CONTAINING UPPER(:PIM_ENDERECO) order by IM.IM_ENDERECO")))
{
    setObjectName(QStringLiteral("Frm_FiltroImoveisAlteracaoValor"));
    // The look-up is created without an owner and belongs to the unique_ptr; it needs the
    // connection before the property box can use it.
    m_imoveisAlterados->dst().setDatabase(dm.SQLConnect());
    m_imoveisAlterados->setReadOnly(true);

    // Each row holds the address of a member pointer, so the loop both creates the combo and
    // stores it in the form. Item positions matter: the criteria below treat item 0 as no
    // restriction and map the others by index.
    const std::tuple<QComboBox **, const char *, QStringList> escolhas[] = {
        {&CBusuario, "CBusuario", {QStringLiteral("TODOS")}},
        {&CbAgencia, "CbAgencia", {}},
        {&RgSituacao, "RgSituacao", {QStringLiteral("Todas"), QStringLiteral("Disponível"), QStringLiteral("Locado"), QStringLiteral("Vendido")}},
        {&RgValor, "RgValor", {QStringLiteral("Todos"), QStringLiteral("Venda"), QStringLiteral("Locação")}},
        {&RgFormaAlteracao, "RgFormaAlteracao",
         {QStringLiteral("Todas"), QStringLiteral("Valor anterior menor que valor atualizado"),
          QStringLiteral("Valor anterior maior que valor atualizado")}},
    };
    for (const auto &[escolha, nome, itens] : escolhas) {
        *escolha = new QComboBox(this);
        (*escolha)->setObjectName(QString::fromLatin1(nome));
        (*escolha)->addItems(itens);
    }
    SqlQuery usuarios(DM.SQLConnect());
    // Names differing only in case collapse into one item, "ana" and "ANA" becoming "ANA". The
    // user criterion compares Upper(IA_USUARIO) with that item, so both spellings are found.
    usuarios.setSql(QStringLiteral("select distinct upper(IA_USUARIO) from IMOVEISALTVALOR where IA_USUARIO is not null order by 1"));
    for (usuarios.open(); !usuarios.eof(); usuarios.next())
        CBusuario->addItem(usuarios.value(0).toString());
    PreencherAgencias(CbAgencia, false);
    // Changes only the caption of the first item; the agency criterion goes by its index, not its
    // text.
    CbAgencia->setItemText(0, QStringLiteral("TODAS"));
    EdtCodProprietario = new QLineEdit(this);
    EdtCodProprietario->setObjectName(QStringLiteral("EdtCodProprietario"));
    // Nine digits reach at most 999999999, which still fits the int that CodigoDigitado returns.
    EdtCodProprietario->setMaxLength(9);
    EdtCodProprietario->setFixedWidth(80);
    EdtProprietario = new QLineEdit(this);
    EdtProprietario->setObjectName(QStringLiteral("EdtProprietario"));
    BtnProprietario = Botao(this, QStringLiteral("..."));
    BtnProprietario->setObjectName(QStringLiteral("BtnProprietario"));
    BtnProprietario->setFixedWidth(28);
    EdtDe = EditData(this);
    EdtDe->setObjectName(QStringLiteral("EdtDe"));
    EdtAte = EditData(this);
    EdtAte->setObjectName(QStringLiteral("EdtAte"));
    // The default period runs from 91 days ago to today: in a common year, 10 April starts it on 9
    // January. Both boxes are filled before the first listing, so the period criterion applies
    // from the outset.
    EdtDe->setText(Relogio::Hoje().addDays(-91).toString(FormatoData));
    EdtAte->setText(Relogio::Hoje().toString(FormatoData));

    const auto rotulo = [this](const QString &t) { return new QLabel(t, this); };
    // Rows 0, 2, 3 and 4 of the grid are filled here; row 1 is left for the property box, which
    // gets that number below.
    Criterios->addWidget(rotulo(QStringLiteral("Usuário")), 0, 0);
    Criterios->addWidget(CBusuario, 0, 1);
    Criterios->addWidget(rotulo(QStringLiteral("Agência")), 0, 2);
    Criterios->addWidget(CbAgencia, 0, 3);
    auto *proprietario = new QHBoxLayout;
    proprietario->addWidget(EdtCodProprietario);
    proprietario->addWidget(BtnProprietario);
    proprietario->addWidget(EdtProprietario, 1);
    Criterios->addWidget(rotulo(QStringLiteral("Proprietário")), 2, 0);
    Criterios->addLayout(proprietario, 2, 1, 1, -1);
    Criterios->addWidget(rotulo(QStringLiteral("Situações dos Imóveis")), 3, 0);
    Criterios->addWidget(RgSituacao, 3, 1);
    Criterios->addWidget(rotulo(QStringLiteral("Alterado Valor de")), 3, 2);
    Criterios->addWidget(RgValor, 3, 3);
    Criterios->addWidget(rotulo(QStringLiteral("Alterações de Valores")), 4, 0);
    Criterios->addWidget(RgFormaAlteracao, 4, 1);
    Criterios->addWidget(rotulo(QStringLiteral("Alterado no período")), 4, 2);
    auto *datas = new QHBoxLayout;
    datas->addWidget(EdtDe);
    datas->addWidget(rotulo(QStringLiteral("até")));
    datas->addWidget(EdtAte);
    datas->addStretch();
    Criterios->addLayout(datas, 4, 3);

    // The criteria in the order their conditions join the text.
    AdicionarCriterio(CBusuario, [this] {
        if (CBusuario->currentIndex() < 1)
            return CondicaoLista::Nenhuma();
        // The name is bound as a parameter, so a quote inside it cannot disturb the statement.
        return CondicaoLista::Com(QStringLiteral(" Upper(IA_USUARIO) = :PUSUARIO"), {{QStringLiteral("PUSUARIO"), CBusuario->currentText()}});
    });
    AdicionarCriterio(CbAgencia, [this] {
        if (CbAgencia->currentIndex() < 1)
            return CondicaoLista::Nenhuma();
        // The code comes from the item's data; the text shown is only the agency's caption, which
        // CriarRelatorio prints.
        return CondicaoLista::Com(QStringLiteral(" IM_AGENCIA = :PAGENCIA"), {{QStringLiteral("PAGENCIA"), CbAgencia->currentData()}});
    });
    // The check query asks for one change of the property, so a code that exists in IMOVEIS but
    // has no recorded change is not found. The box receives a bare pointer to the look-up, which
    // stays owned by the form and must outlive its use.
    AdicionarCaixaImovel(1, QStringLiteral("IA_IMOVEL"),
                         QStringLiteral("select FIRST 1 IA.IA_IMOVEL, IM.IM_CODIGO, IM.IM_ENDERECO FROM IMOVEISALTVALOR IA "
                                        "JOIN IMOVEIS IM ON IM.IM_CODIGO = IA.IA_IMOVEL WHERE IM.IM_CODIGO = :PCODIGO"),
                         m_imoveisAlterados.get(), QStringLiteral("IMÓVEIS - Consulta"));
    // Three outcomes: an empty box sets no condition, a number filters by owner, and anything else
    // is reported as invalid instead of passing for "all owners".
    AdicionarCriterio(EdtCodProprietario, [this] {
        if (EdtCodProprietario->text().trimmed().isEmpty())
            return CondicaoLista::Nenhuma();
        const auto codigo = CodigoDigitado(EdtCodProprietario);
        if (!codigo)
            return CondicaoLista::Invalida();
        return CondicaoLista::Com(QStringLiteral(" IM_PROPIETARIO = :PPROPRIETARIO"), {{QStringLiteral("PPROPRIETARIO"), *codigo}});
    });
    // The values line up with the items after the first: index 1, Disponível, is D and index 3,
    // Vendido, is V. A new item needs its value at the matching place.
    CriterioEscolha(RgSituacao, QStringLiteral("IM_STATUS"), {QStringLiteral("D"), QStringLiteral("L"), QStringLiteral("V")});
    // V comes before L here because the combo lists Venda before Locação, unlike the order of the
    // status letters above.
    CriterioEscolha(RgValor, QStringLiteral("IA_LOCVENDA"), {QStringLiteral("V"), QStringLiteral("L")});
    AdicionarCriterio(RgFormaAlteracao, [this] {
        // An empty value is the 0,00 the list shows: a first value is a rise.
        switch (RgFormaAlteracao->currentIndex()) {
        case 1:
            // Nulls are turned into 0 on both sides because a comparison with null would drop the
            // row: null to 500 is tested as 0 <= 500 and is listed.
            return CondicaoLista::Com(QStringLiteral(" (coalesce(IA_VALORANT, 0) <= coalesce(IA_VALORNOVO, 0))"));
        case 2:
            return CondicaoLista::Com(QStringLiteral(" (coalesce(IA_VALORANT, 0) >= coalesce(IA_VALORNOVO, 0))"));
        default:
            // Reached for Todas at index 0 and also when nothing is selected.
            return CondicaoLista::Nenhuma();
        }
    });
    // Registered on the first box but reads both, so one criterion covers the whole period. If
    // either date does not parse, no period condition is set at all; BETWEEN includes both end
    // dates.
    AdicionarCriterio(EdtDe, [this] {
        const QDate de = QDate::fromString(EdtDe->text(), FormatoData);
        const QDate ate = QDate::fromString(EdtAte->text(), FormatoData);
        if (!de.isValid() || !ate.isValid())
            return CondicaoLista::Nenhuma();
        return CondicaoLista::Com(QStringLiteral(" (IA_DATA BETWEEN :PDE AND :PATE)"),
                                  {{QStringLiteral("PDE"), de}, {QStringLiteral("PATE"), ate}});
    });
    // Each clause starts with a blank so that it can be placed directly after other text.
    DefinirOrdens({{QStringLiteral("Valor Locação"), QStringLiteral(" ORDER BY IM_VALORESPLOCACAO DESC")},
                   {QStringLiteral("Valor Venda"), QStringLiteral(" ORDER BY IM_VALORESPVENDA DESC")},
                   {QStringLiteral("Código do Imóvel"), QStringLiteral(" ORDER BY IM_CODIGO DESC")},
                   {QStringLiteral("Endereço do Imóvel"), QStringLiteral(" ORDER BY IM_ENDERECO")},
                   {QStringLiteral("Proprietário"), QStringLiteral(" ORDER BY CL_NOME")},
                   {QStringLiteral("Data de Alteração"), QStringLiteral(" ORDER BY IA_DATA DESC")}},
                  2);

    // textEdited fires while the user types but not on setText or clear, so the handlers that fill
    // or empty this box refresh the list themselves.
    connect(EdtCodProprietario, &QLineEdit::textEdited, this, Seguro([this] { AtualizarLista(); }));
    connect(EdtCodProprietario, &QLineEdit::editingFinished, this, ConferenciaAoSair([this] { EdtCodProprietarioExit(); }));
    connect(BtnProprietario, &QPushButton::clicked, this, Seguro([this] { BtnProprietarioClick(); }));
    // The box pointer is captured by value, because the loop variable no longer exists when the
    // signal arrives.
    for (QLineEdit *e : {EdtDe, EdtAte})
        connect(e, &QLineEdit::editingFinished, this, ConferenciaAoSair([this, e] { EdtDataExit(e); }));
    // The keys go through the button's click, so keyboard and mouse take the same path.
    LigarTeclasConsulta({EdtImovel}, {}, [this] { BtnImovel->click(); });
    LigarTeclasConsulta({EdtCodProprietario}, {}, [this] { BtnProprietario->click(); });
    // Has to stay last: the controls, criteria, orders and connections are all in place by then.
    Iniciar();
}

// Defined in this file because destroying the unique_ptr needs the complete Cadeia type, which is
// included above.
TFrm_FiltroImoveisAlteracaoValor::~TFrm_FiltroImoveisAlteracaoValor() = default;

// Checks one date box when it is left. A bad date keeps the list as it was and returns the focus
// to the box; a good one refreshes the list.
void TFrm_FiltroImoveisAlteracaoValor::EdtDataExit(QLineEdit *edit)
{
    if (!QDate::fromString(edit->text(), FormatoData).isValid()) {
        Dialogos::MessageDlg(QStringLiteral("Por Favor, informe uma data Válida"), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        edit->setFocus();
        return;
    }
    AtualizarLista();
}

// Checks the typed owner code and fills in the name. A code that does not parse, an unknown one
// and an owner with a blank name all end with nome empty and share the same path, which clears the
// code.
void TFrm_FiltroImoveisAlteracaoValor::EdtCodProprietarioExit()
{
    const QString texto = EdtCodProprietario->text().trimmed();
    // Nothing to look up; emptying the box by typing has already refreshed the list through
    // textEdited.
    if (texto.isEmpty())
        return;
    QString nome;
    if (const auto codigo = CodigoDigitado(EdtCodProprietario)) {
        SqlQuery q(DM.SQLConnect());
        // Only clients flagged as owners count, so the code of a client without that flag is
        // treated like an unknown one.
        q.setSql(QStringLiteral("SELECT CL_NOME from CLIENTES where CL_PROPIETARIO = 'S' AND CL_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), *codigo);
        q.open();
        if (!q.eof())
            nome = q.value(0).toString();
    }
    if (nome.isEmpty())
        EdtCodProprietario->clear();
    EdtProprietario->setText(nome);
    // Needed in both outcomes: once the code has been cleared its criterion sets no condition, and
    // the list has to return to all owners.
    AtualizarLista();
}

// Lets the user pick an owner from a search window, starting from the name already typed, and
// copies the chosen row into both boxes.
void TFrm_FiltroImoveisAlteracaoValor::BtnProprietarioClick()
{
    // Without the search module or its owners dataset the button does nothing.
    if (!DMSearch || !DMSearch->cds_propietarios)
        return;
    Cadeia &donos = *DMSearch->cds_propietarios;
    // The owners dataset belongs to DMSearch, so it is closed on each way out. The guard is
    // declared before the search window and thus runs after that window has been destroyed.
    const auto fechar = qScopeGuard([&donos] { donos.close(); });
    std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(this, donos));
    consulta->setWindowTitle(QStringLiteral("PROPRIETÁRIOS - Consulta"));
    if (!EdtProprietario->text().trimmed().isEmpty()) {
        consulta->EdtPesquisa->setText(EdtProprietario->text());
        // Runs the search before the window opens, so it appears with the matches for the typed
        // name already listed.
        consulta->BtnExecutaPesquisaClick();
    }
    // Accepting is not enough: the window can be confirmed with no search run or no row found, and
    // then there is no current row to read.
    if (consulta->exec() != QDialog::Accepted || !donos.isActive() || donos.isEmpty())
        return;
    // The name and code come from the dataset's current row, so they must be read before the guard
    // closes it.
    EdtProprietario->setText(donos.field(QStringLiteral("CL_NOME")).asString());
    EdtCodProprietario->setText(donos.field(QStringLiteral("CL_CODIGO")).asString());
    AtualizarLista();
}

// Agency and direction are passed only when they restrict the list; an empty string makes the
// report hide that label. The period is always passed, with the dates as they stand in the boxes.
std::unique_ptr<TFrm_RelPai> TFrm_FiltroImoveisAlteracaoValor::CriarRelatorio()
{
    return std::make_unique<TFrm_RelImoveisAlteracaoValor>(
        this, DM, CbAgencia->currentIndex() > 0 ? CbAgencia->currentText() : QString(),
        RgFormaAlteracao->currentIndex() > 0 ? QStringLiteral("Filtro: ") + RgFormaAlteracao->currentText() : QString(),
        QStringLiteral("Período do Relatório: De ") + EdtDe->text() + QStringLiteral(" Até ") + EdtAte->text());
}

TFrm_RelImoveisAlteracaoValor::TFrm_RelImoveisAlteracaoValor(QObject *owner, TDM &dm, const QString &agencia, const QString &filtro,
                                                             const QString &periodo)
    : TFrm_RelPai(owner, dm)
{
    SetPaisagem();
    SetTitulo(QStringLiteral("Relatório de Imóveis - Alterações de Valores"));
    // The old height is kept because the labels are placed from it. With a base of 60 the band
    // grows to 76, agency and filter sit at 44, and the period at 60 ends at 74, inside the band.
    const qreal base = RLBand1->altura();
    RLBand1->setAltura(base + 16);
    LblAgencia = RLBand1->adicionar<rel::Rotulo>(QRectF(0, base - 16, 330, 14), agencia);
    LblAgencia->setVisible(!agencia.isEmpty());
    // Starts at 340, clear of the agency label, which ends at 330 on the same line.
    LblFiltro = RLBand1->adicionar<rel::Rotulo>(QRectF(340, base - 16, 400, 14), filtro);
    LblFiltro->setVisible(!filtro.isEmpty());
    LblPeriodo = RLBand1->adicionar<rel::Rotulo>(QRectF(0, base, 400, 14), periodo);
    // The numbers are the left edge and width of each column, with 5 units between neighbours: 0 +
    // 40 is followed by 45. Widening one means moving all those after it; the last ends at 990,
    // which is why the page is set to landscape.
    AdicionarColuna(QStringLiteral("Imóvel"), QStringLiteral("IA_IMOVEL"), 0, 40, QStringLiteral("00000"));
    AdicionarColuna(QStringLiteral("Endereço"), QStringLiteral("IM_ENDERECO"), 45, 180);
    AdicionarColuna(QStringLiteral("Proprietário"), QStringLiteral("CL_NOME"), 230, 140);
    AdicionarColuna(QStringLiteral("Alteração em"), QStringLiteral("IA_DATA"), 375, 85);
    AdicionarColuna(QStringLiteral("Valor de"), QStringLiteral("IA_LOCVENDA"), 465, 50);
    AdicionarColuna(QStringLiteral("Valor Anterior"), QStringLiteral("IA_VALORANT"), 520, 85, QStringLiteral("###,###,###,##0.00"));
    AdicionarColuna(QStringLiteral("Valor Atualizado"), QStringLiteral("IA_VALORNOVO"), 610, 105, QStringLiteral("###,###,###,##0.00"));
    AdicionarColuna(QStringLiteral("Usuário"), QStringLiteral("IA_USUARIO"), 720, 65);
    AdicionarColuna(QStringLiteral("Motivo da Alteração"), QStringLiteral("IA_MOTIVO"), 790, 200);
}
