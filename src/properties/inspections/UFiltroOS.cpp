/*
 * Filters service orders, lists them and builds their landscape report. The constructor adds the
 * calculated text fields to the list, creates the criteria controls and registers a function for
 * each criterion, which answers with no condition, a condition with bound parameters, or an
 * invalid mark. One table of letters and texts feeds both the calculated fields and the choice
 * criteria, so the order of its entries ties the combo boxes to the stored values. Iniciar() comes
 * last, once the fields, criteria and sort orders are in place. The report prints the same
 * calculated fields, so it depends on a list that went through PrepararLista.
 */
#include "properties/inspections/UFiltroOS.h"

#include "common/data/Cadeia.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ControlesEdicao.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/UCad_Pai.h"
#include "platform/core/Relogio.h"
#include "platform/ui/Dialogos.h"
#include "properties/inspections/OrdensServico.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace {

// The whole text, apart from outer spaces, must be a number that fits 64 bits: " 12 " gives 12,
// while "", "12a" and "1.5" give nullopt.
std::optional<qint64> Inteiro(const QString &texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

// A stored letter of an order, the text each letter stands for, and the
// calculated field that shows it; the criterion of the same column filters
// on these letters. Any other letter shows nothing.
struct TextoDaLetra
{
    const char *coluna;
    const char *campo;
    // Size of the calculated string field, which has to hold the longest text: "Em Andamento"
    // needs 12 characters, "Lanç. Conta" 11.
    int tamanho;
    // Runs parallel to textos: the letter at position i is shown as the text at position i, so
    // both lists must grow together.
    QStringList letras;
    QStringList textos;
};

const std::array<TextoDaLetra, 3> &TextosDasLetras()
{
    // The position of each entry matters, because the constructor picks them by index: 0
    // situation, 1 payment, 2 billing. Being static, the entries also outlive the lists whose
    // calculation keeps pointers to them.
    static const std::array<TextoDaLetra, 3> textos{{
        {"IO_SITUACAO", "SITUACAO", 12, {QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("C"), QStringLiteral("F")},
         {QStringLiteral("Aguardando"), QStringLiteral("Em Andamento"), QStringLiteral("Cancelada"), QStringLiteral("Finalizada")}},
        {"IO_FORMAPGTO", "FORMAPGTO", 11, {QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("B"), QStringLiteral("L")},
         {QStringLiteral("À Vista"), QStringLiteral("Depósito"), QStringLiteral("Boleto"), QStringLiteral("Lanç. Conta")}},
        {"IO_COBRANCA", "COBRANCA", 12, {QStringLiteral("L"), QStringLiteral("P"), QStringLiteral("C"), QStringLiteral("I")},
         {QStringLiteral("Locatário"), QStringLiteral("Proprietário"), QStringLiteral("Condomínio"), QStringLiteral("Imobiliária")}},
    }};
    return textos;
}

} // namespace

QString TFrm_FiltroOS::SqlBase()
{
    // The outer join keeps an order whose property row is not found, with an empty address. The
    // contract code is cast to text so that it can share a column with "-": contracts 12 and 40
    // give "40".
    return QStringLiteral(
        "SELECT IO.IO_CODIGO, IO.IO_IMOVEL, IO.IO_SITUACAO, IO.IO_FORNECEDORNOME, IO.IO_MORADOR, IO.IO_FORMAPGTO, IO.IO_COBRANCA, "
        "IO.IO_DATA, IM.IM_ENDERECO, "
        "coalesce(cast((SELECT MAX(LX.LO_CODIGO) FROM LOCACOES LX WHERE LX.LO_IMOVEL = IO.IO_IMOVEL) as varchar(10)), '-') as LOCACAO "
        "FROM IMOVEISORDEMSERVICO IO LEFT OUTER JOIN IMOVEIS IM ON IM.IM_CODIGO = IO.IO_IMOVEL");
}

