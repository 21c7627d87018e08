/*
 * Shows and changes a record's attached files through the file store, which finds a file by
 * database, record code, number and kind. Reading goes through a list file: Listar has the store
 * name it, LerLista parses it, and TbAnexosShow keeps the result in m_anexos with one grid row per
 * entry, so a grid row is also an index into that list. The handlers that write check podeGravar
 * first and, once the store accepts, call TbAnexosShow to read the list again. DefinirCodigo must
 * come before TbAnexosShow, since without a positive code the tab stays empty.
 */
#include "common/forms/AbaAnexos.h"

#include "common/forms/UEditor.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/ini/IniFile.h"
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
    // In a dialog Qt makes push buttons auto-default, so Enter could press one of these; turning
    // it off prevents an import or a deletion by keyboard accident.
    b->setAutoDefault(false);
    return b;
}

} // namespace

namespace Anexos {

std::optional<QList<Anexo>> Listar(const QString &banco, const QString &tipo, int codigo, const QString &caminhoIni)
{
    QDir().mkpath(QFileInfo(caminhoIni).absolutePath());
    const QString caminho = arquivos_NomesINI(banco, codigo, tipo, caminhoIni).trimmed();
    // Tested before the empty path because the two mean different things: an error gives no list,
    // while an empty path without an error is a record that has no files.
    if (!armazem::UltimoErro().isEmpty())
        return std::nullopt;
    if (caminho.isEmpty())
        return QList<Anexo>();
    if (!QFileInfo::exists(caminho)) {
        // The store reported no error in this case, so the text is set here; lerLista shows
        // UltimoErro() for either kind of failure.
        armazem::DefinirErro(QStringLiteral("O arquivo %1 não foi encontrado.").arg(caminho));
        return std::nullopt;
    }
    return LerLista(caminho);
}

QList<Anexo> LerLista(const QString &caminhoIni)
{
    QList<Anexo> anexos;
    const IniFile ini(caminhoIni);
    // Has no upper bound: a missing section reads as empty strings and ends the loop. With
    // sections 0, 1 and 3 the result has two entries, as the gap at 2 stops it.
    for (int secao = 0;; ++secao) {
        const QString numero = ini.readString(QString::number(secao), QStringLiteral("SEQUENCIAL"), {}).trimmed();
        const QString nome = ini.readString(QString::number(secao), QStringLiteral("NOME"), {}).trimmed();
        if (numero.isEmpty() || nome.isEmpty())
            break;
        anexos.append({numero.toInt(), nome});
    }
    return anexos;
}

int NumeroNovo(const QList<Anexo> &anexos)
{
    // Starting from 0 makes an empty list give 1. Numbers 1, 2 and 5 give 6, not the free 3.
    int maior = 0;
    for (const Anexo &a : anexos)
        maior = std::max(maior, a.sequencial);
    return maior + 1;
}

} // namespace Anexos

