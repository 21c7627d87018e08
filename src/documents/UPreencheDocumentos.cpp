#include "documents/UPreencheDocumentos.h"

#include "common/data/UDMRelatoriosFastReport.h"
#include "common/forms/ExibirModal.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/ValorExtenso.h"
#include "platform/report/Elementos.h"
#include "platform/report/Relatorio.h"
#include "platform/report/Saidas.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "user_reports/AberturaRelatorios.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

QLineEdit *Edit(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

QButtonGroup *Pessoa(QWidget *pai, const char *nome, QGroupBox *&caixa)
{
    caixa = new QGroupBox(pai);
    caixa->setObjectName(QString::fromLatin1(nome));
    auto *grupo = new QButtonGroup(caixa);
    auto *h = new QHBoxLayout(caixa);
    int id = 0;
    for (const QString &texto : {QStringLiteral("&Física"), QStringLiteral("&Jurídica")}) {
        auto *r = new QRadioButton(texto, caixa);
        grupo->addButton(r, id++);
        h->addWidget(r);
    }
    grupo->button(0)->setChecked(true);
    return grupo;
}

QString Documento(const QButtonGroup *pessoa, const QString &numero)
{
    if (numero.trimmed().isEmpty())
        return {};
    return (pessoa->checkedId() == 1 ? QStringLiteral(", CNPJ ") : QStringLiteral(", CPF ")) + numero.trimmed();
}

// The templates of "DOCUMENTOS AVULSOS" over the documents' rows ("Recibos").
relusr::AberturaRelatorios AberturaDocumentos()
{
    relusr::AberturaRelatorios a;
    a.grupo = QStringLiteral("DOCUMENTOS AVULSOS");
    a.condicao = relusr::AberturaRelatorios::Condicao::Igual;
    a.valorCondicao = a.grupo;
    return a;
}

} // namespace

