/*
 * Puts the visit screen on top of the agenda form it shares with reservations. The constructor
 * hands the base class the visits dataset and the TipoAgenda record, then adds two buttons and the
 * controls bound to the visit's own date and key fields. AtualizarBotoes works out from the
 * current row, the edit state and the registered windows which of the two buttons can be used. The
 * click handlers both start from the current visit: one carries its property into a new
 * reservation, the other opens the document generator with the visit's code.
 */
#include "prospects/UCad_Visitas.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/CadastroPai.h"
#include "common/forms/ControlesEdicao.h"
#include "common/forms/RegistroJanelas.h"
#include "documents/AberturaGerador.h"
#include "documents/RegistroGeradores.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using ds::DataSetState;

namespace {

// Used both to ask whether a generator is registered and to open it, so the button's state and its
// click refer to the same document type.
const QString TipoDocumento = QStringLiteral("S");

} // namespace

const TipoAgenda &TFrm_Cad_Visitas::Tipo()
{
    // Built on the first call and shared afterwards. The constructor needs it while the base class
    // is still being built, which works because a static method needs no finished object. The
    // values are positional, so they must keep the order of TipoAgenda's fields; the four status
    // codes and the four captions run in the same order, "A" with "Em &Visita" and "L" with
    // "&Liquidação".
    static const TipoAgenda tipo{
        QStringLiteral("VS"),
        QStringLiteral("Frm_Cad_Visitas"),
        QStringLiteral("VISITAS - Cadastro"),
        QStringLiteral("Cadastro de Visitas a Imóveis"),
        QStringLiteral("US_CADVISITAS"),
        &TDMSearch::cds_ImoveisOferta,
        QStringLiteral("&Concluir"),
        QStringLiteral("Concluir|Conclui ou reativa a visita"),
        QStringLiteral("&Liquidar"),
        QStringLiteral("Liquidar|Liquida a visita"),
        QStringLiteral("Por favor, selecione uma visita antes de efetuar este procedimento!"),
        QStringLiteral("Visita \"conluída\" com sucesso!"),
        QStringLiteral("Visita \"reativada\" com sucesso!"),
        QStringLiteral("Visita \"liquidada\" com sucesso! Deseja cadastrar a locação/venda?"),
        QStringLiteral("Status Visita"),
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("L"), QStringLiteral("R")},
        {QStringLiteral("Em &Visita"), QStringLiteral("&Concluída"), QStringLiteral("&Liquidação"), QStringLiteral("&Reserva")},
        QStringLiteral("Para alterar o status você deve utilizar os botões \"Reservar\", \"Liquidar\" ou \"Concluir\" da barra superior!"),
        QString(),
    };
    return tipo;
}

TFrm_Cad_Visitas::TFrm_Cad_Visitas(QWidget *owner, TDM &dm)
    : TFrm_Cad_Agenda(owner, dm, dm.cds_visitas, Tipo())
{
    // BtnDocumentos must stay the last of the two to be created: AtualizarBotoes tests only that
    // pointer to know that both exist.
    BtnReservar = AdicionarBotao("BtnReservar", QStringLiteral("&Reservar"), QStringLiteral("Reservar|Reserva o imóvel da visita"));
    BtnDocumentos = AdicionarBotao("BtnDocumentos", QStringLiteral("&Documentos"), QStringLiteral("Documentos|Gera documentos da visita"));

    QWidget *pagina = PaginaCadastro;
    // Each edit starts as a child of the page and is bound to its field through the form's DtSrc,
    // so what it shows follows the current row.
    const auto caixa = [this, pagina](const char *nome, const char *campo, int largura) {
        auto *e = new QLineEdit(pagina);
        e->setObjectName(QString::fromLatin1(nome));
        e->setFixedWidth(largura);
        ds::FieldBinding::ligar(e, DtSrc, QString::fromLatin1(campo));
        return e;
    };
    EdtDataVisita = caixa("EdtDataVisita", "VS_DATAVISITA", 90);
    auto *previsao = new QGroupBox(QStringLiteral("Previsão do Termino da Visita"), pagina);
    auto *hp = new QHBoxLayout(previsao);
    EdtDataPrevista = caixa("EdtDataPrevista", "VS_DATAATE", 90);
    EdtHoraPrevista = caixa("EdtHoraPrevista", "VS_HORAATE", 60);
    // Adding the two forecast edits to this layout moves them from the page to the group box, so
    // they show, hide and enable together with it.
    hp->addWidget(new QLabel(QStringLiteral("Data Prevista"), previsao));
    hp->addWidget(EdtDataPrevista);
    hp->addWidget(new QLabel(QStringLiteral("Horário Previsto"), previsao));
    hp->addWidget(EdtHoraPrevista);
    CBChaves = new QCheckBox(QStringLiteral("Chaves Retiradas"), pagina);
    CBChaves->setObjectName(QStringLiteral("CBChaves"));
    ds::FieldBinding::ligar(CBChaves, DtSrc, QStringLiteral("VS_CHAVESRETIRADAS"));
    auto *coluna = new QVBoxLayout;
    auto *linhaVisita = new QHBoxLayout;
    RotuloDatas->setText(QStringLiteral("Data Visita"));
    linhaVisita->addWidget(EdtDataVisita);
    linhaVisita->addWidget(CBChaves);
    linhaVisita->addStretch();
    coluna->addLayout(linhaVisita);
    coluna->addWidget(previsao);
    LinhaDatas->addLayout(coluna);
    // The check box is created after the forecast edits but sits beside the visit date, so
    // creation order would give the wrong tab sequence. The calls form a chain, each starting
    // where the one before ended.
    setTabOrder(EdtImovel, EdtDataVisita);
    setTabOrder(EdtDataVisita, CBChaves);
    setTabOrder(CBChaves, EdtDataPrevista);
    setTabOrder(EdtDataPrevista, EdtHoraPrevista);

    connect(BtnReservar, &QPushButton::clicked, this, Seguro([this] { BtnReservarClick(); }));
    connect(BtnDocumentos, &QPushButton::clicked, this, Seguro([this] { BtnDocumentosClick(); }));
}

