#include "clients/AbaAnexosCliente.h"

#include "common/forms/UEditor.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/Dialogos.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString Sucesso = QStringLiteral("[ANEXOS - SUCESSO]\r\n\r\n");
const QString Aviso = QStringLiteral("[ANEXOS - AVISO]\r\n\r\n");

QPushButton *BotaoAnexo(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

// A store the file store refused says why.
void AvisarRecusa()
{
    Dialogos::MessageDlg(Aviso + QStringLiteral("Não foi possível gravar o anexo: ") + armazem::UltimoErro(), Dialogos::Tipo::Erro,
                         Dialogos::BotaoOk);
}

// A list the file store could not give: nothing is numbered from it.
void AvisarLeitura()
{
    Dialogos::MessageDlg(Aviso + QStringLiteral("Não foi possível ler os anexos do cliente: ") + armazem::UltimoErro(),
                         Dialogos::Tipo::Erro, Dialogos::BotaoOk);
}

} // namespace

AbaAnexosCliente::AbaAnexosCliente(const QString &banco, const QString &pastaUsuario, QWidget *parent)
    : QWidget(parent)
    , m_banco(banco)
    , m_pastaUsuario(pastaUsuario)
{
    setObjectName(QStringLiteral("TbAnexos"));
    LblCliente = new QLabel(this);
    LblCliente->setObjectName(QStringLiteral("LblClienteAnexos"));
    QFont negrito = LblCliente->font();
    negrito.setBold(true);
    LblCliente->setFont(negrito);
    GridDocumentos = new QTableWidget(0, 2, this);
    GridDocumentos->setObjectName(QStringLiteral("GridDocumentos"));
    GridDocumentos->setHorizontalHeaderLabels({QStringLiteral("Sequencial"), QStringLiteral("Nome do Arquivo")});
    GridDocumentos->horizontalHeader()->setStretchLastSection(true);
    GridDocumentos->verticalHeader()->hide();
    GridDocumentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridDocumentos->setSelectionMode(QAbstractItemView::SingleSelection);
    GridDocumentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SpeedButton6 = BotaoAnexo(this, "SpeedButton6", QStringLiteral("Ver Pasta &Anexos"));
    SpeedButton7 = BotaoAnexo(this, "SpeedButton7", QStringLiteral("&Importar Anexo"));
    SpeedButton5 = BotaoAnexo(this, "SpeedButton5", QStringLiteral("Excluir Anexo"));
    btnAlterar = BotaoAnexo(this, "btnAlterar", QStringLiteral("Atualizar Arquivo Selecionado"));

    auto *v = new QVBoxLayout(this);
    v->addWidget(LblCliente);
    v->addWidget(new QLabel(QStringLiteral("Tabela de preços, Matrículas, Escrituras, Documentos Anexos:"), this));
    v->addWidget(GridDocumentos, 1);
    v->addWidget(new QLabel(QStringLiteral("Duplo Clique no documento para abrir"), this));
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {SpeedButton6, SpeedButton7, SpeedButton5, btnAlterar})
        botoes->addWidget(b);
    botoes->addStretch();
    v->addLayout(botoes);

    EscolherArquivo = [this] { return QFileDialog::getOpenFileName(this, QStringLiteral("Anexar Arquivo")); };
    ExecutarEditor = [](TfrmEditor &editor) { editor.exec(); };
    connect(SpeedButton7, &QPushButton::clicked, this, &AbaAnexosCliente::SpeedButton7Click);
    connect(btnAlterar, &QPushButton::clicked, this, &AbaAnexosCliente::btnAlterarClick);
    connect(SpeedButton5, &QPushButton::clicked, this, &AbaAnexosCliente::SpeedButton5Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &AbaAnexosCliente::SpeedButton6Click);
    connect(GridDocumentos, &QTableWidget::cellDoubleClicked, this, &AbaAnexosCliente::GridDocumentosDblClick);
}

void AbaAnexosCliente::DefinirCliente(int codigo, const QString &nome)
{
    m_cliente = codigo;
    m_nome = nome;
    LblCliente->setText(codigo > 0 ? nome + QStringLiteral(" (") + QString::number(codigo) + u')' : QString());
}

QString AbaAnexosCliente::PastaAnexos() const
{
    return m_pastaUsuario + QStringLiteral("Anexos/");
}

