/*
 * Builds the controls of a prospect's record and ties them to data sources, so that an editing
 * window and an archive can show the same form. Each Montar function creates one part of it, names
 * the widgets, binds those backed by a field and returns a plain struct of pointers; what the
 * buttons do is left to the caller. From then on values pass between fields and widgets through
 * the bindings, while the boxes for looked-up names have no field and are filled by code. Captions
 * and price formats wait for dataSetChanged, so they are applied when a source signals, not while
 * the form is being built.
 */
#include "prospects/FichaInteressado.h"

#include "clients/ControlesCliente.h"
#include "common/data/Cadeia.h"
#include "common/forms/LinhaControles.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FieldBinding.h"
#include "prospects/RegrasInteressados.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

namespace {

// Captions of the property types, paired by position with OrdemTiposInteressado: entry 5,
// "Galpão", goes with the code GL. The loop that reads them is bounded by that other list, so a
// type added there needs its caption here at the same position, or the loop would read past the
// end of this array.
const char *const TextosTipos[] = {"Apartamento", "Casa Comercial", "Casa Residencial", "Loja", "Sala Comercial",
                                   "Galpão", "Terreno", "Rural", "Outros"};

// A line edit bound to one field and named for look-up by object name. A width of 0 leaves the
// size to the layout. The boxes that show a looked-up name are made with a null source and field,
// and their text has to be set by code.
QLineEdit *Caixa(QWidget *pai, const char *nome, ds::DataSource *fonte, const char *campo, int largura = 0)
{
    QLineEdit *e = EditLigado(pai, nome, fonte, campo);
    if (largura > 0)
        e->setFixedWidth(largura);
    return e;
}

// The captions of the columns the grid shows, set again whenever the list reopens.
void Titular(ds::DbGrid *grade, ds::DataSource *fonte, std::initializer_list<std::pair<const char *, const char *>> rotulos)
{
    // The lambda runs long after this call has returned, when the storage behind the initializer
    // list is gone, so the pairs are copied. Only the pointers are copied, which is enough for
    // string literals but not for text built at run time.
    const QList<std::pair<const char *, const char *>> lista(rotulos);
    // The grid is the connection's context object, so Qt drops the connection when the grid is
    // destroyed and the lambda cannot reach a dead grid.
    QObject::connect(fonte, &ds::DataSource::dataSetChanged, grade, [grade, fonte, lista] {
        // A source may have no dataset, and a list may lack some of the captioned columns; both
        // are passed over.
        if (ds::DataSet *d = fonte->dataSet())
            for (const auto &[campo, rotulo] : lista)
                if (ds::Field *f = d->findField(QString::fromLatin1(campo)))
                    f->setDisplayLabel(QString::fromUtf8(rotulo));
        // Runs after the captions are set, and also when the source has no dataset.
        MostrarColunas(grade);
    });
}

} // namespace

