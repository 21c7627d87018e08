#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// The support staff's one-off corrections and the move of files from the
// data folders into the sibling databases, free of widgets. Each correction
// runs in one transaction: a database error rolls the whole correction back
// and reaches the caller as ErroBanco.
namespace manutencao {

// What a long run tells the window: a line of text and the bar.
struct Progresso
{
    std::function<void(const QString &texto)> texto = [](const QString &) {};
    std::function<void(int posicao, int total)> barra = [](int, int) {};
};

struct ResultadoCorrecao
{
    int atualizados = 0;
    QStringList ignorados;  // rows left as they were (an empty date), as named on the progress line
};

// VE_SEQUENCIA = yyyymm of VE_DATA for every sale; a sale without a date is
// skipped.
ResultadoCorrecao AtualizarSequencialVendas(const QSqlDatabase &db, const Progresso &progresso = {});

enum class ModoCep { Trocar, Adicionar };
// The property's CEP without ",", "-" and "."; while six characters or
// fewer, the typed CEP replaces it or is appended to it. In replace mode the
// typed CEP has eight digits (the caller checks), so nothing loops.
QString CepAjustado(const QString &cep, const QString &digitado, ModoCep modo);
// CepAjustado over every property, and an empty district set to 1.
ResultadoCorrecao AjustarCeps(const QSqlDatabase &db, const QString &digitado, ModoCep modo, const Progresso &progresso = {});

// INTERESSADOS_AGENCIA rebuilt from the prospects' brokers' agencies, and
// each listed prospect's IN_AGENCIA set to its agencies, each followed by ";".
ResultadoCorrecao AtualizarAgenciaInteressados(const QSqlDatabase &db, const Progresso &progresso = {});

// Where the migrations read and leave files.
struct PastasMigracao
{
    QString dados;       // the installation's data folder (Fotos, Anexos, Modelos, Documentos)
    QString executavel;  // beside the executable: the *_copiados_BD folders
    QString fotos;       // file-store references of the three siblings
    QString arquivos;
    QString documentos;
};

struct ResultadoMigracao
{
    int armazenados = 0;
    QStringList recusados;  // files the store did not take; they stay where they were
    QStringList ignorados;  // rows skipped (an inspection without a date)
};

ResultadoMigracao MigrarFotos(const QSqlDatabase &db, const PastasMigracao &pastas, const Progresso &progresso = {});
ResultadoMigracao MigrarAnexos(const QSqlDatabase &db, const PastasMigracao &pastas, const Progresso &progresso = {});
ResultadoMigracao MigrarDocumentos(const QSqlDatabase &db, const PastasMigracao &pastas, const QString &modeloVistoria,
                                   const QString &modeloVistoriaSaida, const Progresso &progresso = {});

// The item number of an inspection: the digits of its date written
// dd/MM/yyyy (25/03/2019 gives 25032019).
int NumeroDaData(const QDate &data);

struct ResultadoCopia
{
    int copiadas = 0;
    QStringList erros;  // "Erro ao copiar <source> para <target>"
};
// Every *.jpg (any case) of `origem` copied into `destino` under its name in
// lower case, overwriting; folders are skipped.
ResultadoCopia CopiarFotosSite(const QString &origem, const QString &destino, const Progresso &progresso = {});

} // namespace manutencao
