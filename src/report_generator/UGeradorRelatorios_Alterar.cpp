/*
 * Lets the user fill in one catalogue row and writes it through the catalogue functions as soon as
 * it is confirmed. The constructor builds the form from a copy of the row it is given, and the
 * mode decides the title and which fields are locked. When the file comes from an existing one,
 * DefinirOrigem or DefinirArquivo has to be called before the dialog runs, since the save step
 * passes on the origin and path they store. A save checks the fields first, then either renames
 * the row or includes it with its file, and a refusal leaves the window open for another try. A
 * small look-up dialog supplies folder names to the folder box.
 */
#include "report_generator/UGeradorRelatorios_Alterar.h"

#include "platform/ui/Dialogos.h"
#include "user_reports/ArquivosRelatorio.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Suggestions only: the combo box is editable, so a group outside this list is accepted too. The ª
// in some entries is why they are read as UTF-8.
const char *const Grupos[] = {"CIDADES", "CLIENTES", "DOCUMENTOS AVULSOS", "IMOVEIS", "LOCACOES", "RECIBOS LOCATARIO",
                              "RECIBOS LOCATARIO 2ªVIA", "RECIBOS PROPRIETARIO", "RECIBOS PROPRIETARIO 2ªVIA", "RESERVAS",
                              "VENDAS"};

// Typing in upper case, as the folder and the group are stored.
void MaiusculasAoDigitar(QLineEdit *edit)
{
    // textEdited fires for the user's typing and not for setText, so the setText inside does not
    // call this handler again, and text placed by the program keeps its case. setText moves the
    // cursor to the end, hence the saved position: without it, a letter typed in the middle of a
    // word would throw the cursor to the end.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &texto) {
        const int cursor = edit->cursorPosition();
        edit->setText(texto.toUpper());
        edit->setCursorPosition(cursor);
    });
}

// The folder look-up: the catalogue's folders containing the text typed.
class ConsultaPastas : public QDialog
{
public:
    ConsultaPastas(const QSqlDatabase &db, const QString &texto, QWidget *pai)
        : QDialog(pai)
        , m_db(db)
    {
        setObjectName(QStringLiteral("ConsultaPastas"));
        setWindowTitle(QStringLiteral("PASTAS RELATÓRIOS - Consulta"));
        busca = new QLineEdit(texto, this);
        busca->setObjectName(QStringLiteral("EdtBusca"));
        MaiusculasAoDigitar(busca);
        lista = new QListWidget(this);
        lista->setObjectName(QStringLiteral("Lista"));
        auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        auto *v = new QVBoxLayout(this);
        v->addWidget(busca);
        v->addWidget(lista);
        v->addWidget(botoes);
        // textChanged also follows text set by the program, and pesquisar reads the box itself, so
        // the search uses the upper-cased text.
        connect(busca, &QLineEdit::textChanged, this, &ConsultaPastas::pesquisar);
        connect(lista, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
        connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // The initial text was set before the connection above existed, so the first search has to
        // be started by hand.
        pesquisar();
        resize(360, 320);
    }

    // Empty when no row is current, as after a search that found nothing; the caller takes that as
    // no choice.
    QString escolhida() const { return lista->currentItem() ? lista->currentItem()->text() : QString(); }

    QLineEdit *busca;
    QListWidget *lista;

private:
    void pesquisar()
    {
        lista->clear();
        lista->addItems(relusr::PastasContendo(m_db, busca->text()));
        // Selecting the first match lets OK take it without a click in the list.
        if (lista->count() > 0)
            lista->setCurrentRow(0);
    }

    QSqlDatabase m_db;
};

} // namespace