// The widgets become children of the window passed in and are destroyed with it. The grid layout
// is created without a parent, so the caller has to install it in a widget or in another layout;
// until then nothing owns it and the controls are not arranged.
CabecalhoInteressado MontarCabecalhoInteressado(QWidget *a, ds::DataSource *fonte)
{
    // Value initialization sets the pointers to null, so one not assigned below would be null
    // instead of garbage.
    CabecalhoInteressado c{};
    c.grade = new QGridLayout;
    QGridLayout *g = c.grade;
    c.codigo = new QLabel(a);
    c.codigo->setObjectName(QStringLiteral("DBTCodigo"));
    c.codigo->setStyleSheet(QStringLiteral("font-weight: bold; color: navy"));
    ds::FieldBinding::ligar(c.codigo, fonte, QStringLiteral("IN_CODIGO"));
    c.nome = Caixa(a, "EdtNome", fonte, "IN_NOME");
    c.telefone = Caixa(a, "EdtTelefone", fonte, "IN_FONE", 120);
    c.celular = Caixa(a, "EdtCelular", fonte, "IN_CELULAR", 130);
    c.cpf = Caixa(a, "EdtCPF", fonte, "IN_CPF", 120);
    c.rg = Caixa(a, "EdtRG", fonte, "IN_RG", 120);
    c.endereco = Caixa(a, "EdtEndereco", fonte, "IN_ENDERECO");
    c.email = Caixa(a, "EdtEmail", fonte, "IN_EMAIL");
    c.trabalho = Caixa(a, "EdtTrabalho", fonte, "IN_TRABALHO");
    c.data = Caixa(a, "EdtData", fonte, "IN_DATA", 95);
    // The registration date is shown but not typed: read-only blocks editing, and without a focus
    // policy the tab order and the mouse skip the box.
    c.data->setReadOnly(true);
    c.data->setFocusPolicy(Qt::NoFocus);
    c.contato = Caixa(a, "EdtContato", fonte, "IN_CONTATO");
    c.nascimento = Caixa(a, "EdtNascimento", fonte, "IN_NASCIMENTO", 95);
    c.veiculo = Caixa(a, "EdtVeiculo", fonte, "IN_VEICULO", 60);
    // Unbound, as the name belongs to the code in the box before it. The caller has to refresh it
    // when that code or the current record changes.
    c.veiculoNome = Caixa(a, "EdtVeiculoNome", nullptr, nullptr);
    c.btnVeiculo = BotaoConsulta(a, "BtnVeiculo");
    c.btnConsultaCPF = Botao(a, "BtnConsultaCPF", QStringLiteral("CPF On-line"));
    c.clienteCadastrado = new QCheckBox(QStringLiteral("Cliente Cadastrado"), a);
    c.clienteCadastrado->setObjectName(QStringLiteral("CBClienteCadastrado"));
    ds::FieldBinding::ligar(c.clienteCadastrado, fonte, QStringLiteral("IN_CLIENTECADASTRADO"));
    c.cliente = Caixa(a, "EdtCliente", fonte, "IN_CLIENTE", 60);
    c.clienteNome = Caixa(a, "EdtClienteNome", nullptr, nullptr);
    c.btnCliente = BotaoConsulta(a, "BtnCliente");
    c.btnCadastrar = Botao(a, "BtnCadastrar", QStringLiteral("Cadastrar interessado como cliente"));
    auto *situacao = new QHBoxLayout;
    situacao->addWidget(new QLabel(QStringLiteral("Situação:"), a));
    c.situacao = Radios(a, "RGSituacao", situacao,
                        {QStringLiteral("Ativo"), QStringLiteral("Aguardando Imóvel"), QStringLiteral("Já Comprou/Alugou")});
    ds::FieldBinding::ligar(c.situacao, fonte, QStringLiteral("IN_SITUACAO"), {QStringLiteral("A"), QStringLiteral("I"), QStringLiteral("J")});
    // Not bound to a field: the last attendance is no column of this form's bindings, so the
    // caller writes the date here.
    c.ultimoAtendimento = new QLineEdit(a);
    c.ultimoAtendimento->setObjectName(QStringLiteral("EdtUltimoAtendimento"));
    c.ultimoAtendimento->setReadOnly(true);
    c.ultimoAtendimento->setFocusPolicy(Qt::NoFocus);
    c.ultimoAtendimento->setFixedWidth(95);

    const auto rotulo = [a](const char *t) { return new QLabel(QString::fromUtf8(t), a); };
    // The row counter advances inside the last call of each row, the one that fills column 3 or
    // spans into it. A control added to a row must therefore come before that call, or it lands on
    // the next row.
    int l = 0;
    g->addWidget(rotulo("Código"), l, 0);
    g->addWidget(c.codigo, l, 1);
    g->addWidget(rotulo("Data Cadastro"), l, 2);
    g->addLayout(LinhaControles({c.data, rotulo("ÚLTIMO ATENDIMENTO"), c.ultimoAtendimento}), l++, 3);
    g->addWidget(rotulo("Veículo de Captação"), l, 0);
    g->addLayout(LinhaControles({c.veiculo, c.veiculoNome, c.btnVeiculo}, 1), l, 1);
    // Spans columns 2 and 3, as the group brings its own "Situação:" label and needs no separate
    // label cell.
    g->addLayout(situacao, l++, 2, 1, 2);
    g->addWidget(rotulo("Nome"), l, 0);
    g->addWidget(c.nome, l, 1);
    g->addWidget(rotulo("Contato"), l, 2);
    g->addWidget(c.contato, l++, 3);
    g->addWidget(rotulo("Telefone"), l, 0);
    g->addLayout(LinhaControles({c.telefone, rotulo("Celular"), c.celular}), l, 1);
    g->addWidget(rotulo("CPF"), l, 2);
    g->addLayout(LinhaControles({c.cpf, c.btnConsultaCPF, rotulo("Identidade"), c.rg}), l++, 3);
    g->addWidget(rotulo("Endereço"), l, 0);
    g->addWidget(c.endereco, l, 1);
    g->addWidget(rotulo("E-mail"), l, 2);
    g->addWidget(c.email, l++, 3);
    g->addWidget(rotulo("Local Trabalho"), l, 0);
    g->addWidget(c.trabalho, l, 1);
    g->addWidget(rotulo("Data Nascimento"), l, 2);
    g->addWidget(c.nascimento, l++, 3, Qt::AlignLeft);
    g->addWidget(c.clienteCadastrado, l, 0);
    g->addLayout(LinhaControles({c.cliente, c.clienteNome, c.btnCliente}, 1), l, 1);
    g->addWidget(c.btnCadastrar, l++, 3, Qt::AlignLeft);
    // Columns 1 and 3 hold the boxes and share the spare width equally; the label columns 0 and 2
    // keep their natural width.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setVerticalSpacing(2);
    return c;
}

