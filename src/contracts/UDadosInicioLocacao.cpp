/*
 * Asks for the start dates, the first billing month and the day base of a rental contract, and
 * hands them back as column values. Showing the dialog fills the edits with defaults worked out
 * from today's date, which the user may then change. Leaving the month or the day base runs a
 * handler that normalizes or checks the text. After closing, Sair tells whether the leave button
 * ended the dialog, and ValoresClone reads the edits themselves, so the dialog must still exist
 * then.
 */
#include "contracts/UDadosInicioLocacao.h"

#include "common/library/FuncoesData.h"
#include "platform/core/Relogio.h"
#include "platform/ui/Dialogos.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Dynamic property on BtnContinuar that carries the outcome: 0 from the constructor, 1 once
// BtnSair was clicked.
const char *const Tag = "tag";

QString Curta(const QDate &data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// A day base of 1 to 28, as every pay day of a contract.
bool DiaBaseValido(const QString &texto)
{
    bool ok = false;
    // Empty or non-numeric text leaves ok false and fails just like 0 or 29, while "5", "05" and "
    // 5 " pass.
    const int dia = texto.trimmed().toInt(&ok);
    return ok && dia >= 1 && dia <= 28;
}

} // namespace

DadosInicioLocacao DadosInicioPadrao(const QDate &hoje)
{
    // The values are positional and must follow the field order of the struct. Adding 364 days
    // makes a term of 365 days with both ends counted: 01/03/2025 gives 28/02/2026.
    return {Curta(hoje), Curta(hoje), Curta(hoje.addDays(364)), DataParaReferencia(hoje), QStringLiteral("01")};
}

TFrm_DadosLocacao::TFrm_DadosLocacao(QWidget *dono)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("Frm_DadosLocacao"));
    setWindowTitle(QStringLiteral("Cadastro de Locação - Data de Início"));
    const auto edit = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    EdtDataInicioLocacao = edit("EdtDataInicioLocacao");
    EdtDataFimLocacao = edit("EdtDataFimLocacao");
    // Display only: it is cleared on show and left out of ValoresClone.
    EdtDataFimLocacao->setEnabled(false);
    EdtDataInicioContrato = edit("EdtDataInicioContrato");
    EdtDataFimContrato = edit("EdtDataFimContrato");
    EdtMesInicioCobranca = edit("EdtMesInicioCobranca");
    EdtDiaBase = edit("EdtDiaBase");

    auto *layout = new QVBoxLayout(this);
    const auto grupo = [this, layout](const QString &titulo, QLineEdit *inicio, QLineEdit *fim) {
        auto *g = new QGroupBox(titulo, this);
        auto *f = new QFormLayout(g);
        f->addRow(QStringLiteral("Data Início"), inicio);
        f->addRow(QStringLiteral("Data Fim"), fim);
        layout->addWidget(g);
    };
    grupo(QStringLiteral("Locação [para efeito de cobrança]"), EdtDataInicioLocacao, EdtDataFimLocacao);
    grupo(QStringLiteral("Contrato"), EdtDataInicioContrato, EdtDataFimContrato);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Mês de Início da Cobrança"), EdtMesInicioCobranca);
    f->addRow(QStringLiteral("Dia Base"), EdtDiaBase);
    layout->addLayout(f);

    BtnContinuar = new QPushButton(QStringLiteral("CONTINUAR"), this);
    BtnContinuar->setObjectName(QStringLiteral("BtnContinuar"));
    BtnContinuar->setProperty(Tag, 0);
    BtnSair = new QPushButton(QStringLiteral("Sair"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnContinuar);
    botoes->addWidget(BtnSair);
    layout->addLayout(botoes);

    connect(BtnContinuar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnSair, &QPushButton::clicked, this, [this] {
        // Set before reject so that whatever reacts to the rejection already sees it. Escape also
        // rejects but leaves the tag alone, so the dialog result cannot tell the two apart.
        BtnContinuar->setProperty(Tag, 1);
        reject();
    });
    connect(EdtMesInicioCobranca, &QLineEdit::editingFinished, this, &TFrm_DadosLocacao::EdtMesInicioCobrancaExit);
    connect(EdtDiaBase, &QLineEdit::editingFinished, this, &TFrm_DadosLocacao::EdtDiaBaseExit);
}

// Overwrites the edits on show, so text a caller sets beforehand is lost. setText does not emit
// editingFinished, so the exit handlers stay quiet here.
void TFrm_DadosLocacao::showEvent(QShowEvent *evento)
{
    const DadosInicioLocacao padrao = DadosInicioPadrao(Relogio::Hoje());
    EdtDataInicioLocacao->setText(padrao.inicioLocacao);
    EdtDataFimLocacao->clear();
    EdtDataInicioContrato->setText(padrao.inicioContrato);
    EdtDataFimContrato->setText(padrao.fimContrato);
    EdtMesInicioCobranca->setText(padrao.mesInicioCobranca);
    EdtDiaBase->setText(padrao.diaBase);
    QDialog::showEvent(evento);
}

bool TFrm_DadosLocacao::Sair() const
{
    return BtnContinuar->property(Tag).toInt() == 1;
}

QVariantMap TFrm_DadosLocacao::ValoresClone() const
{
    QVariantMap valores;
    // The first entry names std::pair so that the list's element type can be deduced; the others
    // may then use bare braces.
    for (const auto &[coluna, edit] : {std::pair{"LO_DATAINICIOLOCACAO", EdtDataInicioLocacao}, {"LO_DATAINICIOCONTR", EdtDataInicioContrato},
                                       {"LO_DATAFIMCONTR", EdtDataFimContrato}, {"LO_INICIOCOBRANCA", EdtMesInicioCobranca},
                                       {"LO_DIABASE", EdtDiaBase}}) {
        const QString texto = edit->text().trimmed();
        // A blank edit adds no key at all, so callers must expect missing columns. Values go in as
        // trimmed text, not as dates.
        if (!texto.isEmpty() && DataValida(texto))
            valores.insert(QString::fromLatin1(coluna), texto);
    }
    return valores;
}

void TFrm_DadosLocacao::EdtMesInicioCobrancaExit()
{
    EdtMesInicioCobranca->setText(NormalizaReferencia(EdtMesInicioCobranca->text()));
}

void TFrm_DadosLocacao::EdtDiaBaseExit()
{
    if (DiaBaseValido(EdtDiaBase->text()))
        return;
    Dialogos::MessageDlg(QStringLiteral("Dia Base informado inválido! Por favor informe um dia entre 01 e 28."), Dialogos::Tipo::Erro,
                         Dialogos::BotaoOk);
    // The rejected text stays in the edit for the user to correct.
    EdtDiaBase->setFocus();
}