AbaAnexos::AbaAnexos(const Textos &textos, const QString &banco, const QString &pastaUsuario, QWidget *parent)
    : QWidget(parent)
    , m_textos(textos)
    , m_banco(banco)
    , m_pastaUsuario(pastaUsuario)
{
    LblRegistro = new QLabel(this);
    LblRegistro->setObjectName(QStringLiteral("LblRegistroAnexos"));
    QFont negrito = LblRegistro->font();
    negrito.setBold(true);
    LblRegistro->setFont(negrito);
    GridDocumentos = new QTableWidget(0, 2, this);
    GridDocumentos->setObjectName(QStringLiteral("GridDocumentos"));
    GridDocumentos->setHorizontalHeaderLabels({QStringLiteral("Sequencial"), QStringLiteral("Nome do Arquivo")});
    GridDocumentos->horizontalHeader()->setStretchLastSection(true);
    GridDocumentos->verticalHeader()->hide();
    GridDocumentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridDocumentos->setSelectionMode(QAbstractItemView::SingleSelection);
    // Keeps a double click from starting a cell edit, as it is used to open the document.
    GridDocumentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BtnPastaAnexos = BotaoAnexo(this, textos.botaoPasta, QStringLiteral("Ver Pasta &Anexos"));
    BtnImportarAnexo = BotaoAnexo(this, textos.botaoImportar, QStringLiteral("&Importar Anexo"));
    BtnExcluirAnexo = BotaoAnexo(this, textos.botaoExcluir, QStringLiteral("Excluir Anexo"));
    btnAlterar = BotaoAnexo(this, "btnAlterar", QStringLiteral("Atualizar Arquivo Selecionado"));

    auto *v = new QVBoxLayout(this);
    v->addWidget(LblRegistro);
    v->addWidget(new QLabel(textos.titulo, this));
    v->addWidget(GridDocumentos, 1);
    v->addWidget(new QLabel(QStringLiteral("Duplo Clique no documento para abrir"), this));
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {BtnPastaAnexos, BtnImportarAnexo, BtnExcluirAnexo, btnAlterar})
        botoes->addWidget(b);
    botoes->addStretch();
    v->addLayout(botoes);

    // Returns an empty string when the user cancels, which escolherEArmazenar takes as nothing to
    // do.
    EscolherArquivo = [this] { return QFileDialog::getOpenFileName(this, QStringLiteral("Anexar Arquivo")); };
    ExecutarEditor = [](TfrmEditor &editor) { editor.exec(); };
    connect(BtnImportarAnexo, &QPushButton::clicked, this, &AbaAnexos::ImportarAnexoClick);
    connect(btnAlterar, &QPushButton::clicked, this, &AbaAnexos::btnAlterarClick);
    connect(BtnExcluirAnexo, &QPushButton::clicked, this, &AbaAnexos::ExcluirAnexoClick);
    connect(BtnPastaAnexos, &QPushButton::clicked, this, &AbaAnexos::PastaAnexosClick);
    connect(GridDocumentos, &QTableWidget::cellDoubleClicked, this, &AbaAnexos::GridDocumentosDblClick);
}

// Changes only the code and the caption. The grid and m_anexos keep the former record's rows until
// TbAnexosShow or TbAnexosHide runs, so call one of them after changing the code.
void AbaAnexos::DefinirCodigo(int codigo, const QString &rotulo)
{
    m_codigo = codigo;
    LblRegistro->setText(codigo > 0 ? rotulo : QString());
}

// Hiding the buttons is only half of it: the handlers are public, so podeGravar tests the flag
// again. The folder button stays because it only copies files out of the store.
void AbaAnexos::DefinirSomenteLeitura(bool somenteLeitura)
{
    m_somenteLeitura = somenteLeitura;
    for (QPushButton *b : {BtnImportarAnexo, BtnExcluirAnexo, btnAlterar})
        b->setVisible(!somenteLeitura);
}

QString AbaAnexos::PastaAnexos() const
{
    // Joined without a separator, so m_pastaUsuario must already end in a slash; lerLista relies
    // on the same for "INI/".
    return m_pastaUsuario + QStringLiteral("Anexos/");
}

void AbaAnexos::TbAnexosHide()
{
    m_anexos.clear();
    GridDocumentos->setRowCount(0);
}

void AbaAnexos::TbAnexosShow()
{
    // Emptied first, so that having no record or failing to read leaves no rows of an earlier one
    // on show.
    TbAnexosHide();
    if (!temRegistro())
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
    // Makes the first row current, so the buttons that act on a selection work without a click. It
    // also means that a reload moves the selection back to the top.
    if (!m_anexos.isEmpty())
        GridDocumentos->selectRow(0);
}

