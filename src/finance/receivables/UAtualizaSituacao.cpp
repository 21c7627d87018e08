/*
 * Builds a small modal form that lets the user pick one of three states for a receivable and
 * stores the pick. The constructor uses each state's position in Situacoes as the id of its radio
 * button, and the save handler turns the checked id back into the text. An interruption first has
 * to get past a prompt for its reason. The dialog is accepted just after GravarSituacaoConta()
 * returns without throwing, so a caller that sees Accepted knows the account has to be read again.
 */
#include "finance/receivables/UAtualizaSituacao.h"

#include "finance/receivables/SituacaoConta.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The order counts: the constructor preselects INTERROMPIDA by its position, 1, and falls back on
// position 0.
const QString Situacoes[] = {QStringLiteral("ABERTA"), QStringLiteral("INTERROMPIDA"), QStringLiteral("FINALIZADA")};

} // namespace

TFrm_AtualizaSituacao::TFrm_AtualizaSituacao(QWidget *pai, const QSqlDatabase &db, int conta, const QString &situacao)
    : QDialog(pai)
    , m_db(db)
    , m_conta(conta)
{
    setObjectName(QStringLiteral("Frm_AtualizaSituacao"));
    setWindowTitle(QStringLiteral("Situação"));
    auto *grupo = new QGroupBox(QStringLiteral("Situação da Conta"), this);
    RGSituacao = new QButtonGroup(grupo);
    auto *opcoes = new QVBoxLayout(grupo);
    for (int i = 0; i < 3; ++i) {
        auto *r = new QRadioButton(Situacoes[i], grupo);
        r->setObjectName(QStringLiteral("Rb") + Situacoes[i]);
        RGSituacao->addButton(r, i);
        opcoes->addWidget(r);
    }
    // FINALIZADA is never preselected, so finalising an account takes a click of its own.
    RGSituacao->button(situacao == u"INTERROMPIDA" ? 1 : 0)->setChecked(true);
    BtnGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    BtnGravar->setObjectName(QStringLiteral("BtnGravar"));
    BtnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    BtnVoltar->setObjectName(QStringLiteral("BtnVoltar"));
    connect(BtnGravar, &QPushButton::clicked, this, &TFrm_AtualizaSituacao::BtnGravarClick);
    connect(BtnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnGravar);
    botoes->addWidget(BtnVoltar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addLayout(botoes);
}

void TFrm_AtualizaSituacao::BtnGravarClick()
{
    // checkedId() is -1 with no button checked; qMax turns that into 0, ABERTA, and keeps the
    // index inside the array.
    const QString situacao = Situacoes[qMax(0, RGSituacao->checkedId())];
    QString motivo;
    if (situacao == u"INTERROMPIDA") {
        // Asked again while too short; Cancelar gives the change up.
        do {
            if (!Dialogos::InputQuery(QStringLiteral("Motivo da interrupção."),
                                      QStringLiteral("Por Favor, informe o motivo da interrupção desta conta a receber\r"
                                                     "(Informe mais que 10 caracteres)."),
                                      motivo))
                return;
        } while (!MotivoInterrupcaoValido(motivo));
        Dialogos::MessageBox(QStringLiteral("Atenção, caso houver boletos gerados para as parcelas em aberto, parcelas com boletos já "
                                            "gerados não serão interrompidas!"),
                             QStringLiteral("[INFORMATIVO]"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    }
    try {
        GravarSituacaoConta(m_db, m_conta, situacao, motivo.trimmed());
    } catch (...) {
        // A failed write leaves the dialog open with the choice intact, so the user can try again
        // or go back.
        TratarErro(std::current_exception());
        return;
    }
    accept();
}