TFrm_PreencheDocumentos::TFrm_PreencheDocumentos(QWidget *owner)
    : QDialog(owner)
    , PageControl1(new QTabWidget(this))
{
    setObjectName(QStringLiteral("Frm_PreencheDocumentos"));
    setWindowTitle(QStringLiteral("Velquora - Preenchimento de Documentos Automaticamente"));
    auto *recibos = TSRecibos = new QWidget(PageControl1);
    recibos->setObjectName(QStringLiteral("TSRecibos"));
    PageControl1->addTab(recibos, QStringLiteral("Recibos"));

    EdtPagante = Edit(recibos, "EdtPagante");
    QGroupBox *caixaPessoa = nullptr;
    RGPessoa = Pessoa(recibos, "RGPessoa", caixaPessoa);
    EdtPaganteCPF = Edit(recibos, "EdtPaganteCPF");
    EdtValor = Edit(recibos, "EdtValor");
    EdtData = Edit(recibos, "EdtData");
    EdtReferente = Edit(recibos, "EdtReferente");
    auto *emitente = new QGroupBox(QStringLiteral("Emitente"), recibos);
    EdtEmitente = Edit(emitente, "EdtEmitente");
    QGroupBox *caixaEmitente = nullptr;
    RGPessoaEmitente = Pessoa(emitente, "RGPessoaEmitente", caixaEmitente);
    EdtCPF = Edit(emitente, "EdtCPF");
    EdtEndereco = Edit(emitente, "EdtEndereco");
    EdtCEP = Edit(emitente, "EdtCEP");
    EdtBairro = Edit(emitente, "EdtBairro");
    EdtCidade = Edit(emitente, "EdtCidade");
    EdtEstado = Edit(emitente, "EdtEstado");
    auto *fe = new QFormLayout(emitente);
    fe->addRow(QStringLiteral("Nome"), EdtEmitente);
    fe->addRow(caixaEmitente);
    fe->addRow(QStringLiteral("CPF/CNPJ"), EdtCPF);
    fe->addRow(QStringLiteral("Endereço"), EdtEndereco);
    fe->addRow(QStringLiteral("CEP"), EdtCEP);
    fe->addRow(QStringLiteral("Bairro"), EdtBairro);
    fe->addRow(QStringLiteral("Cidade"), EdtCidade);
    fe->addRow(QStringLiteral("Estado"), EdtEstado);

    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Recebemos do Sr.(a)"), EdtPagante);
    f->addRow(caixaPessoa);
    f->addRow(QStringLiteral("CPF/CNPJ"), EdtPaganteCPF);
    f->addRow(QStringLiteral("Valor"), EdtValor);
    f->addRow(QStringLiteral("Data"), EdtData);
    f->addRow(QStringLiteral("Referente a"), EdtReferente);
    auto *v = new QVBoxLayout(recibos);
    v->addLayout(f);
    v->addWidget(emitente);

    // The cheque page, shown in the mode "CHEQUES" only.
    TSCheques = new QWidget(PageControl1);
    TSCheques->setObjectName(QStringLiteral("TSCheques"));
    PageControl1->addTab(TSCheques, QStringLiteral("Cheques"));
    PageControl1->setTabVisible(PageControl1->indexOf(TSCheques), false);
    GridCheques = new ds::DbGrid(TSCheques);
    GridCheques->setObjectName(QStringLiteral("GridCheques"));
    auto *cheques = new QVBoxLayout(TSCheques);
    cheques->addWidget(GridCheques);
    if (DMRelatoriosFastReport) {
        DMRelatoriosFastReport->EsvaziarRecibosTemp();
        m_fonteCheques = new ds::DataSource(&DMRelatoriosFastReport->Cds_RecibosTemp, this);
        GridCheques->setDataSource(m_fonteCheques);
        for (const auto &[campo, largura] : {std::pair{"Valor", 80}, {"ValorExtenso", 330}, {"Referente", 220}, {"Local", 120},
                                             {"DataNormal", 80}, {"Data", 180}, {"Emitente", 200}, {"ChequeCruzado", 60}})
            GridCheques->setFieldWidth(QString::fromLatin1(campo), largura);
    }

    BtnGerar = new QPushButton(QStringLiteral("Gerar &Documento"), this);
    BtnGerar->setObjectName(QStringLiteral("BtnGerar"));
    BtnGerar->setAutoDefault(false);
    BtnSair = new QPushButton(QStringLiteral("&Sair"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    BtnSair->setAutoDefault(false);
    connect(BtnSair, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnGerar);
    botoes->addWidget(BtnSair);
    layout->addLayout(botoes);
    connect(BtnGerar, &QPushButton::clicked, this, &TFrm_PreencheDocumentos::BtnGerarClick);
    resize(560, 560);
}

void TFrm_PreencheDocumentos::Preencher(const DadosRecibo &d)
{
    EdtPagante->setText(d.pagante.nome);
    RGPessoa->button(d.pagante.juridica ? 1 : 0)->setChecked(true);
    EdtPaganteCPF->setText(d.pagante.documento);
    EdtValor->setText(d.valor ? d.valor->toBr() : QString());
    EdtData->setText(d.data.toString(QStringLiteral("dd/MM/yyyy")));
    EdtReferente->setText(d.referente);
    EdtEmitente->setText(d.emitente.nome);
    RGPessoaEmitente->button(d.emitente.juridica ? 1 : 0)->setChecked(true);
    EdtCPF->setText(d.emitente.documento);
    EdtEndereco->setText(d.endereco);
    EdtCEP->setText(d.cep);
    EdtBairro->setText(d.bairro);
    EdtCidade->setText(d.cidade);
    EdtEstado->setText(d.estado);
}

rel::Documento TFrm_PreencheDocumentos::GerarRecibo() const
{
    const Currency valor = Currency::parseBr(EdtValor->text()).value_or(Currency());
    rel::Relatorio r;
    r.setTitulo(QStringLiteral("Recibo"));
    rel::Banda *banda = r.adicionarBanda(rel::TipoBanda::Titulo, 360);
    QFont titulo = r.fonte();
    titulo.setPixelSize(22);
    titulo.setBold(true);
    banda->adicionar<rel::Rotulo>(QRectF(0, 0, 400, 30), QStringLiteral("RECIBO"))->setFonte(titulo);
    banda->adicionar<rel::Rotulo>(QRectF(480, 0, 230, 30), QStringLiteral("R$ ") + valor.toBr())->setFonte(titulo);
    banda->adicionar<rel::Memo>(QRectF(0, 50, 710, 120),
                                QStringLiteral("Recebemos do Sr.(a) ") + EdtPagante->text() + Documento(RGPessoa, EdtPaganteCPF->text())
                                    + QStringLiteral(", a importância de R$ ") + valor.toBr() + QStringLiteral(" (")
                                    + ValorPorExtenso(valor, true) + QStringLiteral("), referente a ") + EdtReferente->text() + u'.');
    QStringList emitente{EdtEmitente->text() + Documento(RGPessoaEmitente, EdtCPF->text())};
    const QString endereco = QStringList{EdtEndereco->text(), EdtBairro->text(), EdtCEP->text()}.filter(QRegularExpression(QStringLiteral("\\S"))).join(QStringLiteral(" - "));
    if (!endereco.isEmpty())
        emitente << endereco;
    const QString cidade = QStringList{EdtCidade->text(), EdtEstado->text()}.filter(QRegularExpression(QStringLiteral("\\S"))).join(u'/');
    banda->adicionar<rel::Memo>(QRectF(0, 190, 710, 30), (cidade.isEmpty() ? QString() : cidade + QStringLiteral(", ")) + EdtData->text());
    banda->adicionar<rel::Linha>(QLineF(200, 280, 600, 280));
    banda->adicionar<rel::Memo>(QRectF(200, 285, 400, 60), emitente.join(u'\n'));
    return r.gerar();
}

void TFrm_PreencheDocumentos::DefinirModo(const QString &modo)
{
    m_modo = modo;
    const bool cheques = modo == u"CHEQUES";
    PageControl1->setTabVisible(PageControl1->indexOf(TSRecibos), !cheques);
    PageControl1->setTabVisible(PageControl1->indexOf(TSCheques), cheques);
    if (cheques) {
        PageControl1->setCurrentWidget(TSCheques);
        resize(std::max(width(), 960), height());
    }
    // The cheques end with the report generator: nothing to press without one.
    BtnGerar->setEnabled(!cheques || (m_fonteCheques && RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_GeradorRelatorios"))));
}

void TFrm_PreencheDocumentos::BtnGerarClick()
{
    if (m_modo != u"CHEQUES") {
        rel::Visualizar(GerarRecibo(), this);
        return;
    }
    if (DMRelatoriosFastReport)
        relusr::AbrirGeradorRelatorios(this, DMRelatoriosFastReport->SQLConnect(), AberturaDocumentos());
}

void TFrm_PreencheDocumentos::done(int resultado)
{
    if (m_fonteCheques && DMRelatoriosFastReport)
        DMRelatoriosFastReport->Cds_RecibosTemp.close();
    QDialog::done(resultado);
}

void RegistrarJanelasDocumentos(RegistroJanelas &registro)
{
    for (const char *classe : {"TFrm_PreencheDocumentos", "Ut_PreencheDocumentos"})
        registro.RegistrarJanela(QString::fromLatin1(classe), [](QWidget *dono) { return new TFrm_PreencheDocumentos(dono); });
}