// Creates the three text fields and installs the function that fills them for a row. It must run
// before anything relies on SITUACAO, FORMAPGTO or COBRANCA, since the statement does not return
// them.
void TFrm_FiltroOS::PrepararLista(Cadeia &lista)
{
    // Texts the engine would build and send with every row cost far more
    // than looking the letter up here.
    struct Calculo
    {
        QString coluna;
        const TextoDaLetra *texto;
        ds::Field *campo;
        // Null until the first row is calculated, and afterwards whenever the statement lacks the
        // letter's column.
        const ds::Field *letra;
    };
    QList<Calculo> calculos;
    for (const TextoDaLetra &t : TextosDasLetras())
        calculos.append({QString::fromLatin1(t.coluna), &t, &CampoCalculado(lista, t.campo, ds::FieldType::String, t.tamanho), nullptr});
    // The letters' fields are found by name once, not for every row, and
    // found again when a statement brought other fields; a statement without
    // a letter's column shows nothing for it.
    lista.onCalcFields = [calculos, geracao = std::optional<quint64>()](ds::DataSet &d) mutable {
        // The empty optional differs from any generation number, so the first row always triggers
        // the look-up. Later rows reuse the pointers until the data set reports another
        // generation, when the old ones must no longer be used.
        if (geracao != d.geracaoCampos()) {
            for (Calculo &c : calculos)
                c.letra = d.findField(c.coluna);
            geracao = d.geracaoCampos();
        }
        for (const Calculo &c : std::as_const(calculos)) {
            if (!c.letra)
                continue;
            // The match is exact: "E" is found at position 1 and gives "Em Andamento". A letter
            // outside the list gives -1 and the field is not set.
            const qsizetype i = c.texto->letras.indexOf(c.letra->asString());
            if (i >= 0)
                c.campo->setValue(c.texto->textos.at(i));
        }
    };
}

