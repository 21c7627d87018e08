#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QSqlDatabase;
class QTableWidget;

// A sent batch still waiting for its notes: per agency, with its protocol.
struct LoteSituacaoNFSe
{
    int agencia = 0;
    int lote = 0;
    QString protocolo;
};

// What one refresh did, for its closing summary.
struct ResumoSituacaoNFSe
{
    int lotes = 0, lotesSucesso = 0, registros = 0, naoRecebidos = 0, naoProcessados = 0, comErro = 0;
    bool consultasOk = true;  // false when some query gave no usable answer
    bool interrompido = false;  // an agency's settings or provider could not be loaded
    QString ultimaResposta;
};

// The batches with notes not yet confirmed as issued (return other than "4",
// or "ERRO") that have a protocol to ask by.
QList<LoteSituacaoNFSe> LotesPendentesSituacao(const QSqlDatabase &db);

// Asks the municipality for each batch's situation and writes it to the
// batch's notes (by agency and batch); at "4" the issued notes are matched by
// their RPS and their DANFSE written. A query that gives no usable answer
// changes nothing. `progresso` is told before each batch.
ResumoSituacaoNFSe AtualizarSituacaoLotesNFSe(const QSqlDatabase &db, const QList<LoteSituacaoNFSe> &lotes,
                                              const std::function<void(const QString &)> &progresso = {});

// "NFS-e Atualização da Situação das Notas": the batches, the notes of the
// current one, and the refresh of one or all.
class TFrm_Cad_NFSE_Situacao : public QDialog
{
    Q_OBJECT

public:
    TFrm_Cad_NFSE_Situacao(const QSqlDatabase &db, QWidget *parent = nullptr);

    QTableWidget *GridLotes, *GridNotas;
    QPushButton *BtnAtualizarLote, *BtnAtualizarTodas, *BtnFechar;
    QLabel *LblAguarde;
    QProgressBar *PbAtualizacao;
    // The raw reply of the last situation query (the registry shows it).
    QString UltimaResposta;

    bool vazio() const;
    void Reabrir();
    void Atualizar(bool somenteAtual);

private:
    void mostrarNotas();

    QString m_conexao;
    QList<LoteSituacaoNFSe> m_lotes;
};
