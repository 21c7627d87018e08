/*
 * Builds the parts that forms for rental and owner entries have in common and carries out their
 * actions: look-ups, instalments, supplier and payable handling, permissions, posting to the
 * ledger and receipts. The functions keep no state between calls; they work on the form's current
 * record through tela.controle().dados(), and a column prefix given by the caller decides which
 * fields they touch. The Montar functions create the widgets and connect their signals, and the
 * other functions then run from those signals or from the caller's own handlers. Posting, receipts
 * and opening a linked payable require the record to be in Browse state, so pending edits have to
 * be saved or cancelled first.
 */
#include "entries/AcoesLancamento.h"

#include "common/forms/LancamentoFinanceiro.h"

#include "common/data/BancoPrincipal.h"
#include "common/data/Cadeia.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AbrirRegistro.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/PassosCadastro.h"
#include "common/forms/PesquisaRapida.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UCad_Pai.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/ArquivosIni.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "documents/UPreencheDocumentos.h"
#include "entries/ExclusaoLancPro.h"
#include "entries/ULancRepasseContasPagar.h"
#include "ledger/Livro.h"
#include "platform/data/Conexao.h"
#include "platform/data/DataSet.h"
#include "platform/core/Dinheiro.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"

#include <QButtonGroup>
#include <QEvent>
#include <QUrl>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