TFrm_FiltroOS::TFrm_FiltroOS(QWidget *owner, TDM &dm)
    : TFrm_FiltroListaPai(owner, dm, QStringLiteral("Ordens de Serviços - Relatórios"), QStringLiteral("Relatório de Ordens de Serviços"),
                          SqlBase(),
                          {{QStringLiteral("IO_CODIGO"), QStringLiteral("Os")},
                           {QStringLiteral("IO_MORADOR"), QStringLiteral("Morador")},
                           {QStringLiteral("IO_FORNECEDORNOME"), QStringLiteral("Fornecedor")},
                           {QStringLiteral("IO_DATA"), QStringLiteral("Data")},
                           {QStringLiteral("SITUACAO"), QStringLiteral("Situação")},
                           {QStringLiteral("FORMAPGTO"), QStringLiteral("Forma De Pgto")},
                           {QStringLiteral("COBRANCA"), QStringLiteral("Cobrança")},
                           {QStringLiteral("IO_IMOVEL"), QStringLiteral("Imóvel"), QStringLiteral("0000")},
                           {QStringLiteral("IM_ENDERECO"), QStringLiteral("Endereço")},
                           {QStringLiteral("LOCACAO"), QStringLiteral("Locação")}})
{
    setObjectName(QStringLiteral("Frm_FiltroOS"));
    // Comes before Iniciar() because three of the grid columns named above are calculated fields.
    PrepararLista(lista());
    CbAgencia = new QComboBox(this);
    CbAgencia->setObjectName(QStringLiteral("CbAgencia"));
    // These two entries take positions 0 and 1, so the agencies start at 2. The agency criterion
    // relies on that, and only the agencies carry a code as item data.
    CbAgencia->addItems({QStringLiteral("TODAS"), QStringLiteral("SEM AGENCIA...")});
    {
        SqlQuery q(DM.SQLConnect());
        q.setSql(QStringLiteral("SELECT AC_CODIGO, AC_NOME FROM AGENCIA ORDER BY AC_CODIGO"));
        q.open();
        for (; !q.eof(); q.next())
            CbAgencia->addItem(QStringLiteral("%1  -  %2").arg(q.value(0).toInt()).arg(q.value(1).toString()), q.value(0));
    }
    EdtCodFuncio = new QLineEdit(this);
    EdtCodFuncio->setObjectName(QStringLiteral("EdtCodFuncio"));
    EdtCodFuncio->setFixedWidth(70);
    EdtFuncio = new QLineEdit(this);
    EdtFuncio->setObjectName(QStringLiteral("EdtFuncio"));
    BtnFornecedor = new QPushButton(QStringLiteral("..."), this);
    BtnFornecedor->setObjectName(QStringLiteral("BtnFornecedor"));
    BtnFornecedor->setFixedWidth(30);
    // In this box and the next two, the first entry means no filter and the others follow the
    // order of the letters in TextosDasLetras(). Inserting or moving an entry here alone would
    // filter on the wrong letter.
    RgSituacao = Escolha(this, "RgSituacao",
                         {QStringLiteral("Todas"), QStringLiteral("Aguardando"), QStringLiteral("Em Andamento"), QStringLiteral("Cancelada"),
                          QStringLiteral("Finalizada")});
    RgFormaPgto = Escolha(this, "RgFormaPgto",
                          {QStringLiteral("Todas"), QStringLiteral("À Vista"), QStringLiteral("Depósito"), QStringLiteral("Boleto"),
                           QStringLiteral("Lançamento Conta")});
    RgCobranca = Escolha(this, "RgCobranca",
                         {QStringLiteral("Todos"), QStringLiteral("Locatário"), QStringLiteral("Proprietário"), QStringLiteral("Condomínio"),
                          QStringLiteral("Imobiliária")});
    DbData = Escolha(this, "DbData", {QStringLiteral("Todas"), QStringLiteral("Período")});
    EdtDe = EditData(this);
    EdtDe->setObjectName(QStringLiteral("EdtDe"));
    EdtAte = EditData(this);
    EdtAte->setObjectName(QStringLiteral("EdtAte"));
    // The period starts as the 30 days up to today: on 31 March it runs from 1 March to 31 March.
    EdtAte->setText(Relogio::Hoje().toString(FormatoDataFiltro));
    EdtDe->setText(Relogio::Hoje().addDays(-30).toString(FormatoDataFiltro));

    const auto rotulo = [this](const QString &t) { return new QLabel(t, this); };
    // Rows 0, 2 and 3 of the grid are filled here. Row 1 is left free, and the property box below
    // is added with 1 as its first argument.
    Criterios->addWidget(rotulo(QStringLiteral("Agência")), 0, 0);
    Criterios->addWidget(CbAgencia, 0, 1);
    Criterios->addWidget(rotulo(QStringLiteral("Fornecedor")), 0, 2);
    auto *fornecedor = new QHBoxLayout;
    fornecedor->addWidget(EdtCodFuncio);
    fornecedor->addWidget(BtnFornecedor);
    fornecedor->addWidget(EdtFuncio, 1);
    Criterios->addLayout(fornecedor, 0, 3);
    Criterios->addWidget(rotulo(QStringLiteral("Situação")), 2, 0);
    Criterios->addWidget(RgSituacao, 2, 1);
    Criterios->addWidget(rotulo(QStringLiteral("Forma de Pgto")), 2, 2);
    Criterios->addWidget(RgFormaPgto, 2, 3);
    Criterios->addWidget(rotulo(QStringLiteral("Cobrança")), 3, 0);
    Criterios->addWidget(RgCobranca, 3, 1);
    Criterios->addWidget(rotulo(QStringLiteral("Data")), 3, 2);
    auto *datas = new QHBoxLayout;
    datas->addWidget(DbData);
    datas->addWidget(EdtDe);
    datas->addWidget(rotulo(QStringLiteral("até")));
    datas->addWidget(EdtAte);
    datas->addStretch();
    Criterios->addLayout(datas, 3, 3);

    // "SEM AGENCIA..." needs IS NULL, since comparing with a null parameter matches nothing.
    // Because of the outer join it also brings orders whose property row was not found. Position 0
    // adds no condition.
    AdicionarCriterio(CbAgencia, [this] {
        if (CbAgencia->currentIndex() == 1)
            return CondicaoLista::Com(QStringLiteral(" (IM_AGENCIA IS NULL)"));
        if (CbAgencia->currentIndex() >= 2)
            return CondicaoLista::Com(QStringLiteral(" (IM_AGENCIA = :PAGENCIA)"), {{QStringLiteral("PAGENCIA"), CbAgencia->currentData()}});
        return CondicaoLista::Nenhuma();
    });
    // The inner join makes the look-up find a property only if it has at least one order, and
    // FIRST 1 stops a property with several orders from coming back repeatedly.
    AdicionarCaixaImovel(1, QStringLiteral("IO_IMOVEL"),
                         QStringLiteral("SELECT FIRST 1 IO.IO_IMOVEL, IM.IM_CODIGO, IM.IM_ENDERECO FROM IMOVEISORDEMSERVICO IO "
                                        "JOIN IMOVEIS IM ON IM.IM_CODIGO = IO.IO_IMOVEL WHERE IM.IM_CODIGO = :PCODIGO"),
                         DMSearch ? DMSearch->cds_imoveisativos : nullptr, QStringLiteral("IMÓVEIS VISITAS - Consulta"));
    // Filters by the supplier's code alone; the name box beside it takes no part in the condition.
    // An empty box adds no condition, and text that is not a whole number makes the criterion
    // invalid.
    AdicionarCriterio(EdtCodFuncio, [this] {
        const QString texto = EdtCodFuncio->text().trimmed();
        if (texto.isEmpty())
            return CondicaoLista::Nenhuma();
        const auto codigo = Inteiro(texto);
        if (!codigo)
            return CondicaoLista::Invalida();
        return CondicaoLista::Com(QStringLiteral(" IO_FORNECEDOR = :PFORNECEDOR"), {{QStringLiteral("PFORNECEDOR"), *codigo}});
    });
    // Pairs each choice box with its entry of the letter table. The column name and the letters
    // come from that table, so list texts and filter share one source.
    for (const auto &[escolha, texto] : {std::pair{RgSituacao, &TextosDasLetras()[0]}, std::pair{RgFormaPgto, &TextosDasLetras()[1]},
                                          std::pair{RgCobranca, &TextosDasLetras()[2]}})
        CriterioEscolha(escolha, QString::fromLatin1(texto->coluna), texto->letras);
    // Both limits are included, so equal dates select a single day, and a start after the end
    // selects nothing. If either text is not a date the criterion is invalid, but with "Todas" the
    // dates are not even read.
    AdicionarCriterio(DbData, [this] {
        if (DbData->currentIndex() != 1)
            return CondicaoLista::Nenhuma();
        const QDate de = QDate::fromString(EdtDe->text(), FormatoDataFiltro);
        const QDate ate = QDate::fromString(EdtAte->text(), FormatoDataFiltro);
        if (!de.isValid() || !ate.isValid())
            return CondicaoLista::Invalida();
        return CondicaoLista::Com(QStringLiteral(" ((IO_DATA >= :PDE) AND (IO_DATA <= :PATE))"),
                                  {{QStringLiteral("PDE"), de}, {QStringLiteral("PATE"), ate}});
    });
    const auto datasHabilitadas = [this] {
        EdtDe->setEnabled(DbData->currentIndex() == 1);
        EdtAte->setEnabled(DbData->currentIndex() == 1);
    };
    connect(DbData, &QComboBox::currentIndexChanged, this, datasHabilitadas);
    // The signal comes only when the index changes, so the initial state has to be set by a direct
    // call.
    datasHabilitadas();
    // textEdited is emitted for typing but not for setText, so the list follows the keyboard here,
    // while BtnFornecedorClick has to refresh it itself.
    connect(EdtCodFuncio, &QLineEdit::textEdited, this, Seguro([this] { AtualizarLista(); }));
    connect(EdtCodFuncio, &QLineEdit::editingFinished, this, ConferenciaAoSair([this] { EdtCodFuncioExit(); }));
    connect(BtnFornecedor, &QPushButton::clicked, this, Seguro([this] { BtnFornecedorClick(); }));
    for (QLineEdit *e : {EdtDe, EdtAte})
        connect(e, &QLineEdit::editingFinished, this, ConferenciaAoSair([this] { EdtDataExit(); }));
    // Sorting uses stored columns, as the calculated texts do not exist in the database.
    // Situations therefore come by letter: A, C, E, F, that is Aguardando, Cancelada, Em
    // Andamento, Finalizada.
    DefinirOrdens({{QStringLiteral("Data"), QStringLiteral(" ORDER BY IO_DATA")},
                   {QStringLiteral("Forma Pgto"), QStringLiteral(" ORDER BY IO_FORMAPGTO")},
                   {QStringLiteral("Fornecedor"), QStringLiteral(" ORDER BY IO_FORNECEDORNOME")},
                   {QStringLiteral("Imovel"), QStringLiteral(" ORDER BY IO_IMOVEL")},
                   {QStringLiteral("Morador"), QStringLiteral(" ORDER BY IO_MORADOR")},
                   {QStringLiteral("Situação"), QStringLiteral(" ORDER BY IO_SITUACAO")}});
    Iniciar();
}

