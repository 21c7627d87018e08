#pragma once

#include "documents/RegistroGeradores.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace ds {
class DataSet;
}

// How one kind of document is generated and kept: its record list, the name
// of a kept document, its generated-document table and the word its stored
// files carry ("DOCUMENTO_LOCACAO", "TEMPORARIO_LOCACAO").
struct GeradorDocumento
{
    QString tipo;
    QString palavra;
    // The record list the run walks (a dataset of the report data module).
    QString lista;
    // A kept document is named DC_SIGLA + meioNome + the code's display +
    // " - " + the name columns' displays joined by " X " + ".docx".
    QString colunaCodigo;
    QString meioNome;
    QStringList colunasNome;
    // The generated-document table; empty for a kind whose documents are
    // never kept.
    QString tabela, colunaChave, colunaRegistro, colunaArquivo, colunaData, colunaUsuario;
    // Kept without a generated-document row, under the record's code and key
    // 0 (each run takes the place of the last).
    bool semLinha = false;
    PreenchimentoRegistro PreencherRegistro;
};

// The kinds' table; null for a kind no generator handles ("T").
const GeradorDocumento *TipoGeracao(const QString &tipo);

// What a run needs of the window and the program.
struct DadosGeracao
{
    QSqlDatabase db;
    QString bancoDocumentos;     // the file store's reference of the documents database
    QString pastaTrabalho;       // PastaTrabalhoUsuario(…, "Documentos/")
    QString usuario;             // the logged user's login
    QString salvarDocumentos;    // CF_SALVARDOCUMENTOS: "S" keep, "P" ask
    bool deRecibos = false;      // opened by the receipts form (the window's tag 1)
    int escolha = 0;             // 0 the record of the code box, 1 all, 2 filtered or marked
    QString sigla;               // the template's DC_SIGLA
    QString arquivoModelo;       // the fetched template
};

// One generation run: the template filled once per record of the record
// list, each record on a fresh copy after a page break, saved in the working
// folder, kept with its generated-document row or stored for the time the
// editor shows it, then shown in the editor and deleted.
class ExecucaoGeracao
{
public:
    // Recusada: the records would make the document too big; nothing filled.
    enum class Resultado { Concluida, Cancelada, NaoSalva, Recusada };

    ExecucaoGeracao(const GeradorDocumento &gerador, DadosGeracao dados);

    // Called before each record (record number from 1, count).
    std::function<void(int atual, int total)> Progresso;
    // Called between records, after the window's pending events: true when
    // the user asked to stop.
    std::function<bool()> CancelamentoPedido;
    // Shows the finished document in the editor; true when the user saved
    // changes into `gravado`.
    std::function<bool(const QString &documento, bool perguntarGravar, QString &gravado)> Editar;

    // Whether this run keeps its document (asks with "P").
    bool DecidirGuardar();
    // The kept document's name, from the grid's current row.
    QString NomeGuardado(const ds::DataSet &grade) const;

    // `grade` is the window's list (its current row names a kept document),
    // `lista` the records to fill, from the first. An error of the template,
    // a filler or the database goes on to the caller with nothing kept and
    // no working copy left.
    Resultado Executar(const ds::DataSet &grade, ds::DataSet &lista);

    // The working copy of the last run.
    QString CopiaTrabalho() const { return m_copia; }

private:
    QString nomeTemporario() const;
    // Inserts or reuses the kept document's row and stores the file under it,
    // in one transaction; false when the file store refused it.
    bool guardar(int registro, const QString &nome, int &chave);

    GeradorDocumento m_gerador;
    DadosGeracao m_dados;
    QString m_copia;
};