namespace AcoesLancamento {

void Aviso(const QString &texto, const QString &titulo, unsigned icone)
{
    Dialogos::MessageBox(texto, titulo, Dialogos::MB_OK | icone);
}

// An empty title selects the standard confirmation dialog, any other the titled message box. Both
// are reduced to one test, so an answer other than Sim counts as a refusal.
bool Pergunta(const QString &texto, const QString &titulo)
{
    if (titulo.isEmpty())
        return Dialogos::MessageDlg(texto, Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao) == Dialogos::Sim;
    return Dialogos::MessageBox(texto, titulo, Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION) == Dialogos::Sim;
}

// The SQL must name its single parameter :P and return the wanted value in its first column.
// Without a row the result is a null QVariant, which callers test in the same way as a null
// column.
QVariant Ler(const QSqlDatabase &db, const QString &sql, const QVariant &p)
{
    SqlQuery q(db);
    q.setSql(sql);
    q.setParam(QStringLiteral("P"), p);
    q.open();
    return q.eof() ? QVariant() : q.value(0);
}

// Null when the code has no supplier. The supplier panel uses that to reject a typed code, while
// the message texts turn it into an empty name.
QVariant NomeFornecedor(const QSqlDatabase &db, const QVariant &codigo)
{
    return Ler(db, QStringLiteral("select FO_NOME from FORNECEDORES where FO_CODIGO = :P"), codigo);
}

QCheckBox *Caixa(QWidget *pai, const char *nome, const char *texto)
{
    auto *c = new QCheckBox(QString::fromUtf8(texto), pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// A null campo leaves the box unbound, for a text that is filled by code and has no column of its
// own in the record.
QLineEdit *Edit(QWidget *pai, ds::DataSource *fonte, const char *nome, const char *campo)
{
    auto *e = Nomeado(new QLineEdit(pai), nome);
    if (campo)
        ds::FieldBinding::ligar(e, fonte, QString::fromLatin1(campo));
    return e;
}

// The layout starts without a parent and owns none of the widgets. The caller has to add it to
// another layout, which then takes it over.
QHBoxLayout *Linha(std::initializer_list<QWidget *> controles)
{
    auto *h = new QHBoxLayout;
    for (QWidget *w : controles)
        h->addWidget(w);
    return h;
}

// Installs the outer layout on pagina, so the page must not have one yet. The width is shared 3 to
// 2 between fields and panels, and the stretch keeps the panels at the top when the page is taller
// than they are.
void DuasColunas(QWidget *pagina, QFormLayout *campos, std::initializer_list<QWidget *> paineis)
{
    auto *direita = new QVBoxLayout;
    for (QWidget *w : paineis)
        direita->addWidget(w);
    direita->addStretch();
    auto *h = new QHBoxLayout(pagina);
    h->addLayout(campos, 3);
    h->addLayout(direita, 2);
}

// minimo sets the lowest count and also the starting one when it is above zero, because the spin
// box raises its initial 0 to the bottom of the range.
PainelParcelas MontarPainelParcelas(QWidget *pai, const char *nome, const char *nomeQuantidade, int minimo)
{
    PainelParcelas p;
    p.caixa = Nomeado(new QGroupBox(QStringLiteral("Parcelas"), pai), nome);
    p.quantidade = Nomeado(new QSpinBox(p.caixa), nomeQuantidade);
    p.quantidade->setRange(minimo, 999);
    p.controle = Caixa(p.caixa, "ckControleParc", "Incluir Controle Ex.: (Parc. 01/12)");
    p.inicial = Nomeado(new QSpinBox(p.caixa), "EdtParcelaInicial");
    p.inicial->setRange(1, 999);
    auto *f = new QFormLayout(p.caixa);
    f->addRow(QStringLiteral("Quantidade de Parcelas"), p.quantidade);
    f->addRow(p.controle);
    f->addRow(QStringLiteral("Número da Parcela Inicial"), p.inicial);
    // The control box starts unchecked and toggled is not emitted for that initial state, so the
    // row has to be hidden by hand.
    f->setRowVisible(p.inicial, false);
    // The first instalment goes back to 1 both on ticking and on unticking, so a number typed
    // earlier cannot remain in the hidden box. The layout and the spin box are captured as
    // pointers because p is a local copy, and the group box as context ends the connection along
    // with them.
    QObject::connect(p.controle, &QCheckBox::toggled, p.caixa, [f, inicial = p.inicial](bool marcado) {
        f->setRowVisible(inicial, marcado);
        inicial->setValue(1);
    });
    return p;
}

// Needs the form's query tab and its layout to exist already. The returned lancar button is given
// no click handler here, unlike recibo and procura, whose actions come in acoes.
Cabecalho MontarCabecalho(TFrm_Cad_Pai &tela, const char *chaveTutorial, const QString &titulo, const QString &legenda, const QString &busca,
                          const AcoesCabecalho &acoes)
{
    Cabecalho c;
    tela.setWindowTitle(titulo);
    tela.LblTitulo->setText(legenda);
    // The tutorial address comes from the system's ini file and is accepted only as http or https
    // with a host. A value without a scheme, or a file path, becomes an empty string, and that
    // hides the button below.
    const QUrl url(LerIniSistema(QStringLiteral("CONFIG"), QString::fromLatin1(chaveTutorial)).trimmed());
    const QString esquema = url.scheme().toLower();
    const QString endereco =
        url.isValid() && (esquema == u"http" || esquema == u"https") && !url.host().isEmpty() ? url.toString() : QString();
    c.tutorial = Nomeado(new QPushButton(QStringLiteral("Ver Tutorial"), tela.TSConsulta), "btnTutorial");
    QObject::connect(c.tutorial, &QPushButton::clicked, c.tutorial, [endereco] { AreaTrabalho::Abrir(endereco); });
    c.tutorial->setVisible(!endereco.isEmpty());
    c.procura = Nomeado(new QPushButton(busca, tela.TSConsulta), "btnProcuraLocacao");
    QObject::connect(c.procura, &QPushButton::clicked, &tela, acoes.procurar);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(c.procura);
    rodape->addStretch();
    rodape->addWidget(c.tutorial);
    // The cast is unchecked: the query tab's layout has to be a QVBoxLayout, and changing its type
    // in the base form would make this call undefined.
    static_cast<QVBoxLayout *>(tela.TSConsulta->layout())->addLayout(rodape);

    c.botoes.recibo = tela.AdicionarBotao("BtnRecibo", QStringLiteral("&Recibo"), QStringLiteral("Recibo|Imprimir um recibo deste lançamento"));
    c.botoes.lancar = tela.AdicionarBotao("BtnLancar", QStringLiteral("&Lançar..."), QStringLiteral("Lançar|Lançar no caixa ou conta corrente"));
    QObject::connect(c.botoes.recibo, &QPushButton::clicked, &tela, acoes.recibo);
    tela.BtnRelatorio->show();
    QObject::connect(tela.BtnRelatorio, &QPushButton::clicked, &tela, [&tela] {
        if (tela.controle().dados().state() != ds::DataSetState::Browse)
            Aviso(QStringLiteral("Desculpe, você está editando um registro neste momento, não será possível fazer o lançamento!"),
                  QStringLiteral("[ATENÇÃO]"));
    });
    // The same callback answers all three signals, so the buttons follow edits, row moves and a
    // change of dataset alike. It may run several times for one user action and must therefore be
    // repeatable.
    QObject::connect(tela.DtSrc, &ds::DataSource::dataChanged, &tela, acoes.mudou);
    QObject::connect(tela.DtSrc, &ds::DataSource::scrolled, &tela, acoes.mudou);
    QObject::connect(tela.DtSrc, &ds::DataSource::dataSetChanged, &tela, acoes.mudou);
    return c;
}

namespace {

// Gives a click action to widgets that have no clicked signal, such as a label, by watching their
// events from outside.
class Clique : public QObject
{
public:
    // The control is the parent, so the filter is destroyed with it and needs no other owner.
    Clique(QWidget *controle, std::function<void()> acao) : QObject(controle), m_acao(std::move(acao)) { controle->installEventFilter(this); }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // Reacts to the release of any mouse button and then lets the event continue to the
        // control. The action runs in the middle of that delivery, so it must not destroy the
        // control.
        if (evento->type() == QEvent::MouseButtonRelease)
            m_acao();
        return QObject::eventFilter(objeto, evento);
    }

private:
    std::function<void()> m_acao;
};

} // namespace

// Calls add up: a second call on the same control installs a second filter, and one click then
// runs both actions.
void AoClicar(QWidget *controle, const std::function<void()> &acao)
{
    new Clique(controle, acao);
    controle->setCursor(Qt::PointingHandCursor);
}

// Fills the entry from the chosen group: its code goes to the prefixed GRUPO field and its
// description to two places, the joined GL_DESCRICAO and the entry's own DESCRICAO. A description
// typed before is overwritten. The record must contain all three fields.
void ConsultarGrupo(TFrm_Cad_Pai &tela, QLineEdit *nome, const QString &prefixo)
{
    AbrirConsultaCodigo(tela, *tela.DtSrc, {QStringLiteral("GRUPOS DE LANÇAMENTO - Consulta"), DMSearch->cds_procura_gruplanc, nome,
                                            [prefixo](const ds::DataSet &escolhido, ds::DataSet &registro) {
                                                const QVariant descricao = escolhido.field(QStringLiteral("GL_DESCRICAO")).value();
                                                registro.field(prefixo + QStringLiteral("GRUPO")).setValue(escolhido.field(QStringLiteral("GL_CODIGO")).value());
                                                registro.field(QStringLiteral("GL_DESCRICAO")).setValue(descricao);
                                                registro.field(prefixo + QStringLiteral("DESCRICAO")).setValue(descricao);
                                            }});
}

// Only the supplier's code is stored in the record; the name goes straight into the edit box,
// which is why nome has to be captured as well.
void ConsultarFornecedor(TFrm_Cad_Pai &tela, QLineEdit *nome, const QString &campo)
{
    AbrirConsultaCodigo(tela, *tela.DtSrc, {QStringLiteral("FORNECEDORES - Consulta"), DMSearch->cds_fornecedores, nome,
                                            [nome, campo](const ds::DataSet &escolhido, ds::DataSet &registro) {
                                                registro.field(campo).setValue(escolhido.field(QStringLiteral("FO_CODIGO")).value());
                                                nome->setText(escolhido.field(QStringLiteral("FO_NOME")).asString());
                                            }});
}

// Lists the people who may be chosen for the entry and hands the choice to escolher, which decides
// what to write. The starting point is the record's property when doImovel is true and otherwise
// its rental.
void ConsultarParticipante(TFrm_Cad_Pai &tela, QLineEdit *nome, const QString &prefixo, bool doImovel,
                           const std::function<void(ds::DataSet &registro, const QVariant &codigo, const QString &nome)> &escolher)
{
    const ds::DataSet &d = tela.controle().dados();
    // Zero in property mode, which also keeps the test for an ended rental below from running.
    const int locacao = doImovel ? 0 : d.field(prefixo + QStringLiteral("LOCACAO")).asInteger();
    // A rental's property is read from LOCACOES. If the rental is not found the code becomes 0.
    const int imovel = doImovel ? d.field(prefixo + QStringLiteral("IMOVEL")).asInteger()
                                : Ler(BancoPrincipal(), QStringLiteral("select LO_IMOVEL from LOCACOES where LO_CODIGO = :P"), locacao).toInt();
    // The look-up binds the typed name to its parameter; the owner's code is
    // a whole number read from the record.
    const bool encerrada = locacao > 0 && LocacaoEncerrada(BancoPrincipal(), locacao);
    const QString origem = encerrada ? QStringLiteral("LOCACAOPARTICIPANTES P join CLIENTES CL on CL.CL_CODIGO = P.LP_CLIENTE "
                                                      "where P.LP_LOCACAO = %1")
                                               .arg(locacao)
                                     : QStringLiteral("IMOVELPARTICIPANTES P join CLIENTES CL on CL.CL_CODIGO = P.IP_CLIENTE "
                                                      "where P.IP_IMOVEL = %1")
                                               .arg(imovel);
    // Both forms of origem end inside a where clause, so the name filter can be appended with
    // "and"; a new source has to keep that shape. The list is a local object and escolher is held
    // by reference, so the look-up must be over before this function returns.
    Cadeia lista(&tela, QStringLiteral("cds_participantes_lancamento"), QStringLiteral("CLIENTES"),
                 QStringLiteral("select CL.CL_CODIGO, CL.CL_NOME from ") + origem
                     + QStringLiteral(" and UPPER(CL.CL_NOME) CONTAINING UPPER(:PCL_NOME) order by CL.CL_NOME"));
    lista.dst().setDatabase(BancoPrincipal());
    AbrirConsultaCodigo(tela, *tela.DtSrc, {QStringLiteral("PARTICIPANTES DA LOCAÇÃO - Consulta"), &lista, nome,
                                            [&escolher](const ds::DataSet &escolhido, ds::DataSet &registro) {
                                                escolher(registro, escolhido.field(QStringLiteral("CL_CODIGO")).value(),
                                                         escolhido.field(QStringLiteral("CL_NOME")).asString());
                                            }});
}

// Refreshes the participant row and returns the shares it was based on, so the caller need not
// read them again. A codigo of zero or less makes no query and gives empty shares, which hides the
// row.
ParcelasProprietario::Cotas MostrarParticipantes(const QSqlDatabase &db, const ds::DataSet &d, bool doImovel, int codigo,
                                                 std::initializer_list<QWidget *> linha, const QCheckBox *participante, QCheckBox *dividir)
{
    ParcelasProprietario::Cotas cotas;
    if (codigo > 0)
        cotas = doImovel ? ParcelasProprietario::CotasDoImovel(db, codigo) : ParcelasProprietario::CotasDaLocacao(db, codigo);
    const bool tem = !cotas.lista.isEmpty();
    for (QWidget *w : linha)
        w->setVisible(tem);
    // Splitting among the participants is offered only for a new entry that is not already
    // assigned to a single participant.
    dividir->setVisible(tem && d.state() == ds::DataSetState::Insert && !participante->isChecked());
    return cotas;
}

// Checks the supplier before the entry is saved and completes what was left blank. On false the
// user has already been warned and the caller should stop; on true the instalment box holds at
// least 1.
bool ConferirFornecedor(const QLineEdit *codigo, QSpinBox *parcelas, int quantidade, unsigned icone, QCheckBox *taxa, const QVariant &opcao)
{
    if (codigo->text().trimmed().isEmpty()) {
        Aviso(QStringLiteral("Informe um fornecedor para ser vinculado com este lançamento!"), QStringLiteral("(Dados Incorretos)"), icone);
        return false;
    }
    // Zero means that no number was given, so the entry's own quantity is used: 6 gives 6, and a
    // quantity of 0 still gives 1.
    if (parcelas->value() == 0)
        parcelas->setValue(qMax(quantidade, 1));
    // A stored option means that the fee applies. setChecked emits toggled but not clicked, so
    // with the box from MontarPainelFornecedor the tick does not select the settings option or
    // replace the percentage. taxa may be null where there is no such box.
    if (taxa && !opcao.isNull())
        taxa->setChecked(true);
    return true;
}

void AbrirContaPagar(QWidget *dono, const ds::DataSet &d, const QString &campo)
{
    if (d.state() != ds::DataSetState::Browse) {
        Aviso(QStringLiteral("Atenção, salve as alterações realizadas para poder acessar a conta a pagar vinculada com este lançamento."),
              QStringLiteral("Atenção (Salvar)"));
        return;
    }
    // A closed or empty dataset is treated like a record without a link, so the field is read only
    // when there is a current row.
    const int conta = d.isActive() && !d.isEmpty() ? d.field(campo).asInteger() : 0;
    if (conta <= 0) {
        Aviso(QStringLiteral("Não existe nenhuma conta a pagar vinculada com este lançamento!"), QStringLiteral("Atenção"), Dialogos::MB_ICONERROR);
        return;
    }
    // The account is first opened in its own form; if that returns false, the general payables
    // action runs instead. A refused question stops the condition early and does neither.
    if (Pergunta(QStringLiteral("Deseja realmente abrir a conta a pagar ") + QString::number(conta)
                 + QStringLiteral(", vinculada com este lançamento?"))
        && !AbrirRegistroModal(dono, QStringLiteral("TFrm_Cad_ContasPagar"), QString::number(conta)))
        ExecucaoAcoes::ExecutarAcao(QStringLiteral("FiContasPagar"));
}

// configuracoes is kept by reference in the option's handler and must live as long as the form.
// The returned struct holds pointers, so the copies captured in the handlers refer to the same
// widgets.
PainelFornecedor MontarPainelFornecedor(TFrm_Cad_Pai &tela, QWidget *pai, const CamposFornecedor &campos, const ds::DataSet &configuracoes)
{
    PainelFornecedor p;
    ds::DataSource *fonte = tela.DtSrc;
    p.caixa = Nomeado(new QGroupBox(QStringLiteral("Fornecedor"), pai), "pnFornecedor");
    p.codigo = Edit(p.caixa, fonte, "EdtFornecedorCodigo", campos.fornecedor);
    p.nome = Edit(p.caixa, fonte, "edtFornecedorNome", nullptr);
    p.nome->setReadOnly(true);
    p.botao = Nomeado(new QPushButton(QStringLiteral("..."), p.caixa), "btnFornecedor");
    p.parcelas = Nomeado(new QSpinBox(p.caixa), "edtParcFornecedor");
    // Zero is allowed as "not chosen yet"; ConferirFornecedor later replaces it with the entry's
    // quantity.
    p.parcelas->setRange(0, 999);
    p.taxa = Caixa(p.caixa, "cbTaxaAdm", "Cobrar Taxa de Administração");
    p.percentual = Edit(p.caixa, fonte, "DBEdit3", campos.percentual);
    auto *opcao = Nomeado(new QGroupBox(p.caixa), "DBRadioGroup1");
    p.opcao = PreencherOpcoes(opcao, {QStringLiteral("Personalizado"), QStringLiteral("Configurações")}, -1, Qt::Horizontal);
    // The stored letters follow the order of the captions: P for Personalizado and L for
    // Configurações. The handlers rely on the second option having id 1, so the two lists must be
    // reordered together.
    ds::FieldBinding::ligar(p.opcao, fonte, QString::fromLatin1(campos.opcao), {QStringLiteral("P"), QStringLiteral("L")});
    p.contaPagar = Nomeado(new QLabel(p.caixa), "pnContaPagar");
    ds::FieldBinding::ligar(p.contaPagar, fonte, QString::fromLatin1(campos.contaPagar));
    auto *f = new QFormLayout(p.caixa);
    f->addRow(Linha({p.codigo, p.nome, p.botao}));
    f->addRow(QStringLiteral("Qtde Parcelas:"), p.parcelas);
    f->addRow(p.taxa);
    f->addRow(Linha({p.percentual, new QLabel(QStringLiteral("%"), p.caixa), opcao}));
    f->addRow(QStringLiteral("Código da Conta a Pagar"), p.contaPagar);

    // A function rather than a stored reference, so each handler asks the form for its dataset at
    // the moment it runs.
    const auto dados = [&tela]() -> ds::DataSet & { return tela.controle().dados(); };
    const QString campoFornecedor = QString::fromLatin1(campos.fornecedor);
    const QString campoContaPagar = QString::fromLatin1(campos.contaPagar);
    QObject::connect(p.botao, &QPushButton::clicked, &tela, [&tela, p, campoFornecedor] { ConsultarFornecedor(tela, p.nome, campoFornecedor); });
    // The keys go through the button's click, which leaves a single path to the supplier look-up.
    LigarTeclasConsulta({p.codigo, p.nome}, {}, [p] { p.botao->click(); });
    // Turns a typed code into the supplier's name while the record is being edited; in Browse
    // state or with an empty code it makes no query. Text that is not a number is looked up as 0.
    // An unknown code gives a warning and returns the focus to the box.
    QObject::connect(p.codigo, &QLineEdit::editingFinished, &tela, [p, dados] {
        const QString codigo = p.codigo->text().trimmed();
        if (codigo.isEmpty() || dados().state() == ds::DataSetState::Browse)
            return;
        const QVariant nome = NomeFornecedor(BancoPrincipal(), codigo.toInt());
        if (nome.isNull()) {
            Aviso(QStringLiteral("Fornecedor informado não foi encontrado no sistema."), QStringLiteral("Atenção (Registro)"), Dialogos::MB_ICONERROR);
            p.codigo->setFocus();
            return;
        }
        p.nome->setText(nome.toString());
    });
    const auto liberarTaxa = [p, opcao](bool cobrar) {
        p.percentual->setEnabled(cobrar);
        opcao->setEnabled(cobrar);
    };
    // The percentage and the option start disabled, matching the unticked fee box.
    liberarTaxa(false);
    // Listens to clicked, which setChecked does not emit, so loading a record does not choose an
    // option on the user's behalf.
    QObject::connect(p.taxa, &QCheckBox::clicked, &tela, [p, dados, liberarTaxa](bool cobrar) {
        if (dados().state() == ds::DataSetState::Browse)
            return;
        // Has to come before the click below: a disabled button ignores click(), and this call is
        // what enables the option's group. That click in turn emits idClicked, through which
        // LigarOpcaoTaxa copies the percentage from the settings.
        liberarTaxa(cobrar);
        if (cobrar)
            p.opcao->button(1)->click();
    });
    // Covers the box being cleared by code, where clicked is not emitted. Ticking by code is left
    // alone, so it does not enable the fields.
    QObject::connect(p.taxa, &QCheckBox::toggled, &tela, [liberarTaxa](bool cobrar) {
        if (!cobrar)
            liberarTaxa(false);
    });
    LigarOpcaoTaxa(tela, p.opcao, p.percentual, QString::fromLatin1(campos.percentual), configuracoes);
    AoClicar(p.contaPagar, [&tela, dados, campoContaPagar] { AbrirContaPagar(&tela, dados(), campoContaPagar); });
    return p;
}

// idClicked comes from a user's click or from click(), not from setChecked, so a percentage
// already stored is replaced only when an option is actually chosen.
void LigarOpcaoTaxa(TFrm_Cad_Pai &tela, QButtonGroup *opcao, QLineEdit *percentual, const QString &campo, const ds::DataSet &configuracoes)
{
    QObject::connect(opcao, &QButtonGroup::idClicked, &tela, [&tela, percentual, campo, &configuracoes](int escolhida) {
        const bool doConfiguracoes = escolhida == 1;
        // With the settings option the percentage cannot be typed over. The value itself is copied
        // only while the record is being edited, since a field cannot be set in Browse state.
        percentual->setReadOnly(doConfiguracoes);
        ds::DataSet &d = tela.controle().dados();
        if (doConfiguracoes && d.state() != ds::DataSetState::Browse)
            d.field(campo).setValue(configuracoes.field(QStringLiteral("CF_TAXAADM")).value());
    });
}

void AtualizarLancarRecibo(const ds::DataSet &d, const QString &campoCodigo, const BotoesLancamento &botoes)
{
    // Change signals can arrive before the header has been built. MontarCabecalho creates both
    // buttons together, so testing one is enough.
    if (!botoes.recibo)
        return;
    // isActive() is tested first so that no field is read from a closed dataset. A new entry has
    // no use for either button until it has been saved and has a code.
    const bool comCodigo = d.isActive() && !d.field(campoCodigo).isNull() && d.state() == ds::DataSetState::Browse;
    botoes.lancar->setEnabled(comCodigo && PodeLancar());
    botoes.recibo->setEnabled(comCodigo);
}

// Runs the quick search on the form's list. Text that reads as a code is compared for equality
// with the code columns; anything else is searched as part of a name in the name columns.
void Pesquisar(TFrm_Cad_Pai &tela, Cadeia &lista, const Pesquisa &def)
{
    const QString texto = tela.EdtPesquisa->text().trimmed();
    // Without text no filter is built: the list is opened if it was closed, and the status bar
    // shows the total.
    if (texto.isEmpty()) {
        if (!lista.isActive())
            lista.open();
        tela.StsBr1->setText(tela.controle().TotalRegistros());
        return;
    }
    PesquisaRapida pesquisa;
    const auto numero = CodigoDeChave(texto);
    const QStringList &colunas = numero ? def.codigos : def.nomes;
    QStringList condicoes;
    for (int i = 0; i < colunas.size(); ++i) {
        // Each column gets its own parameter although the value is the same: the first uses the
        // plain name and the next ones add 2, 3 and so on.
        const QString parametro = i == 0 ? ParametroPesquisa : ParametroPesquisa + QString::number(i + 1);
        condicoes << (numero ? colunas[i] + QStringLiteral(" = :") + parametro : CondicaoNome(colunas[i], BuscaNome::Cast, parametro));
        pesquisa.parametros.append({parametro, numero ? QVariant(*numero) : QVariant(PadraoContem(texto))});
    }
    // The parentheses keep the OR group whole when it is combined with other conditions. Columns A
    // and B give (A = :p OR B = :p2), where p is the base parameter name. The chosen column list
    // must not be empty, or the condition would be just ().
    pesquisa.condicao = condicoes.size() == 1 ? condicoes.first() : u'(' + condicoes.join(QStringLiteral(" OR ")) + u')';
    pesquisa.descricao = numero ? def.rotuloCodigo + texto : def.rotuloNome + (def.rotuloMaiusculo ? texto.toUpper() : texto);
    AplicarPesquisaRapida(tela, lista, tela.controle().SQLOriginal, pesquisa);
    // Only a search by name offers the follow-up action; a code without a match simply leaves the
    // list empty.
    if (!numero && def.semResultado && lista.isActive() && lista.isEmpty()) {
        Dialogos::MessageDlg(QStringLiteral("Nenhum registro encontrado!"), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        def.semResultado();
    }
}

// Any end date counts, including one still to come, because only its presence is tested. A rental
// that does not exist counts as not ended.
bool LocacaoEncerrada(const QSqlDatabase &db, const QVariant &locacao)
{
    return !Ler(db, QStringLiteral("select LO_DATAFIMLOCACAO from LOCACOES where LO_CODIGO = :P"), locacao).isNull();
}

void AvisoLocacaoEncerrada(const QSqlDatabase &db, const QVariant &locacao)
{
    if (LocacaoEncerrada(db, locacao))
        Aviso(QStringLiteral("Aviso: Locação selecionada está encerrada."), QStringLiteral("[INFORMAÇÃO]"), Dialogos::MB_ICONINFORMATION);
}

void ProcurarPelaConsulta(TFrm_Cad_Pai &tela, Cadeia &lista, const QString &coluna, unsigned icone)
{
    if (tela.controle().dados().state() != ds::DataSetState::Browse) {
        Aviso(QStringLiteral("Desculpe, você está alterando um registro neste momento!"), QStringLiteral("[BLOQUEIO]"), icone);
        return;
    }
    // Closes the list on every way out from here. Being declared before the dialog, the guard runs
    // after the dialog is destroyed, so the dialog never outlives the open list it shows.
    const auto fechar = qScopeGuard([&lista] { lista.close(); });
    std::unique_ptr<TFrm_Con_Pai> dialogo(TFrm_Con_Pai::CreateLista(&tela, lista));
    dialogo->setWindowTitle(QStringLiteral("LOCAÇÕES - Consulta"));
    // Text already typed in the form is carried over and searched at once, so the user does not
    // have to type it again.
    if (!tela.EdtPesquisa->text().trimmed().isEmpty()) {
        dialogo->EdtPesquisa->setText(tela.EdtPesquisa->text());
        dialogo->BtnExecutaPesquisaClick();
    }
    if (dialogo->exec() != QDialog::Accepted || !lista.isActive() || lista.isEmpty())
        return;
    // The chosen value is read while the list is still open, then put through the form's ordinary
    // search as if it had been typed.
    tela.EdtPesquisa->setText(lista.field(coluna).asString());
    tela.BtnExecutaPesquisa->click();
}

// Collects the filled columns of the current row by name. The prefix leaves out joined columns
// such as GL_DESCRICAO, and the key is skipped so that a row written from the map does not reuse
// the old code. Null columns are absent from the map rather than present as null.
QVariantMap ColunasNovas(const ds::DataSet &d, const QString &prefixo)
{
    QVariantMap colunas;
    const QString chave = prefixo + QStringLiteral("CODIGO");
    for (const ds::Field *f : d.fields())
        if (f->name().startsWith(prefixo) && f->name() != chave && !f->isNull())
            colunas.insert(f->name(), f->type() == ds::FieldType::Currency ? f->asCurrency().toVariant() : f->value());
    return colunas;
}

// Asks only above 12. A refusal does not cancel the operation but reduces it to one entry: 12
// returns 12 unasked, while 24 returns 24 or, if refused, 1.
int ConfirmarParcelas(int quantidade)
{
    if (quantidade > 12
        && !Pergunta(QStringLiteral("Tem certeza de que deseja realizar esta quantidade de lançamentos?\r\rCaso confirmar será efetuado a "
                                    "quantiade de lançamentos individuais de acordo com a quantidade informada."),
                     QStringLiteral("Atenção (Lançamentos Parcelados)")))
        return 1;
    return quantidade;
}

// The record must already be in edit or insert state. When the month was moved to the start of the
// rental the user is told, but cannot refuse it here.
void AplicarMes(ds::DataSet &d, const QString &prefixo, const GravacaoLancLoc::MesDoLancamento &mes)
{
    if (mes.substituido)
        Aviso(QStringLiteral("Mês de referência não pode ser menor do que a data de início da locação.\rMês de referência será substituído "
                             "pelo mês de início da locação."),
              QStringLiteral("Atenção (Mês de Referência)"));
    d.field(prefixo + QStringLiteral("MESREF")).setValue(mes.mesRef);
    // An invalid due date means there is none to impose, and the one in the record stays.
    if (mes.vencimento.isValid())
        d.field(prefixo + QStringLiteral("VENCIMENTO")).setValue(mes.vencimento);
}

bool ConfirmaExclusaoComContaPagar(const QSqlDatabase &db, const QString &contaPagar, const QVariant &fornecedor)
{
    return Pergunta(QStringLiteral("Atenção, lançamento vinculado com a conta a pagar ") + contaPagar + QStringLiteral(" do fornecedor ")
                    + NomeFornecedor(db, fornecedor).toString()
                    + QStringLiteral(".\r\rConta a pagar não será alterada caso este lançamento for excluído.\r\rDeseja prosseguir com a "
                                     "exclusão deste lançamento?"));
}

// True only when codigo is the main owner of the rental's property and the user accepts the
// adjustment, which the caller then makes. The null test comes first because a missing owner would
// otherwise convert to 0 and match a codigo of 0.
bool AjustarProprietarioPrincipal(const QSqlDatabase &db, const QVariant &locacao, int codigo)
{
    const QVariant dono = Ler(db,
                              QStringLiteral("select IM.IM_PROPIETARIO from LOCACOES LO join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
                                             "where LO.LO_CODIGO = :P"),
                              locacao);
    return !dono.isNull() && dono.toInt() == codigo
           && Dialogos::MessageBox(QStringLiteral("Este cliente é o proprietário principal e não participante desta locação.\rDeseja que os "
                                                  "dados sejam ajustados Automaticamente para este lançamento?"),
                                   QStringLiteral("Ajustando"), Dialogos::MB_OKCANCEL | Dialogos::MB_ICONQUESTION)
                  == Dialogos::Ok;
}

void AvisoContaPagarVinculada(const QSqlDatabase &db, const QVariant &fornecedor, const QVariant &contaPagar)
{
    Aviso(QStringLiteral("Existe uma conta a pagar vinculada com este lançamento. Revise-a para não haver conflito de informações.\r\n\r\n"
                         "Fornecedor: ")
              + fornecedor.toString() + u' '
              + NomeFornecedor(db, fornecedor).toString()
              + QStringLiteral("\r\nConta a Pagar: ") + contaPagar.toString(),
          QStringLiteral("Aviso"), Dialogos::MB_ICONINFORMATION);
}

// pagar is taken by value, so filling in the supplier's name does not change the caller's data.
// The credit is divided into at least one instalment, starting at primeiro, and all are added
// before the dialog is shown.
void ContaPagar(QWidget *dono, const QSqlDatabase &db, ContaPagarRepasse::Dados pagar, const QDate &primeiro, int parcelas)
{
    pagar.nomeFornecedor = NomeFornecedor(db, pagar.fornecedor).toString();
    Tfrm_DadosRepasseContaPagar dialogo(dono, db, pagar);
    for (const ContaPagarRepasse::Parcela &p : ContaPagarRepasse::ParcelasDoCredito(pagar.totalCredito, qMax(parcelas, 1), primeiro))
        dialogo.AdicionarParcela(p);
    dialogo.exec();
}

// Prepares a payable for the supplier from the current entry, which must already hold its final
// values, since supplier, description, value and due date are read from it.
void ContaPagarDoLancamento(TFrm_Cad_Pai &tela, const QSqlDatabase &db, ContaPagarRepasse::Dados pagar, const QString &prefixo, int quantidade,
                            bool cobrarTaxa, const QString &campoTaxa, int parcelas)
{
    ds::DataSet &d = tela.controle().dados();
    const auto campo = [&d, &prefixo](const char *nome) -> ds::Field & { return d.field(prefixo + QLatin1String(nome)); };
    pagar.fornecedor = campo("FORNECEDOR").asInteger();
    pagar.descricao = campo("DESCRICAO").asString();
    // Entries without a rental pass the property's code in the same member. findField is asked
    // first because not every entry's dataset has an IMOVEL field.
    pagar.locacao = campo("LOCACAO").isNull() && d.findField(prefixo + QStringLiteral("IMOVEL")) ? campo("IMOVEL").value() : campo("LOCACAO").value();
    // The credit covers all the entries created, less the fee on the whole sum: 500.00 times 12 is
    // 6,000.00, and a 10 percent fee leaves 5,400.00.
    Currency total = campo("VALOR").asCurrency() * quantidade;
    if (cobrarTaxa)
        total -= ValorDoPercentual(total, d.field(campoTaxa).asCurrency());
    pagar.totalCredito = total;
    ContaPagar(&tela, db, pagar, campo("VENCIMENTO").isNull() ? Relogio::Hoje() : campo("VENCIMENTO").asDate(), parcelas);
    // The dialog works on the database directly, so the row is read again to show what it may have
    // changed there.
    d.refresh();
}

// The direction flags count only when the module's flag is S. Even then only an explicit N
// forbids, so an unset flag allows. Any debCred other than C, an empty one included, is judged as
// a debit.
bool PermiteDirecao(const Direitos &direitos, const QString &debCred)
{
    return DireitosUsuario::Flag(QLatin1String(direitos.modulo)) != u"S"
           || DireitosUsuario::Flag(QLatin1String(debCred == u"C" ? direitos.credito : direitos.debito)) != u"N";
}

// The same test as PermiteDirecao with a message on refusal, for actions the user asked for.
// excluir changes only the wording.
bool PodeDirecao(const Direitos &direitos, const QString &debCred, bool excluir)
{
    if (PermiteDirecao(direitos, debCred))
        return true;
    const bool debito = debCred != u"C";
    Aviso(QStringLiteral("Desculpe mas você não tem permissão para %1 lançamentos a %2.\rConsulte o usuário administrador do sistema.")
              .arg(excluir ? QStringLiteral("excluir") : QStringLiteral("efetuar"), debito ? QStringLiteral("débito") : QStringLiteral("crédito")),
          QStringLiteral("Atenção (Permissões)"));
    return false;
}

// One permitted direction is enough to start a new entry; the direction finally chosen needs its
// own test with PodeDirecao.
bool PodeIncluir(const Direitos &direitos)
{
    if (PermiteDirecao(direitos, QStringLiteral("D")) || PermiteDirecao(direitos, QStringLiteral("C")))
        return true;
    Aviso(QStringLiteral("Desculpe mas você não tem permissão para efetuar lançamentos.\rConsulte o usuário administrador do sistema."),
          QStringLiteral("Atenção (Permissões)"));
    return false;
}

// All or nothing: the first entry the user may not delete ends the loop, so there is one message
// and the whole deletion is refused. sqlDebCred has to take the code as :P.
bool PodeExcluirMarcados(const Direitos &direitos, const QSqlDatabase &db, const QString &sqlDebCred, const QList<qint64> &codigos)
{
    // Without S no direction is restricted, so the query per entry is spared.
    if (DireitosUsuario::Flag(QLatin1String(direitos.modulo)) != u"S")
        return true;
    for (qint64 codigo : codigos)
        if (!PodeDirecao(direitos, Ler(db, sqlDebCred, codigo).toString(), true))
            return false;
    return true;
}

// Has to be called again when the current entry changes, because the answer depends on its
// direction.
void LiberarEdicao(TFrm_Cad_Pai &tela, const Direitos &direitos, const QString &debCred)
{
    tela.DtSrc->setAutoEdit(PermiteDirecao(direitos, debCred) && !tela.controle().somenteLeitura());
}

// The module flag C means consultation only. PermiteDirecao does not restrict it, since it looks
// only for S, so the form is made read-only here and the given buttons are hidden.
void SomenteConsulta(TFrm_Cad_Pai &tela, const Direitos &direitos, std::initializer_list<QWidget *> botoes)
{
    if (DireitosUsuario::Flag(QLatin1String(direitos.modulo)) != u"C")
        return;
    tela.SomenteLeitura();
    for (QWidget *b : botoes)
        b->hide();
}

bool PodeLancar()
{
    return LancamentoFinanceiro::Registrado();
}

// Posts an entry to the ledger at most once. recLocPro and the entry's code identify it there, and
// prefixo tells which table holds it.
void Lancar(QWidget *dono, const ds::DataSet &d, const QSqlDatabase &db, const QString &recLocPro, const QString &prefixo, const QString &tipo)
{
    if (d.state() != ds::DataSetState::Browse) {
        Aviso(QStringLiteral("Desculpe, você está editando um registro neste momento, não será possível fazer o lançamento!"),
              QStringLiteral("[ATENÇÃO]"));
        return;
    }
    const auto campo = [&](const char *c) -> const ds::Field & { return d.field(prefixo + QLatin1String(c)); };
    const int codigo = campo("CODIGO").asInteger();
    // An early check that spares the user the dialog for an entry already posted. It does not
    // settle the matter, as another workstation may post while the dialog is open, so it is
    // repeated under the lock.
    if (const auto recusa = ExclusaoLancPro::RecusaSegundoLancamento(db, recLocPro, codigo)) {
        Aviso(*recusa, QStringLiteral("Atenção (Lançamento)"));
        return;
    }
    PedidoLancamento pedido;
    pedido.tipo = tipo;
    pedido.valor = campo("VALOR").asCurrency();
    // Rental 15 and entry 230 give the document loc15lanc230, and the history is that text
    // followed by the description.
    pedido.documento = QStringLiteral("loc") + campo("LOCACAO").asString() + QStringLiteral("lanc") + QString::number(codigo);
    pedido.historico = pedido.documento + u' ' + campo("DESCRICAO").asString();
    pedido.origem = recLocPro;
    pedido.codigoOrigem = codigo;
    // Without a registered way to choose separately, choosing and writing are left to a single
    // call, and the locked path below is not used.
    if (!LancamentoFinanceiro::EscolhaRegistrada()) {
        LancamentoFinanceiro::Lancar(dono, pedido);
        return;
    }
    // The line is chosen first; then the entry's row is held while its line
    // is written, so a second workstation posting the same entry meanwhile
    // waits and is refused, and a refusal leaves nothing behind.
    const EscolhaLancamento escolha = LancamentoFinanceiro::Escolher(dono, pedido);
    // The user gave up or chose no movement; nothing has been written yet, so there is nothing to
    // undo or report.
    if (escolha.cancelada || escolha.semMovimento)
        return;
    const bool locatario = prefixo.startsWith(QLatin1String("LL"));
    QString recusa;
    try {
        Transacao t(db);
        SqlQuery trava(db);
        // The lock lasts until the transaction ends. Selecting the entry's own row makes rivals
        // for this entry wait without holding up others.
        trava.setSql(QStringLiteral("select %1CODIGO from %2 where %1CODIGO = :PCODIGO with lock")
                         .arg(prefixo, locatario ? QStringLiteral("LANCLOC") : QStringLiteral("LANCPRO")));
        trava.setParam(QStringLiteral("PCODIGO"), codigo);
        trava.open();
        // The entry may have been deleted while the dialog was open; no row means there is nothing
        // to lock or post.
        if (trava.eof()) {
            recusa = QStringLiteral("O lançamento %1 não existe mais.").arg(codigo);
        } else if (const auto outra = ExclusaoLancPro::RecusaSegundoLancamento(db, recLocPro, codigo)) {
            recusa = *outra;
        } else {
            // Uses the request returned by the choice, not the one built above, since the dialog
            // may have completed it. The line is written on the same connection as the lock, so
            // both belong to one transaction.
            Razao::Lancar(db, Razao::LinhaDoPedido(escolha.pedido));
            t.commit();
            return;
        }
    } catch (const ErroBanco &e) {
        recusa = e.mensagem();
    }
    // Reached only on refusal or database error. The message waits until the transaction has gone
    // out of scope, so the row is not kept locked while the user reads it.
    Aviso(recusa, QStringLiteral("Atenção (Lançamento)"));
}

// dados is a function so that the receipt's data is gathered only once printing is certain, after
// the state check and the question.
void Recibo(QWidget *dono, ds::DataSet &d, const QSqlDatabase &db, const QString &recLocPro, int codigo,
            const std::function<DadosRecibo()> &dados)
{
    if (d.state() != ds::DataSetState::Browse) {
        Aviso(QStringLiteral("Desculpe, você está editando um registro neste momento, não será possível fazer o lançamento!"),
              QStringLiteral("[ATENÇÃO]"));
        return;
    }
    // NAO is the answer for an entry not yet in the ledger. The receipt can still be printed, but
    // only if the user confirms.
    if (ExclusaoLancPro::LivroDoLancamento(db, recLocPro, codigo) == u"NAO"
        && !Pergunta(QStringLiteral("Registro não lançado no caixa ou conta corrente.\r\rDeseja imprimir o recibo assim mesmo?")))
        return;
    TFrm_PreencheDocumentos documentos(dono);
    documentos.Preencher(dados());
    documentos.exec();
}

} // namespace AcoesLancamento