void TFrm_FiltroOS::EdtDataExit()
{
    // Both dates are checked whichever box was left, because the condition needs the pair. With an
    // invalid one the list is not refreshed.
    if (!QDate::fromString(EdtDe->text(), FormatoDataFiltro).isValid() || !QDate::fromString(EdtAte->text(), FormatoDataFiltro).isValid()) {
        Dialogos::MessageDlg(QStringLiteral("Por Favor, informe uma data Válida"), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        EdtDe->setFocus();
        return;
    }
    AtualizarLista();
}

// Completes the name for a typed code and reports a code that is no number or has no supplier. It
// does not refresh the list, which textEdited has already done during typing.
void TFrm_FiltroOS::EdtCodFuncioExit()
{
    const QString texto = EdtCodFuncio->text().trimmed();
    if (texto.isEmpty()) {
        EdtFuncio->clear();
        return;
    }
    // Checked before the query, so text that is not a number gets its own message and never
    // reaches the database.
    if (!Inteiro(texto)) {
        Dialogos::MessageDlg(QStringLiteral("Por favor, informe um código válido."), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        EdtCodFuncio->setFocus();
        return;
    }
    const auto fornecedor = ordens::FornecedorDoCodigo(DM.SQLConnect(), texto);
    if (!fornecedor) {
        Dialogos::MessageDlg(QStringLiteral("Código de fornecedor inválido."), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        EdtCodFuncio->setFocus();
        return;
    }
    EdtFuncio->setText(fornecedor->nome);
}

void TFrm_FiltroOS::BtnFornecedorClick()
{
    // The search module or its supplier list may be absent; the button then does nothing.
    if (!DMSearch || !DMSearch->cds_fornecedores)
        return;
    Cadeia &fornecedores = *DMSearch->cds_fornecedores;
    // Leaving the look-up without a choice keeps both boxes and the list as they were.
    if (!EscolherNaListaConsulta(this, fornecedores, QStringLiteral("FORNECEDORES - Consulta")))
        return;
    // Name and code are read from the chosen row before the set is closed below.
    EdtFuncio->setText(fornecedores.field(QStringLiteral("FO_NOME")).asString());
    EdtCodFuncio->setText(fornecedores.field(QStringLiteral("FO_CODIGO")).asString());
    fornecedores.close();
    // Needed because setText does not emit textEdited, so the new code would not reach the list by
    // itself.
    AtualizarLista();
}

std::unique_ptr<TFrm_RelPai> TFrm_FiltroOS::CriarRelatorio()
{
    // Position 0, "TODAS", passes an empty text, which hides the agency line in the report. Any
    // later entry is printed as the box shows it, including "SEM AGENCIA...".
    return std::make_unique<TFrm_RelImoveisOS>(this, DM, CbAgencia->currentIndex() > 0 ? CbAgencia->currentText() : QString());
}

TFrm_RelImoveisOS::TFrm_RelImoveisOS(QObject *owner, TDM &dm, const QString &agencia)
    : TFrm_RelPai(owner, dm)
{
    SetPaisagem();
    SetTitulo(QStringLiteral("Relatório de Ordens de Serviços"));
    // Placed from the bottom of the band: 16 up with a height of 14 leaves 2 free below, so in a
    // band 100 high it covers 84 to 98.
    LblAgencia = RLBand1->adicionar<rel::Rotulo>(QRectF(0, RLBand1->altura() - 16, 400, 14), QStringLiteral("Agência: ") + agencia);
    LblAgencia->setVisible(!agencia.isEmpty());
    // The two numbers are start and width. Each column starts 5 after the previous one ends, or 10
    // before Cobrança: 0 + 40 leads to 45, 475 + 105 to 590. The last ends at 990, so widening one
    // means moving those after it.
    AdicionarColuna(QStringLiteral("Os"), QStringLiteral("IO_CODIGO"), 0, 40);
    AdicionarColuna(QStringLiteral("Morador"), QStringLiteral("IO_MORADOR"), 45, 140);
    AdicionarColuna(QStringLiteral("Fornecedor"), QStringLiteral("IO_FORNECEDORNOME"), 190, 140);
    AdicionarColuna(QStringLiteral("Data"), QStringLiteral("IO_DATA"), 335, 60);
    AdicionarColuna(QStringLiteral("Situação"), QStringLiteral("SITUACAO"), 400, 70);
    AdicionarColuna(QStringLiteral("Forma De Pgto"), QStringLiteral("FORMAPGTO"), 475, 105);
    AdicionarColuna(QStringLiteral("Cobrança"), QStringLiteral("COBRANCA"), 590, 75);
    AdicionarColuna(QStringLiteral("Imóvel"), QStringLiteral("IO_IMOVEL"), 670, 45, QStringLiteral("0000"));
    AdicionarColuna(QStringLiteral("Endereço"), QStringLiteral("IM_ENDERECO"), 720, 215);
    AdicionarColuna(QStringLiteral("Locação"), QStringLiteral("LOCACAO"), 940, 50);
}