// The linked client's code only decides whether a name is shown; the text itself is the prospect's
// own IN_NOME. With no open record, or with IN_CLIENTE null, the box is cleared, so the name of
// the record shown before does not linger. It has to be called again whenever the record or the
// link changes.
void MostrarClienteInteressado(QLineEdit *clienteNome, const ds::DataSet &in)
{
    // An empty list still has a record to read while one is being inserted, so the Insert state
    // counts as open. The test comes first because the fields are read only when it holds.
    const bool aberto = in.isActive() && (!in.isEmpty() || in.state() == ds::DataSetState::Insert);
    clienteNome->setText(aberto && !in.field(QStringLiteral("IN_CLIENTE")).isNull() ? in.field(QStringLiteral("IN_NOME")).asString() : QString());
}

// The page is created without a parent, so the caller has to add it to a tab widget or otherwise
// own it. `grade` is called once, during the build, with the brokers' group as the parent; it must
// return a real grid, because the result is named and laid out at once.
AbaInteresse MontarInteresseInteressado(ds::DataSource *fonte, const std::function<ds::DbGrid *(QWidget *)> &grade)
{
    AbaInteresse r{};
    auto *a = r.aba = new QWidget;
    a->setObjectName(QStringLiteral("TSInteresse"));
    auto *h = new QHBoxLayout(a);
    auto *esquerda = new QVBoxLayout;
    auto *tipos = new QGroupBox(QStringLiteral("Tipo do Imóvel"), a);
    auto *gt = new QGridLayout(tipos);
    // One check box per type, three to a row. For i = 5 the code is GL, the field IN_TIPO_GL and
    // the cell row 1, column 2. The boxes are appended in the same order, so an index into `tipos`
    // is also an index into OrdemTiposInteressado.
    for (int i = 0; i < OrdemTiposInteressado.size(); ++i) {
        auto *c = new QCheckBox(QString::fromUtf8(TextosTipos[i]), tipos);
        c->setObjectName(QStringLiteral("CB_") + OrdemTiposInteressado.at(i));
        ds::FieldBinding::ligar(c, fonte, QStringLiteral("IN_TIPO_") + OrdemTiposInteressado.at(i));
        gt->addWidget(c, i / 3, i % 3);
        r.tipos << c;
    }
    esquerda->addWidget(tipos);
    auto *interesse = new QGroupBox(QStringLiteral("Tipo Interesse"), a);
    auto *hi = new QHBoxLayout(interesse);
    r.tipoInteresse = Radios(interesse, "RGTipoInteresse", hi, {QStringLiteral("&Comprar"), QStringLiteral("&Alugar"), QStringLiteral("Ca&ptação")});
    // The letters are not the captions' initials: "Comprar" stores V, "Alugar" stores L and
    // "Captação" stores C. The queries on IN_TIPO_INTERESSE compare with these same letters.
    ds::FieldBinding::ligar(r.tipoInteresse, fonte, QStringLiteral("IN_TIPO_INTERESSE"), {QStringLiteral("V"), QStringLiteral("L"), QStringLiteral("C")});
    r.valorMin = Caixa(a, "EdtValorMin", fonte, "IN_VALOR_MIN", 100);
    r.valorMax = Caixa(a, "EdtValorMax", fonte, "IN_VALOR_MAX", 100);
    r.quartos = Caixa(a, "EdtQuartos", fonte, "IN_QUANT_QUARTOS", 40);
    // The interest beside its values: the record fits a 768-pixel screen.
    auto *valores = new QGridLayout;
    valores->addWidget(new QLabel(QStringLiteral("Valor Mínimo"), a), 0, 0);
    valores->addWidget(r.valorMin, 0, 1);
    valores->addWidget(new QLabel(QStringLiteral("Quartos"), a), 0, 2);
    valores->addWidget(r.quartos, 0, 3);
    valores->addWidget(new QLabel(QStringLiteral("Valor Máximo"), a), 1, 0);
    valores->addWidget(r.valorMax, 1, 1);
    auto *linhaInteresse = new QHBoxLayout;
    linhaInteresse->addWidget(interesse, 1);
    linhaInteresse->addLayout(valores);
    esquerda->addLayout(linhaInteresse);
    esquerda->addWidget(new QLabel(QStringLiteral("Detalhes sobre o interesse"), a));
    r.obs = new QPlainTextEdit(a);
    r.obs->setObjectName(QStringLiteral("MemoObs"));
    ds::FieldBinding::ligar(r.obs, fonte, QStringLiteral("IN_OBS"));
    r.obs->setMinimumHeight(36);
    esquerda->addWidget(r.obs, 1);
    // The left side and the brokers' group divide the spare width three to two.
    h->addLayout(esquerda, 3);

    auto *corretores = new QGroupBox(QStringLiteral("Corretores"), a);
    auto *vc = new QVBoxLayout(corretores);
    r.corretores = grade(corretores);
    r.corretores->setObjectName(QStringLiteral("GridCorretores"));
    vc->addWidget(r.corretores, 1);
    r.adicionar = Botao(corretores, "BtnCorretores", QStringLiteral("Adicionar"));
    r.remover = Botao(corretores, "BtnExcluiCorretor", QStringLiteral("Remover"));
    r.corretorUsuario = new QLabel(corretores);
    r.corretorUsuario->setObjectName(QStringLiteral("PnCorretorUsuario"));
    r.corretorUsuario->setStyleSheet(QStringLiteral("font-weight: bold; color: navy"));
    // Starts hidden; the caller gives it a text and shows it when it is wanted.
    r.corretorUsuario->hide();
    vc->addLayout(LinhaControles({r.adicionar, r.remover, r.corretorUsuario}));
    h->addWidget(corretores, 2);
    return r;
}

