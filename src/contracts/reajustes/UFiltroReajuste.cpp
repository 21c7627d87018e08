#include "contracts/reajustes/UFiltroReajuste.h"

#include "common/data/Cadeia.h"
#include "common/data/Selecao.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/CadastroPai.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/UCon_Pai.h"
#include "common/forms/uFiltroDados.h"
#include "common/library/ArquivosIni.h"
#include "common/library/FuncoesTexto.h"
#include "contracts/reajustes/RevisaoReajustes.h"
#include "contracts/reajustes/UReajusteAlugueis.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

enum { Selecionada, Filtradas, Todas };
const QString TituloJanela = QStringLiteral("Reajuste de Aluguéis");
const QString FormatoData = QStringLiteral("dd/MM/yyyy");

QDate LerData(const QLineEdit *edit) { return QDate::fromString(edit->text(), FormatoData); }

} // namespace

TFrm_FiltroReajuste::TFrm_FiltroReajuste(QWidget *dono, TDM &dm)
    : QDialog(dono)
    , m_dm(dm)
    , m_lista(std::make_unique<Cadeia>(nullptr, QStringLiteral("cds_reclocacoes"), QStringLiteral("LOCACOES"),
                                       SqlListaReajuste() + QStringLiteral(" order by LO.LO_CODIGO")))
    , m_fonte(new ds::DataSource(m_lista.get(), this))
{
    setObjectName(QStringLiteral("Frm_FiltroReajuste"));
    setWindowTitle(QStringLiteral("ALUGUÉIS - Reajuste"));
    m_lista->dst().setDatabase(dm.SQLConnect());
    m_sqlBase = m_lista->dst().sql();

    auto *titulo = Titulo(this, TituloJanela);
    EdtLocacao = new QLineEdit(this);
    EdtLocacao->setObjectName(QStringLiteral("EdtLocacao"));
    QFont negrito = EdtLocacao->font();
    negrito.setBold(true);
    EdtLocacao->setFont(negrito);
    BtnLocacao = Botao(this, QStringLiteral("..."));
    BtnLocacao->setObjectName(QStringLiteral("BtnLocacao"));
    edtDataDe = EditData(this, QStringLiteral("!99/99/9900;1;_"));
    edtDataDe->setObjectName(QStringLiteral("edtDataDe"));
    EdtData = EditData(this, QStringLiteral("!99/99/9900;1;_"));
    EdtData->setObjectName(QStringLiteral("EdtData"));
    EdtData->setText(Relogio::Hoje().toString(FormatoData));

    auto *caixa = new QGroupBox(QStringLiteral("Locação"), this);
    RGSelecao = new QButtonGroup(caixa);
    auto *opcoes = new QHBoxLayout(caixa);
    for (const QString &t : {QStringLiteral("Selecionada"), QStringLiteral("Filtradas"), QStringLiteral("Todas")}) {
        auto *r = new QRadioButton(t, caixa);
        RGSelecao->addButton(r, RGSelecao->buttons().size());
        opcoes->addWidget(r);
    }
    RGSelecao->button(Selecionada)->setChecked(true);

    DBGridLista = new ds::DbGrid(this);
    DBGridLista->setObjectName(QStringLiteral("DBGridLista"));
    DBGridLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridLista->setDataSource(m_fonte);
    pnFiltro = new QWidget(this);
    lblFiltro = new QLabel(pnFiltro);
    btnRemover = Botao(pnFiltro, QStringLiteral("Retira Filtro"));
    auto *filtro = new QHBoxLayout(pnFiltro);
    filtro->addWidget(new QLabel(QStringLiteral("Filtro Ativo:"), pnFiltro));
    filtro->addWidget(lblFiltro, 1);
    filtro->addWidget(btnRemover);
    pnFiltro->hide();
    btnFiltrar = Botao(this, QStringLiteral("Fi&ltrar"));
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    BtnMarcados = Botao(this, QStringLiteral("\u2713"));
    BtnMarcados->setObjectName(QStringLiteral("BtnMarcados"));
    BtnMarcados->setToolTip(QStringLiteral("Aplica as locações selecionadas"));
    btnTutorial = Botao(this, QStringLiteral("Ver Tutorial"));
    btnTutorial->setObjectName(QStringLiteral("btnTutorial"));
    lbInfo = new QLabel(this);
    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->hide();
    BtnOK = Botao(this, QStringLiteral("&Gerar"));
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnCancelar = Botao(this, QStringLiteral("&Cancelar"));

    auto *codigo = new QHBoxLayout;
    codigo->addWidget(new QLabel(QStringLiteral("Locação"), this));
    codigo->addWidget(EdtLocacao);
    codigo->addWidget(BtnLocacao);
    codigo->addWidget(new QLabel(QStringLiteral("(Opcional) Reajustar de"), this));
    codigo->addWidget(edtDataDe);
    codigo->addWidget(new QLabel(QStringLiteral("Reajustar até a data"), this));
    codigo->addWidget(EdtData);
    codigo->addStretch();
    auto *selecao = new QHBoxLayout;
    selecao->addWidget(caixa);
    selecao->addWidget(btnFiltrar);
    selecao->addWidget(BtnMarcados);
    selecao->addStretch();
    selecao->addWidget(btnTutorial);
    auto *base = new QHBoxLayout;
    base->addWidget(lbInfo);
    base->addWidget(ProgressBar2, 1);
    base->addStretch();
    base->addWidget(BtnOK);
    base->addWidget(BtnCancelar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(titulo);
    v->addWidget(new QLabel(QStringLiteral("Velq"), this));
    v->addLayout(codigo);
    v->addLayout(selecao);
    v->addWidget(pnFiltro);
    v->addWidget(new QLabel(QStringLiteral("Locações"), this));
    v->addWidget(DBGridLista, 1);
    v->addLayout(base);
    resize(860, 560);

    const QString tutorial = LerIniSistema(QStringLiteral("CONFIG"), QStringLiteral("TUTORIAL_Frm_FiltroReajuste"));
    btnTutorial->setVisible(!tutorial.trimmed().isEmpty());
    const auto seguro = [this](void (TFrm_FiltroReajuste::*passo)()) {
        return [this, passo] {
            try {
                (this->*passo)();
            } catch (...) {
                TratarErro(std::current_exception());
            }
        };
    };
    connect(EdtLocacao, &QLineEdit::editingFinished, this, seguro(&TFrm_FiltroReajuste::EdtLocacaoExit));
    connect(BtnLocacao, &QPushButton::clicked, this, seguro(&TFrm_FiltroReajuste::BtnLocacaoClick));
    connect(RGSelecao, &QButtonGroup::idClicked, this, seguro(&TFrm_FiltroReajuste::RGSelecaoClick));
    connect(btnFiltrar, &QPushButton::clicked, this, seguro(&TFrm_FiltroReajuste::btnFiltrarClick));
    connect(btnRemover, &QPushButton::clicked, this, seguro(&TFrm_FiltroReajuste::btnRemoverClick));
    connect(BtnMarcados, &QPushButton::clicked, this, seguro(&TFrm_FiltroReajuste::BtnMarcadosClick));
    connect(BtnOK, &QPushButton::clicked, this, seguro(&TFrm_FiltroReajuste::BtnOKClick));
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnTutorial, &QPushButton::clicked, this, [tutorial] { AreaTrabalho::Abrir(tutorial); });
    connect(DBGridLista, &ds::DbGrid::titleClicked, this, [this](ds::Field *campo) {
        if (campo)
            m_lista->setIndexFieldNames(campo->name());
    });
    EdtLocacao->installEventFilter(this);
    EdtLocacao->setFocus();
}

