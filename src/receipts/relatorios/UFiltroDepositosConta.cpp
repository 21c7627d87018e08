/*
 * Collects the owner receipts of the receipts form into deposit lines and turns them into a
 * printed list. MontarRelacaoDeposito builds the lines behind a progress window, shows the notices
 * that came with them and opens the dialog modally. The dialog works on its own copy of the lines,
 * so filtering and sorting leave that copy as it was. Each preview or print calls Gerar, which
 * reads the controls afresh, filters, sorts and hands the result to one of three report classes.
 * The radio button ids are the link between the texts shown and the branches and sort keys in
 * Gerar.
 */
#include "receipts/relatorios/UFiltroDepositosConta.h"

#include "common/data/UDM.h"
#include "common/forms/UAguarde.h"
#include "platform/report/Saidas.h"
#include "platform/ui/Dialogos.h"
#include "receipts/URecibosLocacoes.h"
#include "receipts/relatorios/URelDepositosConta.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Each button's id is its position in textos, and Gerar compares those ids as plain numbers:
// "&Etiquetas", third in its list, is id 2. Reordering a list of texts therefore changes what gets
// printed.
QButtonGroup *Opcoes(QWidget *dono, QVBoxLayout *layout, const QString &titulo, const QStringList &textos)
{
    auto *caixa = new QGroupBox(titulo, dono);
    auto *linhas = new QVBoxLayout(caixa);
    auto *grupo = new QButtonGroup(caixa);
    for (int i = 0; i < textos.size(); ++i) {
        auto *b = new QRadioButton(textos.at(i), caixa);
        grupo->addButton(b, i);
        linhas->addWidget(b);
    }
    // Starts the group with a choice made, so checkedId() has a real id before the first click. It
    // needs at least one text, as button(0) would be null otherwise.
    grupo->button(0)->setChecked(true);
    layout->addWidget(caixa);
    return grupo;
}

// Indexed by the id in RGOrdem, so entries and radio texts must keep the same order: "&Valor" is
// id 2 and takes "NOMEBANCO;VALOR". Every entry begins with the bank name, which keeps the bank as
// the first key whatever the choice.
const char *const Ordens[] = {"NOMEBANCO;NOMEPROPRIETARIO;AGENCIA;CONTA", "NOMEBANCO;AGENCIA;CONTA", "NOMEBANCO;VALOR",
                              "NOMEBANCO;LOCACAO;IMOVEL"};

} // namespace

