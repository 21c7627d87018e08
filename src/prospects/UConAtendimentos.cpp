/*
 * Lets the user pick a prospect from the attendances scheduled up to a date. The caller sets the
 * manager and agency properties before showing the dialog; the first show then runs the search
 * with today's date already typed. The search opens m_lista, which the grid displays through
 * m_fonte, and sets the count and the select button to match. Choosing a row stores its code in
 * m_escolhido and accepts, and the caller reads it back as a property.
 */
#include "prospects/UConAtendimentos.h"

#include "common/data/Cadeia.h"
#include "common/forms/CabecalhoJanela.h"
#include "common/forms/ControlesFiltro.h"
#include "common/library/DireitosUsuario.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"
#include "prospects/GradesInteressados.h"
#include "prospects/OperacoesInteressados.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// m_lista has to stay declared before m_fonte in the class: members are initialised in declaration
// order, and the data source is built from the list's pointer.
TFrm_ConAtendimentos::TFrm_ConAtendimentos(QWidget *owner)
    : QDialog(owner)
    , m_lista(ListaInteressados(this, "cds_atendimentosagendados", "INTERESSADOS"))
    , m_fonte(new ds::DataSource(m_lista.get(), this))
{
    setObjectName(QStringLiteral("Frm_ConAtendimentos"));
    setWindowTitle(QStringLiteral("ATENDIMENTOS AGENDADOS - Consulta"));
    auto *geral = new QVBoxLayout(this);
    auto *faixa = new QHBoxLayout;
    CabecalhoJanela(this, faixa, QStringLiteral("Consulta de Atendimentos Agendados"), QStringLiteral("Velquora"));
    geral->addLayout(faixa);
    auto *pesquisa = new QHBoxLayout;
    pesquisa->addWidget(new QLabel(QStringLiteral("Até a data de"), this));
    EdtData = EditData(this, QStringLiteral("!99/99/9900;1;_"));
    EdtData->setObjectName(QStringLiteral("EdtData"));
    EdtData->setText(Relogio::Hoje().toString(QStringLiteral("dd/MM/yyyy")));
    // The filter is what makes Enter in the date edit run the search.
    EdtData->installEventFilter(this);
    pesquisa->addWidget(EdtData);
    BtnExecutaPesquisa = Botao(this, QStringLiteral("Pesquisar"));
    pesquisa->addWidget(BtnExecutaPesquisa);
    pesquisa->addStretch();
    LblQuantidade = new QLabel(this);
    LblQuantidade->setObjectName(QStringLiteral("LblQuantidade"));
    pesquisa->addWidget(LblQuantidade);
    geral->addLayout(pesquisa);
    DBGrid2 = GradeInteressados(this, *m_lista, m_fonte,
                                {{"IN_ATENDIMENTODATA", "Data"},
                                 {"IN_ATENDIMENTOHORA", "Hora"},
                                 {"IN_NOME", "Nome"},
                                 {"IN_ATENDIMENTODESCRICAO", "Descrição"}});
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    geral->addWidget(DBGrid2, 1);
    auto *botoes = new QHBoxLayout;
    BtnSelecionar = Botao(this, QStringLiteral("&Selecionar"));
    BitBtn1 = Botao(this, QStringLiteral("&Fechar"));
    botoes->addStretch();
    botoes->addWidget(BtnSelecionar);
    botoes->addWidget(BitBtn1);
    geral->addLayout(botoes);
    resize(760, 480);

    connect(BtnExecutaPesquisa, &QPushButton::clicked, this, &TFrm_ConAtendimentos::BtnExecutaPesquisaClick);
    connect(BtnSelecionar, &QPushButton::clicked, this, &TFrm_ConAtendimentos::BtnSelecionarClick);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid2, &ds::DbGrid::cellDoubleClicked, this, &TFrm_ConAtendimentos::BtnSelecionarClick);
    connect(DBGrid2, &ds::DbGrid::titleClicked, this, &TFrm_ConAtendimentos::DBGrid2TitleClick);
    // Stays disabled until a search brings at least one row.
    BtnSelecionar->setEnabled(false);
}

// Defined here because the header only forward-declares Cadeia, and the unique_ptr needs the
// complete type to delete it.
TFrm_ConAtendimentos::~TFrm_ConAtendimentos() = default;

void TFrm_ConAtendimentos::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // The search waits for the first show because the properties that restrict it are set after
    // construction. Later shows keep the list and the date as they were.
    if (m_mostrado)
        return;
    m_mostrado = true;
    BtnExecutaPesquisaClick();
    EdtData->setFocus();
}

bool TFrm_ConAtendimentos::BtnExecutaPesquisaClick()
{
    const auto data = ds::Formato::LerData(EdtData->text().trimmed());
    // Text that can't be read and a date that doesn't exist are both refused here, before the
    // list, the count or the button is touched.
    if (!data || !data->isValid()) {
        Dialogos::MessageDlg(QStringLiteral("Data inválida, proceda a correção."), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        EdtData->setFocus();
        return false;
    }
    // A broker sees only their own attendances unless they are also a manager. With the flag "S"
    // and m_gerente at its default "N", the broker's code goes into the query; with m_gerente "S",
    // a null value goes instead.
    const bool doCorretor = DireitosUsuario::Flag(QStringLiteral("US_USUARIOECORRETOR")) == u"S" && m_gerente != u"S";
    try {
        const QVariant corretor = doCorretor ? QVariant(DireitosUsuario::Flag(QStringLiteral("US_CORRETOR")).trimmed().toInt()) : QVariant();
        AbrirConsulta(*m_lista, SqlAtendimentosAgendados(corretor, AgenciaEscolhida::De(m_agencia, m_codigoAgencia), *data));
    } catch (...) {
        // Closing the list makes the count below 0 and disables the select button, so rows of an
        // earlier search can't be chosen after an error. The method still returns true, since
        // false is kept for a bad date.
        m_lista->close();
        TratarErro(std::current_exception());
    }
    const int linhas = m_lista->isActive() ? m_lista->recordCount() : 0;
    LblQuantidade->setText(QString::number(linhas) + QStringLiteral(" registros"));
    BtnSelecionar->setEnabled(linhas > 0);
    // Only a search that opened and found nothing gets this message; after an error the list is
    // closed and the user has already been told.
    if (m_lista->isActive() && linhas == 0)
        Dialogos::MessageDlg(QStringLiteral("Não existe nenhum atendimento agendado até ") + EdtData->text() + u'.', Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
    return true;
}

void TFrm_ConAtendimentos::BtnSelecionarClick()
{
    // Double clicks on the grid arrive here too, so the disabled button alone doesn't guarantee a
    // current row.
    if (!m_lista->isActive() || m_lista->isEmpty())
        return;
    m_escolhido = m_lista->field(QStringLiteral("IN_CODIGO")).asString();
    accept();
}

void TFrm_ConAtendimentos::DBGrid2TitleClick(ds::Field *campo)
{
    if (!campo || !m_lista->isActive())
        return;
    try {
        // Sorting goes by the clicked column's field name. A field the dataset can't index raises
        // an exception, which becomes a notice, and the dialog goes on working.
        m_lista->setIndexFieldNames(campo->name());
    } catch (const std::exception &) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, esta coluna não suporta ordenação. Por favor, escolha outro campo para "
                                            "ordenar os registros!"),
                             QStringLiteral("Atenção (Ordenação)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    }
}

bool TFrm_ConAtendimentos::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EdtData && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            BtnExecutaPesquisaClick();
            // Consuming the key keeps it from reaching QDialog, where Enter would press the
            // default button.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
