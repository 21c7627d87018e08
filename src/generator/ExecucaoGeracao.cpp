/*
 * Fills a template once per record of a list, saves the result in a work folder and puts it in the
 * document store, either for good or only while it is being edited. TipoGeracao() supplies the
 * tables and columns for a kind of document; Executar() then decides on keeping, names the copy,
 * fills, saves, stores and opens the editor, in that order. A kept document has a database row and
 * a stored file under the same key, which guardar() writes together. A temporary one has no row
 * and is deleted from the store after editing.
 */
#include "generator/ExecucaoGeracao.h"

#include "common/library/FuncoesTexto.h"
#include "documents/docx/DocumentoDocx.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/DataSet.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/Field.h"
#include "platform/data/SqlQuery.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/ui/Dialogos.h"

#include <QDir>
#include <QFile>

namespace {

// Plain pointers let the table below be constexpr. A null nome1 or nome2 means there is no such
// name column, and an empty tabela means the kind is never kept, because DecidirGuardar() refuses
// it.
struct LinhaTipo
{
    const char *tipo, *palavra, *lista, *codigo, *meio, *nome1, *nome2;
    const char *tabela, *chave, *registro, *arquivo, *data, *usuario;
};

constexpr LinhaTipo Tipos[] = {
    {"C", "CLIENTE", "cds_clientes", "CL_CODIGO", " - ", "CL_NOME", nullptr,
     "CLIENTESDOCS", "CD_CODIGO", "CD_CLIENTE", "CD_ARQUIVO", "CD_DATA", "CD_USUARIO"},
    {"I", "IMOVEL", "cds_imoveisrel", "IM_CODIGO", " - ", "IM_ENDERECO", nullptr,
     "IMOVEISDOCS", "ID_CODIGO", "ID_IMOVEL", "ID_ARQUIVO", "ID_DATA", "ID_USUARIO"},
    {"V", "VENDA", "cds_vendasdoc", "VE_CODIGO", " - ", "CL_NOME_1", "CL_NOME",
     "VENDASDOCS", "VD_CODIGO", "VD_VENDA", "VD_ARQUIVO", "VD_DATA", "VD_USUARIO"},
    {"S", "VISITA", "cds_docvisitas", "VS_CODIGO", " - Atendimento ", "VS_NOME", nullptr,
     "VISITASDOC", "VD_CODIGO", "VD_VISITA", "VD_ARQUIVO", "VD_DATA", "VD_USUARIO"},
    {"L", "LOCACAO", "cds_locacoesdoc", "LO_CODIGO", " - ", "CL_NOME_1", "CL_NOME",
     "LOCACOESDOCS", "LD_CODIGO", "LD_LOCACAO", "LD_ARQUIVO", "LD_DATA", "LD_USUARIO"},
    {"P", "PROPOSTA", "cds_ImovelPropostas", "IR_CODIGO", " - ", "IN_NOME", "CL_NOME",
     "PROPOSTASDOCS", "PD_CODIGO", "PD_PROPOSTA", "PD_ARQUIVO", "PD_DATA", "PD_USUARIO"},
    {"D", "DEBITO", "cds_locacoesdoc", "LO_CODIGO", " - ", nullptr, nullptr,
     "", "", "", "", "", ""},
};

QString Texto(const char *c)
{
    return c ? QString::fromLatin1(c) : QString();
}

// A kept document's name is cut before its extension, never through it.
constexpr int TamanhoNome = 130;
const QString Extensao = QStringLiteral(".docx");

// The day code: 5 March 2024 gives 50324.
int CodigoDia(const QDate &dia)
{
    return dia.toString(QStringLiteral("ddMMyy")).toInt();
}

// Firebird hands out sequence numbers outside transaction control, so two workstations get
// different ones even before either commits. RDB$DATABASE has a single row, hence a single number.
int ProximoTemporario(const QSqlDatabase &db)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT NEXT VALUE FOR SEQ_DOCUMENTO_TEMPORARIO FROM RDB$DATABASE"));
    q.open();
    return q.value(0).toInt();
}