TFrm_FiltroDepositosConta::TFrm_FiltroDepositosConta(QWidget *dono, TDM &dm, const QList<LinhaDeposito> &linhas)
    : QDialog(dono)
    , m_dm(dm)
    , m_linhas(linhas)
{
    setObjectName(QStringLiteral("Frm_FiltroDepositosConta"));
    setWindowTitle(QStringLiteral("Depósitos em Conta - Relação"));
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Relação para Depósitos"), this);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
    layout->addWidget(titulo);
    RGBancos = Opcoes(this, layout, QStringLiteral(" Bancos"), {QStringLiteral("&Todos"), QStringLiteral("&Selecionado")});
    // Only the banks the lines name.
    CbBanco = new QComboBox(this);
    // Lines without a bank name are left out, and findData keeps each code to one entry: codes 1,
    // 33, 1 give two banks.
    for (const LinhaDeposito &l : m_linhas) {
        if (l.nomeBanco.isEmpty() || CbBanco->findData(l.codBanco) >= 0)
            continue;
        CbBanco->addItem(l.nomeBanco, l.codBanco);
    }
    // The code is stored in the same item as the name, so it moves along in the sort and
    // currentData() still belongs to the bank shown.
    CbBanco->model()->sort(0);
    CbBanco->setEnabled(false);
    layout->addWidget(CbBanco);
    // idClicked comes from user clicks only. Code that checks a button itself has to enable the
    // combo too.
    connect(RGBancos, &QButtonGroup::idClicked, this, [this](int id) { CbBanco->setEnabled(id == 1); });
    RGOrdem = Opcoes(this, layout, QStringLiteral(" Ordem"),
                     {QStringLiteral("&Proprietário"), QStringLiteral("&Agência"), QStringLiteral("&Valor"), QStringLiteral("&Locação/Imóvel")});
    RGTipo = Opcoes(this, layout, QStringLiteral(" Tipo"),
                    {QStringLiteral("&Relação Sintética"), QStringLiteral("&Relação Analítica"), QStringLiteral("&Etiquetas")});
    CkQuebra = new QCheckBox(QStringLiteral("Quebra de Página"), this);
    layout->addWidget(CkQuebra);
    auto *botoes = new QHBoxLayout;
    BtnVisualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    for (QPushButton *b : {BtnVisualizar, BtnImprimir, BtnFechar}) {
        // Push buttons in a QDialog are auto-default, so without this Enter could set off a
        // preview or a print.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(BtnVisualizar, &QPushButton::clicked, this, [this] { rel::Visualizar(Gerar(), this); });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { rel::ImprimirComDialogo(Gerar(), this); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Builds a new document from the current choices at each call. The report objects are temporaries,
// and only the returned document outlives them.
rel::Documento TFrm_FiltroDepositosConta::Gerar()
{
    QList<LinhaDeposito> linhas;
    const bool selecionado = RGBancos->checkedId() == 1;
    // With "&Selecionado" a line must carry the chosen code and also a bank name, since unnamed
    // lines have no entry in the combo. The index test covers an empty combo, which then gives an
    // empty list.
    for (const LinhaDeposito &l : std::as_const(m_linhas))
        if (!selecionado || (CbBanco->currentIndex() >= 0 && l.codBanco == CbBanco->currentData() && !l.nomeBanco.isEmpty()))
            linhas << l;
    // checkedId() is -1 when nothing is checked; the max turns that into the first order instead
    // of an index before the array.
    OrdenarDepositos(linhas, QString::fromLatin1(Ordens[std::max(0, RGOrdem->checkedId())]));
    if (RGTipo->checkedId() == 1)
        return TFrm_RelDepositosContaAnalitica(nullptr, m_dm, linhas, CkQuebra->isChecked()).Gerar();
    // The labels take no page break option. Any id other than 1 or 2 falls through to the
    // synthetic list.
    if (RGTipo->checkedId() == 2)
        return TFrm_RelDepositosContaEtiqueta(nullptr, m_dm, linhas).Gerar();
    return TFrm_RelDepositosConta(nullptr, m_dm, linhas, CkQuebra->isChecked()).Gerar();
}

void MontarRelacaoDeposito(TFrm_RecibosLocacoes &form, TDM &dm)
{
    form.pnBuscandoRegistros->setText(QStringLiteral("VERIFICANDO DADOS..."));
    form.pnBuscandoRegistros->show();
    // Paints at once, because the work below holds the event loop and a normal update would wait
    // for it.
    form.pnBuscandoRegistros->repaint();
    RelacaoDeposito relacao;
    {
        // The QPointer becomes null if the window is destroyed during the work, which is why the
        // guard and the progress callback both test it.
        QPointer<TFrm_Aguarde> aguarde = new TFrm_Aguarde(&form);
        aguarde->DefinirMensagem(QStringLiteral("Montando Relatório..."));
        aguarde->show();
        // Closes the window at the end of this block, also on an exception, and so before the
        // warning and the dialog come up.
        const auto fechar = qScopeGuard([&aguarde] {
            if (aguarde)
                aguarde->close();
        });
        TFrm_RecibosLocacoes::CalculandoCampos calculando(form);
        // Taken before the receipts are collected, so the form can go back to the same record
        // afterwards.
        const ds::Bookmark marca = form.ReciboAtual();
        const QList<ReciboDeposito> recibos = RecibosParaDeposito(form);
        relacao = MontarDepositos(form.banco(), recibos, form.execucao().mes,
                                  dm.cds_configuracoes.field(QStringLiteral("CF_DIAPGTOPROP")).asInteger(),
                                  [&aguarde](const QString &mensagem, int posicao, int maximo) {
                                      if (!aguarde)
                                          return;
                                      // An empty message leaves the previous text in place and
                                      // only moves the bar.
                                      if (!mensagem.isEmpty())
                                          aguarde->DefinirMensagem(mensagem);
                                      aguarde->ProgressBar1->setMaximum(maximo);
                                      aguarde->Avancar(posicao);
                                  });
        if (marca)
            form.CdsRecLocTemp().gotoBookmark(marca);
    }
    form.pnBuscandoRegistros->hide();
    if (!relacao.avisos.isEmpty())
        Dialogos::MessageBox(QStringLiteral("A forma de pagamento destes proprietários não permite calcular todos os valores "
                                            "(valores acima do total ou mais de uma conta para o saldo):\r\n")
                                 + relacao.avisos.join(QStringLiteral("\r\n")),
                             QStringLiteral("Relação para Depósito"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
    // Runs until the user closes the dialog, so the receipts get their order back only after that.
    TFrm_FiltroDepositosConta(&form, dm, relacao.linhas).exec();
    ds::DataSet &recibos = form.CdsRecLocTemp();
    // The bookmark and the contract test both read the current record, so they come before the
    // index change. A null RL_LOCACAO selects the order by RP_IMOVEL.
    const ds::Bookmark marca = form.ReciboAtual();
    const bool semLocacao = recibos.field(QStringLiteral("RL_LOCACAO")).isNull();
    recibos.setIndexFieldNames(semLocacao ? QStringLiteral("RP_IMOVEL") : QStringLiteral("RL_LOCACAO"));
    if (marca)
        recibos.gotoBookmark(marca);
}
