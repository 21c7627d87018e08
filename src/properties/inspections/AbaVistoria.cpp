/*
 * Gathers a property's entry inspections, exit inspections and service orders under one set of
 * tabs. MostrarImovelDe() is the way in from a data set: it copies the current row into an
 * ImovelOrdem, hands it to the pages and returns to the entry tab. From then on, changing tabs
 * refreshes the page that comes to the front. The two inspection pages are the same class, told
 * apart by their inspection type, dates and items.
 */
#include "properties/inspections/AbaVistoria.h"

#include "common/data/UDM.h"
#include "common/data/UDMReport.h"
#include "common/data/UDM_2.h"
#include "common/forms/ControlesEdicao.h"
#include "properties/inspections/DocumentoVistoria.h"
#include "properties/inspections/PaginaOrdensServico.h"
#include "properties/inspections/PaginaVistoria.h"
#include "properties/inspections/UCad_ImovelOrdemServico.h"
#include "platform/data/DataSet.h"

#include <QTabWidget>
#include <QVBoxLayout>

AbaVistoria::AbaVistoria(TDM &dm, TDM_2 &dm2, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AbaVistoria"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    PageControlVistoria = new QTabWidget(this);
    PageControlVistoria->setObjectName(QStringLiteral("PageControlVistoria"));
    TabSheet2 = new PaginaVistoria(dm, VistoriaDeEntrada(), *dm2.Cds_DataVistoria, ItensVistoria(dm, VistoriaDeEntrada()), PageControlVistoria);
    TabSheet3 = new PaginaVistoria(dm, VistoriaDeSaida(), *dm2.cds_DataVistoriaSaida, ItensVistoria(dm, VistoriaDeSaida()), PageControlVistoria);
    PageControlVistoria->addTab(TabSheet2, QStringLiteral("Vistoria de Entrada"));
    PageControlVistoria->addTab(TabSheet3, QStringLiteral("Vistoria de Saída"));
    TabSheetOS = new PaginaOrdensServico(dm, PageControlVistoria);
    PageControlVistoria->addTab(TabSheetOS, QStringLiteral("Ordens de Serviço"));
    v->addWidget(PageControlVistoria);
    // Without the report module at construction time, m_documentos stays null and the pages get no
    // document generator. Each lambda copies its own p, so the document is built from the page
    // that asked for it, while both pass the entry page's BtnModelos.
    if (DMReport) {
        m_documentos = std::make_unique<DocumentoVistoria>(dm, DMReport->cds_imoveisVistoria);
        for (PaginaVistoria *p : {TabSheet2, TabSheet3})
            p->DefinirGeradorDocumento([this, p](const TipoVistoria &) {
                m_documentos->Gerar(window(), p->DadosDocumento(), TabSheet2->BtnModelos);
            });
    }
    // Connected after the tabs are added, because QTabWidget emits currentChanged when the first
    // tab goes in and would otherwise refresh a page before it has a property.
    connect(PageControlVistoria, &QTabWidget::currentChanged, this, Seguro([this] { paginaMostrada(); }));
}

AbaVistoria::~AbaVistoria() = default;

void AbaVistoria::DefinirImovel(const ImovelOrdem &imovel, const QString &codigoExibido, bool inserindo)
{
    for (PaginaVistoria *p : {TabSheet2, TabSheet3})
        p->DefinirImovel(imovel.codigo, codigoExibido, imovel.endereco, inserindo);
    TabSheetOS->DefinirImovel(imovel);
}

void AbaVistoria::DefinirNomeImovel(const QString &nome)
{
    for (PaginaVistoria *p : {TabSheet2, TabSheet3})
        p->DefinirNomeImovel(nome);
}

void AbaVistoria::DefinirSomenteLeitura(bool somenteLeitura)
{
    for (PaginaVistoria *p : {TabSheet2, TabSheet3})
        p->DefinirSomenteLeitura(somenteLeitura);
    TabSheetOS->DefinirSomenteLeitura(somenteLeitura);
}

void AbaVistoria::TSVistoriaEnter()
{
    // Switching tabs would fire paginaMostrada() and load the list, yet no signal comes when the
    // entry tab is already current. Blocking the signal and refreshing explicitly gives one load
    // in both cases.
    const QSignalBlocker bloqueio(PageControlVistoria);
    PageControlVistoria->setCurrentWidget(TabSheet2);
    TabSheet2->AtualizarListaVistorias();
}

void AbaVistoria::paginaMostrada()
{
    // The cast matches both inspection pages, so the service orders page needs its own test.
    if (auto *p = qobject_cast<PaginaVistoria *>(PageControlVistoria->currentWidget()))
        p->AtualizarListaVistorias();
    else if (PageControlVistoria->currentWidget() == TabSheetOS)
        TabSheetOS->AtualizarOrdens();
}

void AbaVistoria::MostrarImovelDe(const ds::DataSet &d, const QString &nomeImovel, bool inserindo)
{
    // With a closed or empty data set, the fields below read as empty texts and the numeric codes
    // become 0, which clears the previous property from the pages.
    const bool comImovel = d.isActive() && !d.isEmpty();
    const auto campo = [&](const char *nome) {
        const ds::Field *f = comImovel ? d.findField(QString::fromLatin1(nome)) : nullptr;
        return f ? f->asString() : QString();
    };
    // Code 12 with the name "Centro" gives "12 - Centro"; an empty code gives an empty text
    // instead of a stray " - ".
    const auto codigoENome = [&](const char *codigo, const char *nome) {
        return campo(codigo).isEmpty() ? QString() : campo(codigo) + QStringLiteral(" - ") + campo(nome);
    };
    ImovelOrdem imovel;
    imovel.codigo = campo("IM_CODIGO").toInt();
    imovel.endereco = campo("IM_ENDERECO");
    imovel.proprietario = {campo("IM_PROPIETARIO").toInt(), campo("CL_NOME"), {}};
    imovel.condominio = codigoENome("CD_CODIGO", "CD_NOME");
    imovel.agencia = codigoENome("AC_CODIGO", "AC_NOME");
    imovel.administradora = codigoENome("AD_CODIGO", "AD_NOME");
    imovel.complemento = campo("IM_ENDERECOCOMPL");
    imovel.bairro = campo("BA_NOME");
    imovel.cidade = campo("CI_NOME");
    imovel.status = campo("STATUS");
    // The name and the property go to the pages before TSVistoriaEnter(), which refreshes the
    // entry list and must find the new property in place.
    DefinirNomeImovel(nomeImovel);
    const ds::Field *codigo = comImovel ? d.findField(QStringLiteral("IM_CODIGO")) : nullptr;
    DefinirImovel(imovel, codigo ? codigo->displayText() : QString(), inserindo);
    TSVistoriaEnter();
}