void TFrm_Cad_Visitas::AtualizarBotoes()
{
    // The base class goes first, so that BtnRelatorio ends up hidden here whatever the base
    // refresh did with it.
    TFrm_Cad_Agenda::AtualizarBotoes();
    // A refresh can arrive before the constructor has made the extra buttons; both pointers are
    // still null then.
    if (!BtnDocumentos)
        return;
    const Cadeia &vs = Registros();
    const bool editando = vs.isActive() && EmEdicao(vs);
    // The field is read only once the dataset is known to be open and to have a row. With status
    // "A" a visit can be reserved; with "B" the button stays visible but disabled, and during an
    // edit it is hidden altogether.
    const bool ativa = vs.isActive() && !vs.isEmpty() && vs.field(QStringLiteral("VS_STATUS")).asString() == QStringLiteral("A");
    const RegistroJanelas &registro = RegistroJanelas::Principal();
    BtnRelatorio->hide();
    BtnReservar->setVisible(!editando);
    BtnReservar->setEnabled(ativa && registro.TemJanela(QStringLiteral("TFrm_Cad_Reservas")));
    // The documents wait for the visits' generator.
    BtnDocumentos->setEnabled(vs.isActive() && !editando && GeradorRegistrado(TipoDocumento)
                              && registro.TemJanela(QStringLiteral("TFrm_Documentos")));
}

void TFrm_Cad_Visitas::BtnReservarClick()
{
    if (!LinhaParaAlterar())
        return;
    // Any answer other than Sim, closing the box included, leaves without opening the reservation.
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente efetuar a reserva deste imóvel?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    const Cadeia &vs = Registros();
    // Copied before the reservation window opens, so the value no longer depends on where the
    // visits dataset stands afterwards.
    const QString imovel = vs.field(QStringLiteral("VS_IMOVEL")).asString();
    TFrm_Cad_Pai *reservas = AbrirNovoRegistro(QStringLiteral("Cad_Reservas"), QStringLiteral("TFrm_Cad_Reservas"));
    if (!reservas)
        return;
    // As if typed (address, owner, interest, place in the queue); the person is chosen there.
    reservas->DtSrc->dataSet()->field(QStringLiteral("RE_IMOVEL")).setText(imovel);
}

void TFrm_Cad_Visitas::BtnDocumentosClick()
{
    const Cadeia &vs = Registros();
    // A row without VS_CODIGO is turned away as well, since the generator is given that code to
    // find the visit's data.
    if (!vs.isActive() || vs.isEmpty() || vs.field(QStringLiteral("VS_CODIGO")).isNull()) {
        Dialogos::MessageDlg(QStringLiteral("Por Favor, selecione uma visita antes de gerar documentos!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        return;
    }
    AbrirGeradorDoRegistro(this, Dm().SQLConnect(),
                           {TipoDocumento, QStringLiteral("VISITA"),
                            QStringLiteral("Não existe nenhum modelo de documento cadastrado para utilizar dados das Visitas!\r\rPara "
                                           "cadastrar documentos modelos para geração de informações, vá até o menu - "
                                           "Cadastro/Secundários/Modelos de Documentos -."),
                            QStringLiteral("VISITASDOC"), QStringLiteral("VD_VISITA")},
                           vs.field(QStringLiteral("VS_CODIGO")).value());
}