// Two sources meet on this page. The history grid and the attendance's boxes work on
// `atendimentos`, while the schedule at the bottom belongs to the prospect in `fonte`, so posting
// one does not post the other. As with the interest page, the caller has to take ownership of the
// page.
AbaAtendimentos MontarAtendimentosInteressado(ds::DataSource *fonte, ds::DataSource *atendimentos)
{
    AbaAtendimentos r{};
    auto *a = r.aba = new QWidget;
    a->setObjectName(QStringLiteral("TsAtendimentos"));
    auto *h = new QHBoxLayout(a);
    auto *historico = new QGroupBox(QStringLiteral("Histórico de Atendimentos do Interessado"), a);
    auto *vh = new QVBoxLayout(historico);
    r.historico = GradeColunas(historico, atendimentos, {QStringLiteral("AT_DATA"), QStringLiteral("AT_HORA"), QStringLiteral("TC_DESCRICAO")});
    r.historico->setObjectName(QStringLiteral("GridAtendimentos"));
    vh->addWidget(r.historico);
    h->addWidget(historico, 2);
    // Only connects to the source. If the list was already open, the captions appear at the next
    // dataSetChanged.
    Titular(r.historico, atendimentos, {{"TC_DESCRICAO", "Contato"}, {"AT_DATA", "Data"}, {"AT_HORA", "Hora"}});

    auto *v = new QVBoxLayout;
    r.tipoContato = Caixa(a, "EdtTipoContato", atendimentos, "AT_TIPOCONTATO", 50);
    r.tipoContatoNome = Caixa(a, "EdtTipoContatoNome", nullptr, nullptr);
    r.btnTipoContato = BotaoConsulta(a, "BtnTipoContato");
    r.data = Caixa(a, "EdtAtData", atendimentos, "AT_DATA", 95);
    r.hora = Caixa(a, "EdtAtHora", atendimentos, "AT_HORA", 70);
    r.descricao = new QPlainTextEdit(a);
    r.descricao->setObjectName(QStringLiteral("MemoAtDescricao"));
    ds::FieldBinding::ligar(r.descricao, atendimentos, QStringLiteral("AT_DESCRICAO"));
    v->addLayout(LinhaControles({new QLabel(QStringLiteral("Tipo Contato"), a), r.tipoContato, r.tipoContatoNome, r.btnTipoContato}, 2));
    v->addLayout(LinhaControles({new QLabel(QStringLiteral("Data"), a), r.data, new QLabel(QStringLiteral("Hora"), a), r.hora}));
    v->addWidget(new QLabel(QStringLiteral("Descrição"), a));
    v->addWidget(r.descricao, 1);
    r.btnNovo = Botao(a, "BtnNovoAtend", QStringLiteral("Novo Atendimento"));
    r.btnGravar = Botao(a, "BtnGravaAtend", QStringLiteral("Grava Atendimento"));
    r.btnCancelar = Botao(a, "BtnCancelarAtend", QStringLiteral("Cancela Atendimento"));
    r.btnExcluir = Botao(a, "BtnExcluirAtend", QStringLiteral("Exclui Atendimento"));
    v->addLayout(LinhaControles({r.btnNovo, r.btnGravar, r.btnCancelar, r.btnExcluir}));
    auto *agenda = new QGroupBox(a);
    auto *ha = new QHBoxLayout(agenda);
    r.agendar = new QCheckBox(QStringLiteral("Agendar próximo atendimento para:"), agenda);
    r.agendar->setObjectName(QStringLiteral("CBAgendar"));
    // From here on the bindings go to the prospect's record: the check box and the date, hour and
    // description of the next attendance are IN_ fields, not part of the attendance being typed
    // above.
    ds::FieldBinding::ligar(r.agendar, fonte, QStringLiteral("IN_ATENDIMENTOAGENDADO"));
    r.agendaData = Caixa(agenda, "EdtAgendaData", fonte, "IN_ATENDIMENTODATA", 95);
    r.agendaHora = Caixa(agenda, "EdtAgendaHora", fonte, "IN_ATENDIMENTOHORA", 60);
    r.agendaDescricao = Caixa(agenda, "EdtAgendaDescricao", fonte, "IN_ATENDIMENTODESCRICAO");
    ha->addWidget(r.agendar);
    ha->addWidget(r.agendaData);
    ha->addWidget(r.agendaHora);
    ha->addWidget(r.agendaDescricao, 1);
    v->addWidget(agenda);
    h->addLayout(v, 3);
    QLineEdit *nome = r.tipoContatoNome;
    // Reads the contact's description from the attendance row itself, with no query of its own. It
    // gives an empty box when there is no dataset, the list is closed, the column is missing or
    // the row has no contact type. The pointers are captured by value because `r` is a local that
    // is gone once the function returns.
    const auto nomeContato = [atendimentos, nome] {
        const ds::DataSet *at = atendimentos->dataSet();
        const ds::Field *tc = at && at->isActive() ? at->findField(QStringLiteral("TC_DESCRICAO")) : nullptr;
        nome->setText(tc && !at->field(QStringLiteral("AT_TIPOCONTATO")).isNull() ? tc->asString() : QString());
    };
    // The two signals can share a loop because their member pointers have the same type, as a
    // braced list with auto requires.
    for (auto sinal : {&ds::DataSource::scrolled, &ds::DataSource::dataSetChanged})
        QObject::connect(atendimentos, sinal, nome, nomeContato);
    // Also follows changes to the data of the current row, when no scroll takes place. The slot
    // takes no arguments, so Qt drops whatever the signal carries.
    QObject::connect(atendimentos, &ds::DataSource::dataChanged, nome, nomeContato);
    return r;
}

