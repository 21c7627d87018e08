#pragma once

#include "common/data/MontagemFiltro.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <span>

// The criteria of the special contract filter and the two texts they make:
// an SQL condition over the contract list (LOCACOES LO with the property, its
// owner CL2, participants IP, guarantors FIADLOC, condominium, administrator
// and contract groups joined) and the same criteria in words. Typed values
// reach the condition only after they are checked: codes and days as whole
// numbers, dates as real dates written 'DD-Mon-YYYY'. The names beside the
// codes never reach it.
class CriteriosLocacoes
{
public:
    enum Cadastro { Agencia, Imovel, Locatario, Proprietario, Fiador, Administradora, Condominio, Indice, Grupo, QtdeCadastros };
    enum Data {
        CadastroLocacao,
        InicioLocacao,
        FimLocacao,
        InicioContrato,
        FimContrato,
        UltimoReajuste,
        VencimentoSeguroFianca,
        VencimentoSeguroIncendio,
        QtdeDatas
    };
    enum Dia { DiaBase, DiaPgtoLocatario, DiaPgtoProprietario, QtdeDias };
    // In screen order.
    enum GrupoCaixas { Garantia, CobrancaLocatario, CobrancaAluguel, ExecucaoJudicial, Sinistro, Especial, ProprietarioRecebe, QtdeGrupos };
    enum class Situacao { Normal, Encerrada, Todas };

    // A code of a registry: its caption, the look-up over its list and the
    // column the name comes from.
    struct DefCadastro
    {
        QString rotulo;
        QString condicao;   // %1 is the code
        QString descricao;  // followed by the code as typed
        QString tituloConsulta;
        QString lista;      // the look-up list of the search module
        QString tabela;
        QString campoCodigo;
        QString campoNome;
        QString papel;      // the client's role, for the clients table
    };
    using DefFaixa = MontagemFiltro::Faixa;
    using DefCaixa = MontagemFiltro::Caixa;
    struct DefGrupo
    {
        QString rotulo;
        QList<DefCaixa> caixas;
    };

    static const DefCadastro &cadastro(Cadastro c);
    static const DefFaixa &data(Data d);
    static const DefFaixa &dia(Dia d);
    static const DefGrupo &grupo(GrupoCaixas g);

    struct Faixa
    {
        QString de;
        QString ate;
    };

    CriteriosLocacoes();

    // What the user typed and chose, as the edits hold it (an empty date
    // may be the bare mask, "  /  /    ").
    Faixa codigos;  // "Do Código" and "ao"
    std::array<QString, QtdeCadastros> cadastros;
    std::array<Faixa, QtdeDatas> datas;
    bool fimOuNaoPreenchida = false;
    std::array<Faixa, QtdeDias> dias;
    std::array<QList<bool>, QtdeGrupos> caixas;  // every box checked at first
    Situacao situacao = Situacao::Todas;

    using Resultado = ResultadoFiltro;
    // Visits the criteria in their fixed order and joins those that apply.
    Resultado Montar() const;

    // The name of a registry's record by the typed code, read with the code
    // bound; empty when the code is not a number or nothing is found.
    static QString NomeDoCodigo(const QSqlDatabase &db, Cadastro c, const QString &codigo);
};