// The reason comes from armazem::UltimoErro(), so call this before any further use of the store.
void AvisarNaoGuardado()
{
    Dialogos::MessageBox(QStringLiteral("Não foi possível guardar o documento no banco de documentos: %1\r\r"
                                        "O documento será mostrado, mas não ficará guardado.")
                             .arg(armazem::UltimoErro()),
                         QStringLiteral("Atenção (Documentos)"), Dialogos::MB_ICONWARNING);
}

} // namespace

// The list is built on the first call and never changed, so the returned pointer stays valid until
// the program ends. The match is exact, case included, and an unknown kind gives nullptr.
const GeradorDocumento *TipoGeracao(const QString &tipo)
{
    static const QVector<GeradorDocumento> tipos = [] {
        QVector<GeradorDocumento> lista;
        for (const LinhaTipo &t : Tipos) {
            GeradorDocumento g;
            g.tipo = Texto(t.tipo);
            g.palavra = Texto(t.palavra);
            g.lista = Texto(t.lista);
            g.colunaCodigo = Texto(t.codigo);
            g.meioNome = Texto(t.meio);
            for (const char *n : {t.nome1, t.nome2})
                if (n)
                    g.colunasNome << Texto(n);
            g.tabela = Texto(t.tabela);
            g.colunaChave = Texto(t.chave);
            g.colunaRegistro = Texto(t.registro);
            g.colunaArquivo = Texto(t.arquivo);
            g.colunaData = Texto(t.data);
            g.colunaUsuario = Texto(t.usuario);
            lista << g;
        }
        return lista;
    }();
    for (const GeradorDocumento &g : tipos)
        if (g.tipo == tipo)
            return &g;
    return nullptr;
}

ExecucaoGeracao::ExecucaoGeracao(const GeradorDocumento &gerador, DadosGeracao dados)
    : m_gerador(gerador)
    , m_dados(std::move(dados))
{
}

// "S" keeps without asking, whatever escolha says, though Executar() stores nothing unless escolha
// is 0. "P" asks, but not for receipts nor for another escolha. Any other value means not kept.
bool ExecucaoGeracao::DecidirGuardar()
{
    if (m_gerador.tabela.isEmpty())
        return false;
    if (m_dados.salvarDocumentos == u"S")
        return true;
    if (m_dados.deRecibos || m_dados.escolha != 0 || m_dados.salvarDocumentos != u"P")
        return false;
    return Dialogos::MessageDlg(QStringLiteral("Deseja salvar este documento?"), Dialogos::Tipo::Confirmacao,
                                Dialogos::BotaoSim | Dialogos::BotaoNao)
           == Dialogos::Sim;
}

// For sigla "ABC", code 12 and client "ANA" the stem is "ABC - 12 - ANA"; a sale with two names
// ends in "ANA X RUI". The stem is cut to 125 characters, 130 less the 5 of ".docx".
QString ExecucaoGeracao::NomeGuardado(const ds::DataSet &grade) const
{
    QStringList nomes;
    for (const QString &coluna : m_gerador.colunasNome)
        nomes << grade.field(coluna).displayText();
    const QString tronco = m_dados.sigla + m_gerador.meioNome + grade.field(m_gerador.colunaCodigo).displayText()
                           + QStringLiteral(" - ") + nomes.join(QStringLiteral(" X "));
    return AjustaNomeArquivo(tronco).left(TamanhoNome - int(Extensao.size())) + Extensao;
}

// A leftover that cannot be removed, for instance because it is still open elsewhere, is skipped:
// DOCUMENTO1.docx in use leads to DOCUMENTO2.docx.
QString ExecucaoGeracao::nomeTemporario() const
{
    // Leftovers of earlier runs are taken over when they can be removed.
    for (int n = 1;; ++n) {
        const QString nome = QStringLiteral("DOCUMENTO%1").arg(n) + Extensao;
        const QString caminho = QDir(m_dados.pastaTrabalho).filePath(nome);
        if (!QFile::exists(caminho) || QFile::remove(caminho))
            return nome;
    }
}

