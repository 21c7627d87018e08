/*
 * Asks for an interval, situation, interest, layout and broker, then queries the prospects and
 * issues one of three reports on them. The base window's own choices are hidden and replaced, and
 * the print button's handler does the whole job itself: check the dates, check the broker, fill a
 * FiltroRelacaoInteressados, run its SQL on the report module's dataset and hand that module to
 * the chosen layout. Each return from that handler clears PreVisualizar, so a preview request does
 * not carry over to the next print. The properties that narrow the query (modo, gerente, agencia,
 * codigoAgencia) are read only at print time and must be set before it.
 */
#include "prospects/UFiltroInteressadosRelacao.h"

#include "common/data/BancoPrincipal.h"
#include "common/data/UDMReport.h"
#include "common/forms/ConsultaCorretores.h"
#include "common/forms/ControlesFiltro.h"
#include "common/library/DireitosUsuario.h"
#include "platform/core/Relogio.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"
#include "prospects/URelInteressadosRelacao.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Turns a button caption into plain text for the report's description: "Ca&ptação" becomes
// "Captação". The text is taken by value, so the button keeps its shortcut.
QString SemAtalho(QString texto)
{
    return texto.remove(u'&');
}

} // namespace

TFrm_FiltroInteressadosRelacao::TFrm_FiltroInteressadosRelacao(QWidget *owner, TDMReport &dmReport)
    : TFrm_FiltroPai(owner, QStringLiteral("QUERY"), &dmReport.cds_interessados.dst(), &dmReport.cds_interessados)
    , m_dmReport(dmReport)
{
    setObjectName(QStringLiteral("Frm_FiltroInteressadosRelacao"));
    setWindowTitle(QStringLiteral("Interessados - Relação"));
    LblTitulo->setText(QStringLiteral("Relação de Interessados"));
    LBOrdem = {QStringLiteral("IN_CODIGO"), QStringLiteral("IN_NOME")};
    RGOrdem.at(0)->setChecked(true);

    // The base's order, name range and filter give way to this report's choices.
    auto *panel2 = findChild<QFrame *>(QStringLiteral("Panel2"));
    // Hides only the panel's direct children, which takes their contents along. It has to run
    // before the new container is created, or the container would be hidden too.
    for (QWidget *w : panel2->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->hide();
    auto *escolhas = new QWidget(panel2);
    panel2->layout()->addWidget(escolhas);
    auto *grade = new QGridLayout(escolhas);
    grade->setContentsMargins(0, 0, 0, 0);

    auto *intervalo = new QGroupBox(QStringLiteral(" Intervalo "), escolhas);
    auto *datas = new QGridLayout(intervalo);
    EdtDataIni = EditData(intervalo);
    EdtDataFim = EditData(intervalo);
    EdtDataIni->setObjectName(QStringLiteral("EdtDataIni"));
    EdtDataFim->setObjectName(QStringLiteral("EdtDataFim"));
    // The interval starts as the last 30 days up to today: opened on 31/01, it proposes 01/01 to
    // 31/01.
    EdtDataIni->setText(Relogio::Hoje().addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    EdtDataFim->setText(Relogio::Hoje().toString(QStringLiteral("dd/MM/yyyy")));
    datas->addWidget(new QLabel(QStringLiteral("Data Inicial"), intervalo), 0, 0);
    datas->addWidget(EdtDataIni, 0, 1);
    datas->addWidget(new QLabel(QStringLiteral("Data Final"), intervalo), 1, 0);
    datas->addWidget(EdtDataFim, 1, 1);
    grade->addWidget(intervalo, 0, 0);

    auto *linha = new QHBoxLayout;
    // The position of each option matters: the checked id is later cast straight to the Situacao
    // and Interesse enums and switched on for the layout. Reordering or inserting a caption here
    // changes what the query receives.
    RGSituacao = GrupoOpcoes(escolhas, QStringLiteral("Situação"),
                             {QStringLiteral("&Ativo"), QStringLiteral("&Inativo"), QStringLiteral("&Já Comprou/Alugou"), QStringLiteral("&Todos")},
                             3, linha);
    RGTipo = GrupoOpcoes(escolhas, QStringLiteral("Tipo"), {QStringLiteral("&Analítico"), QStringLiteral("&Sintético"), QStringLiteral("&Resumido")},
                         0, linha);
    RGInteresse = GrupoOpcoes(escolhas, QStringLiteral("Interesse"),
                              {QStringLiteral("&Comprar"), QStringLiteral("&Alugar"), QStringLiteral("Ca&ptação"), QStringLiteral("&Todos")}, 3,
                              linha);
    grade->addLayout(linha, 1, 0, 1, 2);

    auto *corretores = new QGroupBox(QStringLiteral("Corretores"), escolhas);
    auto *vc = new QVBoxLayout(corretores);
    auto *selecao = new QHBoxLayout;
    RGSelecao = GrupoOpcoes(corretores, QStringLiteral("Seleção"), {QStringLiteral("&Todos"), QStringLiteral("&Selecionado")}, 0, selecao);
    vc->addLayout(selecao);
    auto *corretor = new QHBoxLayout;
    EdtCodGrupo = EditNumero(corretores, 5);
    EdtCodGrupo->setObjectName(QStringLiteral("EdtCodGrupo"));
    EdtCodGrupo->setMaximumWidth(60);
    EdtGrupo = new QLineEdit(corretores);
    EdtGrupo->setObjectName(QStringLiteral("EdtGrupo"));
    BtnGrupo = Botao(corretores, QStringLiteral("..."));
    corretor->addWidget(EdtCodGrupo);
    corretor->addWidget(EdtGrupo, 1);
    corretor->addWidget(BtnGrupo);
    vc->addLayout(corretor);
    grade->addWidget(corretores, 0, 1);
    setFixedSize(640, 420);

    // idClicked comes from the user's click and not from setChecked, so the initial choices leave
    // the flag false. Nothing sets it back: one click in any of the three groups holds until the
    // window is gone.
    for (QButtonGroup *g : {RGSituacao, RGTipo, RGInteresse})
        connect(g, &QButtonGroup::idClicked, this, [this] { m_porCodigo = true; });
    connect(BtnGrupo, &QPushButton::clicked, this, &TFrm_FiltroInteressadosRelacao::BtnGrupoClick);
    connect(EdtCodGrupo, &QLineEdit::editingFinished, this, &TFrm_FiltroInteressadosRelacao::EdtCodGrupoExit);
}

void TFrm_FiltroInteressadosRelacao::BtnGrupoClick()
{
    // A lookup that returns nothing leaves code, name and selection as they were. A chosen broker
    // 7 is written as "0007" and switches the selection to "Selecionado". setText does not raise
    // editingFinished, so the code is not looked up a second time.
    if (const auto c = AbrirConsultaCorretores(this, nullptr, EdtGrupo->text().trimmed())) {
        EdtCodGrupo->setText(QString::number(c->codigo.toInt()).rightJustified(4, u'0'));
        EdtGrupo->setText(c->nome);
        RGSelecao->button(1)->setChecked(true);
    }
}

// Tells the user the code is no good, returns to the code box and drops the old name, so that no
// broker's name stands beside a code that does not match it. The typed code stays for correction.
void TFrm_FiltroInteressadosRelacao::recusarCorretor()
{
    Dialogos::MessageBox(QStringLiteral("Código do corretor inválido. Por favor, informe um código válido."),
                         QStringLiteral("Erro (Código do corretor)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
    EdtCodGrupo->setFocus();
    EdtGrupo->clear();
}

bool TFrm_FiltroInteressadosRelacao::EdtCodGrupoExit()
{
    const QString codigo = EdtCodGrupo->text().trimmed();
    // An empty code is accepted here, since leaving the box blank is fine while all brokers are
    // wanted. A caller that needs a broker must test for the empty code itself, as the print does.
    if (codigo.isEmpty()) {
        EdtGrupo->clear();
        return true;
    }
    // Shows the code with at least four digits, "12" as "0012", while the lookup below uses the
    // text as it was typed.
    EdtCodGrupo->setText(QString::number(codigo.toLongLong()).rightJustified(4, u'0'));
    QString nome;
    // A failed lookup counts as a broker not found: the user gets the invalid code message and the
    // exception goes no further.
    try {
        nome = NomeCorretorPorCodigo(BancoPrincipal(), codigo);
    } catch (...) {
        nome.clear();
    }
    if (nome.isEmpty()) {
        recusarCorretor();
        return false;
    }
    EdtGrupo->setText(nome);
    RGSelecao->button(1)->setChecked(true);
    return true;
}

void TFrm_FiltroInteressadosRelacao::BtnImprimirClick()
{
    const auto de = ds::Formato::LerData(EdtDataIni->text().trimmed());
    const auto ate = ds::Formato::LerData(EdtDataFim->text().trimmed());
    // Both dates are checked in turn and the first bad one gets the message and the focus. Past
    // this loop the two optionals hold valid dates, which is what allows them to be dereferenced
    // below.
    for (const auto &[data, caixa] : {std::pair{de, EdtDataIni}, std::pair{ate, EdtDataFim}})
        if (!data || !data->isValid()) {
            Dialogos::MessageDlg(QStringLiteral("Data inválida, proceda a correção."), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
            caixa->setFocus();
            PreVisualizar = false;
            return;
        }
    FiltroRelacaoInteressados f;
    // Anything but "NORMAL" selects the archive, a blank mode included. Case and outer spaces do
    // not count, so " normal " is still the registry.
    f.morto = m_modo.trimmed().toUpper() != u"NORMAL";
    f.de = *de;
    f.ate = *ate;
    f.situacao = FiltroRelacaoInteressados::Situacao(RGSituacao->checkedId());
    f.interesse = FiltroRelacaoInteressados::Interesse(RGInteresse->checkedId());
    f.porCodigo = m_porCodigo;
    const bool selecionado = RGSelecao->checkedId() == 1;
    if (selecionado) {
        // The code is checked again because the print may come without the box having been left. A
        // wrong code has already been refused inside EdtCodGrupoExit; the empty one passes there,
        // so it is refused here. Either way the user sees a single message.
        if (EdtCodGrupo->text().trimmed().isEmpty() || !EdtCodGrupoExit()) {
            if (EdtCodGrupo->text().trimmed().isEmpty())
                recusarCorretor();
            PreVisualizar = false;
            return;
        }
        f.corretor = EdtCodGrupo->text().trimmed().toInt();
    } else {
        // The opener's agency counts only when no single broker is selected; a chosen broker
        // replaces it.
        f.agencia = AgenciaEscolhida::De(m_agencia, m_codigoAgencia);
    }
    // Prospect lists show a broker user only their own prospects.
    if (DireitosUsuario::Flag(QStringLiteral("US_USUARIOECORRETOR")) == u"S" && m_gerente != u"S")
        f.corretorUsuario = DireitosUsuario::Flag(QStringLiteral("US_CORRETOR")).trimmed().toInt();

    Cadeia &lista = m_dmReport.cds_interessados;
    try {
        const ConsultaInteressados c = SqlRelacaoInteressados(f);
        // The dataset is shared through the report module, so it is closed and its earlier index
        // dropped before the new command goes in. The parameters follow the command they belong
        // to, and the open comes last.
        lista.close();
        lista.setIndexFieldNames({});
        lista.setCommandText(c.sql);
        for (const auto &[nome, valor] : c.parametros)
            lista.setParam(nome, valor);
        lista.open();
    } catch (...) {
        // Leaves the dataset closed after a failure, so no half-prepared list stays behind, and
        // then shows the error.
        lista.close();
        PreVisualizar = false;
        TratarErro(std::current_exception());
        return;
    }
    if (lista.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Os critérios não resultam em um relatório válido ou a tabela está vazia."),
                             QStringLiteral("Atenção (Filtro)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        PreVisualizar = false;
        return;
    }
    QString descricao = QStringLiteral("Intervalo: De ") + EdtDataIni->text() + QStringLiteral(" a ") + EdtDataFim->text()
                        + QStringLiteral("  - Interesse: ") + SemAtalho(RGInteresse->checkedButton()->text());
    if (selecionado)
        descricao += QStringLiteral(" Corretor: ") + EdtGrupo->text();
    std::unique_ptr<TFrm_RelPaiSimples> relatorio;
    // The class suffixes do not follow the option order: option 0, analytic, is Relacao2; option
    // 1, synthetic, is Relacao; option 2, summary, is Relacao3.
    switch (RGTipo->checkedId()) {
    case 1:
        relatorio = std::make_unique<TFrm_RelInteressadosRelacao>(nullptr, m_dmReport);
        break;
    case 2:
        relatorio = std::make_unique<TFrm_RelInteressadosRelacao3>(nullptr, m_dmReport);
        break;
    default:
        relatorio = std::make_unique<TFrm_RelInteressadosRelacao2>(nullptr, m_dmReport);
        break;
    }
    // The report has no owner besides the unique_ptr, so it lives until this method returns. Title
    // and description must be set before it is issued.
    relatorio->SetTitulo(LblTitulo->text());
    relatorio->LblDescr->setTexto(descricao);
    EmitirRelatorio(*relatorio);
    PreVisualizar = false;
}