TFrm_GeradorRelatorios_Alterar::TFrm_GeradorRelatorios_Alterar(const QSqlDatabase &db, Modo modo,
                                                               const relusr::LinhaRelatorio &linha, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_modo(modo)
    , m_linha(linha)
{
    setObjectName(QStringLiteral("Frm_GeradorRelatorios_Alterar"));
    setWindowTitle(QStringLiteral("GERADOR DE RELATÓRIOS - Alterações"));
    // Indexed by the value of Modo, so the order must match the enum: Inclusao is 0 and Renomear
    // is 3. A new mode needs its title at the same position.
    const char *titulos[] = {"Gerador de Relatórios - Inclusão", "Gerador de Relatórios - Adicionar",
                             "Gerador de Relatórios - Duplicar", "Gerador de Relatórios - Renomear"};
    LblTitulo = new QLabel(QString::fromUtf8(titulos[int(modo)]), this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    QFont negrito = LblTitulo->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.2);
    LblTitulo->setFont(negrito);

    EdtPasta = new QLineEdit(linha.pai, this);
    EdtPasta->setObjectName(QStringLiteral("EdtPasta"));
    EdtPasta->setMaxLength(51);
    MaiusculasAoDigitar(EdtPasta);
    BtnConsulta = new QPushButton(QStringLiteral("..."), this);
    BtnConsulta->setObjectName(QStringLiteral("BtnConsulta"));
    // Push buttons in a QDialog are auto-default, so Enter in an edit would press one of them.
    // With this off on all three buttons, Enter just finishes the edit.
    BtnConsulta->setAutoDefault(false);
    BtnConsulta->setFixedWidth(32);
    EdtNomeRel = new QLineEdit(linha.nome, this);
    EdtNomeRel->setObjectName(QStringLiteral("EdtNomeRel"));
    EdtNomeRel->setMaxLength(51);
    EdtNomeArq = new QLineEdit(linha.nomeArquivo, this);
    EdtNomeArq->setObjectName(QStringLiteral("EdtNomeArq"));
    EdtNomeArq->setMaxLength(100);
    DBComboBox1 = new QComboBox(this);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox1->setEditable(true);
    DBComboBox1->addItem(QString());
    for (const char *g : Grupos)
        DBComboBox1->addItem(QString::fromUtf8(g));
    // Set after the items are added, because the first item added to an empty combo box becomes
    // current and would replace the text.
    DBComboBox1->setEditText(linha.grupo);
    DBComboBox1->lineEdit()->setMaxLength(30);
    MaiusculasAoDigitar(DBComboBox1->lineEdit());
    LblClone = new QLabel(QStringLiteral("Relatório a ser clonado:"), this);
    LblClone->setObjectName(QStringLiteral("LblClone"));
    LblNomeClone = new QLabel(this);
    LblNomeClone->setObjectName(QStringLiteral("LblNomeClone"));
    LblNomeClone->setStyleSheet(QStringLiteral("color: red"));
    LblClone->setVisible(false);
    LblNomeClone->setVisible(false);

    auto *pasta = new QHBoxLayout;
    pasta->addWidget(EdtPasta);
    pasta->addWidget(BtnConsulta);
    auto *arquivo = new QHBoxLayout;
    arquivo->addWidget(EdtNomeArq);
    arquivo->addWidget(new QLabel(QStringLiteral(".vrel"), this));
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Ficha Pai"), pasta);
    f->addRow(QStringLiteral("Nome Relatório"), EdtNomeRel);
    f->addRow(QStringLiteral("Nome Arquivo"), arquivo);
    f->addRow(QStringLiteral("Grupo"), DBComboBox1);
    auto *clone = new QHBoxLayout;
    clone->addWidget(LblClone);
    clone->addWidget(LblNomeClone, 1);

    BtnGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    BtnGravar->setObjectName(QStringLiteral("BtnGravar"));
    BtnGravar->setAutoDefault(false);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnGravar);
    botoes->addWidget(BtnCancelar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(LblTitulo);
    v->addLayout(f);
    v->addLayout(clone);
    v->addLayout(botoes);

    // A rename changes the name and the group; the folder and the file name stay as the row
    // brought them.
    if (modo == Modo::Renomear) {
        EdtPasta->setEnabled(false);
        BtnConsulta->setEnabled(false);
        EdtNomeArq->setEnabled(false);
    }
    // A new report's file takes the report's name, unless a file name of
    // the user's own is there.
    connect(EdtNomeRel, &QLineEdit::editingFinished, this, [this] {
        if (m_modo == Modo::Renomear || !EdtNomeArq->isEnabled() || EdtNomeRel->text().isEmpty())
            return;
        // m_nomeCopiado remembers the last name copied, which tells a copied file name from a
        // typed one. With the file box empty, the name "Vendas" fills in "Vendas"; changing it to
        // "Vendas 2" carries the file name along, as it still equals the copy. Once the user types
        // "v1" there, later name changes leave it alone.
        if (EdtNomeArq->text().isEmpty() || EdtNomeArq->text() == m_nomeCopiado) {
            m_nomeCopiado = EdtNomeRel->text();
            EdtNomeArq->setText(m_nomeCopiado);
        }
    });
    connect(BtnConsulta, &QPushButton::clicked, this, &TFrm_GeradorRelatorios_Alterar::BtnConsultaClick);
    connect(BtnGravar, &QPushButton::clicked, this, &TFrm_GeradorRelatorios_Alterar::BtnGravarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    EdtNomeRel->setFocus();
    resize(520, sizeHint().height());
}

void TFrm_GeradorRelatorios_Alterar::DefinirOrigem(const QString &caminhoNaArvore, const QString &arquivoOrigem)
{
    m_arquivoOrigem = arquivoOrigem;
    // Without this call the origin stays at its default, Modelo, and the save would not ask for a
    // duplicate.
    m_origem = relusr::OrigemArquivo::Duplicata;
    LblNomeClone->setText(caminhoNaArvore);
    LblClone->setVisible(true);
    LblNomeClone->setVisible(true);
}

void TFrm_GeradorRelatorios_Alterar::DefinirArquivo(const relusr::ArquivoEscolhido &arquivo)
{
    m_arquivoOrigem = arquivo.caminho;
    m_origem = arquivo.origem;
    EdtNomeArq->setText(arquivo.nome);
    // Disabling the box also stops the report's name from being copied over the chosen file's
    // name.
    EdtNomeArq->setEnabled(false);
}

// Stops at the first empty field and puts the focus there; blanks alone count as empty. The group
// is not checked, so it may stay empty.
bool TFrm_GeradorRelatorios_Alterar::camposPreenchidos()
{
    const std::pair<QLineEdit *, const char *> obrigatorios[] = {
        {EdtPasta, "Ficha Pai"}, {EdtNomeRel, "Nome Relatório"}, {EdtNomeArq, "Nome Arquivo"}};
    for (const auto &[edit, rotulo] : obrigatorios) {
        if (!edit->text().trimmed().isEmpty())
            continue;
        Dialogos::MessageDlg(QStringLiteral("Por Favor, informe o campo \"%1\" antes de gravar!").arg(QString::fromUtf8(rotulo)),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        edit->setFocus();
        return false;
    }
    return true;
}

void TFrm_GeradorRelatorios_Alterar::BtnGravarClick()
{
    if (!camposPreenchidos())
        return;
    // The row is changed before the later checks, so after a refusal Linha() holds values that
    // were not saved; read it only once the dialog was accepted.
    m_linha.pai = EdtPasta->text().trimmed();
    m_linha.nome = EdtNomeRel->text().trimmed();
    // Upper-cased again because a group brought by the row did not pass through the typing
    // handler.
    m_linha.grupo = DBComboBox1->currentText().trimmed().toUpper();
    // A rename leaves here, before the file-name and folder checks, and nomeArquivo keeps the
    // value the row came with.
    if (m_modo == Modo::Renomear) {
        relusr::RenomearRelatorio(m_db, m_linha);
        accept();
        return;
    }
    const QString arquivo = EdtNomeArq->text();
    // Checked before the folder question, so the user is not asked to confirm a folder for a name
    // that is then refused.
    if (!relusr::NomeArquivoValido(arquivo)) {
        Dialogos::MessageBox(relusr::MensagemNomeArquivoInvalido, QStringLiteral("Atenção!"),
                             Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        EdtNomeArq->setFocus();
        return;
    }
    // Answering no returns to the form with nothing written. Answering yes writes nothing at this
    // point either; the folder name simply goes on in the row.
    if (!relusr::PastaCadastrada(m_db, m_linha.pai)
        && Dialogos::MessageDlg(QStringLiteral("Pasta não existe no cadastro. Deseja cadastrá-la?"), Dialogos::Tipo::Confirmacao,
                                Dialogos::BotaoSim | Dialogos::BotaoNao)
               != Dialogos::Sim)
        return;
    m_linha.nomeArquivo = arquivo;
    try {
        // The returned row replaces the working copy, so Linha() gives the caller what the
        // catalogue handed back. On a refusal the assignment does not happen and the form stays
        // open.
        m_linha = relusr::IncluirRelatorio(m_db, m_linha, m_origem, m_arquivoOrigem);
    } catch (const relusr::RecusaCatalogo &recusa) {
        Dialogos::MessageBox(recusa.mensagem(), QStringLiteral("Atenção!"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        // A disabled box cannot take the focus, as when DefinirArquivo fixed the name.
        if (EdtNomeArq->isEnabled())
            EdtNomeArq->setFocus();
        return;
    }
    accept();
}

void TFrm_GeradorRelatorios_Alterar::BtnConsultaClick()
{
    ConsultaPastas consulta(m_db, EdtPasta->text(), this);
    // The current folder text starts the search; cancelling or choosing nothing leaves it as it
    // was.
    if (consulta.exec() == QDialog::Accepted && !consulta.escolhida().isEmpty())
        EdtPasta->setText(consulta.escolhida());
    EdtNomeRel->setFocus();
}
