#pragma once

#include "collection/AcoesTitulos.h"
#include "collection/BoletoDoTitulo.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <map>
#include <optional>
#include <utility>

class QWidget;
class TBoletoTitulo;
namespace ds {
class DataSet;
}

// The slip runs of the collection screen over its stored titles.
enum class ModoImpressao {
    Unico,  // the current title
    Carne,  // the payer's active titles of the current title's file
    Todos,  // every title of the list
};

class CentralEnvioEmail;

// An e-mail run: the e-mail centre its rows go to; whether every title gets
// its own PDF and row (else the walk's titles go in one PDF and row: the
// booklet); whether provider titles are e-mailed (else opened); whether only
// rentals marked to receive their slips by e-mail get rows (receivable titles
// none).
struct EnvioEmail
{
    CentralEnvioEmail *central = nullptr;
    bool porTitulo = false;
    bool provedor = false;
    bool somenteMarcados = false;
};

// What a run's walk reads of a stored title.
struct TituloDaCorrida
{
    ChaveTitulo chave;
    QString situacao, remessaNome, origem;
    QString sacadoNome;
    int locacao = 0;
};
bool TituloDoProvedor(const TituloDaCorrida &t);
bool TituloBaixadoOuLiquidado(const TituloDaCorrida &t);
// The booklet's titles: those of the current title's payer and file (the
// same account's file, or pending like it) that are still "ATIVO".
bool TituloDoCarne(const TituloDaCorrida &atual, const TituloDaCorrida &t);

// One run: each bank title of the walk is built afresh from its stored row,
// its items and its own account's settings, its barcode and line stored on
// that title (account and our-number), and the slips are previewed once per
// layout. Questions: a written-off or settled current title (outside the
// booklet), then, once per run, whether overdue titles go out with updated
// date and value (each then through the second-copy dialog). One object is
// one run: it reads each account's settings once.
class CorridaBoletos
{
public:
    CorridaBoletos(const QSqlDatabase &db, QWidget *dono);

    // `titulos` is the screen's list; its current row is the current title.
    // Returns how many slips were built.
    int Visualizar(ds::DataSet &titulos, ModoImpressao modo);

    // The same walk with each output's PDF written into the user's e-mail
    // folder and its row added to the centre (a row without address is
    // dropped; one whose attachment failed is dropped and the title named).
    // Returns the rows added.
    int Enviar(ds::DataSet &titulos, ModoImpressao modo, const EnvioEmail &envio);

    // Builds one stored title into `titulo` and stores its barcode and line
    // (a title the engine cannot encode says why and keeps its stored ones).
    // A remittance build takes the remittance values and asks nothing: it
    // runs inside the file's transaction.
    void MontarTitulo(TBoletoTitulo &titulo, const ChaveTitulo &chave, UsoBoleto uso = UsoBoleto::Impressao);

    // A provider title's PDF (the stored one, or fetched once) opened on the
    // desktop.
    void AbrirPdfProvedor(const QString &idpk);

private:
    // The run's titles in walk order; empty when the user declined.
    std::optional<QList<TituloDaCorrida>> escolher(ds::DataSet &titulos, ModoImpressao modo);
    // The row of one output (a PDF in the e-mail folder); false when dropped.
    bool adicionarEmail(const EnvioEmail &envio, const ChaveTitulo &chave, const QString &anexo, const QString &tipo);
    QString pastaEmail();

    // Once per run: whether overdue titles go out with today's values; each
    // then through the second-copy dialog.
    bool atualizarVencido(TBoletoTitulo &titulo, const ChaveTitulo &chave, const QDate &vencimento);

    QSqlDatabase m_db;
    QWidget *m_dono;
    std::optional<bool> m_atualizarVencidos;
    std::map<int, ContaBoleto> m_contas;
    std::optional<std::pair<bool, QString>> m_principal;  // CF_RECIBO_DESCRIMINAR "S", CF_MOSTRARJUROSMULTADESCRICAO
};

// The walk's title of the current row of a title list.
TituloDaCorrida TituloDaLinha(const ds::DataSet &titulos);
