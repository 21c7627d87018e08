#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

// A stored collection title: its account (0 is the main settings' account)
// and its our-number as stored.
struct ChaveTitulo
{
    int conta = 0;
    QString nossoNumero;
};

// What the bank collection screen hands to the routines it runs over its
// titles: the current title and every title of its filtered list, in order.
struct SelecaoTitulos
{
    ChaveTitulo atual;
    QList<ChaveTitulo> filtrados;
};

// The deletion panel's choice: the filter option (0 issue date, 1 due date,
// 2 payment date, 3 remittance file, 4 our-number range, 5 reference month)
// and the fields of that option.
struct FiltroExclusao
{
    int opcao = 0;
    QDate de;
    QDate ate;
    QString arquivo;
    QString nossoNumeroDe;
    QString nossoNumeroAte;
    QString mesReferencia;
};

// Commands of the bank collection screen whose windows and routines live in
// other libraries, installed at start-up by the library that builds them.
// While one is not installed the screen keeps its command disabled; after one
// returns, the screen reads its title list again.
struct AcoesTitulos
{
    std::function<void(QWidget *dono, const SelecaoTitulos &selecao)> baixaManual;
    std::function<void(QWidget *dono)> conferencia;
    std::function<void(QWidget *dono)> retorno;
    std::function<void(QWidget *dono)> ultimaApropriacao;
    std::function<void(QWidget *dono, const ChaveTitulo &titulo)> excluirTitulo;
    std::function<void(QWidget *dono, const ChaveTitulo &titulo)> excluirTitulosRemessa;
    std::function<void(QWidget *dono, const FiltroExclusao &filtro)> excluirMultiplos;
    std::function<void(QWidget *dono, const ChaveTitulo &titulo)> excluirUltimaRemessa;
};

inline AcoesTitulos &AcoesDosTitulos()
{
    static AcoesTitulos acoes;
    return acoes;
}