TFrm_FiltroReajuste::~TFrm_FiltroReajuste()
{
    // The grid and its source go before the list they show.
    delete DBGridLista;
    delete m_fonte;
}

bool TFrm_FiltroReajuste::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EdtLocacao && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_F3) {
            BtnLocacao->click();
            return true;
        }
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && !EdtLocacao->text().trimmed().isEmpty()) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrm_FiltroReajuste::reabrir(const QString &sql)
{
    m_lista->close();
    m_lista->dst().close();
    m_lista->dst().setSql(sql);
    m_lista->open();
    atualizarInfo();
}

void TFrm_FiltroReajuste::restaurarBase()
{
    m_lista->close();
    m_lista->dst().close();
    m_lista->dst().setSql(m_sqlBase);
}

int TFrm_FiltroReajuste::selecao() const { return RGSelecao->checkedId(); }

void TFrm_FiltroReajuste::atualizarInfo()
{
    lbInfo->setText(m_lista->isActive() ? QString::number(m_lista->recordCount()) + QStringLiteral(" Registros Listados...")
                                        : QString());
    pnFiltro->setVisible(!lblFiltro->text().isEmpty());
}

void TFrm_FiltroReajuste::EdtLocacaoExit()
{
    if (EdtLocacao->text().trimmed().isEmpty())
        return;
    EdtLocacao->setText(AjustaTamanho(EdtLocacao->text().trimmed(), 4, QStringLiteral("E"), QStringLiteral("0"), false));
    bool numero = false;
    const int codigo = EdtLocacao->text().toInt(&numero);
    if (numero) {
        restaurarBase();
        m_lista->dst().setSql(ControleCadastro::ComCondicao(m_sqlBase, QStringLiteral(" LO.LO_CODIGO = :PCODIGO")));
        m_lista->dst().setParam(QStringLiteral("PCODIGO"), codigo);
        m_lista->open();
        atualizarInfo();
        if (!m_lista->isEmpty()) {
            RGSelecao->button(Selecionada)->setChecked(true);
            return;
        }
    }
    Dialogos::MessageBox(QStringLiteral("Código de locação inválido. Por favor, informe um código válido."),
                         QStringLiteral("Erro (Código da Locação)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
    if (isVisible())
        EdtLocacao->setFocus();
    restaurarBase();
    atualizarInfo();
}

void TFrm_FiltroReajuste::BtnLocacaoClick()
{
    Cadeia &procura = *DMSearch->cds_procura_locacao;
    const auto fim = qScopeGuard([&procura] { procura.close(); });
    std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(this, procura));
    consulta->setWindowTitle(QStringLiteral("LOCAÇÕES - Consulta"));
    if (consulta->exec() == QDialog::Accepted && procura.isActive() && !procura.isEmpty()) {
        EdtLocacao->setText(procura.field(QStringLiteral("LO_CODIGO")).displayText());
        EdtLocacaoExit();
        EdtData->setFocus();
    }
}

void TFrm_FiltroReajuste::RGSelecaoClick()
{
    const bool selecionada = selecao() == Selecionada;
    EdtLocacao->setEnabled(selecionada);
    BtnLocacao->setEnabled(selecionada);
    if (selecao() == Todas) {
        EdtLocacao->clear();
        lblFiltro->clear();
        reabrir(m_sqlBase);
    } else {
        m_lista->close();
    }
    atualizarInfo();
}

void TFrm_FiltroReajuste::btnFiltrarClick()
{
    if (selecao() == Todas)
        RGSelecao->button(Filtradas)->setChecked(true);
    TfrmFiltroDados filtro(this);
    filtro.DefinirDataSet(m_lista.get(), m_lista->dst().sql());
    filtro.LblTitulo->setText(QStringLiteral("Filtro ao ") + TituloJanela);
    filtro.exec();
    if (filtro.GetCancelado())
        return;
    const QString condicao = filtro.GetFiltroSQL().trimmed();
    try {
        reabrir(condicao.isEmpty() ? m_sqlBase : ControleCadastro::ComCondicao(m_sqlBase, QLatin1Char(' ') + condicao));
        lblFiltro->setText(filtro.GetDescricaoFiltro());
    } catch (const std::exception &erro) {
        Dialogos::MessageDlg(QStringLiteral("Erro ao tentar aplicar o filtro! ") + QString::fromUtf8(erro.what()),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        reabrir(m_sqlBase);
    }
    atualizarInfo();
    m_lista->first();
    EdtLocacao->setText(m_lista->isEmpty() ? QString() : m_lista->field(QStringLiteral("LO_CODIGO")).displayText());
}

void TFrm_FiltroReajuste::btnRemoverClick()
{
    lblFiltro->clear();
    reabrir(m_sqlBase);
}

void TFrm_FiltroReajuste::BtnMarcadosClick()
{
    EdtLocacao->clear();
    lblFiltro->clear();
    restaurarBase();
    const QString condicao = CondicaoSelecionados(TipoSelecao::Locacoes, QStringLiteral("LO.LO_CODIGO"));
    if (condicao.isEmpty()) {
        atualizarInfo();
        return;
    }
    lblFiltro->setText(QStringLiteral("Locações Selecionadas"));
    RGSelecao->button(Filtradas)->setChecked(true);
    reabrir(ControleCadastro::ComCondicao(m_sqlBase, condicao));
}

void TFrm_FiltroReajuste::habilitar(bool sim)
{
    for (QWidget *w : std::initializer_list<QWidget *>{EdtLocacao, BtnLocacao, edtDataDe, EdtData, DBGridLista, btnFiltrar,
                                                       BtnMarcados, BtnOK})
        w->setEnabled(sim);
}

void TFrm_FiltroReajuste::BtnOKClick()
{
    if (!m_lista->isActive() || m_lista->isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Por favor, selecione a(s) locação(ões) antes de receber."),
                             QStringLiteral("Atenção (Locação)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    habilitar(false);
    const auto fim = qScopeGuard([this] {
        ProgressBar2->hide();
        habilitar(true);
    });
    RevisaoReajustes revisao(m_dm.SQLConnect());
    ProgressBar2->setValue(0);
    ProgressBar2->show();
    using Sel = RevisaoReajustes::Selecao;
    const Sel modo = selecao() == Selecionada ? Sel::Selecionada : selecao() == Filtradas ? Sel::Filtradas : Sel::Todas;
    revisao.Gerar(*m_lista, modo, {LerData(EdtData), LerData(edtDataDe)}, [this](int p) { ProgressBar2->setValue(p); });
    ProgressBar2->hide();
    if (revisao.CdsRecLocTemp.isEmpty()) {
        Dialogos::MessageBox(
            modo == Sel::Selecionada
                ? QStringLiteral("A locação selecionada não está no período de reajuste.\r\rVerifique no cadastro da locação:\r1 - A "
                                 "data do último reajuste\r2 - O índice utilizado para o reajuste da locação\r3 - O período em "
                                 "meses utilizado para a locação ser reajustada\r\rOBS: O período para reajuste é contado a partir "
                                 "da data do último reajuste.")
                : QStringLiteral("Não existem locações a reajustar com os critérios selecionados."),
            QStringLiteral("Atenção (Reajuste)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    TFrm_ReajusteAlugueis revisar(isVisible() ? this : parentWidget(), m_dm, revisao, EdtData->text());
    revisar.exec();
    accept();
}

void TFrm_FiltroReajuste::ReajustarLocacao(int locacao)
{
    EdtLocacao->setText(QString::number(locacao));
    EdtData->setText(Relogio::Hoje().toString(FormatoData));
    RGSelecao->button(Selecionada)->setChecked(true);
    try {
        EdtLocacaoExit();
        BtnOKClick();
    } catch (...) {
        TratarErro(std::current_exception());
    }
}