void AbaAnexosCliente::TbAnexosHide()
{
    m_anexos.clear();
    GridDocumentos->setRowCount(0);
}

void AbaAnexosCliente::TbAnexosShow()
{
    TbAnexosHide();
    if (!temCliente())
        return;
    const auto anexos = lerLista();
    if (!anexos)
        return;
    m_anexos = *anexos;
    GridDocumentos->setRowCount(int(m_anexos.size()));
    for (int i = 0; i < m_anexos.size(); ++i) {
        GridDocumentos->setItem(i, 0, new QTableWidgetItem(QString::number(m_anexos.at(i).sequencial)));
        GridDocumentos->setItem(i, 1, new QTableWidgetItem(m_anexos.at(i).nome));
    }
    if (!m_anexos.isEmpty())
        GridDocumentos->selectRow(0);
}

std::optional<QList<AnexosCliente::Anexo>> AbaAnexosCliente::lerLista()
{
    auto anexos = AnexosCliente::Listar(m_banco, m_cliente, m_pastaUsuario + QStringLiteral("INI/Cliente_Anexos.ini"));
    if (!anexos)
        AvisarLeitura();
    return anexos;
}

int AbaAnexosCliente::numeroSelecionado() const
{
    const int linha = GridDocumentos->currentRow();
    return linha >= 0 && linha < m_anexos.size() ? m_anexos.at(linha).sequencial : 0;
}

void AbaAnexosCliente::SpeedButton7Click()
{
    if (!temCliente())
        return;
    // The number comes from the store's list as it is now; a list that could
    // not be read would give number 1 and replace that file.
    const auto anexos = lerLista();
    if (!anexos)
        return;
    escolherEArmazenar(AnexosCliente::NumeroNovo(*anexos), QStringLiteral("Anexo importado com sucesso!"));
}

void AbaAnexosCliente::btnAlterarClick()
{
    if (const int numero = numeroSelecionado())
        escolherEArmazenar(numero, QStringLiteral("Anexo atualizado com sucesso!"));
}

// A file the user picks, stored under the number.
void AbaAnexosCliente::escolherEArmazenar(int numero, const QString &sucesso)
{
    const QString arquivo = EscolherArquivo();
    if (arquivo.isEmpty())
        return;
    if (!arquivo_Incluir(m_banco, m_cliente, numero, AnexosCliente::Tipo, arquivo)) {
        AvisarRecusa();
        return;
    }
    Dialogos::ShowMessage(Sucesso + sucesso);
    TbAnexosShow();
}

void AbaAnexosCliente::SpeedButton5Click()
{
    const int numero = numeroSelecionado();
    if (numero == 0) {
        Dialogos::ShowMessage(Aviso + QStringLiteral("Desculpe, não existe nenhum anexo para este cliente."));
        return;
    }
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente excluir o anexo selecionado?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    if (!arquivo_Apagar(m_banco, m_cliente, numero, AnexosCliente::Tipo))
        return;
    Dialogos::ShowMessage(Sucesso + QStringLiteral("Anexo selecionado excluido com sucesso!"));
    TbAnexosShow();
}

void AbaAnexosCliente::GridDocumentosDblClick()
{
    QDir().mkpath(PastaAnexos());
    const int numero = numeroSelecionado();
    if (numero == 0)
        return;
    const QString arquivo = arquivo_Salvar(m_banco, m_cliente, numero, AnexosCliente::Tipo, PastaAnexos()).trimmed();
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    TfrmEditor editor(this);
    editor.AbrirArquivo(arquivo);
    ExecutarEditor(editor);
    if (!editor.Gravado)
        return;
    if (!arquivo_Incluir(m_banco, m_cliente, numero, AnexosCliente::Tipo, editor.ArquivoGravado)) {
        AvisarRecusa();
        return;
    }
    TbAnexosShow();
}

void AbaAnexosCliente::SpeedButton6Click()
{
    if (!temCliente())
        return;
    QDir().mkpath(PastaAnexos());
    if (arquivos_Salvar(m_banco, m_cliente, AnexosCliente::Tipo, PastaAnexos(), 0))
        AreaTrabalho::Abrir(PastaAnexos());
    else
        Dialogos::MessageDlg(QStringLiteral("Desculpe, não foi possível salvar os arquivos para captação."), Dialogos::Tipo::Erro,
                             Dialogos::BotaoOk);
}
