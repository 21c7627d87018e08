/*
 * Edits three instruction lines and stores them in REMESSA by a direct update, outside the data
 * set that lists the titles. The constructor fills the edits from the data set's current row, so
 * the set must stand on the wanted title when the window is built, and still when it is saved with
 * the box unticked. BitBtn1Click hands the account and number of that title, or of each listed row
 * in turn, to gravar, which writes the texts now in the edits and answers with a bool. The data
 * set is held by reference and must outlive the window.
 */
#include "collection/UBoletoInstrucao.h"

#include "common/data/ChaveNossoNumero.h"
#include "common/data/ContaCobranca.h"
#include "common/forms/ControlesEdicao.h"
#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_CobrancaBancaria_Instrucao::TFrm_CobrancaBancaria_Instrucao(const QSqlDatabase &db, ds::DataSet &titulos, QWidget *dono)
    : QDialog(dono)
    , m_db(db)
    , m_titulos(titulos)
{
    setObjectName(QStringLiteral("Frm_CobrancaBancaria_Instrucao"));
    setWindowTitle(QStringLiteral("Boleto Selecionado"));
    auto *principal = new QVBoxLayout(this);
    auto *linhas = new QFormLayout;
    const ConfiguracaoConta cfg = ConfiguracaoConta::Ler(db, titulos.field(QStringLiteral("RM_CONTA")).asInteger());
    const auto linha = [&](int n, const char *mensagem) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Linha%1").arg(n));
        // The limit also holds for text set by the code below, not just for typing.
        e->setMaxLength(100);
        e->setMinimumWidth(460);
        const QString atual = titulos.field(QStringLiteral("RM_INSTRUCAO_%1").arg(n)).asString();
        // A line already stored on the title wins over the account's message. A proposed message
        // becomes ordinary text of the edit, so saving stores it on the title even when the user
        // never touched it.
        e->setText(atual.isEmpty() ? cfg.texto(QString::fromLatin1(mensagem)) : atual);
        linhas->addRow(QStringLiteral("Linha %1 =").arg(n), e);
        return e;
    };
    Linha1 = linha(1, "COBRANCAMENSAGEM");
    Linha2 = linha(2, "COBRANCAMENSAGEM2");
    Linha3 = linha(3, "COBRANCAMENSAGEM3");
    principal->addLayout(linhas);
    principal->addWidget(new QLabel(QStringLiteral("Caso instruções ficarem em branco, será utilizado o padrão das configurações"), this));
    ChkTodos = new QCheckBox(QStringLiteral("Utilizar intruções para todos os boletos filtrados na tela..."), this);
    ChkTodos->setObjectName(QStringLiteral("ChkTodos"));
    principal->addWidget(ChkTodos);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("&Gravar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BtnCancelar = new QPushButton(QStringLiteral("&Voltar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // Buttons in a dialog are auto-default; with that turned off here, Enter goes to the save
    // button even while this one has the focus.
    BtnCancelar->setAutoDefault(false);
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BtnCancelar);
    principal->addLayout(botoes);
    connect(BitBtn1, &QPushButton::clicked, this, Seguro([this] { BitBtn1Click(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// One title's lines, found by account and our-number key; false when no
// row took them.
bool TFrm_CobrancaBancaria_Instrucao::gravar(int conta, const QString &nossoNumero)
{
    SqlQuery q(m_db);
    // The number is trimmed and filled with zeros on the left to 20 places before the comparison,
    // so 123 becomes 17 zeros followed by 123. The column side must come out of
    // ChaveNossoNumeroSql in that same form for a row to match.
    q.setSql(QStringLiteral("update REMESSA set RM_INSTRUCAO_1 = :L1, RM_INSTRUCAO_2 = :L2, RM_INSTRUCAO_3 = :L3 "
                            "where RM_CONTA = :PCONTA and %1 = lpad(trim(cast(:PNUMERO as varchar(20))), 20, '0')")
                 .arg(ChaveNossoNumeroSql(QStringLiteral("RM_NOSSONUMERO"))));
    q.setParam(QStringLiteral("L1"), Linha1->text());
    q.setParam(QStringLiteral("L2"), Linha2->text());
    q.setParam(QStringLiteral("L3"), Linha3->text());
    q.setParam(QStringLiteral("PCONTA"), conta);
    q.setParam(QStringLiteral("PNUMERO"), nossoNumero);
    try {
        // Only a count of exactly one is a success: 0 means that no row has this account and
        // number, and 2 would mean that the pair is not unique.
        return q.execSql() == 1;
    } catch (const std::exception &) {
        // The error's text is dropped; the callers learn only that this title was not saved.
        return false;
    }
}

void TFrm_CobrancaBancaria_Instrucao::BitBtn1Click()
{
    // Reads whichever row the data set gives at the moment of the call, so the same lambda serves
    // the current title here and row i in the loop below.
    const auto titulo = [this] {
        return std::pair{m_titulos.field(QStringLiteral("RM_CONTA")).asInteger(), m_titulos.field(QStringLiteral("RM_NOSSONUMERO")).asString()};
    };
    if (!ChkTodos->isChecked()) {
        const auto [conta, numero] = titulo();
        // A failure leaves the window open, with the typed lines kept for another try.
        if (!gravar(conta, numero)) {
            Dialogos::MessageDlg(QStringLiteral("Não foi possível gravar as instruções do título ") + numero + u'.', Dialogos::Tipo::Erro,
                                 Dialogos::BotaoOk);
            return;
        }
        Dialogos::MessageDlg(QStringLiteral("Instruções Salvas com Sucesso!"), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        accept();
        return;
    }
    // Each title on its own: one that cannot be saved is named, the walk goes on.
    QStringList falhas;
    const int total = m_titulos.recordCount();
    for (int i = 0; i < total; ++i) {
        // Must live until the title has been read: it makes field() answer for row i, and it is
        // destroyed at the end of each pass, before the next row gets its own.
        ds::DataSet::LeituraLinha linha(m_titulos, i);
        const auto [conta, numero] = titulo();
        if (!gravar(conta, numero))
            falhas << numero;
    }
    // With 10 titles and 2 failures the second message says 8 of 10 and names those two numbers.
    if (falhas.isEmpty())
        Dialogos::MessageDlg(QStringLiteral("Processo Concluído com Sucesso.\rTodas as Instruções dos ") + QString::number(total) +
                                 QStringLiteral(" Títulos Listados Foram Atualizadas."),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    else
        Dialogos::MessageDlg(QStringLiteral("Instruções atualizadas em %1 dos %2 títulos listados.\rNão foram atualizados: ")
                                     .arg(total - falhas.size())
                                     .arg(total) +
                                 falhas.join(QStringLiteral(", ")) + u'.',
                             Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
    // The window closes as accepted even after failures, since the other titles have already been
    // written.
    accept();
}