// Returns false when the store refuses the file, while database errors are thrown. On success
// chave holds the key that a later save of the edited text must use. A generator with semLinha has
// no row, so its file goes under key 0 without a transaction.
bool ExecucaoGeracao::guardar(int registro, const QString &nome, int &chave)
{
    const GeradorDocumento &g = m_gerador;
    if (g.semLinha) {
        chave = 0;
        return arquivo_Incluir(m_dados.bancoDocumentos, registro, chave, QStringLiteral("DOCUMENTO_") + g.palavra, m_copia);
    }
    for (int tentativa = 1;; ++tentativa) {
        Transacao transacao(m_dados.db);
        SqlQuery q(m_dados.db);
        q.setSql(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :REGISTRO AND %4 = :ARQUIVO")
                     .arg(g.colunaChave, g.tabela, g.colunaRegistro, g.colunaArquivo));
        q.setParam(QStringLiteral("REGISTRO"), registro);
        q.setParam(QStringLiteral("ARQUIVO"), nome);
        q.open();
        try {
            // The same name for the same record reuses its row and key, so generating again adds
            // no second row.
            if (!q.eof()) {
                chave = q.value(0).toInt();
            } else {
                SqlQuery maximo(m_dados.db);
                maximo.setSql(QStringLiteral("SELECT MAX(%1) FROM %2").arg(g.colunaChave, g.tabela));
                maximo.open();
                // MAX over an empty table is null, which reads as 0, so the first key is 1. Two
                // stations can compute the same number; the insert then fails with -803,
                // Firebird's duplicate key code, and the first two failures start over with a
                // fresh MAX.
                chave = maximo.value(0).toInt() + 1;
                SqlQuery inclusao(m_dados.db);
                inclusao.setSql(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (:CHAVE, :REGISTRO, :ARQUIVO, "
                                               ":DATA, :USUARIO)")
                                    .arg(g.tabela, g.colunaChave, g.colunaRegistro, g.colunaArquivo, g.colunaData,
                                         g.colunaUsuario));
                inclusao.setParam(QStringLiteral("CHAVE"), chave);
                inclusao.setParam(QStringLiteral("REGISTRO"), registro);
                inclusao.setParam(QStringLiteral("ARQUIVO"), nome);
                inclusao.setParam(QStringLiteral("DATA"), Relogio::Hoje());
                inclusao.setParam(QStringLiteral("USUARIO"), m_dados.usuario);
                inclusao.execSql();
            }
        } catch (const ErroBanco &erro) {
            // Another workstation took the same key meanwhile.
            if (erro.codigo() == -803 && tentativa < 3)
                continue;
            throw;
        }
        // The file is stored before the commit, so a refusal takes the new row back and no row is
        // left without its file.
        if (!arquivo_Incluir(m_dados.bancoDocumentos, registro, chave, QStringLiteral("DOCUMENTO_") + g.palavra, m_copia)) {
            transacao.rollback();
            return false;
        }
        transacao.commit();
        return true;
    }
}