std::optional<QList<Anexos::Anexo>> AbaAnexos::lerLista()
{
    auto anexos = Anexos::Listar(m_banco, m_textos.tipo, m_codigo, m_pastaUsuario + QStringLiteral("INI/") + m_textos.arquivoLista);
    if (!anexos)
        Dialogos::MessageDlg(Aviso + QStringLiteral("Não foi possível ler os anexos do %1: ").arg(m_textos.registro) + armazem::UltimoErro(),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
    return anexos;
}

// A store the file store refused says why.
void AbaAnexos::avisarRecusa() const
{
    Dialogos::MessageDlg(Aviso + QStringLiteral("Não foi possível gravar o anexo: ") + armazem::UltimoErro(), Dialogos::Tipo::Erro,
                         Dialogos::BotaoOk);
}

int AbaAnexos::numeroSelecionado() const
{
    const int linha = GridDocumentos->currentRow();
    // Gives 0 when no row is current (currentRow is then -1) or the row lies outside the list.
    // Numbers handed out by NumeroNovo start at 1, so callers can read 0 as no selection.
    return linha >= 0 && linha < m_anexos.size() ? m_anexos.at(linha).sequencial : 0;
}

void AbaAnexos::ImportarAnexoClick()
{
    if (!podeGravar())
        return;
    // The number comes from the store's list as it is now; a list that could
    // not be read would give number 1 and replace that file.
    const auto anexos = lerLista();
    if (!anexos)
        return;
    escolherEArmazenar(Anexos::NumeroNovo(*anexos), QStringLiteral("Anexo importado com sucesso!"));
}

void AbaAnexos::btnAlterarClick()
{
    if (!podeGravar())
        return;
    // Without a selection this ends silently, whereas ExcluirAnexoClick tells the user.
    if (const int numero = numeroSelecionado())
        escolherEArmazenar(numero, QStringLiteral("Anexo atualizado com sucesso!"));
}

// A file the user picks, stored under the number.
void AbaAnexos::escolherEArmazenar(int numero, const QString &sucesso)
{
    const QString arquivo = EscolherArquivo();
    if (arquivo.isEmpty())
        return;
    // Importing and updating share this call; only the number differs, a new one adding a file and
    // a listed one replacing it. After a refusal the grid is left as it was.
    if (!arquivo_Incluir(m_banco, m_codigo, numero, m_textos.tipo, arquivo)) {
        avisarRecusa();
        return;
    }
    Dialogos::ShowMessage(Sucesso + sucesso);
    TbAnexosShow();
}

void AbaAnexos::ExcluirAnexoClick()
{
    if (!podeGravar())
        return;
    const int numero = numeroSelecionado();
    if (numero == 0) {
        Dialogos::ShowMessage(Aviso + QStringLiteral("Desculpe, não existe nenhum anexo para este %1.").arg(m_textos.registro));
        return;
    }
    // Any answer but Sim, closing the box included, leaves the file in place.
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente excluir o anexo selecionado?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    if (!arquivo_Apagar(m_banco, m_codigo, numero, m_textos.tipo)) {
        Dialogos::MessageDlg(Aviso + QStringLiteral("Não foi possível excluir o anexo: ") + armazem::UltimoErro(), Dialogos::Tipo::Erro,
                             Dialogos::BotaoOk);
        return;
    }
    Dialogos::ShowMessage(Sucesso + QStringLiteral("Anexo selecionado excluido com sucesso!"));
    TbAnexosShow();
}

void AbaAnexos::GridDocumentosDblClick()
{
    QDir().mkpath(PastaAnexos());
    const int numero = numeroSelecionado();
    if (numero == 0)
        return;
    // The editor works on a copy written to the user's folder, not on the stored file. With no
    // path returned, or no file at it, nothing opens.
    const QString arquivo = arquivo_Salvar(m_banco, m_codigo, numero, m_textos.tipo, PastaAnexos()).trimmed();
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt stacks override cursors, so each one set needs one restore; the guard does it on every
    // way out, an exception included.
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    TfrmEditor editor(this);
    editor.AbrirArquivo(arquivo);
    ExecutarEditor(editor);
    // A read-only user can still open the document, but a copy saved in the editor does not go
    // back to the store.
    if (!editor.Gravado || m_somenteLeitura)
        return;
    // Sends the file the editor says it saved, under the number read before the editor opened, so
    // a change of selection meanwhile has no effect.
    if (!arquivo_Incluir(m_banco, m_codigo, numero, m_textos.tipo, editor.ArquivoGravado)) {
        avisarRecusa();
        return;
    }
    TbAnexosShow();
}

void AbaAnexos::PastaAnexosClick()
{
    if (!temRegistro())
        return;
    QDir().mkpath(PastaAnexos());
    // Only reads from the store, so it asks for a record but not for podeGravar. The folder is
    // opened only once the copying succeeded.
    if (arquivos_Salvar(m_banco, m_codigo, m_textos.tipo, PastaAnexos(), 0))
        AreaTrabalho::Abrir(PastaAnexos());
    else
        Dialogos::MessageDlg(QStringLiteral("Desculpe, não foi possível salvar os arquivos para captação."), Dialogos::Tipo::Erro,
                             Dialogos::BotaoOk);
}
