/*
 * Prints, exports or redesigns a publication report of the properties found by the search. It
 * works on the search window's own result set and not on a copy, so the filter and sort order set
 * for the report also change what that window holds. PrepararPublicacao sets them before each
 * report or designer session, gerar turns the rows into a document, and restaurar puts the result
 * back once, however the window goes away.
 */
#include "properties/search/UPublicacao.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/library/ArquivosIni.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/report/FonteDataSet.h"
#include "platform/report/Saidas.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"
#include "properties/search/UPesqImoveis.h"
#include "user_reports/ArquivosRelatorio.h"
#include "user_reports/DesignerRelatorios.h"
#include "user_reports/ModelosEntregues.h"
#include "user_reports/RelatorioUsuario.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Generation and the designer both receive the rows under this one name, so a layout edited in the
// designer refers to the same data set when the report is generated.
const QString Conjunto = QStringLiteral("ImoveisPublicacao");

// Button slots run through here: an exception, such as the one gerar throws when the layout cannot
// be loaded, goes to TratarErro instead of escaping into Qt's event loop.
void protegido(const std::function<void()> &passo)
{
    try {
        passo();
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

} // namespace

// The search's sort order is saved in the initializer list, before PrepararPublicacao can replace
// it; restaurar needs it later.
TFrm_Publicacao::TFrm_Publicacao(TFrmPesquisaImoveis &pesquisa, TDM &dm)
    : QDialog(&pesquisa)
    , m_pesquisa(pesquisa)
    , m_dm(dm)
    , m_ordem(pesquisa.Resultado().indexFieldNames())
{
    setObjectName(QStringLiteral("Frm_Publicacao"));
    setWindowTitle(QStringLiteral("Publicação de Imóveis em Oferta"));
    auto *v = new QVBoxLayout(this);
    auto *lista = new QGroupBox(QStringLiteral("Lista de Imóveis"), this);
    auto *l = new QVBoxLayout(lista);
    DBGrid1 = new ds::DbGrid(lista);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setMarkField(QStringLiteral("MARCADO"));
    DBGrid1->setDataSource(new ds::DataSource(&pesquisa.Resultado(), DBGrid1));
    DBGrid1->modelo()->definirColunas({{QStringLiteral("MARCADO"), QStringLiteral("a")},
                                       {QStringLiteral("IM_CODIGO"), QStringLiteral("Código")},
                                       {QStringLiteral("AC_SIGLA"), QStringLiteral("AG")},
                                       {QStringLiteral("IM_TIPO"), QStringLiteral("Tipo")},
                                       {QStringLiteral("IM_QUANTQUARTOS"), QStringLiteral("Dorm")},
                                       {QStringLiteral("IM_ENDERECO"), QStringLiteral("Endereço")},
                                       {QStringLiteral("IM_VALORESPLOCACAO"), QStringLiteral("Locação")},
                                       {QStringLiteral("IM_VALORESPVENDA"), QStringLiteral("Venda")}});
    l->addWidget(DBGrid1);
    v->addWidget(lista, 1);
    auto *botoes = new QHBoxLayout;
    BtnOK = new QPushButton(QStringLiteral("&Visualizar"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BitBtn1 = new QPushButton(QStringLiteral("&Alterar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("&Exportar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    botoes->addStretch();
    for (QPushButton *b : {BtnOK, BitBtn1, BitBtn2, BtnCancelar})
        botoes->addWidget(b);
    v->addLayout(botoes);
    connect(BtnOK, &QPushButton::clicked, this, [this] { protegido([this] { BtnOKClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { protegido([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { protegido([this] { BitBtn2Click(); }); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Covers accept and reject. The close event and the destructor call restaurar as well, and its
    // flag lets only the first call act.
    connect(this, &QDialog::finished, this, [this] { restaurar(); });

    QString pasta;
    LerGravarIniSistema(QStringLiteral("LE"), QStringLiteral("INSTALACAO"), QStringLiteral("Caminho"),
                        QCoreApplication::applicationDirPath() + u'/', pasta);
    // BitBtn2Click appends the file name directly to this folder, so the value has to end in a
    // separator.
    PastaInstalacao = pasta;
    // The delivered layout is written when the agency has none.
    relusr::EscreverModelosEntregues();
    // Without a designer function registered there is nothing to call, so the button stays
    // disabled.
    BitBtn1->setEnabled(static_cast<bool>(relusr::DesignerRelatorios()));
    resize(760, 520);
}

TFrm_Publicacao::~TFrm_Publicacao()
{
    restaurar();
}

QString TFrm_Publicacao::CaminhoModelo() const
{
    return relusr::CaminhoRelatorio(QStringLiteral("publicacao"));
}

// The marked rows (every row when none is), by agency, type, district and
// bedrooms; the marks stay in the rows.
void TFrm_Publicacao::PrepararPublicacao()
{
    // The old filter goes first, so marks changed since the last run count afresh. An empty list
    // after filtering means no row is marked, and the filter is lifted again: of 40 rows with 3
    // marked, 3 remain; with none marked, all 40 do.
    Cadeia &r = m_pesquisa.Resultado();
    r.setFiltered(false);
    r.setIndexFieldNames(QStringLiteral("AC_NOME;IM_TIPO;IM_BAIRRO;IM_QUANTQUARTOS"));
    r.setFilter(QStringLiteral("MARCADO = 'a'"));
    r.setFiltered(true);
    if (r.isEmpty())
        r.setFiltered(false);
    r.first();
}

rel::Documento TFrm_Publicacao::gerar()
{
    const relusr::Carregado carregado = relusr::CarregarRelatorio(CaminhoModelo());
    if (!carregado.modelo)
        throw std::runtime_error(carregado.erro.toStdString());
    // Runs only once the layout has loaded, so a failed load leaves the list's filter and order
    // untouched.
    PrepararPublicacao();
    // The report receives this source by pointer, so it must outlive the call to gerar below.
    rel::FonteDataSet dados(m_pesquisa.Resultado());
    relusr::RelatorioUsuario relatorio(*carregado.modelo, {{Conjunto, &dados}}, relusr::PastaRelatorios());
    return relatorio.gerar();
}

// Returns a reference to a static function, so a caller can assign another preview in its place;
// the replacement then holds for every window in the process.
std::function<void(const rel::Documento &, QWidget *)> &TFrm_Publicacao::Visualizacao()
{
    static std::function<void(const rel::Documento &, QWidget *)> visualizar = [](const rel::Documento &d, QWidget *dono) {
        rel::Visualizar(d, dono);
    };
    return visualizar;
}

// Replaceable in the same way as the preview. An empty string means that the user chose no file.
std::function<QString(const QString &, QWidget *)> &TFrm_Publicacao::EscolhaArquivo()
{
    static std::function<QString(const QString &, QWidget *)> escolher = [](const QString &sugerido, QWidget *dono) {
        return QFileDialog::getSaveFileName(dono, QString(), sugerido, QStringLiteral("Arquivos PDF (*.pdf)"));
    };
    return escolher;
}

void TFrm_Publicacao::BtnOKClick()
{
    Cadeia &r = m_pesquisa.Resultado();
    r.disableControls();
    // The guard turns the controls back on even when gerar throws. Until the preview call returns,
    // bound grids do not follow the cursor as it moves through the rows.
    const auto volta = qScopeGuard([&r] { r.enableControls(); });
    Visualizacao()(gerar(), this);
}

void TFrm_Publicacao::BitBtn1Click()
{
    if (!relusr::DesignerRelatorios())
        return;
    // The designer gets the same filtered and sorted rows that the report would print.
    PrepararPublicacao();
    rel::FonteDataSet dados(m_pesquisa.Resultado());
    relusr::DesignerRelatorios()(this, CaminhoModelo(), {{Conjunto, &dados}}, m_dm.SQLConnect());
}

void TFrm_Publicacao::BitBtn2Click()
{
    // The file is asked for first, so cancelling neither generates the report nor touches the
    // list.
    QString arquivo = EscolhaArquivo()(PastaInstalacao + QStringLiteral("Publicacao.pdf"), this);
    if (arquivo.isEmpty())
        return;
    // "lista" becomes "lista.pdf", while "LISTA.PDF" is kept as typed.
    if (!arquivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".pdf");
    if (!rel::SalvarPdf(gerar(), arquivo))
        Dialogos::MessageDlg(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo + u'.', Dialogos::Tipo::Erro, Dialogos::BotaoOk);
}

// The search gets its whole result back, unmarked, in its own order.
void TFrm_Publicacao::restaurar()
{
    // The flag is set before the work starts, so later calls return at once and a failed attempt
    // is not repeated.
    if (std::exchange(m_restaurado, true))
        return;
    // The destructor also comes through here, and an exception leaving a destructor would end the
    // program.
    try {
        Cadeia &r = m_pesquisa.Resultado();
        r.setFiltered(false);
        // Opened again: the marks go with this window.
        r.close();
        // The order is set while the set is closed, so the rows come back already sorted as the
        // search had them.
        r.setIndexFieldNames(m_ordem);
        r.open();
    } catch (const std::exception &) {
    }
}

void TFrm_Publicacao::closeEvent(QCloseEvent *evento)
{
    // Runs ahead of the base class, whose reject emits finished; that second call then finds the
    // work done.
    restaurar();
    QDialog::closeEvent(evento);
}