// Errors of the copy check and of saving become a message and a result; other exceptions reach the
// caller. The name and the record number come from the current row of grade, the contents from the
// rows of lista.
ExecucaoGeracao::Resultado ExecucaoGeracao::Executar(const ds::DataSet &grade, ds::DataSet &lista)
{
    QDir().mkpath(m_dados.pastaTrabalho);
    const bool guardado = DecidirGuardar();
    const QString nome = guardado ? NomeGuardado(grade) : nomeTemporario();
    const int registro = guardado ? grade.field(m_gerador.colunaCodigo).asInteger() : 0;
    m_copia = QDir(m_dados.pastaTrabalho).filePath(nome);
    QFile::remove(m_copia);

    // Whatever stops the run before the document is whole leaves no copy.
    struct Limpeza
    {
        QString arquivo;
        bool ativa = true;
        ~Limpeza()
        {
            if (ativa)
                QFile::remove(arquivo);
        }
    } limpeza{m_copia};

    docx::DocumentoDocx documento;
    documento.Abrir(m_dados.arquivoModelo);
    const int total = lista.recordCount();
    // A template may be fine once and too big for the whole list: told before
    // any record is filled.
    try {
        documento.ConferirCopias(total);
    } catch (const docx::ErroDocumento &erro) {
        Dialogos::MessageBox(erro.Mensagem(), QStringLiteral("Erro (Gerar Modelo)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return Resultado::Recusada;
    }
    documento.GuardarModelo();
    const ContextoDocumento ctx{documento, m_dados.db, LerOpcoesDocumento(m_dados.db), m_dados.usuario};
    lista.first();
    // Cancelling is looked at before each record, so a request made during the last one no longer
    // stops the run. An empty list fills nothing and goes straight on to saving.
    for (int atual = 1; atual <= total && !lista.eof(); ++atual) {
        if (CancelamentoPedido && CancelamentoPedido()) {
            Dialogos::MessageBox(QStringLiteral("Processo encerrado."), QStringLiteral("Atenção (Documentos)"),
                                 Dialogos::MB_ICONINFORMATION);
            return Resultado::Cancelada;
        }
        if (Progresso)
            Progresso(atual, total);
        // The opened template serves the first record, so three records need only two new copies.
        if (atual > 1)
            documento.NovaCopia();
        {
            // Inside a transaction the filler's statements stay prepared
            // from one record to the next.
            Transacao leitura(m_dados.db);
            m_gerador.PreencherRegistro(ctx, lista);
            leitura.commit();
        }
        lista.next();
    }

    try {
        documento.Salvar(m_copia);
    } catch (const docx::ErroDocumento &erro) {
        Dialogos::ShowMessage(QStringLiteral("[DOCUMENTO]\n\nDesculpe, não foi possível salvar o documento no caminho "
                                             "desejado.\n\nMensagem: ")
                              + erro.Mensagem());
        return Resultado::NaoSalva;
    }

    const QString tipoTemporario = QStringLiteral("TEMPORARIO_") + m_gerador.palavra;
    int chave = 0;
    int dia = 0;
    bool armazenado = false;
    if (m_dados.escolha == 0) {
        if (guardado) {
            armazenado = guardar(registro, nome, chave);
        } else {
            // A temporary file is stored under the day code in place of a record number. Both dia
            // and chave are kept for arquivo_Apagar() below, so midnight passing during the edit
            // does not change the key.
            dia = CodigoDia(Relogio::Hoje());
            chave = ProximoTemporario(m_dados.db);
            armazenado = arquivo_Incluir(m_dados.bancoDocumentos, dia, chave, tipoTemporario, m_copia);
        }
        if (!armazenado)
            AvisarNaoGuardado();
    }

    QString gravado;
    // An edit is stored again only if the first save worked, since only then is chave a key under
    // which the document exists.
    const bool guardaEdicao = guardado && armazenado;
    // The edited file, gravado, goes under the same record, key and kind as the first save.
    // Without an Editar handler this step is skipped, but the temporary entry is still deleted.
    if (Editar && Editar(m_copia, guardaEdicao, gravado) && guardaEdicao
        && !arquivo_Incluir(m_dados.bancoDocumentos, registro, chave, QStringLiteral("DOCUMENTO_") + m_gerador.palavra,
                            gravado))
        AvisarNaoGuardado();
    if (armazenado && !guardado)
        arquivo_Apagar(m_dados.bancoDocumentos, dia, chave, tipoTemporario);
    return Resultado::Concluida;
}