ds::DbGrid *GradeSelecionadosInteressado(QWidget *pai, ds::DataSource *selecionados)
{
    // The names are split at the semicolons and used as they come, so a space beside one would
    // become part of a field name.
    ds::DbGrid *grade = GradeColunas(pai, selecionados,
                                     QStringLiteral("IM_CODIGO;IM_ENDERECO;IM_ENDERECOCOMPL;BA_NOME;IM_TIPO;IM_QUANTQUARTOS;IM_OFERTA_VENDA;"
                                                    "IM_OFERTA_LOCACAO;IM_VALORESPLOCACAO;IM_VALORESPVENDA;CL_NOME;IM_REFERENCIA;IM_DESCRICAO")
                                         .split(u';'));
    grade->setObjectName(QStringLiteral("GridSelecionados"));
    // The asking prices as the property registry shows them.
    QObject::connect(selecionados, &ds::DataSource::dataSetChanged, grade, [selecionados] {
        if (ds::DataSet *d = selecionados->dataSet())
            for (const char *valor : {"IM_VALORESPLOCACAO", "IM_VALORESPVENDA"})
                if (ds::Field *f = d->findField(QString::fromLatin1(valor)))
                    f->setDisplayFormat(QString::fromLatin1(FormatoImovel));
    });
    Titular(grade, selecionados, {{"IM_VALORESPLOCACAO", "Vlr Locação"}, {"IM_CODIGO", "Código"}, {"CL_NOME", "Proprietário"}, {"BA_NOME", "Bairro"}});
    return grade;
}
